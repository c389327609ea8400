#pragma once
// MD3Mesh: one surface of an MD3 model. Every frame's vertex positions are decoded once, at
// reading; `mesh` holds the vertices of the frame being drawn, rewritten before each draw,
// with the texture coordinates and triangle indices that GL reads through its raw pointers.
#include "TQLIB/foundation/TQVEC.h"
#include "TQLIB/model/tqMesh.h"

#include <cstdint>

class ByteReader;

class MD3Mesh {
public:
    char name[64] = {};
    uint32_t numVerts = 0;
    uint32_t numTriangles = 0;
    tqMesh mesh;
    uint32_t numFrames = 0;
    // positions[f] holds numVerts x 3 floats (x, y, z) of frame f.
    float** positions = nullptr;
    TQVEC3 boundsMin{1000000.0f, 1000000.0f, 1000000.0f};
    TQVEC3 boundsMax{-1000000.0f, -1000000.0f, -1000000.0f};
    // GL texture name drawn on the surface; -1 binds nothing and draws with the texture bound.
    int32_t skin = -1;

    MD3Mesh() = default;
    ~MD3Mesh();
    MD3Mesh(const MD3Mesh&) = delete;
    MD3Mesh& operator=(const MD3Mesh&) = delete;

    // Reads the surface that starts at `at`, never touching a byte at or past `end`. Returns
    // the position just after the surface, or null when it is rejected; a rejected surface
    // is left empty, as constructed.
    const unsigned char* Read(const unsigned char* at, const unsigned char* end);

    // Binds the skin (unless -1) and draws the triangles with the current vertices.
    void Draw();

    // Sets the vertex list to frame j, or to the blend u x frame i + t x frame next.
    void SetFrameVertices(uint32_t j);
    void BlendFrameVertices(uint32_t i, uint32_t next, float t);

    // The file's pieces shared with the model reader: the ident "IDP3" (case-sensitive) and
    // a 64-byte name field, cut to 63 characters when it holds no terminating zero.
    static bool ReadIdent(ByteReader& r);
    static void ReadName(ByteReader& r, char (&out)[64]);

private:
    void Free();
    float* positionData = nullptr; // one block behind positions[0 .. numFrames-1]
};
