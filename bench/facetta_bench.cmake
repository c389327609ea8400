target_link_libraries(${name} PRIVATE facetta_core)
