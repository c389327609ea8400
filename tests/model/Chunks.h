/*
 * Builds byte images of chunked files from the inside out: the scalar writers give little-endian
 * pieces, + joins them, and Chunk wraps a finished body in an id and a length. Because a length is
 * taken from the body as it stands, children must be complete before they are passed to their
 * parent. Nothing here checks that names, face indices or node ids agree between pieces, so a
 * caller can build inconsistent images as well as sound ones.
 */
#pragma once
// Builders for small 3D Studio and model-file images in tests.
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <string>

namespace chunks {

using Bytes = std::string;

inline Bytes U8(uint8_t v) { return Bytes(1, static_cast<char>(v)); }
// Low byte first whatever the host's order: 0x4D3D gives 3D 4D.
inline Bytes U16(uint16_t v) { return Bytes{static_cast<char>(v & 0xFF), static_cast<char>(v >> 8)}; }
inline Bytes U32(uint32_t v)
{
    Bytes b;
    for (int s = 0; s < 32; s += 8)
        b += static_cast<char>((v >> s) & 0xFF);
    return b;
}
inline Bytes F32(float f)
{
    uint32_t u;
    std::memcpy(&u, &f, 4);
    return U32(u);
}
inline Bytes Floats(std::initializer_list<float> fs)
{
    Bytes b;
    for (float f : fs)
        b += F32(f);
    return b;
}
// The terminator is added as a counted string, because appending the literal "\0" would add no
// characters.
inline Bytes Str(const std::string& s) { return s + Bytes(1, '\0'); }

// id, length counting the 6-byte header, body.
inline Bytes Chunk(uint16_t id, const Bytes& body)
{
    return U16(id) + U32(static_cast<uint32_t>(6 + body.size())) + body;
}

inline Bytes Scene(const Bytes& editor, const Bytes& keyframer = Bytes())
{
    // An empty keyframer leaves its chunk out altogether instead of writing one with a bare
    // header.
    return Chunk(0x4D4D, Chunk(0x3D3D, editor) + (keyframer.empty() ? Bytes() : Chunk(0xB000, keyframer)));
}
inline Bytes Object(const std::string& name, const Bytes& trimesh)
{
    return Chunk(0x4000, Str(name) + Chunk(0x4100, trimesh));
}
inline Bytes Vertices(std::initializer_list<float> xyz)
{
    return Chunk(0x4110, U16(static_cast<uint16_t>(xyz.size() / 3)) + Floats(xyz));
}
inline Bytes Faces(std::initializer_list<uint16_t> abcf, const Bytes& sub = Bytes())
{
    // Four words make a face, three vertex indices and a flag word, so the list length must be a
    // multiple of four; sub-chunks count towards this chunk's length.
    Bytes b = U16(static_cast<uint16_t>(abcf.size() / 4));
    for (uint16_t v : abcf)
        b += U16(v);
    return Chunk(0x4120, b + sub);
}
inline Bytes MeshMaterial(const std::string& name, uint16_t faces = 0)
{
    Bytes b = Str(name) + U16(faces);
    for (uint16_t i = 0; i < faces; ++i)
        b += U16(i);
    return Chunk(0x4130, b);
}
inline Bytes Texcoords(std::initializer_list<float> uv)
{
    return Chunk(0x4140, U16(static_cast<uint16_t>(uv.size() / 2)) + Floats(uv));
}
inline Bytes Material(const std::string& name, const Bytes& rest = Bytes())
{
    return Chunk(0xAFFF, Chunk(0xA000, Str(name)) + rest);
}
inline Bytes Map(const std::string& file) { return Chunk(0xA200, Chunk(0xA300, Str(file))); }
inline Bytes Rgb24(uint8_t r, uint8_t g, uint8_t b) { return Chunk(0x0011, U8(r) + U8(g) + U8(b)); }
inline Bytes RgbF(float r, float g, float b) { return Chunk(0x0010, Floats({r, g, b})); }

// A one-triangle mesh, the smallest that exercises vertices, faces and coordinates.
inline Bytes Triangle(const std::string& name, const std::string& material = Bytes())
{
    return Object(name, Vertices({0, 0, 0, 1, 0, 0, 0, 1, 0}) + Texcoords({0, 0, 1, 0, 0, 1}) +
                            Faces({0, 1, 2, 7}, material.empty() ? Bytes() : MeshMaterial(material, 1)));
}

// Keyframer pieces.
inline Bytes Frames(uint32_t first, uint32_t last) { return Chunk(0xB008, U32(first) + U32(last)); }
inline Bytes NodeHeader(const std::string& name, int16_t parent)
{
    // A parent of -1 goes out as 0xFFFF.
    return Chunk(0xB010, Str(name) + U16(0) + U16(0) + U16(static_cast<uint16_t>(parent)));
}
inline Bytes NodeId(int16_t id) { return Chunk(0xB030, U16(static_cast<uint16_t>(id))); }
inline Bytes TrackHeader(uint32_t keys) { return U16(0) + Bytes(8, '\0') + U32(keys); }
struct Key {
    int32_t frame;
    float v[4];
};
// floats must not exceed the four values of Key; a key takes 6 + 4 * floats bytes, 18 for a
// position and 22 for a rotation.
inline Bytes Track(uint16_t id, std::initializer_list<Key> keys, int floats)
{
    Bytes b = TrackHeader(static_cast<uint32_t>(keys.size()));
    for (const Key& k : keys) {
        b += U32(static_cast<uint32_t>(k.frame)) + U16(0);
        for (int i = 0; i < floats; ++i)
            b += F32(k.v[i]);
    }
    return Chunk(id, b);
}
inline Bytes PosTrack(std::initializer_list<Key> keys) { return Track(0xB020, keys, 3); }
inline Bytes RotTrack(std::initializer_list<Key> keys) { return Track(0xB021, keys, 4); }
inline Bytes ObjectNode(int16_t id, int16_t parent, const Bytes& tracks = Bytes())
{
    return Chunk(0xB002, NodeId(id) + NodeHeader("n", parent) + tracks);
}

// The pointer lasts only as long as b is alive and unchanged.
inline const unsigned char* Data(const Bytes& b) { return reinterpret_cast<const unsigned char*>(b.data()); }

} // namespace chunks
