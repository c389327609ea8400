// Drawing through the driver on a real Mesa context, checked pixel by pixel.
#include "tests/view/HeadlessGL.h"

#include <GL/gl.h>
#include <set>

namespace {

constexpr int kSize = 64;

// Screen rows count from the top after Ortho; glReadPixels counts from the bottom.
Rgb ScreenPixel(int x, int y) { return ReadPixel(x, kSize - 1 - y); }

const Rgb kBlack{0, 0, 0};

// A triangle over the top-left of the view, textured with 2x2 texels: red, green on the
// first row, blue and a white texel of alpha 0 on the second. Texture coordinates follow
// the screen (s = x / 64, t = y / 64), so each texel covers one quadrant.
TEST(Drawing, TexturedTriangleShowsItsTexelsAndTheAlphaTestDropsTransparentOnes)
{
    HeadlessGL gl(kSize, kSize);
    REQUIRE_GL(gl);
    const unsigned char texels[] = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 0};
    const int texture = gDevice.CreateTexture(2, 2, 4, texels, GL_NEAREST, 1, 0);
    ASSERT_GT(texture, 0);

    gDevice.Viewport(kSize, kSize);
    gDevice.Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    gDevice.Ortho(kSize, kSize, -1, 1);
    const float vertices[] = {0, 0, 0, 96, 0, 0, 0, 96, 0};
    const float texcoords[] = {0, 0, 1.5f, 0, 0, 1.5f};
    const int32_t indices[] = {0, 1, 2};
    gDevice.BindTexture(texture);
    gDevice.SetColor(0xFFFFFFFFu);
    gDevice.SetArrays(vertices, texcoords, nullptr, nullptr);
    gDevice.DrawElements(GL_TRIANGLES, indices, 3);
    glFinish();

    EXPECT_EQ(ScreenPixel(8, 8), (Rgb{255, 0, 0}));
    EXPECT_EQ(ScreenPixel(40, 8), (Rgb{0, 255, 0}));
    EXPECT_EQ(ScreenPixel(8, 40), (Rgb{0, 0, 255}));
    EXPECT_EQ(ScreenPixel(40, 40), kBlack) << "alpha 0 passed the alpha test";
    EXPECT_EQ(ScreenPixel(62, 62), kBlack) << "outside the triangle";
    EXPECT_EQ(ScreenPixel(50, 50), kBlack) << "outside the triangle";
    EXPECT_EQ(ScreenPixel(62, 2), (Rgb{0, 255, 0}));
}

// A floor-style grid of untextured lines: exactly the pixels of its columns and rows lit.
TEST(Drawing, LineGridLightsExactlyItsColumnsAndRows)
{
    HeadlessGL gl(kSize, kSize);
    REQUIRE_GL(gl);
    gDevice.Viewport(kSize, kSize);
    gDevice.Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    gDevice.Ortho(kSize, kSize, -1, 1);
    gDevice.BindTexture(0);
    gDevice.SetColor(0xFF00FF00u);  // green

    const std::set<int> lines = {4, 20, 36, 52};
    std::vector<float> vertices;
    for (int at : lines) {
        const float c = at + 0.5f;
        vertices.insert(vertices.end(), {c, -1, 0, c, kSize + 1.0f, 0});  // a column
        vertices.insert(vertices.end(), {-1, c, 0, kSize + 1.0f, c, 0});  // a row
    }
    gDevice.DrawLines(vertices.data(), static_cast<int>(vertices.size() / 3), 1);
    glFinish();

    GLfloat width = 0;
    glGetFloatv(GL_LINE_WIDTH, &width);
    EXPECT_EQ(width, 1.0f);
    int wrong = 0;
    for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x) {
            const bool onLine = lines.count(x) || lines.count(y);
            const Rgb expected = onLine ? Rgb{0, 255, 0} : kBlack;
            if (ScreenPixel(x, y) != expected && ++wrong <= 5)
                ADD_FAILURE() << "pixel (" << x << ", " << y << ")";
        }
    }
    EXPECT_EQ(wrong, 0);

    // The 2-D line in immediate mode, a row across the middle.
    gDevice.Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    gDevice.SetArrays(nullptr, nullptr, nullptr, nullptr);
    gDevice.DrawLine2D(-1, 30.5f, kSize + 1.0f, 30.5f, 1);
    glFinish();
    EXPECT_EQ(ScreenPixel(10, 30), (Rgb{0, 255, 0}));
    EXPECT_EQ(ScreenPixel(10, 31), kBlack);
}

} // namespace
