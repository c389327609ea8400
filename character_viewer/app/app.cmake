# Rigora: the form and the globals in a library that the form tests link too, and the
# program with its entry point.
list(FILTER RIGORA_APP_SOURCES EXCLUDE REGEX "/main\\.cpp$")
add_library(rigora_app STATIC ${RIGORA_APP_SOURCES})
target_link_libraries(rigora_app PUBLIC rigora_core tqplatform_qt)
add_executable(Rigora ${CMAKE_CURRENT_SOURCE_DIR}/app/main.cpp)
target_link_libraries(Rigora PRIVATE rigora_app)
if(COMMAND tq_place_pixload)
  tq_place_pixload(Rigora)
endif()
