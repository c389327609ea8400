#pragma once
// Model files (".MDQ"): the current format "tqModel 2.0 ", written and read, and the older
// "tqModule1.0 ", read only; and LoadModel, which picks a reader by the file name's ending.
#include "TQLIB/foundation/ByteReader.h"
#include "TQLIB/model/tqGroup.h"
#include "TQLIB/model/tqMesh.h"

#include <cstddef>
#include <vector>

class tqTexture;

// Opens path through the search folders and reads it by its ending: "MDQ" (model file) or
// "3DS" (3D Studio scene, group box computed), without regard to case. Null when the file is
// not read, the ending is neither, the model file is not whole or the scene is no scene.
// Textures go to gTextures. fileRead, when given, tells whether the file was read: when it
// was not, the not-found report has been given.
tqGroup* LoadModel(const char* path, bool* fileRead = nullptr);

// Dispatch on the magic; null for an image of neither format, or one that is cut short or
// whose counts run past its end.
tqGroup* tqReadModel(const unsigned char* data, size_t size, tqTexture* textures);
tqGroup* tqReadModelV2(const unsigned char* data, size_t size, tqTexture* textures);
tqGroup* tqReadModelV1(const unsigned char* data, size_t size, tqTexture* textures);
// One current-format mesh record at the cursor; null (cursor at the end) when it is cut short.
tqMesh* tqReadMeshV2(ByteReader& cursor, tqTexture* textures);

// The writer's pieces, shared with whoever writes the current format: a model image is the
// header, the mesh records, the end tag; it is then written with WriteFileReplacing.
void WriteU16(int value, std::vector<unsigned char>& file);
void WriteU32(uint32_t value, std::vector<unsigned char>& file);
void tqWriteModelHeaderV2(uint32_t meshCount, std::vector<unsigned char>& file);
// A texture is written by the name gTextures knows it under, one whose image was not found
// by the name the model gave it (textureFile); a texture gTextures does not name is not.
void tqWriteMeshV2(const tqMesh& mesh, std::vector<unsigned char>& file);
void tqWriteModelEndV2(std::vector<unsigned char>& file);
