target_link_libraries(${name} PRIVATE rigora_core)
