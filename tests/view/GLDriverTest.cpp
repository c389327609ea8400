// The driver's state, capabilities, textures and matrices, read back from a real Mesa context.
#include "tests/view/HeadlessGL.h"

#include "TQLIB/foundation/TQMATRIX.h"

#include <GL/glu.h>
#include <cmath>
#include <cstring>

namespace {

// Reads a state that has a single value. One with several, such as the viewport's four, would
// write past v and is read into an array instead. If GL rejects the query, v stays 0.
GLint GetInt(GLenum what)
{
    GLint v = 0;
    glGetIntegerv(what, &v);
    return v;
}

// Copies GL's 16 floats straight into m without a transpose. GL stores matrices by column and
// TQMATRIX multiplies points as rows, so the two layouts coincide and the translation is in m[12]
// to m[14] on both sides.
TQMATRIX GetMatrix(GLenum which)
{
    TQMATRIX m;
    glGetFloatv(which, m.m);
    return m;
}

// Compares with an absolute tolerance, since GL and TQMATRIX round their sines, products and
// quotients separately.
void ExpectMatrixNear(const TQMATRIX& actual, const TQMATRIX& expected)
{
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(actual.m[i], expected.m[i], 1e-5f) << "element " << i;
}

// The test makes no InitState call of its own: the state must already be in force once HeadlessGL
// has opened the context. Depth testing, alpha testing and 2-D texturing are all off in a fresh GL
// context, so these checks can't pass by GL's defaults.
TEST(GLDriver, InitStateLeavesTheSystemsDefaultState)
{
    HeadlessGL gl;
    REQUIRE_GL(gl);
    EXPECT_EQ(GetInt(GL_SHADE_MODEL), GL_SMOOTH);
    // Filled with ones, so that a query that writes nothing can't pass for the expected zeros.
    // depthClear and alphaRef likewise start away from the value they should receive.
    GLfloat clear[4] = {1, 1, 1, 1};
    glGetFloatv(GL_COLOR_CLEAR_VALUE, clear);
    EXPECT_EQ(clear[0] + clear[1] + clear[2] + clear[3], 0.0f);
    GLfloat depthClear = 0;
    glGetFloatv(GL_DEPTH_CLEAR_VALUE, &depthClear);
    EXPECT_EQ(depthClear, 1.0f);
    EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST));
    EXPECT_TRUE(glIsEnabled(GL_TEXTURE_2D));
    EXPECT_TRUE(glIsEnabled(GL_ALPHA_TEST));
    EXPECT_EQ(GetInt(GL_DEPTH_FUNC), GL_LEQUAL);
    // GL_GREATER against a reference of 0 drops only fragments whose alpha is exactly 0; a faint
    // alpha of 1/255 is still drawn.
    EXPECT_EQ(GetInt(GL_ALPHA_TEST_FUNC), GL_GREATER);
    GLfloat alphaRef = 1;
    glGetFloatv(GL_ALPHA_TEST_REF, &alphaRef);
    EXPECT_EQ(alphaRef, 0.0f);
    EXPECT_EQ(GetInt(GL_PERSPECTIVE_CORRECTION_HINT), GL_NICEST);
    EXPECT_EQ(GetInt(GL_STENCIL_CLEAR_VALUE), 0);
}

TEST(GLDriver, QueryCapsRecordsTheContextsBitsAndExtensions)
{
    HeadlessGL gl;
    REQUIRE_GL(gl);
    EXPECT_EQ(gDevice.redBits, GetInt(GL_RED_BITS));
    EXPECT_EQ(gDevice.greenBits, GetInt(GL_GREEN_BITS));
    EXPECT_EQ(gDevice.blueBits, GetInt(GL_BLUE_BITS));
    EXPECT_EQ(gDevice.alphaBits, GetInt(GL_ALPHA_BITS));
    EXPECT_EQ(gDevice.indexBits, GetInt(GL_INDEX_BITS));
    // The pixel format asks for 16 depth bits, and a driver may grant more, such as 24, so this is
    // a lower bound and not an equality.
    EXPECT_GE(gDevice.depthBits, 16);
    EXPECT_GT(gDevice.redBits, 0);

    const char* extensions = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
    ASSERT_NE(extensions, nullptr);
    const bool multitexture = ExtensionOffered(extensions, "GL_ARB_multitexture");
    EXPECT_EQ(gDevice.hasMultitexture, multitexture ? 1 : 0);
    // The unit count is a valid query only where the extension is offered; otherwise the recorded
    // count must be 0.
    EXPECT_EQ(gDevice.textureUnits, multitexture ? GetInt(GL_MAX_TEXTURE_UNITS_ARB) : 0);
    EXPECT_EQ(gDevice.hasCompiledArrays,
              ExtensionOffered(extensions, "GL_EXT_compiled_vertex_array") ? 1 : 0);
    EXPECT_EQ(gDevice.hasEdgeClamp, ExtensionOffered(extensions, "GL_EXT_texture_edge_clamp") ? 1 : 0);
}

// A pure string check that needs no context. A plain substring search would accept the longer
// names, and one that gave up after its first hit would miss the edge clamp case: the hit at index
// 0 is followed by "_x", and the real word starts at index 28. A null string, which glGetString
// returns on error, counts as offering nothing.
TEST(GLDriver, ExtensionsAreWholeWordsOfTheString)
{
    const struct {
        const char* extensions;
        const char* name;
        bool offered;
    } cases[] = {
        {"GL_ARB_multitexture", "GL_ARB_multitexture", true},
        {"GL_A GL_ARB_multitexture GL_B", "GL_ARB_multitexture", true},
        {"GL_A GL_ARB_multitexture ", "GL_ARB_multitexture", true},
        {"GL_ARB_multitexture_extra", "GL_ARB_multitexture", false},
        {"XGL_ARB_multitexture", "GL_ARB_multitexture", false},
        {"GL_EXT_texture_edge_clamp_x GL_EXT_texture_edge_clamp", "GL_EXT_texture_edge_clamp", true},
        {"", "GL_ARB_multitexture", false},
        {nullptr, "GL_ARB_multitexture", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ExtensionOffered(c.extensions, c.name), c.offered)
            << (c.extensions ? c.extensions : "(null)");
}

// Each component count reaches GL in its own format, rows tightly packed whatever the
// unpack state was before, and reads back as the image given.
TEST(GLDriver, CreateTextureUploadsEachComponentCountUnchanged)
{
    HeadlessGL gl;
    REQUIRE_GL(gl);
    // Sized for the largest case, 3 x 2 texels of 4 bytes. The smaller component counts use the
    // first 6, 12 or 18 bytes of the same block.
    const unsigned char image[3 * 2 * 4] = {
        10, 20, 30, 40, 50, 60, 70, 80, 90, 100, 110, 120,
        130, 140, 150, 160, 170, 180, 190, 200, 210, 220, 230, 240,
    };
    const int width = 3, height = 2;  // rows of 3, 6 or 9 bytes: no 4-byte alignment
    for (int components = 1; components <= 4; ++components) {
        SCOPED_TRACE(components);
        // Leaves unpack state behind that would spoil the upload if CreateTexture trusted it. With
        // 3 components, a row length of 7 makes 21 bytes, rounded up to 24, so the second row
        // would be read from byte 24 instead of byte 9.
        glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
        glPixelStorei(GL_UNPACK_ROW_LENGTH, 7);
        const int name = gDevice.CreateTexture(width, height, components, image, GL_NEAREST, 1, 0);
        ASSERT_GT(name, 0);
        // CreateTexture leaves the new texture bound, and the level, parameter and image queries
        // below depend on that because they read the bound texture.
        EXPECT_EQ(GetInt(GL_TEXTURE_BINDING_2D), name);
        EXPECT_EQ(GetInt(GL_UNPACK_ALIGNMENT), 1);
        EXPECT_EQ(GetInt(GL_UNPACK_ROW_LENGTH), 0);
        GLint w = 0, h = 0;
        glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &w);
        glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &h);
        EXPECT_EQ(w, width);  // sizes are not scaled to powers of two
        EXPECT_EQ(h, height);
        GLint env = 0;
        glGetTexEnviv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, &env);
        EXPECT_EQ(env, GL_MODULATE);

        // Read back in the layout it was given: the same bytes.
        const GLenum layout[] = {GL_ALPHA, GL_LUMINANCE_ALPHA, GL_RGB, GL_RGBA};
        // Reading back has its own alignment, 4 by default. Without this, rows of 9 bytes would be
        // written 12 apart and the byte comparison would drift from the second row on.
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        unsigned char back[sizeof image] = {};
        glGetTexImage(GL_TEXTURE_2D, 0, layout[components - 1], GL_UNSIGNED_BYTE, back);
        for (int i = 0; i < width * height * components; ++i)
            EXPECT_EQ(back[i], image[i]) << "byte " << i;
        gDevice.DeleteTexture(&name);
        EXPECT_FALSE(glIsTexture(static_cast<GLuint>(name)));
    }
}

TEST(GLDriver, MipmapsChooseTheirOwnFiltersAndBuildEveryLevel)
{
    HeadlessGL gl;
    REQUIRE_GL(gl);
    unsigned char image[4 * 4 * 3];
    // The largest value is 47 * 5 = 235, so the bytes rise steadily without wrapping.
    for (unsigned i = 0; i < sizeof image; ++i)
        image[i] = static_cast<unsigned char>(i * 5);

    // GL_NEAREST is passed here precisely because it must be ignored once mipmaps are asked for;
    // the plain texture below gets the same argument and has to honour it.
    const int mipmapped = gDevice.CreateTexture(4, 4, 3, image, GL_NEAREST, 1, 1);
    ASSERT_GT(mipmapped, 0);
    GLint v = 0;
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, &v);
    EXPECT_EQ(v, GL_LINEAR_MIPMAP_NEAREST);
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, &v);
    EXPECT_EQ(v, GL_LINEAR);  // the filter argument plays no part
    // A 4 x 4 image has three levels, of widths 4, 2 and 1. GL treats a texture with a mipmap
    // filter as incomplete if one is missing, and then draws as if texturing were off.
    for (int level = 0, size = 4; level <= 2; ++level, size /= 2) {
        glGetTexLevelParameteriv(GL_TEXTURE_2D, level, GL_TEXTURE_WIDTH, &v);
        EXPECT_EQ(v, size) << "level " << level;
    }

    const int plain = gDevice.CreateTexture(4, 4, 3, image, GL_NEAREST, 1, 0);
    ASSERT_GT(plain, 0);
    EXPECT_NE(plain, mipmapped);
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, &v);
    EXPECT_EQ(v, GL_NEAREST);
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, &v);
    EXPECT_EQ(v, GL_NEAREST);
    // A level that was not specified reports a width of 0, which shows that no mipmaps were built.
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 1, GL_TEXTURE_WIDTH, &v);
    EXPECT_EQ(v, 0);
}

// The mipmapped path keeps each count's layout on every level: an alpha-only image stays
// alpha (not black luminance), two components stay luminance and alpha.
TEST(GLDriver, MipmapsKeepTheLayoutOfEachComponentCount)
{
    HeadlessGL gl;
    REQUIRE_GL(gl);
    const unsigned char texel[4] = {10, 20, 30, 40};
    const GLenum layout[] = {GL_ALPHA, GL_LUMINANCE_ALPHA, GL_RGB, GL_RGBA};
    for (int components = 1; components <= 4; ++components) {
        SCOPED_TRACE(components);
        // Every texel alike, so every level holds the same values.
        unsigned char image[4 * 4 * 4];
        // Texels are packed at a stride of components bytes. Averaging equal texels gives the same
        // texel, so a differing byte on the smallest level means that the layout changed, not that
        // the filter rounded.
        for (int i = 0; i < 16; ++i)
            std::memcpy(image + i * components, texel, components);
        ASSERT_GT(gDevice.CreateTexture(4, 4, components, image, GL_LINEAR, 1, 1), 0);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        // Level 0 is the 4 x 4 image as given and level 2 the single texel at the end of the
        // chain. The first texel of each is enough, as they are all alike.
        for (int level : {0, 2}) {
            unsigned char back[4 * 4 * 4] = {};
            glGetTexImage(GL_TEXTURE_2D, level, layout[components - 1], GL_UNSIGNED_BYTE, back);
            for (int k = 0; k < components; ++k)
                EXPECT_EQ(back[k], texel[k]) << "level " << level << " byte " << k;
        }
    }
}

TEST(GLDriver, WrapModeFollowsRepeatAndEdgeClamp)
{
    HeadlessGL gl;
    REQUIRE_GL(gl);
    const unsigned char pixel[3] = {1, 2, 3};
    // gDevice is shared by all tests, so the capability found at start-up is saved here and put
    // back after the loop.
    const unsigned char savedEdgeClamp = gDevice.hasEdgeClamp;
    const struct {
        int repeat;
        unsigned char edgeClamp;
        GLint wrap;
    } cases[] = {
        {1, 0, GL_REPEAT}, {1, 1, GL_REPEAT}, {0, 0, GL_CLAMP}, {0, 1, GL_CLAMP_TO_EDGE},
    };
    for (const auto& c : cases) {
        // Overriding the flag exercises both clamp modes whatever the driver offers. Repeat wins
        // over it: the flag matters only when repeat is 0, choosing GL_CLAMP_TO_EDGE over
        // GL_CLAMP.
        gDevice.hasEdgeClamp = c.edgeClamp;
        ASSERT_GT(gDevice.CreateTexture(1, 1, 3, pixel, GL_LINEAR, c.repeat, 0), 0);
        GLint s = 0, t = 0;
        glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, &s);
        glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, &t);
        EXPECT_EQ(s, c.wrap) << c.repeat << " " << int(c.edgeClamp);
        EXPECT_EQ(t, c.wrap);
    }
    gDevice.hasEdgeClamp = savedEdgeClamp;
}

// An image that did not decode still gets a texture, whose one opaque white texel leaves
// drawing untextured; nothing reads through the missing block.
TEST(GLDriver, CreateTextureWithoutAnImageMakesABlankTexture)
{
    HeadlessGL gl;
    REQUIRE_GL(gl);
    const unsigned char block[4] = {9, 9, 9, 9};
    // Each case has its own reason to fall back: no size and no block, a plausible size with a
    // null block, a component count outside 1 to 4, and a negative width with a real block. Both
    // the plain and the mipmapped path are covered.
    const struct {
        int width, height, components;
        const unsigned char* pixels;
        int mipmaps;
    } cases[] = {
        {0, 0, 0, nullptr, 0}, {0, 0, 0, nullptr, 1},   {256, 256, 4, nullptr, 1},
        {64, 64, 3, nullptr, 0}, {1, 1, 5, block, 0},   {-1, 1, 4, block, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << "x" << c.components
                                        << (c.pixels ? " block" : " null") << " mip " << c.mipmaps);
        const int name = gDevice.CreateTexture(c.width, c.height, c.components, c.pixels, GL_LINEAR, 1,
                                               c.mipmaps);
        ASSERT_GT(name, 0);
        GLint w = 0, h = 0;
        glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &w);
        glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &h);
        EXPECT_EQ(w, 1);
        EXPECT_EQ(h, 1);
        // Zeroed first, so a read that failed could not look like the white texel. Under
        // GL_MODULATE a texel of 255 in each channel multiplies the current colour by 1, leaving
        // it unchanged.
        unsigned char texel[4] = {};
        glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, texel);
        for (unsigned char channel : texel)
            EXPECT_EQ(channel, 255);
    }
}

TEST(GLDriver, PerspectiveAndOrthoSetTheProjectionTQMATRIXExpects)
{
    HeadlessGL gl;
    REQUIRE_GL(gl);
    // A model-view that isn't the identity is loaded first so the two calls can be told apart:
    // Perspective must leave it alone, while Ortho must reset it.
    TQMATRIX model;
    model.SetTranslation(1, 2, 3);
    gDevice.LoadMatrix(model);

    gDevice.Perspective(45, 1.5f, 0.1f, 1000);
    // The angle is the full vertical field of view, so half of it gives the scale: f = 1 /
    // tan(22.5 degrees), about 2.414, and the x scale is f / 1.5, about 1.609.
    const float f = 1.0f / std::tan(45.0f * 0.5f * 3.14159265f / 180.0f);
    // Elements 10 and 14 map depth: a point at z = -0.1 gets clip z -0.1 and w 0.1, so it lands on
    // -1, the near plane. The -1 in element 11 is what makes w the distance ahead of the eye.
    TQMATRIX perspective(f / 1.5f, 0, 0, 0, 0, f, 0, 0, 0, 0, (1000 + 0.1f) / (0.1f - 1000), -1, 0,
                         0, 2 * 1000 * 0.1f / (0.1f - 1000), 0);
    TQMATRIX read;
    gDevice.GetProjection(read.m);
    ExpectMatrixNear(read, perspective);
    // The mode must be back on the model-view stack, or the next LoadMatrix would overwrite the
    // projection.
    EXPECT_EQ(GetInt(GL_MATRIX_MODE), GL_MODELVIEW);
    ExpectMatrixNear(GetMatrix(GL_MODELVIEW_MATRIX), model);  // not reset

    // y grows downward: (0, 0) is the top-left corner, (w, h) the bottom-right.
    gDevice.Ortho(640, 480, -1, 1);
    gDevice.GetProjection(read.m);
    ExpectMatrixNear(read, TQMATRIX(2.0f / 640, 0, 0, 0, 0, -2.0f / 480, 0, 0, 0, 0, -1, 0, -1, 1, 0, 1));
    const TQVEC3 topLeft = TQMATRIX::TransformPoint(TQVEC3(0, 0, 0), read);
    // Worked through for the corner: x = 640 * 2/640 - 1 = 1 and y = 480 * -2/480 + 1 = -1, the
    // bottom-right of clip space.
    const TQVEC3 bottomRight = TQMATRIX::TransformPoint(TQVEC3(640, 480, 0), read);
    EXPECT_NEAR(topLeft.x, -1, 1e-6);
    EXPECT_NEAR(topLeft.y, 1, 1e-6);
    EXPECT_NEAR(bottomRight.x, 1, 1e-6);
    EXPECT_NEAR(bottomRight.y, -1, 1e-6);
    EXPECT_EQ(GetInt(GL_MATRIX_MODE), GL_MODELVIEW);
    ExpectMatrixNear(GetMatrix(GL_MODELVIEW_MATRIX), TQMATRIX());
}

// GL's matrices are TQMATRIX's: loading a and multiplying by b gives a * b read the other
// way round (b first, then a), and glRotatef about z is RotateXYZ about z.
TEST(GLDriver, ModelViewOperationsAgreeWithTQMATRIX)
{
    HeadlessGL gl;
    REQUIRE_GL(gl);
    // One matrix rotates and moves, the other scales unevenly and moves. They don't commute, so a
    // product taken in the wrong order would show.
    TQMATRIX a;
    a.RotateXYZ(0.3f, -0.2f, 0.5f);
    a.SetTranslation(1, -2, 3);
    TQMATRIX b;
    b.Compose(nullptr, nullptr, nullptr);
    b.ScaleRows(2, 3, 4);
    b.SetTranslation(-5, 6, 7);
    gDevice.LoadMatrix(a);
    // MultMatrix changes the top of the stack in place. The push keeps a copy of a beneath it,
    // which the pop must bring back untouched.
    gDevice.PushMatrix();
    gDevice.MultMatrix(b);
    ExpectMatrixNear(GetMatrix(GL_MODELVIEW_MATRIX), b * a);
    gDevice.PopMatrix();
    ExpectMatrixNear(GetMatrix(GL_MODELVIEW_MATRIX), a);

    gDevice.LoadMatrix(TQMATRIX());
    // Rotate takes degrees and then the axis, while RotateXYZ takes radians about x, y and z; 90
    // degrees is 1.5707963.
    gDevice.Rotate(90, 0, 0, 1);
    TQMATRIX quarter;
    quarter.RotateXYZ(0, 0, 1.5707963f);
    ExpectMatrixNear(GetMatrix(GL_MODELVIEW_MATRIX), quarter);
}

// GL itself accepts a viewport of height 0, so the 1 read back has to come from Viewport. The
// second case shows that ordinary sizes pass through unchanged.
TEST(GLDriver, ViewportTakesAHeightOfZeroAsOne)
{
    HeadlessGL gl;
    REQUIRE_GL(gl);
    const struct {
        int width, height;
        GLint expected[4];
    } cases[] = {{640, 0, {0, 0, 640, 1}}, {64, 48, {0, 0, 64, 48}}};
    for (const auto& c : cases) {
        gDevice.Viewport(c.width, c.height);
        GLint v[4] = {};
        glGetIntegerv(GL_VIEWPORT, v);
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(v[i], c.expected[i]) << c.width << "x" << c.height << " [" << i << "]";
    }
}

TEST(GLDriver, SetColorAndArraysSetWhatTheyName)
{
    HeadlessGL gl;
    REQUIRE_GL(gl);
    gDevice.SetColor(0x80FF4020u);  // bytes in memory: red 0x20, green 0x40, blue 0xFF, alpha 0x80
    GLfloat color[4] = {};
    glGetFloatv(GL_CURRENT_COLOR, color);
    EXPECT_NEAR(color[0], 0x20 / 255.0f, 1e-4);
    EXPECT_NEAR(color[1], 0x40 / 255.0f, 1e-4);
    EXPECT_NEAR(color[2], 1.0f, 1e-4);
    EXPECT_NEAR(color[3], 0x80 / 255.0f, 1e-4);

    // The contents don't matter, as nothing is drawn; only the addresses and the enabled flags are
    // checked.
    const float v[3] = {}, t[2] = {}, n[3] = {};
    const uint32_t c = 0;
    const GLenum arrays[] = {GL_VERTEX_ARRAY, GL_TEXTURE_COORD_ARRAY, GL_NORMAL_ARRAY, GL_COLOR_ARRAY};
    gDevice.SetArrays(v, t, n, &c);
    for (GLenum a : arrays)
        EXPECT_TRUE(glIsEnabled(a)) << a;
    GLvoid* pointer = nullptr;
    glGetPointerv(GL_COLOR_ARRAY_POINTER, &pointer);
    // GL records the caller's address and copies nothing, so the arrays must outlive the draw
    // calls that use them.
    EXPECT_EQ(pointer, &c);
    // One uint32_t per vertex is read as four unsigned bytes, the same red, green, blue, alpha
    // order in memory that SetColor takes.
    EXPECT_EQ(GetInt(GL_COLOR_ARRAY_SIZE), 4);
    EXPECT_EQ(GetInt(GL_COLOR_ARRAY_TYPE), GL_UNSIGNED_BYTE);
    EXPECT_EQ(GetInt(GL_TEXTURE_COORD_ARRAY_SIZE), 2);
    // A null argument must switch its array off. Otherwise GL would keep the pointers to these
    // locals enabled, and a later draw would read them after the test has returned.
    gDevice.SetArrays(nullptr, nullptr, nullptr, nullptr);
    for (GLenum a : arrays)
        EXPECT_FALSE(glIsEnabled(a)) << a;
}

} // namespace
