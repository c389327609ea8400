#pragma once
// MD3 file images for the tests: a writer of hand-described models (in either surface
// layout), field offsets for patching, the real files extracted from the game data, and a
// reference parser that follows the file's offsets (unlike the reader under test, which reads
// the parts one after the other).
#include <array>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace md3test {

struct TagDesc {
    std::string name = "tag";
    std::array<float, 3> origin{};
    std::array<float, 9> axes{1, 0, 0, 0, 1, 0, 0, 0, 1};
};

struct SurfaceDesc {
    std::string name = "surface";
    uint32_t shaders = 1;
    std::vector<std::array<uint32_t, 3>> triangles;
    std::vector<std::array<float, 2>> st;               // one per vertex
    std::vector<std::vector<std::array<int16_t, 3>>> xyz; // [frame][vertex]
    bool trianglesFirst = false;                         // the other writers' layout
};

struct ModelDesc {
    std::string name = "model";
    uint32_t frames = 1;
    std::vector<std::vector<TagDesc>> tags; // [frame][tag]; all frames the same count
    uint32_t tagCount = 0;                  // used when tags is empty
    std::vector<SurfaceDesc> surfaces;
};

// Header field offsets, model and surface.
enum : size_t {
    kVersion = 4,
    kModelName = 8,
    kNumFrames = 76,
    kNumTags = 80,
    kNumSurfaces = 84,
    kOfsFrames = 92,
    kOfsTags = 96,
    kOfsSurfaces = 100,
    kOfsEnd = 104,
    kSurfName = 4,
    kSurfNumFrames = 72,
    kSurfNumShaders = 76,
    kSurfNumVerts = 80,
    kSurfNumTriangles = 84,
    kSurfOfsTriangles = 88,
    kSurfOfsShaders = 92,
    kSurfOfsSt = 96,
    kSurfOfsXyz = 100,
    kSurfOfsEnd = 104,
};

std::string BuildMD3(const ModelDesc& desc);

// One triangle on three vertices, in the given number of frames (vertex v of frame f at
// (64 (v + f), 0, 0), i.e. v + f units along x).
SurfaceDesc Triangle(const std::string& name = "surface", uint32_t frames = 1);

inline uint32_t GetU32(const std::string& image, size_t at)
{
    uint32_t v;
    std::memcpy(&v, image.data() + at, 4);
    return v;
}
inline void PutU32(std::string& image, size_t at, uint32_t v) { std::memcpy(image.data() + at, &v, 4); }
inline void PutF32(std::string& image, size_t at, float v) { std::memcpy(image.data() + at, &v, 4); }
inline const unsigned char* Bytes(const std::string& s)
{
    return reinterpret_cast<const unsigned char*>(s.data());
}

// The real file at a path below models/ of the game data ("players/sarge/lower.md3"), or ""
// when the data is not installed.
std::string RealFile(const std::string& path);
// The real files the tests use, as paths for RealFile.
std::vector<std::string> RealFileNames();

// What a file holds, read by following its offsets.
struct RefSurface {
    std::string name;
    uint32_t frames = 0, shaders = 0, verts = 0;
    std::vector<uint32_t> indices;
    std::vector<float> st;               // 2 per vertex
    std::vector<std::vector<int16_t>> xyz; // [frame] 3 per vertex
    size_t start = 0;                    // offset of the surface header
};
struct RefTag {
    std::string name;
    float origin[3];
    float axes[9];
};
struct RefModel {
    bool ok = false;
    std::string name;
    uint32_t frames = 0, tags = 0;
    std::vector<std::vector<RefTag>> tag; // [frame][tag]
    std::vector<RefSurface> surfaces;
};
RefModel ParseByOffsets(const std::string& image);

} // namespace md3test
