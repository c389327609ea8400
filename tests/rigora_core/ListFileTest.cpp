// Character list files and their "NID" side files, read and written as bytes.
#include "character_viewer/MD3Mgr.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cerrno>
#include <filesystem>
#include <string>
#include <vector>

namespace {

// Checks how MD3Mgr writes and reads character lists and the companion files of segment ids,
// comparing exact bytes on disk and the characters a fresh manager loads. Plain Seg and Head
// values stand in for the manager's own objects: AddHead turns them into live characters, and
// Heads copies loaded characters back for comparison. Two parameterized suites feed hand-written
// file text through Load, while most other tests build characters, call Save and inspect the
// outcome. Tests that touch the disk each work in their own TempFolder, so they can run in any
// order.
struct Seg {
    int start, end, loopStart, loopEnd, id;
};
// The ids in segs come from the side file and the rest from the list, so comparing two Head values
// covers both files at once.
struct Head {
    std::string id, name, model, skin;
    std::vector<Seg> segs;
};

// Copies the characters in list order into values that no longer depend on the manager. It also
// checks on the way that each character's segmentCount agrees with the real size of its segment
// array.
std::vector<Head> Heads(const MD3Mgr& mgr)
{
    std::vector<Head> out;
    for (int i = 0; i < mgr.heads.num; ++i) {
        const MDHead& h = *mgr.heads.element[i];
        // EXPECT, because gtest's ASSERT macros return without a value and so cannot be used in a
        // function that returns one.
        EXPECT_EQ(h.segmentCount, h.segments.num);
        Head r{h.id.Safe(), h.name.Safe(), h.modelFile.Safe(), h.skinFile.Safe(), {}};
        for (int s = 0; s < h.segments.num; ++s) {
            const MDFrameSeg& g = h.segments.element[s];
            r.segs.push_back({g.start, g.end, g.loopStart, g.loopEnd, g.id});
        }
        out.push_back(r);
    }
    return out;
}

// Lives in the same namespace as Seg so that std::vector's comparison finds it by
// argument-dependent lookup; the Head comparison relies on that for segs.
bool operator==(const Seg& a, const Seg& b)
{
    return a.start == b.start && a.end == b.end && a.loopStart == b.loopStart &&
           a.loopEnd == b.loopEnd && a.id == b.id;
}
bool operator==(const Head& a, const Head& b)
{
    return a.id == b.id && a.name == b.name && a.model == b.model && a.skin == b.skin &&
           a.segs == b.segs;
}
// gtest finds this by argument-dependent lookup and uses it in failure messages. kKnight prints as
// {k1|Knight|knight.md3|knight.tga|(0 10 0 0 #0)(11 30 15 25 #0)}.
void PrintTo(const Head& h, std::ostream* os)
{
    *os << "{" << h.id << "|" << h.name << "|" << h.model << "|" << h.skin << "|";
    for (const Seg& s : h.segs)
        *os << "(" << s.start << " " << s.end << " " << s.loopStart << " " << s.loopEnd << " #"
            << s.id << ")";
    *os << "}";
}

// Relies on the manager's AddHead making the new character current, and fills it in through that
// pointer. The segment count is set before the loop because the loop writes into existing slots by
// index.
void AddHead(MD3Mgr& mgr, const Head& h)
{
    mgr.AddHead();
    MDHead& c = *mgr.current;
    c.id = h.id.c_str();
    c.name = h.name.c_str();
    c.modelFile = h.model.c_str();
    c.skinFile = h.skin.c_str();
    c.SetSegmentCount(static_cast<int>(h.segs.size()));
    // The manager's segment takes its id first, while Seg keeps it last. All five values are ints,
    // so a wrong order would compile and only show up as shifted numbers.
    for (size_t i = 0; i < h.segs.size(); ++i)
        c.segments[static_cast<int>(i)] = {h.segs[i].id, h.segs[i].start, h.segs[i].end,
                                            h.segs[i].loopStart, h.segs[i].loopEnd};
}

// Both segment ids are 0, the value Load gives when no side file names one. The second segment has
// a loop, 15 to 25, inside its range of 11 to 30; the first has none.
const Head kKnight{"k1", "Knight", "knight.md3", "knight.tga", {{0, 10, 0, 0, 0}, {11, 30, 15, 25, 0}}};

TEST(CharacterListFile, KnightLineIsWrittenByteForByteAndReadBack)
{
    TempFolder dir;
    const std::string path = (dir.path() / "chars.txt").string();
    MD3Mgr mgr;
    AddHead(mgr, kKnight);
    ASSERT_EQ(mgr.Save(path.c_str()), MD3Mgr::SaveResult::Saved);
    // Four texts, the segment count, then start, end, loopStart and loopEnd for each segment.
    // Every field ends in a comma, the last one included, and the line ends in CR LF. Segment ids
    // are not in the list; they go to the side file as id, count, ids.
    EXPECT_EQ(ReadBytes(path), "k1,Knight,knight.md3,knight.tga,2,0,10,0,0,11,30,15,25,\r\n");
    EXPECT_EQ(ReadBytes(dir.path() / "chars.NID"), "k1,2,0,0,\r\n");

    MD3Mgr back;
    back.Load(path.c_str());
    EXPECT_EQ(Heads(back), std::vector<Head>{kKnight});
    EXPECT_EQ(back.current, back.heads[0]);
    EXPECT_EQ(back.model, nullptr);
}

TEST(CharacterListFile, SegmentsAndIdsRoundTripWithNegativeValues)
{
    TempFolder dir;
    const std::string path = (dir.path() / "chars.txt").string();
    // Covers the extremes of int. The lowest is written as a subtraction because 2147483648 by
    // itself does not fit an int. The second character has blank texts and no segments, yet must
    // keep its place and still gets a side line, with count 0.
    const std::vector<Head> heads{
        {"a", "Alpha", "a.md3", "a.tga", {{-5, -1, -4, -2, 7}, {2147483647, -2147483647 - 1, 0, 3, -9}}},
        {"b", "", "", "", {}},
        {"c", "Gamma", "c.md3", "", {{1, 2, 0, 0, 42}}},
    };
    MD3Mgr mgr;
    for (const Head& h : heads)
        AddHead(mgr, h);
    ASSERT_EQ(mgr.Save(path.c_str()), MD3Mgr::SaveResult::Saved);
    EXPECT_EQ(ReadBytes(dir.path() / "chars.NID"), "a,2,7,-9,\r\nb,0,\r\nc,1,42,\r\n");
    MD3Mgr back;
    back.Load(path.c_str());
    EXPECT_EQ(Heads(back), heads);
    // Load leaves the last character it read as the current one. The single-character test above
    // cannot tell last from first; three characters can.
    EXPECT_EQ(back.current, back.heads[2]);
}

TEST(CharacterListFile, TextsAreBytesWhateverTheirEncoding)
{
    TempFolder dir;
    const std::string path = (dir.path() / "chars.txt").string();
    // Big5 for the name, UTF-8 for the model, Latin-1 and control bytes for the skin.
    const Head odd{"\xA4\x48\xAA\xAB", "\xE9\xA8\x8E\xE5\xA3\xAB", "m\xFF\x01.md3", "s\xE9\t.tga", {}};
    MD3Mgr mgr;
    AddHead(mgr, odd);
    ASSERT_EQ(mgr.Save(path.c_str()), MD3Mgr::SaveResult::Saved);
    // None of these texts holds a comma or a line end, so the fields can still be told apart
    // whatever the other bytes are.
    EXPECT_EQ(ReadBytes(path), odd.id + "," + odd.name + "," + odd.model + "," + odd.skin + ",0,\r\n");
    MD3Mgr back;
    back.Load(path.c_str());
    EXPECT_EQ(Heads(back), std::vector<Head>{odd});
}

// A test's name from its case's description.
template <class Case>
std::string CaseName(const testing::TestParamInfo<Case>& info)
{
    // gtest accepts only letters, digits and underscores in these names, and they must be unique
    // within a suite. Descriptions that differ only in punctuation would therefore clash. "LF line
    // ends" becomes LF_line_ends.
    std::string name;
    // The cast matters because isalnum is undefined for negative values, which a plain char can
    // hold.
    for (const char* p = info.param.what; *p; ++p)
        name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
    return name;
}

// One list text and the characters Load must make of it. The description also becomes the test's
// name through CaseName, so it must be unique and not empty.
struct LoadCase {
    const char* what;
    std::string list;
    std::vector<Head> heads;
};

void PrintTo(const LoadCase& c, std::ostream* os) { *os << c.what; }

class LoadList : public testing::TestWithParam<LoadCase> {};

// No side file is written here, so every expected segment id is 0.
TEST_P(LoadList, GivesTheseCharacters)
{
    TempFolder dir;
    const std::string path = dir.Write("list.txt", GetParam().list);
    MD3Mgr mgr;
    mgr.Load(path.c_str());
    EXPECT_EQ(Heads(mgr), GetParam().heads);
}

// Fields are taken strictly by position. In "k,Sir,Knight,k.md3,k.tga,0," the name is Sir, the
// model Knight and the skin k.md3, and the count is read from "k.tga", giving 0. The count is only
// an upper limit: with 2000000000 and nine numbers, two segments of four are made and the ninth
// number is dropped. A lone CR ends no line, so the second character there is lost in the tail of
// the first. " 12abc" reads as 12, "+7" as 7 and "x" as 0.
INSTANTIATE_TEST_SUITE_P(
    CharacterListFile, LoadList,
    testing::Values(
        LoadCase{"only comments", "// one\r\n//two,3,\r\n", {}},
        LoadCase{"comment at column 0 only", "// x\r\n //y,n,m,s,0,\r\n",
                 {{" //y", "n", "m", "s", {}}}},
        LoadCase{"LF line ends", "a,A,a.md3,a.tga,1,1,2,3,4,\nb,B,b.md3,b.tga,0,\n",
                 {{"a", "A", "a.md3", "a.tga", {{1, 2, 3, 4, 0}}}, {"b", "B", "b.md3", "b.tga", {}}}},
        LoadCase{"lone CR line ends make one line", "a,A,a.md3,a.tga,0,\rb,B,b.md3,b.tga,0,\r",
                 {{"a", "A", "a.md3", "a.tga", {}}}},
        LoadCase{"last line without line end is read", "a,A,m,s,0,\r\nb,B,m,s,1,5,6,7,8,",
                 {{"a", "A", "m", "s", {}}, {"b", "B", "m", "s", {{5, 6, 7, 8, 0}}}}},
        LoadCase{"blank line is a character", "\r\n", {{"", "", "", "", {}}}},
        LoadCase{"missing commas give the rest, then empty", "k1,Knight\r\n", {{"k1", "Knight", "", "", {}}}},
        LoadCase{"no comma at all", "lonely\n", {{"lonely", "", "", "", {}}}},
        LoadCase{"a comma in a name shifts the fields", "k,Sir,Knight,k.md3,k.tga,0,\r\n",
                 {{"k", "Sir", "Knight", "k.md3", {}}}},
        LoadCase{"negative count", "k,K,m,s,-3,1,2,3,4,\r\n", {{"k", "K", "m", "s", {}}}},
        LoadCase{"huge count is bounded by the fields of the line", "k,K,m,s,2000000000,1,2,3,4,5,6,7,8,9,\r\n",
                 {{"k", "K", "m", "s", {{1, 2, 3, 4, 0}, {5, 6, 7, 8, 0}}}}},
        LoadCase{"count past the int range", "k,K,m,s,99999999999999999999,1,2,3,4,\r\n",
                 {{"k", "K", "m", "s", {{1, 2, 3, 4, 0}}}}},
        LoadCase{"last number without its comma still counts", "k,K,m,s,1,1,2,3,4\r\n",
                 {{"k", "K", "m", "s", {{1, 2, 3, 4, 0}}}}},
        LoadCase{"numbers as atol reads them", "k,K,m,s,1, 12abc,+7,x,-0,\r\n",
                 {{"k", "K", "m", "s", {{12, 7, 0, 0, 0}}}}}),
    CaseName<LoadCase>);

// Segment ids per character, as a side file left them.
std::vector<std::vector<int>> Ids(const MD3Mgr& mgr)
{
    // A character without segments still gets an empty entry, so positions here match positions in
    // the manager.
    std::vector<std::vector<int>> out;
    for (int h = 0; h < mgr.heads.num; ++h) {
        out.emplace_back();
        for (int s = 0; s < mgr.heads[h]->segments.num; ++s)
            out.back().push_back(mgr.heads[h]->segments[s].id);
    }
    return out;
}

// A list, its side file and the segment ids expected for each character, in list order.
struct SideCase {
    const char* what;
    std::string list, side;
    std::vector<std::vector<int>> ids;
};

void PrintTo(const SideCase& c, std::ostream* os) { *os << c.what; }

class SideFile : public testing::TestWithParam<SideCase> {};

TEST_P(SideFile, GivesTheseSegmentIds)
{
    TempFolder dir;
    const std::string path = dir.Write("list.txt", GetParam().list);
    // The side file must exist before Load, which derives its name from the list's path and reads
    // both files in one call.
    dir.Write("list.NID", GetParam().side);
    MD3Mgr mgr;
    mgr.Load(path.c_str());
    EXPECT_EQ(Ids(mgr), GetParam().ids);
}

// A list line without its id: put an id in front for a whole line, or use it alone for a character
// with a blank id. The two segments start with id 0, so any other value must come from the side
// file.
const std::string kTwoSegs = ",n,m,s,2,0,0,0,0,0,0,0,0,\r\n";

// Ids match without regard to case, and the nth side line for an id goes to the nth character with
// that id. So "hero,2,11,12," fills Hero and "Hero,2,21,22," fills HERO, although its spelling
// fits the first one exactly. Lines with unique ids may stand in any order, and surplus lines are
// dropped. The count is limited by the segments present: of "a,5,11,12,13,14,15," only 11 and 12
// are used.
INSTANTIATE_TEST_SUITE_P(
    CharacterListFile, SideFile,
    testing::Values(
        SideCase{"more ids than segments are ignored", "a" + kTwoSegs, "a,5,11,12,13,14,15,\r\n",
                 {{11, 12}}},
        SideCase{"a negative count reads no id", "a" + kTwoSegs, "a,-1,99,\r\n", {{0, 0}}},
        SideCase{"an unknown id is ignored", "a" + kTwoSegs, "nobody,2,5,6,\r\n", {{0, 0}}},
        SideCase{"missing ids read as 0", "a" + kTwoSegs, "a,2,7\r\n", {{7, 0}}},
        SideCase{"a line beginning with // is an id line", "a" + kTwoSegs,
                 "//,2,1,2,\r\na,2,3,4,\r\n", {{3, 4}}},
        SideCase{"ids differing in case take their lines in list order",
                 "Hero" + kTwoSegs + "HERO" + kTwoSegs, "hero,2,11,12,\r\nHero,2,21,22,\r\n",
                 {{11, 12}, {21, 22}}},
        SideCase{"blank ids take their lines in list order", kTwoSegs + kTwoSegs + "x" + kTwoSegs,
                 ",2,1,2,\r\nx,2,5,6,\r\n,2,3,4,\r\n", {{1, 2}, {3, 4}, {5, 6}}},
        SideCase{"a line past the characters of its id is ignored", "a" + kTwoSegs,
                 "a,2,1,2,\r\na,2,3,4,\r\n", {{1, 2}}},
        SideCase{"unique ids match in any order", "a" + kTwoSegs + "b" + kTwoSegs + "c" + kTwoSegs,
                 "c,2,5,6,\r\na,2,1,2,\r\nB,2,3,4,\r\n", {{1, 2}, {3, 4}, {5, 6}}},
        SideCase{"a last line without line end keeps its ids", "a" + kTwoSegs + "b" + kTwoSegs,
                 "a,2,1,2,\r\nb,2,3,4,", {{1, 2}, {3, 4}}}),
    CaseName<SideCase>);

// The program's own new characters have blank ids, and ids may differ in case only: each
// keeps its own segment ids through a save and a load.
TEST(CharacterListFile, EqualIdsKeepTheirOwnSegmentIdsThroughSaveAndLoad)
{
    TempFolder dir;
    const std::string path = (dir.path() / "chars.txt").string();
    const std::vector<Head> heads{
        {"", "First", "a.md3", "", {{0, 5, 0, 0, 1}, {6, 9, 0, 0, 2}}},
        {"k", "Knight", "k.md3", "", {{0, 1, 0, 0, 9}}},
        {"", "Second", "b.md3", "", {{0, 5, 0, 0, 3}}},
        {"Hero", "Hero", "h.md3", "", {{0, 1, 0, 0, 4}}},
        {"HERO", "Other hero", "h.md3", "", {{0, 1, 0, 0, 5}, {2, 3, 0, 0, 6}}},
    };
    MD3Mgr mgr;
    for (const Head& h : heads)
        AddHead(mgr, h);
    ASSERT_EQ(mgr.Save(path.c_str()), MD3Mgr::SaveResult::Saved);
    // Side lines follow the order of the characters. Load depends on this to give the two blank
    // ids, and Hero and HERO, their own lines back.
    EXPECT_EQ(ReadBytes(dir.path() / "chars.NID"),
              ",2,1,2,\r\nk,1,9,\r\n,1,3,\r\nHero,1,4,\r\nHERO,2,5,6,\r\n");
    MD3Mgr back;
    back.Load(path.c_str());
    EXPECT_EQ(Heads(back), heads);
}

TEST(CharacterListFile, OneIdLineSetsOnlyTheSegmentsItNames)
{
    TempFolder dir;
    const std::string path = dir.Write("list.txt", "one,C,m,s,2,0,0,0,0,0,0,0,0,\r\n");
    // The count is 1, so only the first of the two segments gets an id; ONE matches the character
    // one despite the case.
    dir.Write("list.NID", "ONE,1,31,\r\n");
    MD3Mgr mgr;
    mgr.Load(path.c_str());
    EXPECT_EQ(mgr.heads[0]->segments[0].id, 31);
    EXPECT_EQ(mgr.heads[0]->segments[1].id, 0);
}

TEST(CharacterListFile, UnreadableListLeavesNoCharacters)
{
    TempFolder dir;
    std::filesystem::create_directory(dir.path() / "folder.txt");
    const std::string empty = dir.Write("empty.txt", "");
    for (const std::string& path : {(dir.path() / "missing.txt").string(),
                                    (dir.path() / "folder.txt").string(), empty}) {
        MD3Mgr mgr;
        // The manager starts with a character, so the checks show that a failed or empty load also
        // drops what was there before. A current pointer left behind would refer to a character no
        // longer in the list.
        AddHead(mgr, kKnight);
        mgr.Load(path.c_str());
        EXPECT_EQ(mgr.heads.num, 0) << path;
        EXPECT_EQ(mgr.current, nullptr);
    }
}

// An empty manager must not wipe existing files: Save reports that there is nothing to save and
// touches neither the list nor the side file.
TEST(CharacterListFile, SaveWithoutCharactersLeavesTheFiles)
{
    TempFolder dir;
    const std::string path = dir.Write("list.txt", "old list");
    dir.Write("list.NID", "old ids");
    MD3Mgr mgr;
    EXPECT_EQ(mgr.Save(path.c_str()), MD3Mgr::SaveResult::NothingToSave);
    EXPECT_EQ(ReadBytes(path), "old list");
    EXPECT_EQ(ReadBytes(dir.path() / "list.NID"), "old ids");
}

// Only the part after the last slash or backslash counts. If it has more than three characters,
// its last three become NID, dot or not: chars gives chNID. With three or fewer, NID is appended,
// so ab gives abNID and the folder part is never cut into. A list is refused when it has no file
// name, or when the derived name equals its own without regard to case.
TEST(CharacterListFile, SideFileNamesStayInTheListsFolder)
{
    const struct {
        const char* list;
        std::string side;
        bool refused;
    } cases[] = {
        {"/a/list.txt", "/a/list.NID", false},
        {"/a/list.dat", "/a/list.NID", false},
        {"/a/chars", "/a/chNID", false},
        {"list.txt", "list.NID", false},
        {"abcd", "aNID", false},
        {"abc", "abcNID", false},
        {"ab", "abNID", false},
        {"a", "aNID", false},
        {"sub/abc", "sub/abcNID", false},
        {"sub/ab", "sub/abNID", false},
        {"sub\\ab", "sub\\abNID", false},
        {"sub\\abcd", "sub\\aNID", false},
        {"a.b/c\\de", "a.b/c\\deNID", false},
        {"NID", "NIDNID", false},
        {"sub/nid", "sub/nidNID", false},
        {"list.NID", "list.NID", true},
        {"/a/LISTNiD", "/a/LISTNID", true},
        {"sub/", "", true},
        {"sub\\", "", true},
        {"", "", true},
        {nullptr, "", true},
    };
    for (const auto& c : cases) {
        const char* shown = c.list ? c.list : "<null>";
        EXPECT_EQ(SideFileName(c.list), c.side) << shown;
        EXPECT_EQ(IsRefusedListName(c.list), c.refused) << shown;
    }
}

TEST(CharacterListFile, ShortListNamesKeepTheirOwnSideFiles)
{
    TempFolder dir;
    // These two names are what cutting three characters off the whole path would hit: sub/ab would
    // become subNID in the parent folder, and sub/abc and sub/xyz would both become sub/NID. Their
    // contents must survive all the saves below.
    const std::string parentsFile = dir.Write("subNID", "not a side file");
    const std::string shared = dir.Write("sub/NID", "not a side file either");
    const struct {
        const char* list;
        int id;
        const char* side;
    } lists[] = {{"sub/ab", 1, "sub/abNID"},
                 {"sub/abc", 2, "sub/abcNID"},
                 {"sub/xyz", 3, "sub/xyzNID"},
                 {"chars", 4, "chNID"}};
    MD3Mgr mgr;
    AddHead(mgr, kKnight);
    for (const auto& l : lists) {
        // A different id for each list shows whether two lists share a side file: the later save
        // would overwrite the earlier id. For that reason all saves are done before anything is
        // read back.
        mgr.heads[0]->segments[0].id = l.id;
        const std::string path = (dir.path() / l.list).string();
        ASSERT_EQ(mgr.Save(path.c_str()), MD3Mgr::SaveResult::Saved) << l.list;
    }
    EXPECT_EQ(ReadBytes(parentsFile), "not a side file");
    EXPECT_EQ(ReadBytes(shared), "not a side file either");
    for (const auto& l : lists) {
        EXPECT_EQ(ReadBytes(dir.path() / l.side), "k1,2," + std::to_string(l.id) + ",0,\r\n")
            << l.list;
        MD3Mgr back;
        back.Load((dir.path() / l.list).string().c_str());
        ASSERT_EQ(back.heads.num, 1) << l.list;
        EXPECT_EQ(back.heads[0]->segments[0].id, l.id) << l.list;
    }
}

TEST(CharacterListFile, ListNamedLikeItsSideFileIsRefused)
{
    TempFolder dir;
    MD3Mgr mgr;
    AddHead(mgr, kKnight);
    // For these names the side file would be the list itself, so the ids would overwrite the
    // characters. Save must refuse before writing anything.
    for (const char* name : {"list.NID", "list.nid", "LISTNiD"}) {
        const std::string path = dir.Write(name, "kept");
        EXPECT_EQ(mgr.Save(path.c_str()), MD3Mgr::SaveResult::NameRefused) << name;
        EXPECT_EQ(ReadBytes(path), "kept");
        // Removing the file each round keeps names that differ only in case apart, and lets the
        // final check show that no refused save left another file behind.
        std::filesystem::remove(path);
    }
    EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
}

TEST(CharacterListFile, FailedListWriteKeepsBothOldFiles)
{
    TempFolder dir;
    // A folder where the list should be: the list cannot be replaced.
    std::filesystem::create_directory(dir.path() / "list.txt");
    dir.Write("list.NID", "old ids");
    MD3Mgr mgr;
    AddHead(mgr, kKnight);
    EXPECT_EQ(mgr.Save((dir.path() / "list.txt").string().c_str()), MD3Mgr::SaveResult::WriteFailed);
    // The side file is not touched once the list has failed, so the old ids stay with the old
    // list.
    EXPECT_EQ(ReadBytes(dir.path() / "list.NID"), "old ids");

    const std::string nowhere = (dir.path() / "no folder" / "list.txt").string();
    EXPECT_EQ(mgr.Save(nowhere.c_str()), MD3Mgr::SaveResult::WriteFailed);
    // Save does not create missing folders.
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "no folder"));
}

TEST(CharacterListFile, FailedSideFileWriteIsToldApartFromTheWrittenList)
{
    TempFolder dir;
    // A folder in the side file's place makes only the second write fail. The list is already
    // complete on disk by then, which is why this result differs from WriteFailed.
    std::filesystem::create_directory(dir.path() / "list.NID");
    MD3Mgr mgr;
    AddHead(mgr, kKnight);
    const std::string path = (dir.path() / "list.txt").string();
    EXPECT_EQ(mgr.Save(path.c_str()), MD3Mgr::SaveResult::SideFileFailed);
    EXPECT_EQ(ReadBytes(path), "k1,Knight,knight.md3,knight.tga,2,0,10,0,0,11,30,15,25,\r\n");
}

// Callers tell the system's reason from errno as Save leaves it.
TEST(CharacterListFile, AFailedSaveLeavesTheReasonOfItsWriteInErrno)
{
    TempFolder dir;
    MD3Mgr mgr;
    AddHead(mgr, kKnight);
    const std::string nowhere = (dir.path() / "no folder" / "list.txt").string();
    // Successful calls do not reset errno, so it is cleared first; otherwise an older error could
    // pass for the reason of this save.
    errno = 0;
    EXPECT_EQ(mgr.Save(nowhere.c_str()), MD3Mgr::SaveResult::WriteFailed);
    EXPECT_EQ(errno, ENOENT);

    // The side file's link leads below a plain file, where nothing can be made.
    const std::string plain = dir.Write("plain", "");
    std::filesystem::create_symlink(std::filesystem::path(plain) / "ids", dir.path() / "list.NID");
    const std::string list = (dir.path() / "list.txt").string();
    errno = 0;
    EXPECT_EQ(mgr.Save(list.c_str()), MD3Mgr::SaveResult::SideFileFailed);
    // ENOTDIR means that a parent in the path is not a folder. The list was written without
    // trouble, so this reason belongs to the side file's write.
    EXPECT_EQ(errno, ENOTDIR);
}

TEST(CharacterListFile, SaveOverwritesAnOlderLongerList)
{
    TempFolder dir;
    // The old file has 1002 bytes and the new one 20, so any remainder of the old content would
    // show in the byte comparison.
    const std::string path = dir.Write("list.txt", std::string(1000, 'x') + "\r\n");
    MD3Mgr mgr;
    AddHead(mgr, {"z", "Z", "z.md3", "z.tga", {}});
    ASSERT_EQ(mgr.Save(path.c_str()), MD3Mgr::SaveResult::Saved);
    EXPECT_EQ(ReadBytes(path), "z,Z,z.md3,z.tga,0,\r\n");
}

} // namespace
