#include "TQLIB/model/tq3DS.h"

#include "TQLIB/view/tqTexture.h"

#include <cstring>

namespace {

// Real scenes nest chunks about six deep; deeper nesting is crafted and is skipped whole.
constexpr int kMaxDepth = 64;
// -90 degrees about X, as a float.
constexpr float kAxisTurn = -1.5707964f;

// A name ends at its zero byte, or at its chunk's end when it has none.
void ReadName(ByteReader& in, TQSTR& s)
{
    const char* text;
    size_t length;
    in.NameToEnd(text, length);
    s.Set(text, length);
}

// A float colour component: out-of-range values are clamped (NaN to 0) before scaling, so
// the conversion to an integer is always defined.
uint32_t ColourByte(float c)
{
    const float clamped = c >= 0.0f ? (c <= 1.0f ? c : 1.0f) : 0.0f;
    return static_cast<uint32_t>(clamped * 255.0f);
}

template <class T> void DeleteAll(tq::List<T*>& list)
{
    for (int i = 0; i < list.num; ++i)
        delete list.element[i];
    list.Clear();
}

} // namespace

tq3DS::~tq3DS() { Clear(); }

void tq3DS::Clear()
{
    DeleteAll(meshes);
    DeleteAll(materials);
    DeleteAll(tracks);
    currentMesh = nullptr;
    currentMaterial = nullptr;
    currentTrack = nullptr;
}

void tq3DS::ClearTracks()
{
    DeleteAll(tracks);
    currentTrack = nullptr;
}

tqMesh* tq3DS::NewMesh()
{
    tqMesh* mesh = new tqMesh;
    mesh->texture = -1;
    meshes.Add(mesh);
    return mesh;
}

tqMaterial* tq3DS::NewMaterial()
{
    tqMaterial* material = new tqMaterial;
    materials.Add(material);
    return material;
}

int tq3DS::FindMaterial(const char* name) const
{
    const TQSTR key(name);
    for (int i = 0; i < materials.num; ++i)
        if (materials.element[i] && materials.element[i]->name == key)
            return i;
    return -1;
}

bool tq3DS::Load(const unsigned char* data, size_t size, tqTexture* textures, bool applyKeyframes)
{
    // A reader used twice starts clean rather than mixing two scenes' indexes.
    Clear();
    currentFrame = 0.0f;
    startFrame = 0;
    endFrame = 0;
    keyframesApplied = false;
    depth = 0;

    ByteReader cursor(data, size);
    uint16_t id;
    const bool scene = cursor.U16(id) && id == 0x4D4D;
    if (scene)
        ReadChunks(cursor);
    FinishMeshes();

    if (textures) {
        for (int i = 0; i < meshes.num; ++i) {
            tqMesh* mesh = meshes.element[i];
            mesh->CalcBounds();
            if (mesh->texture >= 0)
                mesh->SetTexture(*textures, materials.element[mesh->texture]->map.c_str(), 0);
        }
    }

    keyframesApplied = false;
    if (applyKeyframes && endFrame - startFrame != 0) {
        BakeLocalMatrices();
        keyframesApplied = true;
        EvaluateAt(0.0f);
    }

    if (convertAxes)
        ConvertAxes();
    return scene;
}

// Makes each mesh safe to draw whatever the file held: faces naming a vertex that is not
// there are dropped, coordinates that do not pair with the vertices are dropped, and the
// raw pointers match the lists.
void tq3DS::FinishMeshes()
{
    for (int i = 0; i < meshes.num; ++i) {
        tqMesh* mesh = meshes.element[i];
        const uint32_t limit = static_cast<uint32_t>(mesh->vertices.num);
        int32_t* idx = mesh->indices.element;
        const int count = mesh->indices.num;
        int kept = 0;
        for (int f = 0; f + 2 < count; f += 3) {
            if (static_cast<uint32_t>(idx[f]) < limit && static_cast<uint32_t>(idx[f + 1]) < limit &&
                static_cast<uint32_t>(idx[f + 2]) < limit) {
                if (kept != f) {
                    idx[kept] = idx[f];
                    idx[kept + 1] = idx[f + 1];
                    idx[kept + 2] = idx[f + 2];
                }
                kept += 3;
            }
        }
        if (kept == 0)
            mesh->indices.Clear();
        else
            mesh->indices.num = kept;
        if (mesh->texcoords.num != mesh->vertices.num)
            mesh->texcoords.Clear();
        mesh->SetArrayPointers();
    }
}

size_t tq3DS::ChunkEnd(ByteReader& cursor)
{
    // The id was read just before; the length counts from it. A length below the header's
    // 6 bytes makes an empty chunk, one past the enclosing chunk ends with it.
    const size_t idPos = cursor.pos >= 2 ? cursor.pos - 2 : 0;
    uint32_t length;
    if (!cursor.U32(length)) {
        cursor.pos = cursor.end;
        return cursor.end;
    }
    const uint64_t end = static_cast<uint64_t>(idPos) + (length < 6 ? 6 : length);
    return end < cursor.end ? static_cast<size_t>(end) : cursor.end;
}

void tq3DS::SkipChunk(ByteReader& cursor) { cursor.pos = ChunkEnd(cursor); }

void tq3DS::ReadChunks(ByteReader& cursor)
{
    const size_t end = ChunkEnd(cursor);
    if (depth >= kMaxDepth) {
        cursor.pos = end;
        return;
    }
    ++depth;
    ByteReader in = cursor.Until(end);
    uint16_t id;
    while (in.pos < in.end && in.U16(id))
        Dispatch(id, in);
    --depth;
    cursor.pos = end;
}

void tq3DS::Dispatch(uint16_t id, ByteReader& in)
{
    switch (id) {
    case 0x3D3D: // editor data
    case 0xAFFF: // material block
    case 0xA200: // texture map 1
    case 0xB000: // keyframer data
    case 0xB002: // object node
        ReadChunks(in);
        return;
    case 0x4000:
        ReadObject(in);
        return;
    case 0xA000:
        ReadMaterialName(in);
        return;
    case 0xB008:
        ReadFrames(in);
        return;
    case 0xB030:
        ReadNodeId(in);
        return;
    default:
        break;
    }

    if (id >= 0x4110 && id <= 0x4160 && currentMesh) {
        switch (id) {
        case 0x4110: ReadVertices(in); return;
        case 0x4120: ReadFaces(in); return;
        case 0x4130: ReadMeshMaterial(in); return;
        case 0x4140: ReadTexcoords(in); return;
        case 0x4160: ReadLocalMatrix(in); return;
        default: break;
        }
    } else if (id >= 0xA010 && id <= 0xA300 && currentMaterial) {
        switch (id) {
        case 0xA010: currentMaterial->ambient = ReadColor(in); return;
        case 0xA020: currentMaterial->diffuse = ReadColor(in); return;
        case 0xA030: currentMaterial->specular = ReadColor(in); return;
        case 0xA040: currentMaterial->shininess = ReadPercent(in); return;
        case 0xA300: ReadMapName(in); return;
        default: break;
        }
    } else if (id >= 0xB010 && id <= 0xB022 && currentTrack) {
        switch (id) {
        case 0xB010: ReadNodeHeader(in); return;
        case 0xB013: ReadPivot(in); return;
        case 0xB020: ReadPosTrack(in); return;
        case 0xB021: ReadRotTrack(in); return;
        case 0xB022: ReadScaleTrack(in); return;
        default: break;
        }
    }
    SkipChunk(in);
}

void tq3DS::ReadObject(ByteReader& cursor)
{
    const size_t end = ChunkEnd(cursor);
    ByteReader in = cursor.Until(end);
    currentMesh = NewMesh();
    ReadName(in, currentMesh->name);
    uint16_t id;
    while (in.pos < in.end && in.U16(id)) {
        if (id == 0x4100)
            ReadChunks(in);
        else
            SkipChunk(in);
    }
    cursor.pos = end;
}

// The data handlers leave the cursor just after what they read, so sub-chunks that follow
// a chunk's data (the face list's) are met by the walker; a chunk whose data does not fit
// inside it is skipped whole and changes nothing.

bool tq3DS::CountedData(ByteReader& cursor, uint16_t& n, size_t elementSize)
{
    const size_t end = ChunkEnd(cursor);
    ByteReader in = cursor.Until(end);
    if (!in.U16(n) || !in.Has(uint64_t{n} * elementSize)) {
        cursor.pos = end;
        return false;
    }
    cursor.pos = in.pos;
    return true;
}

void tq3DS::ReadVertices(ByteReader& cursor)
{
    uint16_t n;
    if (!CountedData(cursor, n, 12))
        return;
    tq::List<TQVEC3>& vertices = currentMesh->vertices;
    vertices.SetNumFrom(cursor.Here(), n);
    cursor.pos += size_t{n} * 12;
    currentMesh->vertexArray = n ? &vertices.element[0].x : nullptr;
}

void tq3DS::ReadFaces(ByteReader& cursor)
{
    uint16_t n;
    if (!CountedData(cursor, n, 8))
        return;
    tq::List<int32_t>& indices = currentMesh->indices;
    indices.SetNum(3 * n);
    const unsigned char* p = cursor.Here();
    int32_t* out = indices.element;
    for (int f = 0; f < n; ++f, p += 8, out += 3) {
        out[0] = p[0] | (p[1] << 8);
        out[1] = p[2] | (p[3] << 8);
        out[2] = p[4] | (p[5] << 8);
    }
    cursor.pos += size_t{n} * 8;
    currentMesh->indexArray = n ? indices.element : nullptr;
}

void tq3DS::ReadMeshMaterial(ByteReader& cursor)
{
    const size_t end = ChunkEnd(cursor);
    ByteReader in = cursor.Until(end);
    TQSTR name;
    ReadName(in, name);
    currentMesh->texture = FindMaterial(name.Safe());
    uint16_t n;
    if (!in.U16(n) || !in.Skip(uint64_t{n} * 2)) {
        cursor.pos = end;
        return;
    }
    cursor.pos = in.pos;
}

void tq3DS::ReadTexcoords(ByteReader& cursor)
{
    uint16_t n;
    if (!CountedData(cursor, n, 8))
        return;
    tq::List<TQVEC2>& texcoords = currentMesh->texcoords;
    texcoords.SetNumFrom(cursor.Here(), n);
    for (int i = 0; i < n; ++i)
        texcoords.element[i].v = -texcoords.element[i].v;
    cursor.pos += size_t{n} * 8;
    currentMesh->texcoordArray = n ? &texcoords.element[0].u : nullptr;
}

void tq3DS::ReadLocalMatrix(ByteReader& cursor)
{
    const size_t end = ChunkEnd(cursor);
    ByteReader in = cursor.Until(end);
    float f[12];
    if (!in.Bytes(f, sizeof f)) {
        cursor.pos = end;
        return;
    }
    TQMATRIX m;
    for (int axis = 0; axis < 4; ++axis)
        for (int k = 0; k < 3; ++k)
            m.m[4 * axis + k] = f[3 * axis + k];
    currentMesh->matrix = m;
    cursor.pos = in.pos;
}

void tq3DS::ReadMaterialName(ByteReader& cursor)
{
    const size_t end = ChunkEnd(cursor);
    ByteReader in = cursor.Until(end);
    currentMaterial = NewMaterial();
    ReadName(in, currentMaterial->name);
    cursor.pos = in.pos;
}

void tq3DS::ReadMapName(ByteReader& cursor)
{
    const size_t end = ChunkEnd(cursor);
    ByteReader in = cursor.Until(end);
    ReadName(in, currentMaterial->map);
    cursor.pos = in.pos;
}

uint32_t tq3DS::ReadColor(ByteReader& cursor)
{
    // A colour chunk that holds no colour gives 0.
    const size_t end = ChunkEnd(cursor);
    ByteReader in = cursor.Until(end);
    uint32_t colour = 0;
    uint16_t id;
    while (in.pos < in.end && in.U16(id)) {
        if (id < 0x0010 || id > 0x0013) {
            SkipChunk(in);
            continue;
        }
        const size_t subEnd = ChunkEnd(in);
        ByteReader sub = in.Until(subEnd);
        if (id == 0x0010 || id == 0x0013) {
            float rgb[3];
            if (sub.Bytes(rgb, sizeof rgb)) {
                colour = 0xFF000000u | (ColourByte(rgb[2]) << 16) | (ColourByte(rgb[1]) << 8) |
                         ColourByte(rgb[0]);
                in.pos = sub.pos;
                continue;
            }
        } else {
            unsigned char rgb[3];
            if (sub.Bytes(rgb, sizeof rgb)) {
                colour = rgb[0] | (uint32_t{rgb[1]} << 8) | (uint32_t{rgb[2]} << 16) | 0xFF000000u;
                in.pos = sub.pos;
                continue;
            }
        }
        in.pos = subEnd;
    }
    cursor.pos = end;
    return colour;
}

float tq3DS::ReadPercent(ByteReader& cursor)
{
    const size_t end = ChunkEnd(cursor);
    ByteReader in = cursor.Until(end);
    float result = 1.0f;
    uint16_t id;
    while (in.pos < in.end && in.U16(id)) {
        if (id != 0x0030 && id != 0x0031) {
            SkipChunk(in);
            continue;
        }
        const size_t subEnd = ChunkEnd(in);
        ByteReader sub = in.Until(subEnd);
        uint16_t p16;
        float pf;
        if (id == 0x0030 && sub.U16(p16)) {
            result = static_cast<float>(p16 * 0.01);
            in.pos = sub.pos;
        } else if (id == 0x0031 && sub.F32(pf)) {
            result = static_cast<float>(pf * 0.01);
            in.pos = sub.pos;
        } else {
            in.pos = subEnd;
        }
    }
    cursor.pos = end;
    return result;
}

// Keyframer chunks.

void tq3DS::ReadFrames(ByteReader& cursor)
{
    const size_t end = ChunkEnd(cursor);
    ByteReader in = cursor.Until(end);
    uint32_t first, last;
    if (!in.U32(first) || !in.U32(last)) {
        cursor.pos = end;
        return;
    }
    startFrame = first;
    endFrame = last;
    // A second frames chunk replaces the tracks of the first.
    ClearTracks();
    if (meshes.num) {
        tracks.SetNum(meshes.num);
        for (int i = 0; i < tracks.num; ++i)
            tracks.element[i] = new tqTrack;
    }
    cursor.pos = in.pos;
}

void tq3DS::ReadNodeId(ByteReader& cursor)
{
    const size_t end = ChunkEnd(cursor);
    ByteReader in = cursor.Until(end);
    int16_t id;
    if (!in.I16(id)) {
        cursor.pos = end;
        return;
    }
    currentTrack = nullptr;
    if (id >= 0 && id < tracks.num) {
        currentTrack = tracks.element[id];
        currentTrack->mesh = id < meshes.num ? meshes.element[id] : nullptr;
    }
    cursor.pos = in.pos;
}

void tq3DS::ReadNodeHeader(ByteReader& cursor)
{
    const size_t end = ChunkEnd(cursor);
    ByteReader in = cursor.Until(end);
    const char* name;
    size_t length;
    in.NameToEnd(name, length);
    int16_t parent;
    if (!in.Skip(4) || !in.I16(parent)) {
        cursor.pos = end;
        return;
    }
    currentTrack->parent = parent >= 0 && parent < tracks.num ? tracks.element[parent] : nullptr;
    cursor.pos = in.pos;
}

void tq3DS::ReadPivot(ByteReader& cursor)
{
    const size_t end = ChunkEnd(cursor);
    ByteReader in = cursor.Until(end);
    if (!in.Bytes(&currentTrack->pivot, 12)) {
        cursor.pos = end;
        return;
    }
    cursor.pos = in.pos;
}

namespace {

// Track header then keys, each a frame, spline flags with one float per set bit 0-4, and
// valueFloats floats. The count is capped by what the chunk can hold; keys read whole are
// kept, a cut-off last key is dropped. Returns false when the chunk ended early.
template <class Key, class Store>
bool ReadKeys(ByteReader& in, uint16_t& flags, tq::List<Key>& keys, int valueFloats, Store store)
{
    uint32_t count;
    if (!in.U16(flags) || !in.Skip(8) || !in.U32(count))
        return false;
    const uint64_t smallest = 4 + 2 + 4 * static_cast<uint64_t>(valueFloats);
    const uint64_t fit = in.Left() / smallest;
    const int n = static_cast<int>(count < fit ? count : fit);
    keys.SetNum(n);
    int read = 0;
    bool whole = true;
    for (; read < n; ++read) {
        int32_t frame;
        uint16_t spline;
        float value[4];
        if (!in.I32(frame) || !in.U16(spline)) {
            whole = false;
            break;
        }
        int extra = 0;
        for (int bit = 0; bit < 5; ++bit)
            extra += (spline >> bit) & 1;
        if (!in.Skip(4 * static_cast<uint64_t>(extra)) || !in.Bytes(value, 4 * valueFloats)) {
            whole = false;
            break;
        }
        keys.element[read].frame = frame;
        store(keys, read, value);
    }
    if (read == 0)
        keys.Clear();
    else
        keys.num = read;
    return whole && count <= fit;
}

// A track chunk ending at end: the cursor stays after its keys, or goes to the chunk's end
// when they were cut short.
template <class Key, class Store>
void ReadTrackChunk(ByteReader& cursor, size_t end, uint16_t& flags, tq::List<Key>& keys,
                    int valueFloats, Store store)
{
    ByteReader in = cursor.Until(end);
    cursor.pos = ReadKeys(in, flags, keys, valueFloats, store) ? in.pos : end;
}

// Position and scale keys: three floats into the key's vector.
template <class Key> auto StoreVector(TQVEC3 Key::*field)
{
    return [field](tq::List<Key>& keys, int i, const float* v) {
        keys.element[i].*field = TQVEC3(v[0], v[1], v[2]);
    };
}

} // namespace

void tq3DS::ReadPosTrack(ByteReader& cursor)
{
    const size_t end = ChunkEnd(cursor);
    ReadTrackChunk(cursor, end, currentTrack->posFlags, currentTrack->posKeys, 3,
                   StoreVector(&tqTrack::PosTrack::position));
}

void tq3DS::ReadScaleTrack(ByteReader& cursor)
{
    const size_t end = ChunkEnd(cursor);
    ReadTrackChunk(cursor, end, currentTrack->scaleFlags, currentTrack->scaleKeys, 3,
                   StoreVector(&tqTrack::ScaleTrack::scale));
}

void tq3DS::ReadRotTrack(ByteReader& cursor)
{
    const size_t end = ChunkEnd(cursor);
    // The file's rotations are relative to the key before; they are stored accumulated.
    ReadTrackChunk(cursor, end, currentTrack->rotFlags, currentTrack->rotKeys, 4,
                   [](tq::List<tqTrack::RotTrack>& keys, int i, const float* v) {
                       TQQUAT q;
                       q.FromAxisAngle(TQVEC3(v[1], v[2], v[3]), v[0]);
                       keys.element[i].rotation = i == 0 ? q : keys.element[i - 1].rotation * q;
                   });
}

// Keyframe application.

void tq3DS::BakeLocalMatrices()
{
    for (int i = 0; i < meshes.num && i < tracks.num; ++i) {
        tqMesh* mesh = meshes.element[i];
        tqTrack* track = tracks.element[i];
        const TQMATRIX m = mesh->matrix;
        const TQVEC3 s(m.m[0], m.m[5], m.m[10]);
        track->restTranslation = TQVEC3(m.m[12], m.m[13], m.m[14]);
        const TQMATRIX inverse = TQMATRIX::Inverse(m);
        mesh->matrix = inverse;
        TQVEC3* v = mesh->vertices.element;
        for (int k = 0; k < mesh->vertices.num; ++k) {
            TQVEC3 p = TQMATRIX::TransformPoint(v[k], inverse);
            p.y = -p.y;
            v[k] = TQVEC3(p.x * s.x, p.y * s.y, p.z * s.z);
        }
        mesh->CalcBounds();
    }
}

void tq3DS::EvaluateAt(float frame)
{
    if (!keyframesApplied)
        return;
    currentFrame = frame;
    for (int i = 0; i < tracks.num; ++i)
        tracks.element[i]->evaluated = 0;
    for (int i = 0; i < tracks.num; ++i)
        if (!tracks.element[i]->evaluated)
            EvaluateTrack(tracks.element[i]);
}

void tq3DS::EvaluateTrack(tqTrack* track)
{
    if (!track || track->evaluated)
        return;
    // Parents come first. The chain is walked up and then evaluated downwards, so a long
    // chain needs no deep recursion; each track is marked as it joins the chain, so a chain
    // that comes back to itself ends there.
    chain.clear();
    for (tqTrack* t = track; t && !t->evaluated; t = t->parent) {
        t->evaluated = 1;
        chain.push_back(t);
    }
    for (size_t k = chain.size(); k-- > 0;) {
        tqTrack* t = chain[k];
        TQVEC3 p(0, 0, 0);
        TQQUAT r(0, 0, 0, 0);
        t->Evaluate(currentFrame, p, r);
        const tqTrack* parent = t->parent;
        if (!parent) {
            t->worldPosition = t->restTranslation + p;
            t->worldRotation = r;
        } else {
            // A child keeps its rest offset from the parent, turned with the parent; its own
            // position keys do not move it.
            TQVEC3 offset = t->restTranslation - parent->restTranslation;
            offset.Rotate(parent->worldRotation);
            t->worldPosition = offset + parent->worldPosition;
            t->worldRotation = parent->worldRotation * r;
        }
    }
}

void tq3DS::ConvertAxes()
{
    TQMATRIX turn;
    turn.RotateX(kAxisTurn);
    TQQUAT q;
    q.FromAxisAngle(TQVEC3(1, 0, 0), kAxisTurn);
    for (int i = 0; i < meshes.num; ++i) {
        tqMesh* mesh = meshes.element[i];
        if (!keyframesApplied) {
            TQVEC3* v = mesh->vertices.element;
            for (int k = 0; k < mesh->vertices.num; ++k)
                v[k] = TQMATRIX::TransformPoint(v[k], turn);
        }
        mesh->CalcBounds();
        if (i >= tracks.num)
            continue;
        tqTrack* track = tracks.element[i];
        if (!track->parent)
            for (int k = 0; k < track->rotKeys.num; ++k)
                track->rotKeys.element[k].rotation = track->rotKeys.element[k].rotation * q;
        for (int k = 0; k < track->posKeys.num; ++k)
            track->posKeys.element[k].position =
                TQMATRIX::TransformPoint(track->posKeys.element[k].position, turn);
    }
}

tqGroup* Load3DSGroup(const unsigned char* data, size_t size, tqTexture* textures)
{
    tq3DS reader;
    if (!reader.Load(data, size, textures, false))
        return nullptr;
    tqGroup* group = new tqGroup;
    if (reader.meshes.num) {
        group->meshes.SetNum(reader.meshes.num);
        for (int i = 0; i < reader.meshes.num; ++i)
            group->meshes.element[i] = reader.meshes.element[i];
    }
    reader.meshes.Clear();
    return group;
}
