# Facetta: the form, its commands and the view's window (library facetta_form, shared with
# the form tests), and the program with its globals and entry point.
set(FACETTA_PROGRAM_SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/app/WinMain.cpp ${CMAKE_CURRENT_SOURCE_DIR}/app/Globals.cpp)
set(FACETTA_FORM_SOURCES ${FACETTA_APP_SOURCES})
list(REMOVE_ITEM FACETTA_FORM_SOURCES ${FACETTA_PROGRAM_SOURCES})
add_library(facetta_form STATIC ${FACETTA_FORM_SOURCES})
target_link_libraries(facetta_form PUBLIC facetta_core tqplatform_qt)
set_target_properties(facetta_form PROPERTIES AUTOMOC ON)

add_executable(Facetta ${FACETTA_PROGRAM_SOURCES})
target_link_libraries(Facetta PRIVATE facetta_form)
if(COMMAND tq_place_pixload)
  tq_place_pixload(Facetta)
endif()
