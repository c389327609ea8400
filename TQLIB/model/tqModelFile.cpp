/*
 * Turns model images in memory into groups of meshes and writes meshes back. LoadModel hands a
 * file's buffer to tqReadModel, which compares the first twelve bytes and passes the whole image
 * to the V1 or V2 reader. Both readers move one bounds-checked cursor through the image and return
 * null at the first field that does not fit. The writing functions append to a byte vector and
 * must be called in file order: header, one call for each mesh, then the end.
 */
#include "TQLIB/model/tqModelFile.h"

#include "TQLIB/foundation/tqSearchPath.h"
#include "TQLIB/model/tq3DS.h"
#include "TQLIB/model/tqMaterial.h"
#include "TQLIB/view/tqTexture.h"

#include <bit>
#include <climits>
#include <cstring>
#include <memory>
#include <strings.h>

// The lists are copied to and from the little-endian file as they lie in memory.
static_assert(std::endian::native == std::endian::little);

namespace {

constexpr char kMagicV2[] = "tqModel 2.0 ";
constexpr char kMagicV1[] = "tqModule1.0 ";
constexpr size_t kMagicSize = 12;

// n elements of elementSize bytes at the cursor into list, which gets exactly n elements
// (none for 0). False, and nothing read, when they run past the image.
template <class T> bool ReadList(ByteReader& in, tq::List<T>& list, uint32_t n)
{
    static_assert(sizeof(T) == 4 || sizeof(T) == 8 || sizeof(T) == 12);
    // Taken in 64 bits because the product can pass 32: 536870912 elements of 8 bytes make
    // 4294967296, which would wrap to 0 and pass the check.
    const uint64_t bytes = uint64_t{n} * sizeof(T);
    if (n > INT_MAX || !in.Has(bytes))
        return false;
    list.SetNumFrom(in.Here(), static_cast<int>(n));
    in.Skip(bytes);
    return true;
}

template <class T> bool ReadCountedList(ByteReader& in, tq::List<T>& list)
{
    uint32_t n;
    return in.U32(n) && ReadList(in, list, n);
}

// A length byte and that many characters, no terminator. A zero among the characters ends
// the name, as it would for any C string.
bool ReadPstr(ByteReader& in, TQSTR& s)
{
    uint8_t length;
    if (!in.U8(length) || !in.Has(length))
        return false;
    s.Set(reinterpret_cast<const char*>(in.Here()), length);
    in.Skip(length);
    return true;
}

void WriteBytes(const void* bytes, size_t n, std::vector<unsigned char>& file)
{
    const unsigned char* p = static_cast<const unsigned char*>(bytes);
    file.insert(file.end(), p, p + n);
}

// Layout is tag, count, elements. An empty list gets no chunk, and the reader then leaves that
// list as the new mesh had it.
template <class T> void WriteChunk(int tag, const tq::List<T>& list, std::vector<unsigned char>& file)
{
    if (list.num <= 0)
        return;
    WriteU16(tag, file);
    WriteU32(static_cast<uint32_t>(list.num), file);
    WriteBytes(list.element, size_t(list.num) * sizeof(T), file);
}

} // namespace

tqGroup* LoadModel(const char* path, bool* fileRead)
{
    tqFile* file = OpenFileOnPath(path);
    // Set before the ending is looked at, so a null result with true here means a file that was
    // found but gave no group.
    if (fileRead)
        *fileRead = file != nullptr;
    if (!file)
        return nullptr;
    tqGroup* group = nullptr;
    const size_t length = std::strlen(path);
    // Keeps the ending pointer from starting before the path. Only the last three characters
    // count, so a dot is not required.
    if (length >= 3) {
        const char* ending = path + length - 3;
        if (strcasecmp(ending, "MDQ") == 0) {
            group = tqReadModel(file->buffer, file->size, &gTextures);
        } else if (strcasecmp(ending, "3DS") == 0) {
            group = Load3DSGroup(file->buffer, file->size, &gTextures);
            if (group)
                group->CalcBounds();
        }
    }
    delete file;
    return group;
}

tqGroup* tqReadModel(const unsigned char* data, size_t size, tqTexture* textures)
{
    if (!data || size < kMagicSize)
        return nullptr;
    if (std::memcmp(data, kMagicV1, kMagicSize) == 0)
        return tqReadModelV1(data, size, textures);
    if (std::memcmp(data, kMagicV2, kMagicSize) == 0)
        return tqReadModelV2(data, size, textures);
    return nullptr;
}

// Reads tags until 0xFFFF. A tag other than 0x0100 takes just its own two bytes, and the next two
// are read as a tag. A second 0x0100 chunk adds its meshes to the same group.
tqGroup* tqReadModelV2(const unsigned char* data, size_t size, tqTexture* textures)
{
    ByteReader in(data, size);
    if (!in.Skip(kMagicSize))
        return nullptr;
    auto group = std::make_unique<tqGroup>();
    for (;;) {
        uint16_t tag;
        if (!in.U16(tag))
            return nullptr;  // no end tag: the image is cut short
        if (tag == 0xFFFF) {
            group->CalcBounds();
            return group.release();
        }
        if (tag != 0x0100)
            continue;
        uint32_t count;
        // Every record holds at least its name's zero and its end tag.
        if (!in.U32(count) || uint64_t{count} * 3 > in.Left())
            return nullptr;
        for (uint32_t i = 0; i < count; ++i) {
            tqMesh* mesh = tqReadMeshV2(in, textures);
            if (!mesh)
                return nullptr;
            group->meshes.Add(mesh);
        }
    }
}

// Reads the name, then chunks in whatever order they come. A repeated list chunk replaces the
// earlier contents.
tqMesh* tqReadMeshV2(ByteReader& in, tqTexture* textures)
{
    auto mesh = std::make_unique<tqMesh>();
    const char* text;
    size_t length;
    if (!in.Name(text, length)) {
        in.pos = in.end;
        return nullptr;
    }
    mesh->name.Set(text);
    for (;;) {
        uint16_t tag;
        bool ok = in.U16(tag);
        if (!ok)
            break;
        switch (tag) {
        case 0x0101: ok = ReadCountedList(in, mesh->vertices); break;
        case 0x0102: ok = ReadCountedList(in, mesh->texcoords); break;
        case 0x0103: ok = ReadCountedList(in, mesh->colors); break;
        case 0x0104: ok = ReadCountedList(in, mesh->indices); break;
        case 0x0105:
            ok = in.Name(text, length);
            if (ok && textures)
                mesh->SetTexture(*textures, text, 1);
            break;
        case 0xFFFF:
            // Done at the end tag, when the lists have their final contents.
            mesh->CalcBounds();
            mesh->SetArrayPointers();
            return mesh.release();
        default:
            break;
        }
        if (!ok)
            break;
    }
    in.pos = in.end;
    return nullptr;
}

// The order is fixed: meshes, materials, trailing records, each section led by a count. The
// two-byte fields between blocks are skipped without a look at their value. Meshes come before
// materials, so textures can be matched only after both are read.
tqGroup* tqReadModelV1(const unsigned char* data, size_t size, tqTexture* textures)
{
    ByteReader in(data, size);
    uint32_t meshCount;
    if (!in.Skip(kMagicSize + 2) || !in.U32(meshCount))
        return nullptr;
    // The smallest record of each kind, so that no count asks for more than the image holds.
    constexpr uint64_t kMinMesh = 1 + 2 + 1 + 2 + 4 + 2 + 2 + 2 + 4;
    // An empty name's length byte, five skipped words each with a four-byte value, then a skipped
    // word and the entry count: 37 bytes. With 100 bytes left, a count of 3 would need 111 and is
    // refused.
    constexpr uint64_t kMinMaterial = 1 + 5 * (2 + 4) + 2 + 4;
    constexpr uint64_t kMinTrailing = 1 + 24;
    if (meshCount * kMinMesh > in.Left())
        return nullptr;

    auto group = std::make_unique<tqGroup>();
    std::vector<TQSTR> materialNames(meshCount);
    for (uint32_t i = 0; i < meshCount; ++i) {
        tqMesh* mesh = new tqMesh;
        group->meshes.Add(mesh);
        uint32_t n;
        // One count n serves vertices, texture coordinates and colours, so the three lists have
        // equal lengths; the indices carry a count of their own.
        if (!ReadPstr(in, mesh->name) || !in.Skip(2) || !ReadPstr(in, materialNames[i]) ||
            !in.Skip(2) || !in.U32(n) || !ReadList(in, mesh->vertices, n) || !in.Skip(2) ||
            !ReadList(in, mesh->texcoords, n) || !in.Skip(2) || !ReadList(in, mesh->colors, n) ||
            !in.Skip(2) || !ReadCountedList(in, mesh->indices))
            return nullptr;
        mesh->CalcBounds();
        mesh->SetArrayPointers();
    }

    uint32_t materialCount;
    if (!in.Skip(2) || !in.U32(materialCount) || materialCount * kMinMaterial > in.Left())
        return nullptr;
    std::vector<tqMaterial> materials(materialCount);
    for (tqMaterial& m : materials) {
        uint32_t entries;
        if (!ReadPstr(in, m.name) || !in.Skip(2) || !in.U32(m.ambient) || !in.Skip(2) ||
            !in.U32(m.diffuse) || !in.Skip(2) || !in.U32(m.specular) || !in.Skip(2) ||
            !in.U32(m.legacy) || !in.Skip(2) || !in.F32(m.shininess) || !in.Skip(2) ||
            !in.U32(entries) || entries * uint64_t{3} > in.Left())
            return nullptr;
        // An entry is a tag and a length-prefixed text, three bytes at least. Texts under other
        // tags are read just to move past them.
        for (uint32_t e = 0; e < entries; ++e) {
            uint16_t tag;
            TQSTR text;
            if (!in.U16(tag) || !ReadPstr(in, text))
                return nullptr;
            if (tag == 0x0211)
                m.map = text;
            else if (tag == 0x0212)
                m.map2 = text;
        }
    }

    uint32_t trailingCount;
    if (!in.Skip(2) || !in.U32(trailingCount) || trailingCount * kMinTrailing > in.Left())
        return nullptr;
    // Nothing here is kept; the records are walked so that an image cut short in them is still
    // refused.
    for (uint32_t t = 0; t < trailingCount; ++t) {
        TQSTR text;
        if (!ReadPstr(in, text) || !in.Skip(24))
            return nullptr;
    }

    if (textures) {
        for (uint32_t i = 0; i < meshCount; ++i) {
            // The first material with the wanted name wins, and a mesh that matches none gets no
            // texture.
            for (const tqMaterial& m : materials) {
                if (m.name == materialNames[i]) {
                    group->meshes.element[i]->SetTexture(*textures, m.map.c_str(), 1);
                    break;
                }
            }
        }
    }
    group->CalcBounds();
    return group.release();
}

// Low byte first, and bits above the low 16 are dropped: 0x0105 becomes 05 01.
void WriteU16(int value, std::vector<unsigned char>& file)
{
    file.push_back(static_cast<unsigned char>(value & 0xFF));
    file.push_back(static_cast<unsigned char>((value >> 8) & 0xFF));
}

void WriteU32(uint32_t value, std::vector<unsigned char>& file)
{
    for (int shift = 0; shift < 32; shift += 8)
        file.push_back(static_cast<unsigned char>(value >> shift));
}

// meshCount must equal the number of tqWriteMeshV2 calls that follow, because the reader takes
// exactly that many records before it looks for a tag again. A model without meshes is 18 bytes
// here plus 2 for the end.
void tqWriteModelHeaderV2(uint32_t meshCount, std::vector<unsigned char>& file)
{
    WriteBytes(kMagicV2, kMagicSize, file);
    WriteU16(0x0100, file);
    WriteU32(meshCount, file);
}

void tqWriteMeshV2(const tqMesh& mesh, std::vector<unsigned char>& file)
{
    WriteBytes(mesh.name.Safe(), size_t(mesh.name.length) + 1, file);
    WriteChunk(0x0101, mesh.vertices, file);
    WriteChunk(0x0102, mesh.texcoords, file);
    WriteChunk(0x0103, mesh.colors, file);
    WriteChunk(0x0104, mesh.indices, file);
    // A made texture goes by the name the manager first loaded it under; one whose image was
    // not found, by the name the model gave it. A texture the manager no longer names would
    // give a chunk that reads back as none, so it is left out.
    const char* texture = mesh.texture > 0 ? GetTextureName(mesh.texture) : mesh.textureFile.c_str();
    if (texture && *texture) {
        WriteU16(0x0105, file);
        WriteBytes(texture, std::strlen(texture) + 1, file);
    }
    // Ends this mesh only. The end of the model has the same value, and the reader tells them
    // apart because the mesh reader has already consumed this one.
    WriteU16(0xFFFF, file);
}

void tqWriteModelEndV2(std::vector<unsigned char>& file) { WriteU16(0xFFFF, file); }
