#pragma once
// tqMesh: one triangle list with its per-vertex data, ready to be drawn with vertex arrays.
#include "TQLIB/List"
#include "TQLIB/foundation/TQMATRIX.h"
#include "TQLIB/foundation/TQSTR.h"
#include "TQLIB/foundation/TQVEC.h"

#include <cstdint>

class tqTexture;

class tqMesh {
public:
    TQSTR name;
    TQMATRIX matrix;  // local matrix; only the 3D Studio reader uses it
    // While a 3D Studio scene is read: the material index (-1 none). Afterwards: the GL
    // texture name; 0 and -1 both mean no texture.
    int32_t texture = -1;
    // The image file name that the model gave for a texture that was not made (texture 0),
    // spelt as the texture manager first heard it; a save writes it in the texture's place.
    TQSTR textureFile;
    tq::List<TQVEC3> vertices;
    tq::List<TQVEC2> texcoords;  // empty, or one per vertex
    tq::List<TQVEC3> normals;    // no reader fills it
    tq::List<int32_t> colors;    // packed colours (bytes r, g, b, a in memory), or empty
    tq::List<int32_t> indices;   // three vertex indices per triangle

    // First elements of the lists above, for drawing; null while a list is empty.
    float* vertexArray = nullptr;
    float* texcoordArray = nullptr;
    float* normalArray = nullptr;
    int32_t* colorArray = nullptr;
    int32_t* indexArray = nullptr;

    TQVEC3 bboxMin;
    TQVEC3 bboxMax;

    tqMesh();
    ~tqMesh() = default;
    tqMesh(const tqMesh&) = delete;
    tqMesh& operator=(const tqMesh&) = delete;

    // Smallest and largest x, y, z over the vertices; a mesh without vertices gets
    // +FLT_MAX / -FLT_MAX.
    void CalcBounds();
    // Points each raw pointer at its list's first element, or null for an empty list.
    void SetArrayPointers();
    // texture = the manager's texture for the image file name that the model gives the mesh
    // (linear filter, repeat; 0 for a null or empty name). When a name makes none,
    // textureFile keeps it, so that the mesh is saved with it as if the image had been found.
    void SetTexture(tqTexture& textures, const char* file, int mipmaps);

    // What may safely go to glDrawElements: the number of indices (whole triangles only),
    // or 0 when an index lies outside the vertices or the vertex pointer is stale.
    int DrawIndexCount() const;
    // The texture-coordinate and colour arrays to hand to GL: null unless the list holds
    // exactly one entry per vertex and its pointer is current.
    const float* DrawTexcoords() const;
    const int32_t* DrawColors() const;
};
