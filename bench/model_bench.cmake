# lib3ds and assimp are the peers our 3D Studio reader is measured against.
find_library(LIB3DS_LIBRARY NAMES 3ds REQUIRED)
find_path(LIB3DS_INCLUDE lib3ds/file.h REQUIRED)
find_package(assimp REQUIRED)
target_include_directories(${name} PRIVATE ${LIB3DS_INCLUDE})
target_link_libraries(${name} PRIVATE ${LIB3DS_LIBRARY} assimp::assimp)
