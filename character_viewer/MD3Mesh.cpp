#include "character_viewer/MD3Mesh.h"

#include "TQLIB/foundation/ByteReader.h"
#include "TQLIB/view/tqRenderDevice.h"

#if defined(__SSE2__)
#include <immintrin.h>
#endif

#include <climits>
#include <cmath>
#include <cstring>

namespace {
constexpr uint32_t kHeaderSize = 108;
constexpr uint64_t kShaderSize = 68;   // name and index
constexpr uint64_t kTriangleSize = 12; // three 32-bit vertex indices
constexpr uint64_t kTexcoordSize = 8;  // s, t
constexpr uint64_t kVertexSize = 8;    // x, y, z as 16-bit integers, 16-bit normal
constexpr float kVertexScale = 0.015625f; // 1/64

float LoadF32(const unsigned char* p)
{
    const uint32_t u = ByteReader::LoadU32(p);
    float f;
    std::memcpy(&f, &u, 4);
    return f;
}

float LoadI16(const unsigned char* p)
{
    return static_cast<float>(static_cast<int16_t>(static_cast<uint16_t>(p[0] | (p[1] << 8))));
}

#if defined(__x86_64__)
// Eight 32-bit lanes: two records per conversion, packed to six floats by one permute.
__attribute__((target("avx2"))) uint64_t DecodePositionsAvx2(const unsigned char* p, float* out, uint64_t n)
{
    const __m256 scale = _mm256_set1_ps(kVertexScale);
    const __m256i pack = _mm256_setr_epi32(0, 1, 2, 4, 5, 6, 7, 7);
    uint64_t k = 0;
    for (; k + 2 <= n; k += 2, p += 2 * kVertexSize, out += 6) {
        const __m128i r = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        const __m256 v = _mm256_mul_ps(_mm256_cvtepi32_ps(_mm256_cvtepi16_epi32(r)), scale);
        _mm256_storeu_ps(out, _mm256_permutevar8x32_ps(v, pack));
    }
    return k;
}
#endif

// Converts n vertex records (x, y, z as 16-bit integers and a dropped normal) into 3 n floats
// at out, scaled by 1/64. The wide paths store a little past the last position: out must
// hold 3 n + kDecodeSpill floats.
constexpr uint64_t kDecodeSpill = 2;
void DecodePositions(const unsigned char* p, float* out, uint64_t n)
{
    uint64_t k = 0;
#if defined(__x86_64__)
    static const bool avx2 = __builtin_cpu_supports("avx2");
    if (avx2)
        k = DecodePositionsAvx2(p, out, n);
#endif
#if defined(__SSE2__)
    // Two records per load; each 4-float store spills one float that the next store rewrites.
    const __m128 scale = _mm_set1_ps(kVertexScale);
    for (; k + 2 <= n; k += 2) {
        const __m128i r = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + k * kVertexSize));
        const __m128i lo = _mm_srai_epi32(_mm_unpacklo_epi16(r, r), 16);
        const __m128i hi = _mm_srai_epi32(_mm_unpackhi_epi16(r, r), 16);
        _mm_storeu_ps(out + 3 * k, _mm_mul_ps(_mm_cvtepi32_ps(lo), scale));
        _mm_storeu_ps(out + 3 * k + 3, _mm_mul_ps(_mm_cvtepi32_ps(hi), scale));
    }
#endif
    for (; k < n; ++k) {
        const unsigned char* record = p + k * kVertexSize;
        out[3 * k] = LoadI16(record) * kVertexScale;
        out[3 * k + 1] = LoadI16(record + 2) * kVertexScale;
        out[3 * k + 2] = LoadI16(record + 4) * kVertexScale;
    }
}
} // namespace

bool MD3Mesh::ReadIdent(ByteReader& r)
{
    unsigned char ident[4];
    return r.Bytes(ident, 4) && std::memcmp(ident, "IDP3", 4) == 0;
}

void MD3Mesh::ReadName(ByteReader& r, char (&out)[64])
{
    std::memset(out, 0, sizeof out);
    if (r.Has(64)) {
        std::memcpy(out, r.Here(), 63);
        r.Skip(64);
    }
}

MD3Mesh::~MD3Mesh() { Free(); }

void MD3Mesh::Free()
{
    delete[] positionData;
    delete[] positions;
    positionData = nullptr;
    positions = nullptr;
    mesh.vertices.Clear();
    mesh.texcoords.Clear();
    mesh.indices.Clear();
    mesh.SetArrayPointers();
    std::memset(name, 0, sizeof name);
    numVerts = numTriangles = numFrames = 0;
    boundsMin = TQVEC3(1000000.0f, 1000000.0f, 1000000.0f);
    boundsMax = TQVEC3(-1000000.0f, -1000000.0f, -1000000.0f);
    skin = -1;
}

const unsigned char* MD3Mesh::Read(const unsigned char* at, const unsigned char* end)
{
    Free();
    if (!at || end < at)
        return nullptr;
    ByteReader r(at, static_cast<size_t>(end - at));
    if (!r.Has(kHeaderSize) || !ReadIdent(r))
        return nullptr;
    ReadName(r, name);
    uint32_t h[10]; // flags, frames, shaders, vertices, triangles, then five offsets
    for (uint32_t& v : h)
        r.U32(v);
    const uint32_t frames = h[1], shaders = h[2], verts = h[3], triangles = h[4];
    const uint32_t ofsTriangles = h[5], ofsShaders = h[6], ofsTexcoords = h[7], ofsVertices = h[8],
                   ofsEnd = h[9];
    // Most writers put the triangles before the shader records; such a surface is taken only
    // in that exact arrangement, so that the parts are still read one after the other.
    const uint64_t frameVerts = uint64_t{frames} * verts;
    const bool trianglesFirst =
        ofsTriangles == kHeaderSize &&
        ofsShaders == kHeaderSize + uint64_t{triangles} * kTriangleSize &&
        ofsTexcoords == ofsShaders + uint64_t{shaders} * kShaderSize &&
        ofsVertices == ofsTexcoords + uint64_t{verts} * kTexcoordSize &&
        frameVerts <= UINT32_MAX && ofsEnd == ofsVertices + frameVerts * kVertexSize;
    // Each part must start below the surface's end; a part that holds no records may start
    // at the end itself, as the writers put the empty parts of a surface without vertices.
    const auto startsInside = [ofsEnd](uint32_t offset, uint64_t records) {
        return records ? offset < ofsEnd : offset <= ofsEnd;
    };
    if ((ofsShaders != kHeaderSize && !trianglesFirst) || !startsInside(ofsTriangles, triangles) ||
        !startsInside(ofsTexcoords, verts) || !startsInside(ofsVertices, frameVerts)) {
        Free();
        return nullptr;
    }

    // Every record must lie inside the image before anything is sized from the counts.
    if (frameVerts > r.Left() / kVertexSize || verts > INT_MAX || triangles > INT_MAX / 3 ||
        !r.Has(shaders * kShaderSize + triangles * kTriangleSize + verts * kTexcoordSize +
               frameVerts * kVertexSize)) {
        Free();
        return nullptr;
    }

    numFrames = frames;
    numVerts = verts;
    numTriangles = triangles;
    if (triangles)
        mesh.indices.SetNum(static_cast<int>(triangles * 3));
    if (verts) {
        mesh.texcoords.SetNum(static_cast<int>(verts));
        mesh.vertices.SetNum(static_cast<int>(verts));
    }
    mesh.SetArrayPointers();
    // A surface without vertices has nothing to keep per frame, however many frames it names.
    if (frameVerts) {
        positionData = new float[frameVerts * 3 + kDecodeSpill];
        positions = new float*[frames];
        for (uint32_t f = 0; f < frames; ++f)
            positions[f] = positionData + uint64_t{f} * verts * 3;
    }

    if (!trianglesFirst)
        r.Skip(shaders * kShaderSize);
    const unsigned char* p = r.Here();
    int32_t* index = mesh.indices.element;
    for (uint64_t k = 0; k < uint64_t{triangles} * 3; ++k, p += 4) {
        const uint32_t v = ByteReader::LoadU32(p);
        if (v >= verts) {
            Free();
            return nullptr;
        }
        index[k] = static_cast<int32_t>(v);
    }
    if (trianglesFirst)
        p += shaders * kShaderSize;
    TQVEC2* st = mesh.texcoords.element;
    for (uint32_t k = 0; k < verts; ++k, p += kTexcoordSize) {
        st[k].u = LoadF32(p);
        st[k].v = LoadF32(p + 4);
        if (!std::isfinite(st[k].u) || !std::isfinite(st[k].v)) {
            Free();
            return nullptr;
        }
    }
    // The frames lie one after the other in the file and in positionData alike.
    DecodePositions(p, positionData, frameVerts);
    p += frameVerts * kVertexSize;
    if (frames && verts) {
        const float* first = positions[0];
        TQVEC3* v = mesh.vertices.element;
        for (uint32_t k = 0; k < verts; ++k, first += 3) {
            v[k] = TQVEC3(first[0], first[1], first[2]);
            for (int c = 0; c < 3; ++c) {
                if (v[k][c] < boundsMin[c])
                    boundsMin[c] = v[k][c];
                if (v[k][c] > boundsMax[c])
                    boundsMax[c] = v[k][c];
            }
        }
    }
    return p;
}

void MD3Mesh::SetFrameVertices(uint32_t j)
{
    if (j >= numFrames || !positions)
        return;
    std::memcpy(&mesh.vertices.element[0].x, positions[j], sizeof(float) * 3 * numVerts);
}

void MD3Mesh::BlendFrameVertices(uint32_t i, uint32_t next, float t)
{
    if (i >= numFrames || next >= numFrames || !positions)
        return;
    const float u = 1.0f - t;
    const float* a = positions[i];
    const float* b = positions[next];
    float* out = &mesh.vertices.element[0].x;
    for (uint64_t k = 0; k < uint64_t{numVerts} * 3; ++k)
        out[k] = a[k] * u + b[k] * t;
}

void MD3Mesh::Draw()
{
    if (skin >= 0)
        gDevice.BindTexture(skin);
    gDevice.SetArrays(mesh.vertexArray, mesh.texcoordArray, nullptr, nullptr);
    gDevice.DrawElements(GL_TRIANGLES, mesh.indexArray, static_cast<int>(numTriangles * 3));
}
