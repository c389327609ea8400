#pragma once
// tqMaterial: what a reader learns about a surface while it reads a file. Readers use the
// name and the map to give meshes their textures; nothing draws with the colours.
#include "TQLIB/foundation/TQSTR.h"

#include <cstdint>

class tqMaterial {
public:
    TQSTR name;
    uint32_t ambient = 0;   // packed colours: bytes r, g, b, a in memory
    uint32_t diffuse = 0;
    uint32_t legacy = 0;    // carried from the older model format, used by nothing
    uint32_t specular = 0;
    float shininess = 0.0f; // 0.0 to 1.0
    TQSTR map;              // texture map file name; empty when none
    TQSTR map2;             // second map of the older model format; unused
};
