// The texture manager: textures by file name through the search path and the image library.
#include "tests/view/HeadlessGL.h"

#include "TQLIB/foundation/tqSearchPath.h"
#include "TQLIB/view/tqImage.h"
#include "TQLIB/view/tqTexture.h"
#include "platform/FileSystem.h"
#include "platform/Module.h"
#include "tests/support/TestSupport.h"

#include <filesystem>
#include <string>

namespace {

// A small Targa of one colour.
std::string Targa(int w, int h) { return SolidTarga(w, h, 10, 20, 30); }

GLint LevelWidth(int texture)
{
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(texture));
    GLint w = 0;
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &w);
    return w;
}

bool LibraryBesideExecutable() { return std::filesystem::exists(ProgramFolder() + PIXLOAD_LIBRARY_NAME); }

// A context, a fresh folder on the search path, recorded boxes and reports.
class TextureManager : public testing::Test {
protected:
    HeadlessGL gl;
    TempFolder folder;
    MessageBoxRecorder boxes;

    void SetUp() override
    {
        ASSERT_TRUE(gl.ok);
        gSearchPath.AddDirOf((folder.path() / "x").c_str());
        gNotFoundReports.clear();
    }
    void TearDown() override
    {
        gTextures.Clear();
        gSearchPath.Clear();
        tqImage::libraryName = PIXLOAD_LIBRARY_NAME;
    }
    void Write(const std::string& name, const std::string& bytes) { folder.Write(name, bytes); }
    int Load(const char* name, int mipmaps = 0) { return gTextures.Load(name, GL_LINEAR, 1, mipmaps); }
};

TEST_F(TextureManager, CachesByNameWithoutRegardToCaseAndKeepsTheFirstName)
{
    if (!LibraryBesideExecutable())
        GTEST_SKIP() << "image library not built beside the tests";
    Write("wood.tga", Targa(4, 2));
    const int id = Load("wood.tga");
    ASSERT_GT(id, 0);
    EXPECT_EQ(LevelWidth(id), 4);  // decoded, not the blank texel
    EXPECT_TRUE(boxes.boxes.empty());

    // The file is read once: later requests never look for it.
    std::filesystem::remove(folder.path() / "wood.tga");
    EXPECT_EQ(Load("WOOD.TGA"), id);
    EXPECT_EQ(Load("Wood.Tga", 1), id);  // other arguments change nothing
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(id));
    GLint minFilter = 0;
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, &minFilter);
    EXPECT_EQ(minFilter, GL_LINEAR);
    EXPECT_TRUE(gNotFoundReports.empty());
    ASSERT_EQ(gTextures.cache.num, 1);
    EXPECT_STREQ(GetTextureName(id), "wood.tga");
    EXPECT_EQ(gTextures.Find("WOOD.tga"), 0);
    EXPECT_EQ(gTextures.Find(""), -1);
    EXPECT_EQ(gTextures.Find(nullptr), -1);

    // Two dots: the last one gives the extension.
    Write("tree.old.tga", Targa(2, 2));
    EXPECT_EQ(LevelWidth(Load("tree.old.tga")), 2);
    EXPECT_TRUE(boxes.boxes.empty());
}

TEST_F(TextureManager, AMissingFileGivesZeroAndIsTriedAgainLater)
{
    EXPECT_EQ(Load(nullptr), 0);
    EXPECT_TRUE(gNotFoundReports.empty());
    EXPECT_EQ(Load("later.tga"), 0);
    EXPECT_EQ(gTextures.cache.num, 0);
    ASSERT_EQ(gNotFoundReports.size(), 1u);
    EXPECT_EQ(gNotFoundReports[0], "later.tga");
    Write("empty.tga", "");
    EXPECT_EQ(Load("empty.tga"), 0);  // an empty file counts as not readable
    EXPECT_TRUE(boxes.boxes.empty());

    Write("later.tga", Targa(2, 2));
    EXPECT_GT(Load("later.tga"), 0);
    EXPECT_EQ(gTextures.cache.num, 1);
}

// Found but not decoded: one "KeyError" box, an image-less texture that stays cached, and no
// box for later requests.
TEST_F(TextureManager, AFileThatDoesNotDecodeShowsKeyErrorOnce)
{
    const char* names[] = {"noext", "picture.png", "picture.jpeg", "garbage.tga", "maps.old/brick"};
    Write("noext", Targa(2, 2));
    Write("picture.png", Targa(2, 2));
    Write("picture.jpeg", Targa(2, 2));
    Write("garbage.tga", "not an image at all");
    Write("maps.old/brick", Targa(2, 2));
    for (const char* name : names) {
        SCOPED_TRACE(name);
        boxes.boxes.clear();
        const int id = Load(name);
        ASSERT_GT(id, 0);
        EXPECT_EQ(LevelWidth(id), 1);
        ASSERT_EQ(boxes.boxes.size(), 1u);
        EXPECT_EQ(boxes.boxes[0].text, "KeyError");
        EXPECT_EQ(boxes.boxes[0].caption, "");
        EXPECT_EQ(boxes.boxes[0].type, unsigned(MB_OK));
        EXPECT_EQ(Load(name), id);
        EXPECT_EQ(boxes.boxes.size(), 1u);
        EXPECT_STREQ(GetTextureName(id), name);  // still written back by the model writers
    }
}

TEST_F(TextureManager, WithoutTheImageLibraryEveryFoundImageShowsKeyError)
{
    tqImage::libraryName = "libNoSuchImageLibrary.so";
    Write("wood.tga", Targa(2, 2));
    const int id = Load("wood.tga");
    EXPECT_GT(id, 0);
    EXPECT_EQ(LevelWidth(id), 1);
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0].text, "KeyError");
    tqImage image;
    EXPECT_EQ(image.library, nullptr);
    EXPECT_EQ(image.loadBMP, nullptr);
    EXPECT_EQ(image.loadTGA, nullptr);
    EXPECT_EQ(image.loadJPG, nullptr);
}

// What the library returns is checked before it is used: sizes of 0 or less, a component
// count other than 1, 3 or 4 and sizes that overflow count as not decoded, and every block is
// given back to the library.
TEST_F(TextureManager, ImpossibleResultsOfTheLibraryAreNotDecoded)
{
    void* fake = LoadModule(FAKE_PIXLOAD_PATH);
    ASSERT_NE(fake, nullptr);
    const int* blocksOut = static_cast<const int*>(ModuleSymbol(fake, "fakeBlocksOut"));
    ASSERT_NE(blocksOut, nullptr);
    tqImage::libraryName = FAKE_PIXLOAD_PATH;
    const struct {
        const char* name;
        const char* result;  // width height components, as the fake returns them
        int width;           // of the texture made; 1 for the blank one
    } cases[] = {
        {"good.tga", "4 2 3", 4},     {"alpha.bmp", "2 2 1", 2},     {"rgba.jpg", "8 1 4", 8},
        {"zero.tga", "0 2 3", 1},     {"negative.tga", "-4 2 3", 1}, {"two.tga", "2 2 2", 1},
        {"five.tga", "2 2 5", 1},     {"huge.tga", "65536 65536 4", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Write(c.name, c.result);
        boxes.boxes.clear();
        const int id = Load(c.name);
        ASSERT_GT(id, 0);
        EXPECT_EQ(LevelWidth(id), c.width);
        EXPECT_EQ(boxes.boxes.size(), c.width == 1 ? 1u : 0u);
        EXPECT_EQ(*blocksOut, 0);
    }
    FreeModule(fake);
}

TEST_F(TextureManager, ClearAndDestructionDeleteEveryTexture)
{
    Write("a.png", "x");
    Write("b.png", "y");
    int ids[2];
    {
        tqTexture textures;
        ids[0] = textures.Load("a.png", GL_LINEAR, 1, 0);
        ids[1] = textures.Load("b.png", GL_LINEAR, 1, 1);
        for (int id : ids)
            EXPECT_TRUE(glIsTexture(static_cast<GLuint>(id)));
    }
    for (int id : ids)
        EXPECT_FALSE(glIsTexture(static_cast<GLuint>(id)));

    const int kept = Load("a.png");
    EXPECT_EQ(gTextures.cache.num, 1);
    gTextures.Clear();
    EXPECT_EQ(gTextures.cache.num, 0);
    EXPECT_EQ(gTextures.cache.element, nullptr);
    EXPECT_FALSE(glIsTexture(static_cast<GLuint>(kept)));
    EXPECT_EQ(GetTextureName(kept), nullptr);
}

// At a shutdown where the context went first, clearing reaches no GL and still empties.
TEST_F(TextureManager, ClearAfterTheContextIsGone)
{
    Write("a.png", "x");
    EXPECT_GT(Load("a.png"), 0);
    gDevice.ReleaseContext(&gl.window, gl.dc, gl.rc);
    gl.dc = nullptr;
    gl.rc = nullptr;
    ASSERT_EQ(wglGetCurrentContext(), nullptr);
    gTextures.Clear();
    EXPECT_EQ(gTextures.cache.num, 0);
    // Without a context nothing can be made: the name is not cached.
    boxes.boxes.clear();
    EXPECT_EQ(Load("a.png"), 0);
    EXPECT_EQ(gTextures.cache.num, 0);
}

TEST(TextureName, NoTextureHasNoName)
{
    EXPECT_EQ(GetTextureName(0), nullptr);
    EXPECT_EQ(GetTextureName(-1), nullptr);
    gTextures.Add("only.tga", 12345);
    gTextures.Add("ONLY.TGA", 999);  // the name is taken already
    EXPECT_STREQ(GetTextureName(12345), "only.tga");
    EXPECT_EQ(GetTextureName(999), nullptr);
    EXPECT_EQ(GetTextureName(0), nullptr);
    gTextures.Clear();  // no context: the entry goes without a GL call
}

} // namespace
