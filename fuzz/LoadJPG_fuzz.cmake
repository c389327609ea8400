target_link_libraries(${name} PRIVATE pixload_decoders)
