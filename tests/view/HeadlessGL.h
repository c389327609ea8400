#pragma once
// A real Mesa GL context without a display, opened through gDevice the way the programs open
// theirs, and the read-back helpers of the drawing tests.
#include "TQLIB/view/tqRenderDevice.h"
#include "platform/GLContext.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <vector>

struct HeadlessGL {
    HeadlessGLContext window;
    HDC dc = nullptr;
    HGLRC rc = nullptr;
    bool ok = false;

    explicit HeadlessGL(int width = 64, int height = 64) : window(width, height)
    {
        ok = gDevice.CreateContext(&window, 16, dc, rc);
        if (ok)
            gDevice.InitState();
    }
    ~HeadlessGL() { gDevice.ReleaseContext(&window, dc, rc); }
};

// Every GL test needs the headless context; without one it fails rather than passing blind.
#define REQUIRE_GL(gl) ASSERT_TRUE((gl).ok) << "no headless Mesa GL context"

// Colours as read back; the surface may have no alpha, so only red, green and blue.
using Rgb = std::array<uint8_t, 3>;

inline Rgb ReadPixel(int x, int y)
{
    Rgb p{};
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(x, y, 1, 1, GL_RGB, GL_UNSIGNED_BYTE, p.data());
    return p;
}

inline std::vector<Rgb> ReadAll(int width, int height)
{
    std::vector<Rgb> pixels(static_cast<size_t>(width) * height);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGB, GL_UNSIGNED_BYTE, pixels.data());
    return pixels;
}
