#pragma once
// tq3DS: reads a 3D Studio scene held whole in memory into meshes, materials and keyframe
// tracks, gives the meshes their textures and turns the scene into the library's axes.
#include "TQLIB/List"
#include "TQLIB/foundation/ByteReader.h"
#include "TQLIB/model/tqGroup.h"
#include "TQLIB/model/tqMaterial.h"
#include "TQLIB/model/tqMesh.h"
#include "TQLIB/model/tqTrack.h"

#include <cstddef>
#include <cstdint>
#include <vector>

class tqTexture;

class tq3DS {
public:
    tq::List<tqMesh*> meshes;         // owned
    tq::List<tqMaterial*> materials;  // owned
    tq::List<tqTrack*> tracks;        // owned; track i belongs to mesh i
    tqMesh* currentMesh = nullptr;
    tqMaterial* currentMaterial = nullptr;
    tqTrack* currentTrack = nullptr;
    float currentFrame = 0.0f;
    uint32_t startFrame = 0;
    uint32_t endFrame = 0;
    bool keyframesApplied = false;
    bool convertAxes = true;

    tq3DS() = default;
    virtual ~tq3DS();
    tq3DS(const tq3DS&) = delete;
    tq3DS& operator=(const tq3DS&) = delete;

    void Clear();
    // Reads the scene in data[0, size). Starts from an empty reader; what a damaged scene
    // held up to the damage is kept. textures may be null: the meshes then keep their
    // material indexes in their texture field. False, with the reader left empty, when the
    // data does not open with the main chunk (0x4D4D) and so is no scene.
    bool Load(const unsigned char* data, size_t size, tqTexture* textures, bool applyKeyframes);

    tqMesh* NewMesh();
    tqMaterial* NewMaterial();
    int FindMaterial(const char* name) const;

    void ReadChunks(ByteReader& cursor);
    void ConvertAxes();

    void BakeLocalMatrices();
    void EvaluateAt(float frame);
    void EvaluateTrack(tqTrack* track);

    // Chunk steps. Each starts just after the chunk's id; the cursor's end is the enclosing
    // chunk's end, which no step reads past.
    size_t ChunkEnd(ByteReader& cursor);
    void SkipChunk(ByteReader& cursor);
    void ReadObject(ByteReader& cursor);
    uint32_t ReadColor(ByteReader& cursor);
    float ReadPercent(ByteReader& cursor);

private:
    void Dispatch(uint16_t id, ByteReader& cursor);
    // The 16-bit count that opens a chunk's data, with its elements of elementSize bytes:
    // the cursor stands on the first element, or, when they do not fit in the chunk, at the
    // chunk's end (false).
    bool CountedData(ByteReader& cursor, uint16_t& n, size_t elementSize);
    void ReadVertices(ByteReader& cursor);
    void ReadFaces(ByteReader& cursor);
    void ReadMeshMaterial(ByteReader& cursor);
    void ReadTexcoords(ByteReader& cursor);
    void ReadLocalMatrix(ByteReader& cursor);
    void ReadMaterialName(ByteReader& cursor);
    void ReadMapName(ByteReader& cursor);
    void ReadFrames(ByteReader& cursor);
    void ReadNodeId(ByteReader& cursor);
    void ReadNodeHeader(ByteReader& cursor);
    void ReadPivot(ByteReader& cursor);
    void ReadPosTrack(ByteReader& cursor);
    void ReadRotTrack(ByteReader& cursor);
    void ReadScaleTrack(ByteReader& cursor);
    void FinishMeshes();
    void ClearTracks();

    int depth = 0;  // nesting of ReadChunks, bounded so a crafted file cannot exhaust the stack
    std::vector<tqTrack*> chain;  // EvaluateTrack's parent chain, kept between calls
};

// Loads a scene without keyframes and hands its meshes to a new group; null for data that
// is not a scene. The group's box is left for the caller to compute.
tqGroup* Load3DSGroup(const unsigned char* data, size_t size, tqTexture* textures);
