# md3_real_models(<folder>): extracts the real MD3 models that the MD3 tests and benchmark
# read from the installed game data (openarena-data) into <folder>/models/..., once.
function(md3_real_models dest)
  set(base /usr/share/games/openarena/baseoa)
  set(pak0_members
    models/players/sarge/lower.md3 models/players/sarge/upper.md3 models/players/sarge/head.md3
    models/weapons2/machinegun/machinegun.md3 models/weapons2/machinegun/machinegun_hand.md3
    models/weapons2/railgun/railgun.md3 models/weapons2/shotgun/shotgun.md3
    models/weapons2/grenadel/fgrenadel.md3 models/misc/telep.md3)
  # A player whose body parts carry surfaces without vertices.
  set(pak2-players_members
    models/players/tony/lower.md3 models/players/tony/upper.md3 models/players/tony/head.md3)
  find_program(UNZIP unzip)
  if(NOT UNZIP)
    message(WARNING "MD3: unzip missing; what needs the real models skips")
    return()
  endif()
  foreach(pak pak0 pak2-players)
    list(GET ${pak}_members -1 last)
    if(EXISTS ${dest}/${last})
      continue()
    endif()
    if(NOT EXISTS ${base}/${pak}.pk3)
      message(WARNING "MD3: ${base}/${pak}.pk3 missing; what needs its models skips")
      continue()
    endif()
    execute_process(COMMAND ${UNZIP} -o -qq ${base}/${pak}.pk3 ${${pak}_members} -d ${dest}
                    RESULT_VARIABLE result)
    if(NOT result EQUAL 0)
      message(WARNING "MD3: could not extract the real models from ${base}/${pak}.pk3")
    endif()
  endforeach()
endfunction()
