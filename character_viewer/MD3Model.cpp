#include "character_viewer/MD3Model.h"

#include "TQLIB/foundation/ByteReader.h"
#include "TQLIB/view/tqRenderDevice.h"

#include <cmath>
#include <cstdint>
#include <cstring>

namespace {
constexpr uint32_t kHeaderSize = 108;
constexpr uint32_t kVersion = 15;
constexpr uint64_t kFrameSize = 56;   // bounds, local origin, radius, 16-byte name
constexpr uint64_t kTagSize = 112;    // name, origin, three axes
constexpr uint64_t kSurfaceHeaderSize = 108;
constexpr float kFramesPerSecond = 30.0f;

bool SameNameIgnoringCase(const char* a, const char* b)
{
    for (;; ++a, ++b) {
        unsigned char x = static_cast<unsigned char>(*a), y = static_cast<unsigned char>(*b);
        if (x >= 'A' && x <= 'Z')
            x = static_cast<unsigned char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z')
            y = static_cast<unsigned char>(y - 'A' + 'a');
        if (x != y)
            return false;
        if (!x)
            return true;
    }
}

bool ReadVector(ByteReader& r, TQVEC3& v)
{
    r.F32(v.x);
    r.F32(v.y);
    r.F32(v.z);
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// The drawn frame pair: i and the frame after it, in 64 bits so that i + 1 never wraps.
struct FramePair {
    uint32_t i;
    uint64_t next;
    float t;
};

// frameIndex is taken as unsigned: a negative frame is a huge index, drawn as the last frame.
FramePair CurrentPair(int32_t frameIndex, float fraction)
{
    const uint32_t i = static_cast<uint32_t>(frameIndex);
    return {i, uint64_t{i} + 1, fraction};
}
} // namespace

MD3Model::~MD3Model() { Free(); }

void MD3Model::Free()
{
    delete[] tags;
    delete[] tagData;
    tags = nullptr;
    tagData = nullptr;
    if (attached) {
        for (uint32_t q = 0; q < numTags; ++q)
            delete attached[q];
        delete[] attached;
        attached = nullptr;
    }
    delete[] surfaces;
    surfaces = nullptr;
    std::memset(name, 0, sizeof name);
    numSurfaces = numTags = numFrames = 0;
    frameIndex = 0;
    fraction = frame = 0.0f;
    matrix.Identity();
    parent = nullptr;
    boundsMin = TQVEC3(1000000.0f, 1000000.0f, 1000000.0f);
    boundsMax = TQVEC3(-1000000.0f, -1000000.0f, -1000000.0f);
}

int MD3Model::Read(const unsigned char* image, size_t size)
{
    Free();
    ByteReader r(image, size);
    if (!r.Has(kHeaderSize) || !MD3Mesh::ReadIdent(r))
        return 0;
    uint32_t version = 0;
    r.U32(version);
    MD3Mesh::ReadName(r, name);
    uint32_t h[9]; // flags, frames, tags, surfaces, skins, then four offsets
    for (uint32_t& v : h)
        r.U32(v);
    const uint32_t frames = h[1], tagCount = h[2], surfaceCount = h[3];
    const uint32_t ofsFrames = h[5], ofsTags = h[6], ofsSurfaces = h[7], ofsEnd = h[8];
    if (ofsFrames != kHeaderSize || ofsEnd <= ofsTags || ofsEnd <= ofsSurfaces ||
        version != kVersion) {
        Free();
        return 0;
    }

    // The counts must fit the bytes left before anything is sized from them. A tag count
    // sizes the table of attached models even when no frame holds its records, so it must
    // fit at least one frame of records.
    const uint64_t tagRecords = uint64_t{frames} * tagCount;
    const uint64_t tagRows = frames ? frames : 1;
    if (!r.Skip(frames * kFrameSize) || tagRows * tagCount > r.Left() / kTagSize ||
        surfaceCount > (r.Left() - tagRecords * kTagSize) / kSurfaceHeaderSize) {
        Free();
        return 0;
    }

    numFrames = frames;
    numTags = tagCount;
    if (tagCount)
        attached = new MD3Model*[tagCount]();
    if (tagRecords) {
        tagData = new MD3Tag[tagRecords];
        tags = new MD3Tag*[frames];
        for (uint32_t f = 0; f < frames; ++f)
            tags[f] = tagData + uint64_t{f} * tagCount;
    }
    // Tags go in blocks, each step over the whole block before the next, so that the square
    // roots and divisions of neighbouring tags overlap instead of waiting on each other.
    constexpr uint64_t kBlock = 16;
    for (uint64_t first = 0; first < tagRecords; first += kBlock) {
        const uint64_t n = tagRecords - first < kBlock ? tagRecords - first : kBlock;
        TQMATRIX axes[kBlock];
        for (uint64_t k = 0; k < n; ++k) {
            MD3Tag& tag = tagData[first + k];
            MD3Mesh::ReadName(r, tag.name);
            TQVEC3 axis[3];
            if (!ReadVector(r, tag.origin) || !ReadVector(r, axis[0]) || !ReadVector(r, axis[1]) ||
                !ReadVector(r, axis[2])) {
                Free();
                return 0;
            }
            // The normalized axes become the columns of the rotation.
            for (int c = 0; c < 3; ++c) {
                axis[c].Normalize();
                axes[k].m[4 * c + 0] = axis[c].x;
                axes[k].m[4 * c + 1] = axis[c].y;
                axes[k].m[4 * c + 2] = axis[c].z;
            }
        }
        for (uint64_t k = 0; k < n; ++k)
            tagData[first + k].rotation.FromMatrix(axes[k]);
        for (uint64_t k = 0; k < n; ++k)
            tagData[first + k].rotation.Normalize();
    }

    if (surfaceCount) {
        surfaces = new MD3Mesh[surfaceCount];
        numSurfaces = surfaceCount;
    }
    const unsigned char* at = r.Here();
    const unsigned char* end = image + size;
    for (uint32_t s = 0; s < surfaceCount; ++s) {
        MD3Mesh& surface = surfaces[s];
        at = surface.Read(at, end);
        if (!at) {
            Free();
            return 0;
        }
        boundsMin = TQVEC3::Min(boundsMin, surface.boundsMin);
        boundsMax = TQVEC3::Max(boundsMax, surface.boundsMax);
    }
    return 1;
}

void MD3Model::SetFrame(float f)
{
    frame = f;
    // Truncation toward zero; a frame beyond the 32-bit range keeps the sign's extreme index
    // (drawn as the last frame) and a frame that is not a number draws frame 0.
    if (f > -2147483648.0f && f < 2147483648.0f) {
        frameIndex = static_cast<int32_t>(f);
        fraction = frame - static_cast<float>(frameIndex);
    } else {
        frameIndex = f > 0.0f ? INT32_MAX : f < 0.0f ? INT32_MIN : 0;
        fraction = 0.0f;
    }
}

void MD3Model::Advance(float dt)
{
    float step = dt * kFramesPerSecond;
    if (speed != 1.0f)
        step *= speed;
    frame += step;
    if (frame > static_cast<float>(numFrames))
        frame = 0.0f;
    SetFrame(frame);
}

void MD3Model::DrawSurfaces()
{
    const FramePair p = CurrentPair(frameIndex, fraction);
    for (uint32_t s = 0; s < numSurfaces; ++s) {
        MD3Mesh& surface = surfaces[s];
        if (surface.numFrames >= 2 && p.next < surface.numFrames)
            surface.BlendFrameVertices(p.i, static_cast<uint32_t>(p.next), p.t);
        else if (surface.numFrames)
            surface.SetFrameVertices(p.i < surface.numFrames ? p.i : surface.numFrames - 1);
        surface.Draw();
    }
}

void MD3Model::Draw(const float* view)
{
    gDevice.LoadMatrix(view);
    gDevice.MultMatrix(matrix);
    DrawSurfaces();
    if (!numFrames || !numTags)
        return;
    const FramePair p = CurrentPair(frameIndex, fraction);
    const bool blend = numFrames > 1 && p.next < numFrames;
    const uint32_t j = p.i < numFrames ? p.i : numFrames - 1;
    const float u = 1.0f - p.t;
    for (uint32_t q = 0; q < numTags; ++q) {
        const MD3Tag& tag = tags[j][q];
        if (parent && std::strcmp(name, tag.name) == 0)
            continue;
        MD3Model* child = attached[q];
        if (!child)
            continue;
        TQQUAT rotation = tag.rotation;
        TQVEC3 origin = tag.origin;
        if (blend) {
            const MD3Tag& a = tags[p.i][q];
            const MD3Tag& b = tags[p.next][q];
            rotation = TQQUAT::SlerpCoarse(a.rotation, b.rotation, p.t);
            origin = TQVEC3(a.origin.x * u + b.origin.x * p.t, a.origin.y * u + b.origin.y * p.t,
                            a.origin.z * u + b.origin.z * p.t);
        }
        TQMATRIX t;
        t.MulQuat(rotation);
        t.m[12] = origin.x;
        t.m[13] = origin.y;
        t.m[14] = origin.z;
        t.m[15] = 1.0f;
        child->matrix = t * matrix;
        child->Draw(view);
    }
}

bool MD3Model::Attach(const char* tagName, const unsigned char* image, size_t size)
{
    if (!tagName || !numFrames)
        return false;
    bool hung = false;
    for (uint32_t q = 0; q < numTags; ++q) {
        if (SameNameIgnoringCase(tags[0][q].name, tagName)) {
            // The model is read before the tag lets go of the one hanging there. An image
            // that does not read here reads nowhere: it hangs nothing and takes nothing off.
            MD3Model* fresh = new MD3Model;
            if (!fresh->Read(image, size)) {
                delete fresh;
                return hung;
            }
            delete attached[q];
            fresh->parent = this;
            attached[q] = fresh;
            return true;
        } else if (attached[q]) {
            hung = attached[q]->Attach(tagName, image, size) || hung;
        }
    }
    return hung;
}

void MD3Model::SetSkin(const char* surfaceName, int32_t texture)
{
    if (!surfaceName)
        return;
    for (uint32_t s = 0; s < numSurfaces; ++s)
        if (std::strcmp(surfaces[s].name, surfaceName) == 0)
            surfaces[s].skin = texture;
    for (uint32_t q = 0; q < numTags && attached; ++q)
        if (attached[q])
            attached[q]->SetSkin(surfaceName, texture);
}
