// Model files: the byte layout the writer emits, both readers, and LoadModel's dispatch.
#include "TQLIB/model/tqModelFile.h"
#include "TQLIB/foundation/tqSearchPath.h"
#include "TQLIB/view/tqTexture.h"
#include "tests/model/Chunks.h"
#include "tests/model/ModelChecks.h"
#include "tests/support/TestSupport.h"

#include <memory>

using namespace chunks;

namespace {

// Twelve bytes with the trailing space and without a zero byte; the older magic has the same
// length, so both can be told apart from one fixed-size prefix.
const Bytes kMagic = "tqModel 2.0 ";
const Bytes kOldMagic = "tqModule1.0 ";

// Returns a raw pointer because it is meant for a group's mesh list, and the group deletes its
// meshes. The array pointers are set after the last vertex, since a growing list moves; a caller
// that fills further lists has to set them again.
tqMesh* NewMesh(const char* name, std::initializer_list<TQVEC3> vertices)
{
    tqMesh* m = new tqMesh;
    m->name = name;
    for (const TQVEC3& v : vertices)
        m->vertices.Add(v);
    m->SetArrayPointers();
    return m;
}

// The result is null when the bytes are not a model. Without a manager no texture is looked up.
std::unique_ptr<tqGroup> ReadImage(const Bytes& b, tqTexture* textures = nullptr)
{
    return std::unique_ptr<tqGroup>(tqReadModel(Data(b), b.size(), textures));
}

// The file name is fixed, so a second save into the same folder replaces the first. Callers get
// the bytes by value and can keep both.
Bytes SaveToBytes(const tqGroup& g, const TempFolder& folder)
{
    const std::string path = (folder.path() / "out.MDQ").string();
    // An ASSERT would not compile here, as it returns without a value.
    EXPECT_TRUE(g.Save(path.c_str()));
    return ReadBytes(path);
}

// Compares names, vertices, coordinates, colours and indices, but not textures, matrices or boxes,
// which callers check themselves where they matter. A failed ASSERT leaves only this helper; the
// calling test goes on.
void ExpectSameMeshes(const tqGroup& a, const tqGroup& b)
{
    ASSERT_EQ(a.meshes.num, b.meshes.num);
    for (int i = 0; i < a.meshes.num; ++i) {
        const tqMesh& x = *a.meshes[i];
        const tqMesh& y = *b.meshes[i];
        SCOPED_TRACE(x.name.Safe());
        EXPECT_STREQ(x.name.Safe(), y.name.Safe());
        // The counts have to agree before the loops below, which index both lists with the count
        // of the first.
        ASSERT_EQ(x.vertices.num, y.vertices.num);
        ASSERT_EQ(x.texcoords.num, y.texcoords.num);
        ASSERT_EQ(x.colors.num, y.colors.num);
        ASSERT_EQ(x.indices.num, y.indices.num);
        for (int k = 0; k < x.vertices.num; ++k)
            EXPECT_EQ(x.vertices[k], y.vertices[k]);
        for (int k = 0; k < x.texcoords.num; ++k) {
            EXPECT_EQ(x.texcoords[k].u, y.texcoords[k].u);
            EXPECT_EQ(x.texcoords[k].v, y.texcoords[k].v);
        }
        for (int k = 0; k < x.colors.num; ++k)
            EXPECT_EQ(x.colors[k], y.colors[k]);
        for (int k = 0; k < x.indices.num; ++k)
            EXPECT_EQ(x.indices[k], y.indices[k]);
    }
}

TEST(ModelFile, WriterByteLayout)
{
    TempFolder folder;
    tqGroup g;
    g.meshes.Add(NewMesh("a", {TQVEC3(1, 2, 3)}));
    g.meshes.Add(NewMesh("", {TQVEC3(4, 5, 6)}));
    // The image is 63 bytes: 18 for the magic, tag and mesh count, 22 for "a", 21 for the unnamed
    // mesh and 2 for the closing 0xFFFF. A mesh also ends with 0xFFFF, and empty lists leave no
    // chunk at all.
    const Bytes want = kMagic + U16(0x0100) + U32(2) + "a" + U8(0) + U16(0x0101) + U32(1) +
                       Floats({1, 2, 3}) + U16(0xFFFF) + U8(0) + U16(0x0101) + U32(1) +
                       Floats({4, 5, 6}) + U16(0xFFFF) + U16(0xFFFF);
    const Bytes written = SaveToBytes(g, folder);
    EXPECT_EQ(written, want);

    auto back = ReadImage(written);
    ASSERT_NE(back, nullptr);
    ExpectSameMeshes(g, *back);
    EXPECT_EQ(back->meshes[0]->texture, -1);
    // The file holds no box, so this one was worked out by the reader from the vertices.
    EXPECT_EQ(back->bboxMin, TQVEC3(1, 2, 3));
    EXPECT_EQ(back->bboxMax, TQVEC3(4, 5, 6));
}

TEST(ModelFile, WriterChunksByContent)
{
    TempFolder folder;
    tqGroup g;
    tqMesh* full = NewMesh("full", {TQVEC3(0, 0, 0), TQVEC3(1, 0, 0), TQVEC3(0, 1, 0)});
    full->texcoords.SetNum(3);
    full->texcoords[1].u = 0.5f;
    full->colors.SetNum(3);
    full->colors[0] = 0x11223344;
    // All bits set: a colour has to survive as plain data, with no value treated as a marker.
    full->colors[2] = -1;
    for (int i : {0, 1, 2})
        full->indices.Add(i);
    // A texture the manager does not know has no name to write.
    full->texture = 12345;
    // NewMesh set the pointers before the coordinates, colours and indices were there.
    full->SetArrayPointers();
    tqMesh* vi = NewMesh("vi", {TQVEC3(0, 0, 0)});
    vi->indices.Add(0);
    vi->indices.Add(0);
    vi->indices.Add(0);
    vi->SetArrayPointers();
    g.meshes.Add(full);
    g.meshes.Add(vi);
    // A mesh with nothing in it still gets a record, so the mesh count and the order hold after
    // reading back.
    g.meshes.Add(new tqMesh);

    const Bytes written = SaveToBytes(g, folder);
    const Bytes viRecord = Str("vi") + U16(0x0101) + U32(1) + Floats({0, 0, 0}) + U16(0x0104) +
                           U32(3) + U32(0) + U32(0) + U32(0) + U16(0xFFFF);
    const Bytes emptyRecord = U8(0) + U16(0xFFFF);
    // Guards the subtraction below, which is unsigned and would wrap round for a file that came
    // out too short.
    ASSERT_GT(written.size(), viRecord.size() + emptyRecord.size() + 2);
    // Checks the last 46 bytes: 41 for "vi", 3 for the empty mesh and 2 for the end of the file.
    // The record of "full" is covered by reading it back.
    EXPECT_EQ(written.substr(written.size() - 2 - emptyRecord.size() - viRecord.size()),
              viRecord + emptyRecord + U16(0xFFFF));
    // These are the bytes of the texture tag 0x0105, low byte first. The search runs over the data
    // as well, so no value in these meshes may contain the pair.
    EXPECT_EQ(written.find(Bytes("\x05\x01", 2)), Bytes::npos);

    auto back = ReadImage(written);
    ASSERT_NE(back, nullptr);
    ExpectSameMeshes(g, *back);
    for (int i = 0; i < back->meshes.num; ++i)
        ExpectDrawable(*back->meshes[i]);
    // A list that was not in the file gives a null pointer, while a filled one points at the start
    // of its own array.
    EXPECT_EQ(back->meshes[1]->colorArray, nullptr);
    EXPECT_EQ(back->meshes[0]->colorArray, back->meshes[0]->colors.element);
}

TEST(ModelFile, SaveFailureIsReported)
{
    TempFolder folder;
    tqGroup g;
    g.meshes.Add(NewMesh("a", {TQVEC3(1, 2, 3)}));
    // Save does not create the missing folder; it returns false.
    EXPECT_FALSE(g.Save((folder.path() / "missing" / "x.MDQ").string().c_str()));
    // A target that cannot be replaced (a folder) stays as it was.
    const std::string good = folder.Write("keep.MDQ", "good");
    // A folder already has the target's name, so the finished file cannot take its place.
    std::filesystem::create_directory(folder.path() / "dir.MDQ");
    EXPECT_FALSE(g.Save((folder.path() / "dir.MDQ").string().c_str()));
    EXPECT_TRUE(std::filesystem::is_directory(folder.path() / "dir.MDQ"));
    EXPECT_EQ(ReadBytes(good), "good");
}

TEST(ModelFile, ReaderAcceptsAnyOrderAndPassesOverUnknownTags)
{
    // An unknown tag such as 0x0200 has no length, so only its two bytes are passed over, at the
    // top level and inside a mesh alike. The indices 0, 1, 1 stand before the vertices.
    const Bytes image = kMagic + U16(0x0200) + U16(0x0100) + U32(1) + Str("m") + U16(0x0200) +
                        U16(0x0104) + U32(3) + U32(0) + U32(1) + U32(1) + U16(0x0101) + U32(1) +
                        Floats({9, 9, 9}) + U16(0x0101) + U32(2) + Floats({1, 1, 1, 2, 2, 2}) +
                        U16(0xFFFF) + U16(0x0100) + U32(1) + Str("n") + U16(0xFFFF) + U16(0xFFFF);
    auto g = ReadImage(image);
    ASSERT_NE(g, nullptr);
    // A second 0x0100 chunk adds its meshes to those already read.
    ASSERT_EQ(g->meshes.num, 2);
    const tqMesh& m = *g->meshes[0];
    ASSERT_EQ(m.vertices.num, 2);  // the later chunk replaced the earlier
    EXPECT_EQ(m.vertices[1], TQVEC3(2, 2, 2));
    // Index 1 is out of range for the first vertex chunk, which has one vertex, and in range for
    // the second, which has two. The indices can therefore be judged only when the mesh is
    // complete.
    EXPECT_EQ(m.indices.num, 3);
    EXPECT_EQ(m.DrawIndexCount(), 3);
    EXPECT_STREQ(g->meshes[1]->name.c_str(), "n");
}

TEST(ModelFile, TexturesByName)
{
    gNotFoundReports.clear();
    tqTexture textures;
    const Bytes image = kMagic + U16(0x0100) + U32(3) + Str("a") + U16(0x0105) + Str("Wood.JPG") +
                        U16(0xFFFF) + Str("b") + U16(0x0105) + Str("") + U16(0xFFFF) + Str("c") +
                        U16(0xFFFF) + U16(0xFFFF);
    auto g = ReadImage(image, &textures);
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->meshes[0]->texture, 0);   // named but not found
    EXPECT_EQ(g->meshes[1]->texture, 0);   // an empty name is no texture
    EXPECT_EQ(g->meshes[2]->texture, -1);  // none named
    // Only the real name leads to a lookup; the empty one is settled without a report.
    EXPECT_EQ(gNotFoundReports, std::vector<std::string>{"Wood.JPG"});
}

TEST(ModelFile, ATextureNotFoundIsSavedAsIfItHadBeenFound)
{
    TempFolder folder;
    gNotFoundReports.clear();
    tqTexture textures;
    // No image is on the search path: every named texture is missing.
    auto record = [](const char* name, const Bytes& texture) {
        // One mesh with a single vertex; texture is either a whole 0x0105 chunk or nothing.
        return Str(name) + U16(0x0101) + U32(1) + Floats({1, 2, 3}) + texture + U16(0xFFFF);
    };
    auto image = [&](const Bytes& a, const Bytes& b, const Bytes& c) {
        // The count is fixed at four, and "d" never names a texture.
        return kMagic + U16(0x0100) + U32(4) + record("a", a) + record("b", b) + record("c", c) +
               record("d", "") + U16(0xFFFF);
    };
    const Bytes named = U16(0x0105) + Str("Gone.TGA");
    const Bytes read = image(named, U16(0x0105) + Str("gone.tga"), U16(0x0105) + Str(""));
    auto g = ReadImage(read, &textures);
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->meshes[0]->texture, 0);
    EXPECT_EQ(g->meshes[1]->texture, 0);
    EXPECT_EQ(g->meshes[2]->texture, 0);
    EXPECT_EQ(g->meshes[3]->texture, -1);
    EXPECT_EQ(gNotFoundReports, (std::vector<std::string>{"Gone.TGA", "gone.tga"}));

    // Both meshes by the name first asked for, as a texture made from it would be written;
    // the empty name is no texture.
    const Bytes want = image(named, named, "");
    const Bytes written = SaveToBytes(*g, folder);
    EXPECT_EQ(written, want);
    // The same four meshes with a texture that does exist: number 77 is registered under the name,
    // and the saved bytes must match those of the missing one.
    tqGroup found;
    for (int i = 0; i < 4; ++i)
        found.meshes.Add(NewMesh(g->meshes[i]->name.c_str(), {TQVEC3(1, 2, 3)}));
    // Save takes no manager, so the name for a number comes from the global gTextures. It is
    // cleared again below, or 77 would stay known to later tests.
    gTextures.Add("Gone.TGA", 77);
    found.meshes[0]->texture = 77;
    found.meshes[1]->texture = 77;
    EXPECT_EQ(SaveToBytes(found, folder), want);
    gTextures.Clear();

    // Read back, still without the image, it is saved the same; a later file that spells
    // the name otherwise gets the first spelling too.
    auto back = ReadImage(written, &textures);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(SaveToBytes(*back, folder), want);
    auto other = ReadImage(image(U16(0x0105) + Str("GONE.tga"), "", ""), &textures);
    ASSERT_NE(other, nullptr);
    EXPECT_STREQ(other->meshes[0]->textureFile.c_str(), "Gone.TGA");
    // A later texture chunk of the mesh replaces the kept name.
    auto replaced = ReadImage(image(named + U16(0x0105) + Str(""), "", ""), &textures);
    ASSERT_NE(replaced, nullptr);
    EXPECT_EQ(replaced->meshes[0]->textureFile.c_str(), nullptr);
}

// A length byte followed by the text, with no zero at the end. The text may have at most 255
// characters, as the cast keeps only the low byte.
Bytes Pstr(const std::string& s) { return U8(static_cast<uint8_t>(s.size())) + s; }

// The fields of the older format come in a fixed order. Coordinates and colours have no count of
// their own and rely on the vertex count. With indices above 0, verts must not be 0, because the
// indices are taken modulo verts.
Bytes OldMesh(const std::string& name, const std::string& material, int verts, int indices)
{
    Bytes b = Pstr(name) + U16(0) + Pstr(material) + U16(0) + U32(static_cast<uint32_t>(verts));
    // The values follow from the position, so a shifted read shows up: vertex 2 is (2, 4, 6),
    // coordinate 1 has v = 1 and colour 2 is 0xFF000002.
    for (int i = 0; i < verts; ++i)
        b += Floats({float(i), float(2 * i), float(3 * i)});
    b += U16(0);
    for (int i = 0; i < verts; ++i)
        b += Floats({0.5f, float(i)});
    b += U16(0);
    for (int i = 0; i < verts; ++i)
        b += U32(0xFF000000u | static_cast<uint32_t>(i));
    b += U16(0) + U32(static_cast<uint32_t>(indices));
    for (int i = 0; i < indices; ++i)
        b += U32(static_cast<uint32_t>(i % verts));
    return b;
}

// Four integers and a float come before the list of maps. They have different values, but the
// tests look only at the name and the maps.
Bytes OldMaterial(const std::string& name, std::initializer_list<std::pair<uint16_t, std::string>> maps)
{
    Bytes b = Pstr(name) + U16(0) + U32(1) + U16(0) + U32(2) + U16(0) + U32(3) + U16(0) + U32(4) +
              U16(0) + F32(0.5f) + U16(0) + U32(static_cast<uint32_t>(maps.size()));
    for (const auto& [tag, text] : maps)
        b += U16(tag) + Pstr(text);
    return b;
}

Bytes OldImage()
{
    // A length of 200 does not fit a signed byte, where it would read as -56.
    const std::string longName(200, 'n');
    // The materials follow the meshes, so a mesh's material name can be resolved only after both
    // sections are read. The named record with six floats at the end must not turn into a mesh.
    return kOldMagic + U16(0) + U32(3) + OldMesh(longName, "Skin", 3, 3) +
           OldMesh("plain", "nomap", 2, 0) + OldMesh("lost", "missing", 1, 3) + U16(0) + U32(2) +
           OldMaterial("nomap", {{0x0212, "second.tga"}}) +
           OldMaterial("skin", {{0x0300, "dropped"}, {0x0211, "skin.tga"}}) + U16(0) + U32(1) +
           Pstr("trail") + Floats({1, 2, 3, 4, 5, 6});
}

TEST(ModelFile, OlderFormat)
{
    gNotFoundReports.clear();
    tqTexture textures;
    const Bytes image = OldImage();
    auto g = ReadImage(image, &textures);
    ASSERT_NE(g, nullptr);
    ASSERT_EQ(g->meshes.num, 3);
    const tqMesh& a = *g->meshes[0];
    EXPECT_EQ(a.name.length, 200);
    ASSERT_EQ(a.vertices.num, 3);
    EXPECT_EQ(a.vertices[2], TQVEC3(2, 4, 6));
    EXPECT_EQ(a.texcoords[1].v, 1.0f);
    // The list holds signed integers, and this colour is negative there.
    EXPECT_EQ(static_cast<uint32_t>(a.colors[2]), 0xFF000002u);
    EXPECT_EQ(a.indices.num, 3);
    EXPECT_EQ(a.texture, 0);                // "Skin" matches "skin", whose map is not found
    EXPECT_EQ(g->meshes[1]->texture, 0);    // material found, empty map
    EXPECT_EQ(g->meshes[1]->indices.num, 0);
    EXPECT_EQ(g->meshes[2]->texture, -1);   // material not found
    // Neither "second.tga" under tag 0x0212 nor "dropped" under 0x0300 is looked up; only tag
    // 0x0211 supplies a map.
    EXPECT_EQ(gNotFoundReports, std::vector<std::string>{"skin.tga"});
    // The missing map keeps its name for a save.
    EXPECT_STREQ(a.textureFile.c_str(), "skin.tga");
    EXPECT_EQ(g->meshes[1]->textureFile.c_str(), nullptr);
    EXPECT_EQ(g->meshes[2]->textureFile.c_str(), nullptr);
    // Set by vertex 2 of the first mesh; the second mesh reaches only (1, 2, 3).
    EXPECT_EQ(g->bboxMax, TQVEC3(2, 4, 6));
}

TEST(ModelFile, MagicDispatch)
{
    const struct {
        Bytes image;
        bool group;
    } cases[] = {
        {kMagic + U16(0xFFFF), true},
        {kMagic.substr(0, 11), false},
        {"", false},
        {"tqModel 3.0 " + U16(0xFFFF), false},
        {kOldMagic + U16(0) + U32(0) + U16(0) + U32(0) + U16(0) + U32(0), true},
    };
    // A known magic with no meshes gives an empty group, not null. A magic cut to 11 bytes or with
    // another version number gives null.
    for (const auto& c : cases) {
        auto g = ReadImage(c.image);
        EXPECT_EQ(g != nullptr, c.group) << c.image;
        if (g) {
            EXPECT_EQ(g->meshes.num, 0);
        }
    }
}

TEST(ModelFile, LoadModelPicksTheReaderByEnding)
{
    TempFolder folder;
    const Bytes mdq = kMagic + U16(0x0100) + U32(1) + Str("m") + U16(0x0101) + U32(1) +
                      Floats({0, 0, 7}) + U16(0xFFFF) + U16(0xFFFF);
    const Bytes scene = Scene(Object("s", Vertices({0, 0, 7})));
    // The ending alone picks the reader, without regard to case, and the content is not tried with
    // the other one: "g.mdq" holding a scene and "h.3ds" holding a model both fail. "ab" and "q"
    // are shorter than any ending.
    const struct {
        const char* name;
        const Bytes* bytes;
        bool group;
    } cases[] = {
        {"a.mdq", &mdq, true}, {"b.Mdq", &mdq, true},   {"c.3ds", &scene, true},
        {"d.3DS", &scene, true}, {"e.mdq2", &mdq, false}, {"f.obj", &mdq, false},
        {"ab", &mdq, false},     {"g.mdq", &scene, false}, {"q", &mdq, false},
        {"h.3ds", &mdq, false},
    };
    // Bare names through the search folders, so that short names have no folder in front.
    gSearchPath.AddDirOf((folder.path() / "x").string().c_str());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        folder.Write(c.name, *c.bytes);
        std::unique_ptr<tqGroup> g(LoadModel(c.name));
        ASSERT_EQ(g != nullptr, c.group);
        if (!g)
            continue;
        ASSERT_EQ(g->meshes.num, 1);
        // The scene is turned to Y up; both get the group's box.
        EXPECT_FLOAT_EQ(c.bytes == &scene ? g->bboxMax.y : g->bboxMax.z, 7.0f);
    }
    // The path is global and names a folder that goes away with this test. Clearing the reports as
    // well makes the count below belong to the one missing file.
    gSearchPath.Clear();
    gNotFoundReports.clear();
    EXPECT_EQ(LoadModel((folder.path() / "none.mdq").string().c_str()), nullptr);
    EXPECT_EQ(gNotFoundReports.size(), 1u);
}

TEST(ModelFile, SceneSavedAndReadBack)
{
    TempFolder folder;
    // The face (0, 1, 1) has no area but names existing vertices, so it has to survive both trips.
    const Bytes scene = Scene(Triangle("one") + Object("two", Vertices({5, 6, 7, 1, 1, 1}) + Faces({0, 1, 1, 0})));
    const std::string in = folder.Write("scene.3ds", scene);
    std::unique_ptr<tqGroup> loaded(LoadModel(in.c_str()));
    ASSERT_NE(loaded, nullptr);
    const std::string out = (folder.path() / "scene.MDQ").string();
    ASSERT_TRUE(loaded->Save(out.c_str()));
    std::unique_ptr<tqGroup> back(LoadModel(out.c_str()));
    ASSERT_NE(back, nullptr);
    // The scene is turned to Y up on the first load only. A second turn on reading the saved file,
    // or any rounding in it, would break this exact comparison.
    ExpectSameMeshes(*loaded, *back);
    EXPECT_EQ(back->bboxMin, loaded->bboxMin);
    EXPECT_EQ(back->bboxMax, loaded->bboxMax);
}

} // namespace
