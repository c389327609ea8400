// The character manager: selection, model and skin loading, tags, weapons and animation,
// on OpenArena players and on small built models.
#include "TQLIB/foundation/tqSearchPath.h"
#include "TQLIB/view/tqCamera.h"
#include "character_viewer/MD3Mgr.h"
#include "tests/rigora_core/Md3Fixture.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

namespace {

// RecordSkin is a plain function with no object to write to, so its record lives at file scope.
// SetUp empties it before each test of the fixture.
std::vector<std::string> gSkinRequests;

// Takes the place of the texture loader and returns 100 plus the number of requests so far: 101
// for the first, 102 for the second. The ids can't be mistaken for the -1 that the tests expect on
// a surface without a skin.
int RecordSkin(const char* name)
{
    gSkinRequests.push_back(name ? name : "<null>");
    return static_cast<int>(gSkinRequests.size()) + 100;
}

const std::filesystem::path kPlayers = std::filesystem::path(OA_DATA) / "models/players";
const std::filesystem::path kWeapons = std::filesystem::path(OA_DATA) / "models/weapons2";

class CharacterManager : public testing::Test {
protected:
    void SetUp() override
    {
        // The skin record and the search path are globals that outlive the fixture. Without the
        // clearing, a folder of an earlier test could supply a file that this one expects to be
        // missing.
        gSkinRequests.clear();
        gSearchPath.Clear();
        mgr.loadTexture = RecordSkin;
    }
    void TearDown() override { gSearchPath.Clear(); }

    // A character of the built models folder.
    MDHead& Add(const char* model, const char* skin = "")
    {
        // AddHead makes the new character current, which the next two lines rely on. Nothing is
        // loaded here: the model is read when a test calls Select.
        mgr.AddHead();
        mgr.current->modelFile = model;
        mgr.current->skinFile = skin;
        return *mgr.current;
    }
    // Copies the names into strings, so that a comparison looks at their text and a failure prints
    // the whole list.
    std::vector<std::string> TagNames() const
    {
        std::vector<std::string> out;
        for (int i = 0; i < mgr.tagNames.num; ++i)
            out.push_back(mgr.tagNames[i]);
        return out;
    }
    void UseRealPlayers()
    {
        // GTEST_SKIP returns from this helper only. A test that calls it must check IsSkipped()
        // itself and return, or it would run on without the data.
        if (!std::filesystem::exists(kPlayers / "major/upper.md3"))
            GTEST_SKIP() << "openarena-data is not installed";
        // The trailing slash matters: AddDirOf keeps the part up to the last separator, so without
        // it "major" would be cut off.
        gSearchPath.AddDirOf((kPlayers / "major/").c_str());
        gSearchPath.AddDirOf((kWeapons / "machinegun/").c_str());
    }

    TempFolder dir;
    // The manager is given the camera's address, so the camera is declared first and outlives it.
    tqCamera camera;
    MD3Mgr mgr{&camera};
};

TEST_F(CharacterManager, SelectingARealPlayerLoadsModelSkinTagsAndCentresTheCamera)
{
    UseRealPlayers();
    if (IsSkipped())
        return;
    Add("upper.md3", "torso.tga");
    Add("lower.md3", "lower.tga");
    // Three different values, so that the checks below show which one Select replaces: y alone,
    // with x and z left as they were.
    camera.target = {3.0f, 4.0f, 5.0f};

    ASSERT_EQ(mgr.Select(0), mgr.heads[0]);
    EXPECT_EQ(mgr.status, MD3Mgr::kLoaded);
    ASSERT_NE(mgr.model, nullptr);
    EXPECT_EQ(TagNames(), (std::vector<std::string>{"tag_weapon", "tag_head"}));
    // Two characters were added, but only the selected one asks for its skin.
    EXPECT_EQ(gSkinRequests, std::vector<std::string>{"torso.tga"});
    EXPECT_EQ(mgr.currentTag, 0);
    EXPECT_STREQ(mgr.CurrentTagName(), "tag_weapon");

    const MD3Model& m = *mgr.model;
    EXPECT_FLOAT_EQ(mgr.center.z, (m.boundsMax.z + m.boundsMin.z) * 0.5f);
    EXPECT_FLOAT_EQ(camera.target.x, 3.0f);
    // The camera's height comes from the model's z centre, not its y, because the model's z axis
    // is turned to point up in the view.
    EXPECT_FLOAT_EQ(camera.target.y, mgr.center.z);
    EXPECT_FLOAT_EQ(camera.target.z, 5.0f);
    // The model stands up: its z axis becomes the view's y.
    const TQVEC3 up = TQMATRIX::TransformPoint({0.0f, 0.0f, 1.0f}, m.matrix);
    EXPECT_NEAR(up.x, 0.0f, 1e-6f);
    EXPECT_NEAR(up.y, 1.0f, 1e-6f);
    EXPECT_NEAR(up.z, 0.0f, 1e-6f);

    // The next model has one tag: the weapon tag goes back to 0 and the old model is gone.
    mgr.currentTag = 1;
    ASSERT_EQ(mgr.Select(1), mgr.heads[1]);
    EXPECT_EQ(TagNames(), std::vector<std::string>{"tag_torso"});
    EXPECT_EQ(mgr.currentTag, 0);
}

TEST_F(CharacterManager, WeaponsHangAtTheChosenTagWithTheirSkins)
{
    UseRealPlayers();
    if (IsSkipped())
        return;
    Add("upper.md3", "torso.tga");
    mgr.Select(0);
    ASSERT_NE(mgr.model, nullptr);
    EXPECT_EQ(mgr.AttachedModel(), nullptr);
    EXPECT_EQ(mgr.AttachedSurface(), nullptr);

    ASSERT_EQ(mgr.AttachWeapon("machinegun.md3"), MD3Mgr::AttachResult::Attached);
    EXPECT_STREQ(mgr.weaponModel.Safe(), "machinegun.md3");
    ASSERT_NE(mgr.AttachedModel(), nullptr);
    // The attached models are indexed by tag, and AttachedModel looks at the slot of currentTag.
    // Hence it is null again below as soon as NextTag moves to a tag that holds nothing.
    EXPECT_EQ(mgr.AttachedModel(), mgr.model->attached[0]);
    ASSERT_NE(mgr.AttachedSurface(), nullptr);
    EXPECT_STREQ(mgr.AttachedSurface()->name, "Cube.003");
    mgr.SetWeaponSkin("mgun.tga", 77);
    // The weapon skin goes to the first surface alone; the second keeps -1.
    EXPECT_EQ(mgr.AttachedModel()->surfaces[0].skin, 77);
    EXPECT_EQ(mgr.AttachedModel()->surfaces[1].skin, -1);
    EXPECT_STREQ(mgr.weaponSkin.Safe(), "mgun.tga");

    // The head goes on the second tag; the weapon stays on the first.
    mgr.NextTag();
    EXPECT_STREQ(mgr.CurrentTagName(), "tag_head");
    EXPECT_EQ(mgr.AttachedModel(), nullptr);
    ASSERT_EQ(mgr.AttachWeapon("head.md3"), MD3Mgr::AttachResult::Attached);
    EXPECT_STREQ(mgr.AttachedSurface()->name, "h_head");
    // With two tags the step from 1 wraps to 0, where the machine gun still hangs.
    mgr.NextTag();
    EXPECT_EQ(mgr.currentTag, 0);
    EXPECT_STREQ(mgr.AttachedSurface()->name, "Cube.003");

    EXPECT_EQ(mgr.AttachWeapon("no such weapon.md3"), MD3Mgr::AttachResult::FileNotFound);
    // There is one weapon name for the whole model, not one for each tag. It stays that of the
    // last successful attachment, the head, though the current tag holds the machine gun.
    EXPECT_STREQ(mgr.weaponModel.Safe(), "head.md3");
}

TEST_F(CharacterManager, WeaponNamesOfAnyLengthAreKept)
{
    UseRealPlayers();
    if (IsSkipped())
        return;
    const std::string longName = "a weapon with a name far longer than twenty-three characters.md3";
    // The file must really exist under the long name, since only a successful attachment stores
    // the name.
    std::filesystem::copy_file(kWeapons / "machinegun/machinegun.md3", dir.path() / longName);
    gSearchPath.AddDirOf((dir.path().string() + "/").c_str());
    Add("upper.md3");
    mgr.Select(0);
    ASSERT_EQ(mgr.AttachWeapon(longName.c_str()), MD3Mgr::AttachResult::Attached);
    EXPECT_EQ(mgr.weaponModel.Safe(), longName);
    const std::string longSkin(300, 's');
    mgr.SetWeaponSkin(longSkin.c_str(), 3);
    EXPECT_EQ(mgr.weaponSkin.Safe(), longSkin);
    // A null skin name is accepted and empties the stored one.
    mgr.SetWeaponSkin(nullptr, 0);
    EXPECT_STREQ(mgr.weaponSkin.Safe(), "");
}

TEST_F(CharacterManager, MissingModelKeepsThePreviousOneAndOutOfRangeKeepsTheStatus)
{
    gSearchPath.AddDirOf((dir.path().string() + "/").c_str());
    dir.Write("one.md3", BuildMd3("one", 2, {"tag_a"}, {{"U_Body", 0, 0, 0, 1, 1, 1}}));
    Add("one.md3");
    Add("missing.md3");
    Add("");
    mgr.Select(0);
    // Kept to compare pointers later: the same model object must survive, not an equal one read
    // again.
    MD3Model* loaded = mgr.model;
    ASSERT_NE(loaded, nullptr);

    // An empty file name counts as not found, just like a missing file. In both cases the
    // selection moves to the new character while the model and tags of the old one stay.
    for (int i : {1, 2}) {
        mgr.Select(i);
        EXPECT_EQ(mgr.status, MD3Mgr::kFileNotFound);
        EXPECT_EQ(mgr.current, mgr.heads[i]);
        EXPECT_EQ(mgr.model, loaded);
        EXPECT_EQ(TagNames(), std::vector<std::string>{"tag_a"});
    }
    // The valid indexes are 0 to 2, so 3 is the first one past the end. Such an index unsets the
    // current character but doesn't touch the status, which is still the one left by Select(2).
    for (int i : {-1, 3, 1000}) {
        EXPECT_EQ(mgr.Select(i), nullptr);
        EXPECT_EQ(mgr.current, nullptr);
        EXPECT_EQ(mgr.status, MD3Mgr::kFileNotFound);
        EXPECT_EQ(mgr.model, loaded);
    }
    mgr.Clear();
    // Clear removed the characters too, so index 0 is now out of range and the status again stays
    // as it was.
    EXPECT_EQ(mgr.Select(0), nullptr);
    EXPECT_EQ(mgr.status, MD3Mgr::kFileNotFound);
    EXPECT_EQ(mgr.model, nullptr);
}

TEST_F(CharacterManager, AFileThatIsNoModelIsToldApartAndLeavesNoModel)
{
    gSearchPath.AddDirOf((dir.path().string() + "/").c_str());
    dir.Write("good.md3", BuildMd3("good", 1, {"tag_a", "tag_b"}, {{"U_Body", 0, 0, 0, 1, 1, 1}}));
    dir.Write("text.md3", "this is not a model\r\n");
    std::string cut = BuildMd3("cut", 3, {"tag_a"}, {{"U_Body", 0, 0, 0, 1, 1, 1}});
    // The data ends with the positions, 8 bytes a vertex, so the last vertex of the last frame
    // loses 5 of its 8 bytes while the header still gives the full size.
    cut.resize(cut.size() - 5);
    dir.Write("cut.md3", cut);
    Add("good.md3");
    Add("text.md3");
    Add("cut.md3");
    for (int i : {1, 2}) {
        // Each round starts from a good model on its second tag. Otherwise the empty tag list and
        // tag 0 below could be left over from the round before.
        mgr.Select(0);
        mgr.NextTag();
        ASSERT_EQ(mgr.currentTag, 1);
        mgr.Select(i);
        EXPECT_EQ(mgr.status, MD3Mgr::kReadFailed);
        EXPECT_EQ(mgr.model, nullptr);
        EXPECT_EQ(mgr.tagNames.num, 0);
        EXPECT_EQ(mgr.currentTag, 0);
        EXPECT_EQ(mgr.AttachedModel(), nullptr);
        EXPECT_EQ(mgr.AttachedSurface(), nullptr);
    }

    // As a weapon such a file hangs nothing: the last weapon stays, with its name.
    mgr.Select(0);
    ASSERT_EQ(mgr.AttachWeapon("good.md3"), MD3Mgr::AttachResult::Attached);
    const MD3Model* weapon = mgr.AttachedModel();
    ASSERT_NE(weapon, nullptr);
    // Unlike a character's model, which is dropped when its file doesn't read, a weapon is
    // replaced only once the new one has been read.
    for (const char* name : {"text.md3", "cut.md3"}) {
        EXPECT_EQ(mgr.AttachWeapon(name), MD3Mgr::AttachResult::ReadFailed) << name;
        EXPECT_STREQ(mgr.weaponModel.Safe(), "good.md3");
        EXPECT_EQ(mgr.AttachedModel(), weapon);
    }
}

// The weapon names name what hangs at the model: they go when the model goes, read anew,
// replaced by a file that is no model, or cleared; a model file not found keeps both.
TEST_F(CharacterManager, WeaponNamesGoWithTheModelThatHeldTheWeapon)
{
    gSearchPath.AddDirOf((dir.path().string() + "/").c_str());
    dir.Write("body.md3", BuildMd3("body", 1, {"tag_weapon"}, {{"U_Body", 0, 0, 0, 1, 1, 1}}));
    dir.Write("gun.md3", BuildMd3("gun", 1, {}, {{"barrel", 0, 0, 0, 1, 1, 1}}));
    dir.Write("text.md3", "this is not a model\r\n");
    Add("body.md3");
    Add("missing.md3");
    Add("text.md3");
    // Selecting character 0 reads the body anew, with nothing attached, so this can be called
    // again from whatever state the previous step left.
    auto arm = [&] {
        mgr.Select(0);
        ASSERT_EQ(mgr.AttachWeapon("gun.md3"), MD3Mgr::AttachResult::Attached);
        mgr.SetWeaponSkin("gun.tga", 5);
    };
    // Joins both names so that one comparison covers them; "|" alone means that both are empty.
    auto names = [&] { return std::string(mgr.weaponModel.Safe()) + "|" + mgr.weaponSkin.Safe(); };

    arm();
    // The missing file leaves the body in place, and with it the gun and its names.
    mgr.Select(1);
    EXPECT_EQ(mgr.status, MD3Mgr::kFileNotFound);
    EXPECT_NE(mgr.AttachedModel(), nullptr);
    EXPECT_EQ(names(), "gun.md3|gun.tga");
    // Even selecting the same file again builds a new model, so the gun and its names go.
    mgr.Select(0);
    EXPECT_EQ(mgr.AttachedModel(), nullptr);
    EXPECT_EQ(names(), "|");
    arm();
    mgr.Select(2);
    EXPECT_EQ(mgr.status, MD3Mgr::kReadFailed);
    EXPECT_EQ(names(), "|");
    arm();
    mgr.Clear();
    EXPECT_EQ(names(), "|");
}

TEST_F(CharacterManager, SkinGoesToTheSurfacesNamedUBodyOnly)
{
    gSearchPath.AddDirOf((dir.path().string() + "/").c_str());
    // The middle surface differs from the skinned ones only in case. It also widens the box:
    // BuildMd3 leaves the frame records zero, so the bounds have to come from the vertices of all
    // surfaces, skinned or not.
    dir.Write("body.md3", BuildMd3("body", 1, {}, {{"U_Body", 0, 0, 0, 1, 1, 1}, {"u_body", -2, 0, 0, 0, 3, 1}, {"U_Body", 0, 0, 0, 1, 1, 1}}));
    Add("body.md3", "skin.tga");
    mgr.Select(0);
    ASSERT_NE(mgr.model, nullptr);
    // One request serves both matching surfaces, which therefore share the id 101.
    EXPECT_EQ(gSkinRequests, std::vector<std::string>{"skin.tga"});
    EXPECT_EQ(mgr.model->surfaces[0].skin, 101);
    EXPECT_EQ(mgr.model->surfaces[1].skin, -1);
    EXPECT_EQ(mgr.model->surfaces[2].skin, 101);
    // The centre of the box (-2, 0, 0)-(1, 3, 1).
    EXPECT_FLOAT_EQ(mgr.center.x, -0.5f);
    EXPECT_FLOAT_EQ(mgr.center.y, 1.5f);
    EXPECT_FLOAT_EQ(mgr.center.z, 0.5f);
    EXPECT_FLOAT_EQ(camera.target.y, 0.5f);
}

TEST_F(CharacterManager, TagCyclingIsBounded)
{
    gSearchPath.AddDirOf((dir.path().string() + "/").c_str());
    const std::vector<Md3Surface> body{{"U_Body", 0, 0, 0, 1, 1, 1}};
    dir.Write("three.md3", BuildMd3("three", 1, {"a", "b", "c"}, body));
    dir.Write("none.md3", BuildMd3("none", 1, {}, body));
    // The header names two tags, but tag records are stored per frame, so without frames there are
    // no names to read and the model behaves as one without tags.
    dir.Write("noframes.md3", BuildMd3("noframes", 0, {"a", "b"}, body));
    dir.Write("weapon.md3", BuildMd3("weapon", 1, {}, {{"w", 0, 0, 0, 1, 1, 1}}));
    Add("three.md3");
    Add("none.md3");
    Add("noframes.md3");

    mgr.Select(0);
    std::vector<int> seen;
    for (int i = 0; i < 4; ++i) {
        mgr.NextTag();
        seen.push_back(mgr.currentTag);
    }
    // Three tags, starting at 0: the third step wraps from 2 to 0 and the fourth goes on to 1.
    EXPECT_EQ(seen, (std::vector<int>{1, 2, 0, 1}));

    for (int i : {1, 2}) {
        mgr.Select(i);
        ASSERT_NE(mgr.model, nullptr);
        EXPECT_EQ(mgr.tagNames.num, 0);
        for (int k = 0; k < 3; ++k) {
            mgr.NextTag();
            EXPECT_EQ(mgr.currentTag, 0);
            EXPECT_STREQ(mgr.CurrentTagName(), "");
        }
        // The weapon file is there and readable; it is the lack of a tag that is reported, apart
        // from a missing or unreadable file.
        EXPECT_EQ(mgr.AttachWeapon("weapon.md3"), MD3Mgr::AttachResult::NoTag);
        EXPECT_EQ(mgr.AttachedModel(), nullptr);
        EXPECT_EQ(mgr.AttachedSurface(), nullptr);
    }
}

TEST_F(CharacterManager, PlaybackRunsFreelyOrWithinTheSelectedSegment)
{
    gSearchPath.AddDirOf((dir.path().string() + "/").c_str());
    dir.Write("ten.md3", BuildMd3("ten", 10, {}, {{"U_Body", 0, 0, 0, 1, 1, 1}}));
    MDHead& h = Add("ten.md3");
    // The count must be set first, since it makes the entries that the next lines fill.
    h.SetSegmentCount(2);
    h.segments[0] = {0, 2, 6, 0, 0};  // loops as a whole
    h.segments[1] = {0, 0, 8, 3, 5};  // plays into its loop range
    mgr.Select(0);
    ASSERT_NE(mgr.model, nullptr);
    auto play = [&](int frames) {
        std::vector<int> out;
        for (int i = 0; i < frames; ++i) {
            // A thirtieth of a second moves the model on by one frame. The position is a float, so
            // it is rounded before it is compared.
            mgr.Animate(1.0f / 30.0f);
            out.push_back(static_cast<int>(std::lround(mgr.model->frame)));
        }
        return out;
    };
    // Without a segment the model runs through all its frames and starts again.
    EXPECT_EQ(play(12), (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 0, 1}));
    h.SelectSegment(1);
    // Selecting a segment moves the model to its start, so the first step shows 1. The end of the
    // loop range is exclusive: after 4 comes 3 instead of 5, and the segment's own end at 8 is
    // never reached.
    EXPECT_EQ(play(7), (std::vector<int>{1, 2, 3, 4, 3, 4, 3}));
    h.SelectSegment(0);
    // Without a loop range the whole segment repeats. It starts at 2, so the first step shows 3,
    // and the step from 5 to the exclusive end 6 goes back to 2.
    EXPECT_EQ(play(8), (std::vector<int>{3, 4, 5, 2, 3, 4, 5, 2}));
    h.SelectSegment(5);
    // There are only two segments, so index 5 is ignored and the selection stays.
    EXPECT_EQ(h.selected, &h.segments[0]);

    // Selecting the character again clears its segment: it runs freely once more.
    mgr.Select(0);
    EXPECT_EQ(h.selected, nullptr);
    EXPECT_EQ(play(2), (std::vector<int>{1, 2}));

    // With the character deleted the model stays, standing still.
    mgr.DeleteCurrent();
    EXPECT_EQ(mgr.heads.num, 0);
    ASSERT_NE(mgr.model, nullptr);
    // The model rests at frame 2, where play(2) left it, because no character is current to drive
    // it.
    EXPECT_EQ(play(3), (std::vector<int>{2, 2, 2}));
    mgr.Clear();
    EXPECT_EQ(mgr.model, nullptr);
    EXPECT_EQ(mgr.tagNames.num, 0);
    // Nothing is left to check here: the call must simply return when there is no model.
    mgr.Animate(1.0f);
}

TEST_F(CharacterManager, DeleteAndAddKeepTheOrderOfTheRest)
{
    for (const char* id : {"a", "b", "c"}) {
        Add("");
        mgr.current->id = id;
    }
    // Add left "c" current. Setting the pointer directly picks the middle character without Select
    // and its attempt to load a model.
    mgr.current = mgr.heads[1];
    mgr.DeleteCurrent();
    ASSERT_EQ(mgr.heads.num, 2);
    EXPECT_STREQ(mgr.heads[0]->id.Safe(), "a");
    EXPECT_STREQ(mgr.heads[1]->id.Safe(), "c");
    EXPECT_EQ(mgr.current, nullptr);
    // With no current character, deletion does nothing; the two that remain are untouched.
    mgr.DeleteCurrent();
    EXPECT_EQ(mgr.heads.num, 2);
}

TEST(CharacterSegments, CountsResizeKeepingTheFirstSegments)
{
    MDHead h;
    EXPECT_EQ(h.animation.count, 1);
    h.SetSegmentCount(2);
    h.segments[0] = {1, 2, 3, 4, 5};
    h.segments[1] = {6, 7, 8, 9, 10};
    // Growing keeps the filled segments and adds zeroed ones; shrinking, below, drops them from
    // the end.
    h.SetSegmentCount(4);
    ASSERT_EQ(h.segments.num, 4);
    EXPECT_EQ(h.segments[1].loopEnd, 10);
    EXPECT_EQ(h.segments[2].start, 0);
    EXPECT_EQ(h.segments[3].id, 0);
    h.SetSegmentCount(1);
    EXPECT_EQ(h.segmentCount, 1);
    EXPECT_EQ(h.segments[0].id, 1);
    // A negative count is taken as 0.
    h.SetSegmentCount(-7);
    EXPECT_EQ(h.segmentCount, 0);
    EXPECT_EQ(h.segments.num, 0);
    h.SelectSegment(0);
    EXPECT_EQ(h.selected, nullptr);
}

TEST(CharacterSegments, TypedCountsAreClamped)
{
    // Leading blanks are skipped and reading stops at the first character that is no digit, so "
    // 3x" gives 3. The results are held within 0 to 10000, and the 14-digit numbers, too large for
    // a 32-bit int, must end at the limit on their own side instead of wrapping.
    const struct {
        const char* text;
        int count;
    } cases[] = {{"12", 12},        {" 3x", 3},   {"abc", 0}, {"", 0},
                 {"-5", 0},         {"10000", 10000}, {"10001", 10000},
                 {"99999999999999", 10000}, {"-99999999999999", 0}};
    for (const auto& c : cases)
        EXPECT_EQ(TypedSegmentCount(c.text), c.count) << c.text;
}

} // namespace
