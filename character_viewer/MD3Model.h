#pragma once
// MD3Model: one MD3 file in memory (surfaces, tags per frame, bounds), drawn for its current
// frame with the models hanging at its tags placed under each tag's matrix.
#include "character_viewer/MD3Mesh.h"
#include "TQLIB/foundation/TQMATRIX.h"
#include "TQLIB/foundation/TQVEC.h"

#include <cstddef>
#include <cstdint>

// One tag in one frame: a named coordinate frame at which another model can hang.
struct MD3Tag {
    char name[64] = {};
    TQVEC3 origin;
    TQQUAT rotation; // (0, 0, 0, 0) until read

    MD3Tag() = default;
};

class MD3Model {
public:
    char name[64] = {};
    MD3Mesh* surfaces = nullptr; // numSurfaces, in file order
    uint32_t numSurfaces = 0;
    // The model hanging at each tag, owned; null for an empty tag. Null while numTags is 0.
    MD3Model** attached = nullptr;
    // tags[f][q] is tag q in frame f; null while there are no tag records.
    MD3Tag** tags = nullptr;
    uint32_t numTags = 0;
    uint32_t numFrames = 0;
    int32_t frameIndex = 0;
    TQMATRIX matrix;
    TQVEC3 boundsMin{1000000.0f, 1000000.0f, 1000000.0f};
    TQVEC3 boundsMax{-1000000.0f, -1000000.0f, -1000000.0f};
    MD3Model* parent = nullptr; // not owned
    float speed = 1.0f;
    float fraction = 0.0f;
    float frame = 0.0f;

    MD3Model() = default;
    ~MD3Model();
    MD3Model(const MD3Model&) = delete;
    MD3Model& operator=(const MD3Model&) = delete;

    // Fills an empty model from a whole MD3 file image of `size` bytes. Returns 1, or 0 when
    // the image is rejected; a rejected model is left empty, as constructed. The model keeps
    // no pointer into the image.
    int Read(const unsigned char* image, size_t size);

    // Draws the model for its frame and, under each tag's matrix, every model attached to it.
    // `view` is the camera's view matrix (16 floats), loaded afresh by each model.
    void Draw(const float* view);
    // Sets every surface's vertices for the current frame and draws it.
    void DrawSurfaces();

    // Reads a model from the image and hangs it at the first tag named `tagName` (any letter
    // case), here and inside every attached model; a rejected image changes no tag. True when
    // a tag received the model.
    bool Attach(const char* tagName, const unsigned char* image, size_t size);
    // Gives `texture` to every surface named exactly `surfaceName`, here and in attached models.
    void SetSkin(const char* surfaceName, int32_t texture);

    // Runs the frame clock at 30 frames per second; past numFrames it starts again at 0.
    void Advance(float dt);
    void SetFrame(float f);

private:
    void Free();
    MD3Tag* tagData = nullptr; // one block behind tags[0 .. numFrames-1]
};
