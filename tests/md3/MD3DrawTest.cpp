// The frame clock, blending, tag matrices, attachment and skins. Without a current GL context
// the driver's calls do nothing, so what drawing computes (vertex lists, the matrices handed
// to attached models) is checked here directly; MD3GLDrawTest looks at pixels.
#include "character_viewer/MD3Model.h"
#include "tests/md3/MD3Images.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>

using namespace md3test;

namespace {

const float kIdentity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

std::unique_ptr<MD3Model> Load(const std::string& image)
{
    auto m = std::make_unique<MD3Model>();
    EXPECT_EQ(m->Read(Bytes(image), image.size()), 1);
    return m;
}

// A tag in every frame; frame f gets origin (f, 0, 0) unless told otherwise.
std::vector<std::vector<TagDesc>> TagsAlongX(const std::vector<std::string>& names, uint32_t frames)
{
    std::vector<std::vector<TagDesc>> tags(frames);
    for (uint32_t f = 0; f < frames; ++f)
        for (const std::string& n : names) {
            TagDesc t;
            t.name = n;
            t.origin = {static_cast<float>(f), 0, 0};
            tags[f].push_back(t);
        }
    return tags;
}

// A one-triangle model of `frames` frames with the named tags; vertex 0 of frame f lies at x=f.
std::string Model(const std::string& name, uint32_t frames, const std::vector<std::string>& tags = {},
                  const std::vector<SurfaceDesc>& surfaces = {})
{
    ModelDesc desc;
    desc.name = name;
    desc.frames = frames;
    desc.tags = TagsAlongX(tags, frames);
    desc.surfaces = surfaces.empty() ? std::vector<SurfaceDesc>{Triangle("body", frames)} : surfaces;
    return BuildMD3(desc);
}

float ShownX(const MD3Model& m, uint32_t surface = 0) { return m.surfaces[surface].mesh.vertices.element[0].x; }

void ExpectMatrix(const TQMATRIX& got, const std::array<float, 16>& want)
{
    for (int k = 0; k < 16; ++k)
        EXPECT_NEAR(got.m[k], want[k], 1e-5f) << "element " << k;
}

} // namespace

TEST(MD3Draw, SetFrameSplitsWholeAndFraction)
{
    MD3Model m;
    m.SetFrame(12.75f);
    EXPECT_EQ(m.frame, 12.75f);
    EXPECT_EQ(m.frameIndex, 12);
    EXPECT_EQ(m.fraction, 0.75f);
    m.SetFrame(-2.5f); // toward zero
    EXPECT_EQ(m.frameIndex, -2);
    EXPECT_EQ(m.fraction, -0.5f);
}

// Each surface blends frame i with i + 1 while both exist, and otherwise shows frame i, or its
// own last frame.
TEST(MD3Draw, SurfacesBlendOrClampByTheirOwnFrames)
{
    const std::string image =
        Model("m", 14, {}, {Triangle("fourteen", 14), Triangle("thirteen", 13), Triangle("one", 1)});
    auto m = Load(image);
    m->SetFrame(12.75f);
    m->Draw(kIdentity);
    EXPECT_FLOAT_EQ(ShownX(*m, 0), 0.25f * 12 + 0.75f * 13);
    EXPECT_FLOAT_EQ(m->surfaces[0].mesh.vertices.element[2].x, 14.75f);
    EXPECT_EQ(ShownX(*m, 1), 12.0f);
    EXPECT_EQ(ShownX(*m, 2), 0.0f);
}

// The frame shown by a 40-frame model for frames in and out of its range; none reads outside
// the frames (ASan watches the positions).
TEST(MD3Draw, FrameOutsideTheModelShowsAnEnd)
{
    struct Row {
        float frame;
        float shown; // x of vertex 0: the frame number, blended
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const std::vector<Row> rows = {
        {0.5f, 0.5f},   {38.25f, 38.25f}, {39.0f, 39.0f}, {39.5f, 39.0f}, {40.0f, 39.0f},
        {1000.0f, 39},  {1e10f, 39},      {-1.0f, 39},    {-1e10f, 39},   {-0.5f, -0.5f},
        {nan, 0.0f},
    };
    auto m = Load(Model("m", 40, {"tag"}));
    const std::string child = Model("child", 1);
    m->Attach("tag", Bytes(child), child.size());
    for (const Row& row : rows) {
        SCOPED_TRACE(row.frame);
        m->SetFrame(row.frame);
        m->Draw(kIdentity);
        EXPECT_FLOAT_EQ(ShownX(*m), row.shown);
        // The tag follows the same frame: its origin lies at x = frame.
        EXPECT_FLOAT_EQ(m->attached[0]->matrix.m[12], row.shown);
    }
}

TEST(MD3Draw, SurfaceWithoutFramesKeepsItsZeroVertices)
{
    std::string image = Model("m", 2, {}, {Triangle("none", 0), Triangle("two", 2)});
    const size_t none = GetU32(image, kOfsSurfaces);
    PutU32(image, none + kSurfOfsEnd, GetU32(image, none + kSurfOfsXyz) + 1); // above its offsets
    auto m = Load(image);
    m->SetFrame(0.5f);
    m->Draw(kIdentity);
    EXPECT_EQ(m->surfaces[0].mesh.vertices.element[1], TQVEC3(0, 0, 0));
    EXPECT_EQ(ShownX(*m, 1), 0.5f);
}

TEST(MD3Draw, AdvanceRunsAtThirtyFramesASecond)
{
    struct Row {
        uint32_t frames;
        float from, dt, speed, to;
    };
    const std::vector<Row> rows = {
        {40, 0.0f, 0.1f, 1.0f, 3.0f},
        {4, 3.5f, 1 / 30.0f, 1.0f, 0.0f}, // 4.5 is past 4: back to 0, the rest dropped
        {4, 3.0f, 1 / 30.0f, 1.0f, 4.0f}, // equal to the count stays
        {40, 1.0f, 0.1f, 2.0f, 7.0f},
        {0, 0.0f, 0.0f, 1.0f, 0.0f},
    };
    for (const Row& row : rows) {
        MD3Model m;
        m.numFrames = row.frames;
        m.speed = row.speed;
        m.SetFrame(row.from);
        m.Advance(row.dt);
        EXPECT_FLOAT_EQ(m.frame, row.to) << row.frames << " " << row.from;
        EXPECT_EQ(m.frameIndex, static_cast<int32_t>(row.to));
    }
}

// W = T * matrix: the tag's rotation and origin first, then the model's own transform.
TEST(MD3Draw, TagMatricesAgainstHandComputedOnes)
{
    ModelDesc root;
    root.name = "root";
    TagDesc torso;
    torso.name = "tag_torso";
    torso.origin = {1, 2, 3};
    torso.axes = {0, 1, 0, -1, 0, 0, 0, 0, 1}; // a quarter turn about z
    root.tags = {{torso}};
    root.surfaces = {Triangle()};
    ModelDesc upper = root;
    upper.name = "upper";
    TagDesc weapon;
    weapon.name = "tag_weapon";
    weapon.origin = {0, 0, 5};
    upper.tags = {{weapon}};

    auto m = Load(BuildMD3(root));
    const std::string upperImage = BuildMD3(upper), weaponImage = Model("gun", 1);
    m->Attach("tag_torso", Bytes(upperImage), upperImage.size());
    m->Attach("tag_weapon", Bytes(weaponImage), weaponImage.size());
    ASSERT_NE(m->attached[0], nullptr);
    MD3Model* up = m->attached[0];
    ASSERT_NE(up->attached[0], nullptr);
    EXPECT_EQ(up->parent, m.get());
    // Before any draw an attached model keeps the identity.
    ExpectMatrix(up->matrix, {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1});

    m->matrix.SetTranslation(10, 0, 0);
    m->Draw(kIdentity);
    ExpectMatrix(up->matrix, {0, 1, 0, 0, -1, 0, 0, 0, 0, 0, 1, 0, 11, 2, 3, 1});
    ExpectMatrix(up->attached[0]->matrix, {0, 1, 0, 0, -1, 0, 0, 0, 0, 0, 1, 0, 11, 2, 8, 1});

    // Turned upright as the character manager does: (x, y, z) becomes (x, z, -y).
    m->matrix.Identity();
    m->matrix.RotateX(-1.5707964f);
    m->Draw(kIdentity);
    ExpectMatrix(up->matrix, {0, 0, -1, 0, -1, 0, 0, 0, 0, 1, 0, 0, 1, 3, -2, 1});
}

TEST(MD3Draw, TagsBlendBetweenFrames)
{
    ModelDesc desc;
    TagDesc a, b;
    a.name = b.name = "tag";
    b.origin = {2, 0, 4};
    b.axes = {0, 1, 0, -1, 0, 0, 0, 0, 1};
    desc.frames = 2;
    desc.tags = {{a}, {b}};
    desc.surfaces = {Triangle("s", 2)};
    auto m = Load(BuildMD3(desc));
    const std::string child = Model("child", 1);
    m->Attach("tag", Bytes(child), child.size());
    m->SetFrame(0.5f);
    m->Draw(kIdentity);
    const float c = std::cos(0.25f * 3.14159265f), s = std::sin(0.25f * 3.14159265f);
    ExpectMatrix(m->attached[0]->matrix, {c, s, 0, 0, -s, c, 0, 0, 0, 0, 1, 0, 1, 0, 2, 1});
    // The attached model keeps its own frame 0.
    EXPECT_EQ(m->attached[0]->frameIndex, 0);
}

// A model hanging at a tag skips its own tags that bear its name; hanging nowhere it draws them.
TEST(MD3Draw, AttachedModelSkipsTheTagOfItsOwnName)
{
    auto root = Load(Model("root", 1, {"tag_a"}));
    ModelDesc a;
    a.name = "tag_x";
    a.tags = {{TagDesc{"tag_x", {5, 0, 0}}, TagDesc{"tag_y", {7, 0, 0}}}};
    a.surfaces = {Triangle()};
    const std::string aImage = BuildMD3(a), leaf = Model("leaf", 1);
    root->Attach("tag_a", Bytes(aImage), aImage.size());
    root->Attach("tag_x", Bytes(leaf), leaf.size());
    root->Attach("tag_y", Bytes(leaf), leaf.size());
    MD3Model* am = root->attached[0];
    ASSERT_NE(am->attached[0], nullptr);
    ASSERT_NE(am->attached[1], nullptr);
    root->Draw(kIdentity);
    EXPECT_EQ(am->attached[0]->matrix.m[12], 0.0f) << "the tag of its own name was placed";
    EXPECT_EQ(am->attached[1]->matrix.m[12], 7.0f);
    am->parent = nullptr;
    am->Draw(kIdentity);
    EXPECT_EQ(am->attached[0]->matrix.m[12], 5.0f);
    am->parent = root.get();
}

TEST(MD3Draw, AttachFindsTagsByNameInEveryModel)
{
    const std::string weapon = Model("weapon", 1);
    std::string bad = weapon;
    bad[0] = 'X';

    // Letter case is ignored; the first matching tag of a model takes the model.
    auto m = Load(Model("m", 1, {"tag_w", "TAG_W"}));
    m->Attach("TAG_W", Bytes(weapon), weapon.size());
    ASSERT_NE(m->attached[0], nullptr);
    EXPECT_EQ(m->attached[1], nullptr);
    EXPECT_EQ(m->attached[0]->parent, m.get());
    EXPECT_STREQ(m->attached[0]->name, "weapon");

    // A second model at the same tag replaces the first, with what hangs at it.
    const std::string holder = Model("holder", 1, {"tag_inner"});
    m->Attach("tag_w", Bytes(holder), holder.size());
    m->Attach("tag_inner", Bytes(weapon), weapon.size());
    ASSERT_NE(m->attached[0]->attached[0], nullptr);
    m->Attach("tag_w", Bytes(weapon), weapon.size());
    EXPECT_EQ(m->attached[0]->numTags, 0u);

    // No tag of that name anywhere: nothing changes.
    MD3Model* before = m->attached[0];
    m->Attach("tag_none", Bytes(weapon), weapon.size());
    EXPECT_EQ(m->attached[0], before);

    // A rejected image hangs nothing and leaves the model that hung there.
    EXPECT_FALSE(m->Attach("tag_w", Bytes(bad), bad.size()));
    EXPECT_EQ(m->attached[0], before);
    EXPECT_EQ(m->attached[1], nullptr);
}

// A match inside an attached model does not end the search above it: a later tag of the
// same name there gets a model of its own.
TEST(MD3Draw, AttachSearchesAttachedModelsThenGoesOn)
{
    auto m = Load(Model("lower", 1, {"tag_torso", "tag_weapon"}));
    const std::string upper = Model("upper", 1, {"tag_weapon"}), weapon = Model("weapon", 1);
    m->Attach("tag_torso", Bytes(upper), upper.size());
    m->Attach("tag_weapon", Bytes(weapon), weapon.size());
    ASSERT_NE(m->attached[0]->attached[0], nullptr);
    ASSERT_NE(m->attached[1], nullptr);
    EXPECT_NE(m->attached[0]->attached[0], m->attached[1]);
    EXPECT_EQ(m->attached[0]->attached[0]->parent, m->attached[0]);

    // A rejected image changes no tag that it reaches.
    MD3Model* const inner = m->attached[0]->attached[0];
    MD3Model* const outer = m->attached[1];
    std::string bad = weapon;
    PutU32(bad, kVersion, 16);
    EXPECT_FALSE(m->Attach("tag_weapon", Bytes(bad), bad.size()));
    EXPECT_EQ(m->attached[0]->attached[0], inner);
    EXPECT_EQ(m->attached[1], outer);

    // A model without frames has no tag names to match.
    ModelDesc frameless;
    frameless.frames = 0;
    frameless.tagCount = 1;
    std::string image = BuildMD3(frameless) + std::string(112, '\0');
    PutU32(image, kOfsEnd, static_cast<uint32_t>(image.size()));
    auto none = Load(image);
    none->Attach("", Bytes(weapon), weapon.size());
    EXPECT_EQ(none->attached[0], nullptr);
}

TEST(MD3Draw, SetSkinMatchesSurfaceNamesExactlyEverywhere)
{
    auto m = Load(Model("m", 1, {"tag_weapon"}, {Triangle("U_Body"), Triangle("u_body"), Triangle("U_Body")}));
    const std::string weapon = Model("w", 1, {}, {Triangle("U_Body"), Triangle("barrel")});
    m->Attach("tag_weapon", Bytes(weapon), weapon.size());
    m->SetSkin("U_Body", 7);
    EXPECT_EQ(m->surfaces[0].skin, 7);
    EXPECT_EQ(m->surfaces[1].skin, -1);
    EXPECT_EQ(m->surfaces[2].skin, 7);
    EXPECT_EQ(m->attached[0]->surfaces[0].skin, 7);
    EXPECT_EQ(m->attached[0]->surfaces[1].skin, -1);
    m->SetSkin("barrel", 0);
    EXPECT_EQ(m->attached[0]->surfaces[1].skin, 0);
}
