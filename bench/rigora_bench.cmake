target_link_libraries(${name} PRIVATE rigora_core)
target_compile_definitions(${name} PRIVATE OA_DATA="${CMAKE_BINARY_DIR}/openarena")
