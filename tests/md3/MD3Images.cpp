/*
 * Builds MD3 model images in memory from plain descriptions, and reads an image back into simple
 * structures by following the offsets stored in it. BuildMD3 joins header, frame records, tag
 * records and surfaces in that order; BuildSurface counts its offsets from the surface's own
 * start, so its result can be appended at any position unchanged. The builders check nothing, so
 * an inconsistent description gives an inconsistent image. ParseByOffsets compares sizes with the
 * image's length as it goes and sets ok only after the last surface.
 */
#include "tests/md3/MD3Images.h"

#include "tests/support/TestSupport.h"

namespace md3test {

namespace {
// Copies the host's byte order, so the images are little-endian, as MD3 requires, only on a
// little-endian host.
void U32(std::string& out, uint32_t v) { out.append(reinterpret_cast<const char*>(&v), 4); }
void F32(std::string& out, float v) { out.append(reinterpret_cast<const char*>(&v), 4); }
// Writes exactly field bytes, zero-padded or cut. A name that fills the field gets no terminator.
void Name(std::string& out, const std::string& name, size_t field = 64)
{
    std::string f(field, '\0');
    f.replace(0, std::min(name.size(), field), name.substr(0, field));
    out += f;
}

std::string BuildSurface(const SurfaceDesc& s)
{
    // The vertex count comes from st alone; each frame in xyz must hold as many vertices, or
    // ofsXyz and ofsEnd no longer describe the data.
    const uint32_t verts = static_cast<uint32_t>(s.st.size());
    const uint32_t frames = static_cast<uint32_t>(s.xyz.size());
    const uint32_t tris = static_cast<uint32_t>(s.triangles.size());
    std::string shaders, triangles, st, xyz;
    for (uint32_t k = 0; k < s.shaders; ++k) {
        Name(shaders, "textures/" + s.name);
        U32(shaders, k);
    }
    for (const auto& t : s.triangles)
        for (uint32_t v : t)
            U32(triangles, v);
    for (const auto& c : s.st) {
        F32(st, c[0]);
        F32(st, c[1]);
    }
    for (const auto& frame : s.xyz)
        for (const auto& v : frame) {
            xyz.append(reinterpret_cast<const char*>(v.data()), 6);
            xyz.append("\x01\x02", 2); // encoded normal, dropped by the reader
        }
    // Magic 4, name 64 and ten 32-bit values make 108 bytes.
    const uint32_t header = 108;
    // With one shader, one triangle, three vertices and one frame, shaders lie at 108, triangles
    // at 176, st at 188, xyz at 212 and the end at 236. With trianglesFirst, triangles lie at 108
    // and shaders at 120; the rest stays put.
    const uint32_t ofsShaders = s.trianglesFirst ? header + 12 * tris : header;
    const uint32_t ofsTriangles = s.trianglesFirst ? header : header + 68 * s.shaders;
    const uint32_t ofsSt = header + 68 * s.shaders + 12 * tris;
    const uint32_t ofsXyz = ofsSt + 8 * verts;
    const uint32_t ofsEnd = ofsXyz + 8 * verts * frames;
    std::string out = "IDP3";
    Name(out, s.name);
    for (uint32_t v : {0u, frames, s.shaders, verts, tris, ofsTriangles, ofsShaders, ofsSt, ofsXyz, ofsEnd})
        U32(out, v);
    out += s.trianglesFirst ? triangles + shaders : shaders + triangles;
    out += st + xyz;
    return out;
}
} // namespace

std::string BuildMD3(const ModelDesc& desc)
{
    // Without tag records the header takes desc.tagCount as given, so it can announce tags that
    // the image doesn't contain. Otherwise the first frame's count stands for all frames.
    const uint32_t tagCount =
        desc.tags.empty() ? desc.tagCount : static_cast<uint32_t>(desc.tags[0].size());
    std::string frames, tags, surfaces;
    for (uint32_t f = 0; f < desc.frames; ++f) {
        // Ten floats and a 16-byte name make a frame record of 56 bytes.
        for (int k = 0; k < 10; ++k)
            F32(frames, 0.0f);
        Name(frames, "frame", 16);
    }
    for (const auto& frame : desc.tags)
        for (const TagDesc& t : frame) {
            Name(tags, t.name);
            for (float v : t.origin)
                F32(tags, v);
            for (float v : t.axes)
                F32(tags, v);
        }
    for (const SurfaceDesc& s : desc.surfaces)
        surfaces += BuildSurface(s);
    const uint32_t ofsTags = 108 + static_cast<uint32_t>(frames.size());
    const uint32_t ofsSurfaces = ofsTags + static_cast<uint32_t>(tags.size());
    const uint32_t ofsEnd = ofsSurfaces + static_cast<uint32_t>(surfaces.size());
    std::string out = "IDP3";
    U32(out, 15);
    Name(out, desc.name);
    for (uint32_t v : {0u, desc.frames, tagCount, static_cast<uint32_t>(desc.surfaces.size()), 0u, 108u,
                       ofsTags, ofsSurfaces, ofsEnd})
        U32(out, v);
    return out + frames + tags + surfaces;
}

SurfaceDesc Triangle(const std::string& name, uint32_t frames)
{
    SurfaceDesc s;
    s.name = name;
    s.triangles = {{0, 1, 2}};
    s.st = {{0, 0}, {1, 0}, {0, 1}};
    for (uint32_t f = 0; f < frames; ++f) {
        std::vector<std::array<int16_t, 3>> frame;
        // Positions are stored in 1/64 units, so vertex v of frame f lies at x = v + f: vertex 2
        // of frame 12 is stored as 896 and read as 14. The 16-bit range holds up to 510 frames.
        for (int v = 0; v < 3; ++v)
            frame.push_back({static_cast<int16_t>(64 * (v + static_cast<int>(f))), 0, 0});
        s.xyz.push_back(frame);
    }
    return s;
}

// MD3_DATA_DIR must be a string literal, since it is joined to "/models/" at compile time.
std::string RealFile(const std::string& path) { return ReadBytes(std::string(MD3_DATA_DIR "/models/") + path); }

std::vector<std::string> RealFileNames()
{
    return {"players/sarge/lower.md3",         "players/sarge/upper.md3",
            "players/sarge/head.md3",          "weapons2/machinegun/machinegun.md3",
            "weapons2/railgun/railgun.md3",    "weapons2/shotgun/shotgun.md3",
            "weapons2/grenadel/fgrenadel.md3", "players/tony/lower.md3",
            "players/tony/upper.md3",          "misc/telep.md3"};
}

// On an early return the result keeps what was read so far, with ok left unset.
RefModel ParseByOffsets(const std::string& d)
{
    RefModel m;
    // Reads past the end give 0 instead of touching memory outside the image.
    auto u32 = [&](size_t at) { return at + 4 <= d.size() ? GetU32(d, at) : 0u; };
    auto f32 = [&](size_t at) {
        float v = 0;
        if (at + 4 <= d.size())
            std::memcpy(&v, d.data() + at, 4);
        return v;
    };
    // At most 63 characters are taken, so a name filling all 64 bytes loses its last one.
    auto name = [&](size_t at) { return at + 64 <= d.size() ? std::string(d.c_str() + at, strnlen(d.c_str() + at, 63)) : ""; };
    if (d.size() < 108 || d.compare(0, 4, "IDP3") != 0)
        return m;
    m.name = name(8);
    m.frames = u32(76);
    m.tags = u32(80);
    const uint32_t surfaces = u32(84), ofsTags = u32(96), ofsSurfaces = u32(100);
    if (uint64_t{ofsTags} + uint64_t{m.frames} * m.tags * 112 > d.size())
        return m;
    m.tag.resize(m.frames);
    for (uint32_t f = 0; f < m.frames; ++f)
        for (uint32_t q = 0; q < m.tags; ++q) {
            // Tags are stored frame by frame: with two tags, tag 1 of frame 1 is record 3, 336
            // bytes after ofsTags.
            const size_t at = ofsTags + (size_t{f} * m.tags + q) * 112;
            RefTag t;
            t.name = name(at);
            for (int k = 0; k < 3; ++k)
                t.origin[k] = f32(at + 64 + 4 * k);
            for (int k = 0; k < 9; ++k)
                t.axes[k] = f32(at + 76 + 4 * k);
            m.tag[f].push_back(t);
        }
    size_t at = ofsSurfaces;
    for (uint32_t s = 0; s < surfaces; ++s) {
        if (at + 108 > d.size())
            return m;
        RefSurface r;
        r.start = at;
        r.name = name(at + 4);
        r.frames = u32(at + 72);
        r.shaders = u32(at + 76);
        r.verts = u32(at + 80);
        const uint32_t tris = u32(at + 84);
        const size_t ofsTris = at + u32(at + 88), ofsSt = at + u32(at + 96), ofsXyz = at + u32(at + 100);
        // The 64-bit factors keep a large count from wrapping at 32 bits and slipping under the
        // size.
        if (ofsTris + 12ull * tris > d.size() || ofsSt + 8ull * r.verts > d.size() ||
            ofsXyz + 8ull * r.verts * r.frames > d.size())
            return m;
        for (uint32_t k = 0; k < 3 * tris; ++k)
            r.indices.push_back(u32(ofsTris + 4 * k));
        for (uint32_t k = 0; k < 2 * r.verts; ++k)
            r.st.push_back(f32(ofsSt + 4 * k));
        for (uint32_t f = 0; f < r.frames; ++f) {
            std::vector<int16_t> frame(3 * r.verts);
            // Vertices are 8 bytes apart, but only the 6 of the position are copied; the encoded
            // normal is left out.
            for (uint32_t v = 0; v < r.verts; ++v)
                std::memcpy(&frame[3 * v], d.data() + ofsXyz + 8 * (size_t{f} * r.verts + v), 6);
            r.xyz.push_back(frame);
        }
        m.surfaces.push_back(r);
        // The next surface is found by the stored end offset, not by adding up the blocks, so
        // extra bytes after a surface are skipped.
        at += u32(at + 104);
    }
    m.ok = true;
    return m;
}

} // namespace md3test
