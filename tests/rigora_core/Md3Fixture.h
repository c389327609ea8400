#pragma once
// Small MD3 images built in memory: each surface is one triangle whose vertices rise by one
// unit of z per frame, and tag q of frame f sits at (f, q, 0) with unit axes.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

struct Md3Surface {
    std::string name;
    float x0, y0, z0, x1, y1, z1; // two corners of the triangle's frame-0 box
};

inline std::string BuildMd3(const std::string& modelName, uint32_t frames,
                            const std::vector<std::string>& tags,
                            const std::vector<Md3Surface>& surfaces)
{
    std::string out;
    auto u32 = [&](uint32_t v) { out.append(reinterpret_cast<const char*>(&v), 4); };
    auto f32 = [&](float v) { out.append(reinterpret_cast<const char*>(&v), 4); };
    auto s16 = [&](int16_t v) { out.append(reinterpret_cast<const char*>(&v), 2); };
    auto name64 = [&](const std::string& n) {
        std::string field(64, '\0');
        std::memcpy(field.data(), n.data(), std::min<size_t>(n.size(), 63));
        out += field;
    };
    const uint32_t numTags = static_cast<uint32_t>(tags.size());
    const uint32_t ofsTags = 108 + frames * 56;
    const uint32_t ofsSurfaces = ofsTags + frames * numTags * 112;
    // Without frames a surface ends where its positions begin, which a reader refuses: such a
    // surface gets 4 bytes of padding (enough for a model of one surface).
    const uint32_t surfaceSize = 108 + 12 + 3 * 8 + frames * 3 * 8 + (frames == 0 ? 4 : 0);
    const uint32_t ofsEnd = ofsSurfaces + static_cast<uint32_t>(surfaces.size()) * surfaceSize;
    out += "IDP3";
    u32(15);
    name64(modelName);
    u32(0);
    u32(frames);
    u32(numTags);
    u32(static_cast<uint32_t>(surfaces.size()));
    u32(0);
    u32(108);
    u32(ofsTags);
    u32(ofsSurfaces);
    u32(ofsEnd);
    out.append(frames * 56, '\0');
    for (uint32_t f = 0; f < frames; ++f) {
        for (uint32_t q = 0; q < numTags; ++q) {
            name64(tags[q]);
            for (float v : {float(f), float(q), 0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 1.0f})
                f32(v);
        }
    }
    for (const Md3Surface& s : surfaces) {
        out += "IDP3";
        name64(s.name);
        u32(0);
        u32(frames);
        u32(0);            // shaders
        u32(3);            // vertices
        u32(1);            // triangles
        u32(108);          // triangles' offset
        u32(108);          // shaders' offset
        u32(108 + 12);     // texture coordinates' offset
        u32(108 + 12 + 24); // positions' offset
        u32(surfaceSize);
        u32(0), u32(1), u32(2);
        for (float v : {0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 1.0f})
            f32(v);
        const float corners[3][3] = {{s.x0, s.y0, s.z0}, {s.x1, s.y0, s.z0}, {s.x1, s.y1, s.z1}};
        for (uint32_t f = 0; f < frames; ++f) {
            for (const auto& c : corners) {
                s16(static_cast<int16_t>(c[0] * 64));
                s16(static_cast<int16_t>(c[1] * 64));
                s16(static_cast<int16_t>((c[2] + float(f)) * 64));
                s16(0);
            }
        }
        if (frames == 0)
            out.append(4, '\0');
    }
    // A reader may ask that the bytes left could hold one frame of tag records.
    if (frames == 0)
        out.append(numTags * 112, '\0');
    return out;
}
