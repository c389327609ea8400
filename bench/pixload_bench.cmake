# Pictures for the decode benchmark, made at build time from a real 1024x1024 texture of the
# installed game data; without that data the benchmarks report that they have no picture.
target_link_libraries(${name} PRIVATE ${CMAKE_DL_LIBS})
add_dependencies(${name} Pixload)
set(bench_images ${CMAKE_CURRENT_BINARY_DIR}/pixload_images)
target_compile_definitions(${name} PRIVATE PIXLOAD_BENCH_IMAGES="${bench_images}"
                           PIXLOAD_LIBRARY="$<TARGET_FILE:Pixload>")
set(bench_pk3 /usr/share/games/openarena/baseoa/pak4-textures.pk3)
find_program(TQ_UNZIP unzip)
find_program(TQ_CONVERT convert)
if(EXISTS ${bench_pk3} AND TQ_UNZIP AND TQ_CONVERT)
  set(photo ${bench_images}/nebulae_ft.jpg)
  add_custom_command(OUTPUT ${photo}
    COMMAND ${TQ_UNZIP} -o -j -qq ${bench_pk3} env/nebulae/nebulae_ft.jpg -d ${bench_images}
    VERBATIM)
  # output | convert options
  set(variants
    "progressive.jpg|-interlace JPEG"
    "rgb24.bmp|-type TrueColor BMP3:"
    "rgba32.bmp|-alpha set BMP:"
    "palette_rle8.bmp|-colors 256 -compress RLE BMP3:"
    "rgb24.tga|-type TrueColor"
    "rgb24_rle.tga|-type TrueColor -compress RLE"
    "rgba32_rle.tga|-alpha set -compress RLE")
  set(outputs ${photo})
  foreach(entry ${variants})
    string(REPLACE "|" ";" parts "${entry}")
    list(GET parts 0 file)
    list(GET parts 1 options)
    separate_arguments(options UNIX_COMMAND "${options}")
    # A trailing "FORMAT:" option names the writer; it goes in front of the output file.
    list(GET options -1 last)
    set(prefix "")
    if(last MATCHES ":$")
      set(prefix ${last})
      list(REMOVE_AT options -1)
    endif()
    add_custom_command(OUTPUT ${bench_images}/${file}
      COMMAND ${TQ_CONVERT} ${photo} ${options} ${prefix}${bench_images}/${file}
      DEPENDS ${photo} VERBATIM)
    list(APPEND outputs ${bench_images}/${file})
  endforeach()
  add_custom_target(pixload_bench_images DEPENDS ${outputs})
  add_dependencies(${name} pixload_bench_images)
endif()
