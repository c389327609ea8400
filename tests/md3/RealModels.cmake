# md3_real_models(<folder>): extracts the real MD3 models that the MD3 tests and benchmark
# read from the installed game data (openarena-data) into <folder>/models/..., once.
function(md3_real_models dest)
  set(pak /usr/share/games/openarena/baseoa/pak0.pk3)
  set(members
    models/players/sarge/lower.md3 models/players/sarge/upper.md3 models/players/sarge/head.md3
    models/weapons2/machinegun/machinegun.md3 models/weapons2/machinegun/machinegun_hand.md3
    models/weapons2/railgun/railgun.md3 models/weapons2/shotgun/shotgun.md3
    models/weapons2/grenadel/fgrenadel.md3)
  find_program(UNZIP unzip)
  if(NOT EXISTS ${pak} OR NOT UNZIP)
    message(WARNING "MD3: ${pak} or unzip missing; what needs the real models skips")
    return()
  endif()
  if(EXISTS ${dest}/models/weapons2/grenadel/fgrenadel.md3)
    return()
  endif()
  execute_process(COMMAND ${UNZIP} -o -qq ${pak} ${members} -d ${dest} RESULT_VARIABLE result)
  if(NOT result EQUAL 0)
    message(WARNING "MD3: could not extract the real models from ${pak}")
  endif()
endfunction()
