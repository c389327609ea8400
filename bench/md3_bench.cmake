# Our MD3 reader against assimp's MD3 importer, on real models from the game data.
include(${CMAKE_SOURCE_DIR}/tests/md3/RealModels.cmake)
md3_real_models(${CMAKE_CURRENT_BINARY_DIR}/md3_data)
find_package(assimp REQUIRED)
target_compile_definitions(${name} PRIVATE MD3_DATA_DIR="${CMAKE_CURRENT_BINARY_DIR}/md3_data")
target_link_libraries(${name} PRIVATE rigora_core assimp::assimp)
