#pragma once
// The GL context on a window, in the steps of the Windows calls, so that each step keeps its
// own failure: a device context for the window (GetDC), a pixel format chosen and set on it,
// a rendering context created and made current (wgl*), and release in three steps
// (no current context, context deleted, device context released).
//
// A window is a GLContext, the back end that owns the real surface: HeadlessGLContext
// below (EGL pbuffer on the surfaceless Mesa platform, no display needed) for tests, and
// QtGLContext (platform/qt) for the programs. A test makes any step fail through the
// window's failSteps.
#include <cstdint>

enum : uint32_t {
    PFD_DOUBLEBUFFER = 0x01,
    PFD_DRAW_TO_WINDOW = 0x04,
    PFD_SUPPORT_OPENGL = 0x20,
};
enum : uint8_t { PFD_TYPE_RGBA = 0 };
enum : uint8_t { PFD_MAIN_PLANE = 0 };

// What the program asks of the window's pixels; fields not listed here are 0 in every
// request of this system (no alpha, accumulation, stencil or auxiliary buffers).
struct PIXELFORMATDESCRIPTOR {
    uint16_t nSize = 40;
    uint16_t nVersion = 1;
    uint32_t dwFlags = 0;
    uint8_t iPixelType = PFD_TYPE_RGBA;
    uint8_t cColorBits = 0;
    uint8_t cAlphaBits = 0;
    uint8_t cAccumBits = 0;
    uint8_t cDepthBits = 0;
    uint8_t cStencilBits = 0;
    uint8_t cAuxBuffers = 0;
    uint8_t iLayerType = PFD_MAIN_PLANE;
};

// The colour channels a pixel format's colour bits stand for: 16 bits are 5-6-5, more are
// 8 bits a channel.
struct ColorChannels {
    int red, green, blue;
};
inline ColorChannels ChannelsOf(const PIXELFORMATDESCRIPTOR& pfd)
{
    return pfd.cColorBits > 16 ? ColorChannels{8, 8, 8} : ColorChannels{5, 6, 5};
}

class GLContext;
struct GLDeviceContext;
struct GLRenderingContext;
using HWND = GLContext*;
using HDC = GLDeviceContext*;
using HGLRC = GLRenderingContext*;

// The steps, one bit each, for failSteps.
enum GLStep : uint32_t {
    GL_STEP_GET_DC = 1u << 0,
    GL_STEP_CHOOSE_PIXEL_FORMAT = 1u << 1,
    GL_STEP_SET_PIXEL_FORMAT = 1u << 2,
    GL_STEP_CREATE_CONTEXT = 1u << 3,
    GL_STEP_MAKE_CURRENT = 1u << 4,
    GL_STEP_RELEASE_CURRENT = 1u << 5,  // wglMakeCurrent(null, null)
    GL_STEP_DELETE_CONTEXT = 1u << 6,
    GL_STEP_RELEASE_DC = 1u << 7,
    GL_STEP_SWAP_BUFFERS = 1u << 8,
};

// Handles carry the window they belong to; each back end derives its own.
struct GLDeviceContext {
    GLContext* window;
    explicit GLDeviceContext(GLContext* w) : window(w) {}
    virtual ~GLDeviceContext() = default;
};
struct GLRenderingContext {
    GLContext* window;
    explicit GLRenderingContext(GLContext* w) : window(w) {}
    virtual ~GLRenderingContext() = default;
};

// A window with a GL surface. The free functions below run the steps through it; back ends
// implement the Do* operations and never see an injected failure.
class GLContext {
public:
    // Steps that fail on request. A failing creation step obtains nothing; a failing release
    // step still releases (so nothing is left behind) and reports failure.
    uint32_t failSteps = 0;
    // The pixel format of the last ChoosePixelFormat, as asked.
    PIXELFORMATDESCRIPTOR requested;

    GLContext() = default;
    virtual ~GLContext() = default;
    GLContext(const GLContext&) = delete;
    GLContext& operator=(const GLContext&) = delete;

    virtual int Width() const = 0;
    virtual int Height() const = 0;

    virtual HDC DoGetDC() = 0;
    virtual bool DoReleaseDC(HDC dc) = 0;
    // A format number above 0, or 0 when none fits. Only OpenGL RGBA formats reach it.
    virtual int DoChoosePixelFormat(HDC dc, const PIXELFORMATDESCRIPTOR& pfd) = 0;
    virtual bool DoSetPixelFormat(HDC dc, int format, const PIXELFORMATDESCRIPTOR& pfd) = 0;
    virtual HGLRC DoCreateContext(HDC dc) = 0;
    virtual bool DoMakeCurrent(HDC dc, HGLRC rc) = 0;
    virtual bool DoDoneCurrent(HGLRC rc) = 0;
    virtual bool DoDeleteContext(HGLRC rc) = 0;
    virtual bool DoSwapBuffers(HDC dc) = 0;
};

// The steps. Each returns null, 0 or false on failure.
HDC GetDC(HWND window);
int ReleaseDC(HWND window, HDC dc);
int ChoosePixelFormat(HDC dc, const PIXELFORMATDESCRIPTOR* pfd);
bool SetPixelFormat(HDC dc, int format, const PIXELFORMATDESCRIPTOR* pfd);
HGLRC wglCreateContext(HDC dc);
// (dc, rc) makes rc current on dc; (null, null) leaves no context current.
bool wglMakeCurrent(HDC dc, HGLRC rc);
bool wglDeleteContext(HGLRC rc);
bool SwapBuffers(HDC dc);

// The context made current through wglMakeCurrent and still current, or null. Every GL call
// of the system is guarded by it.
HGLRC wglGetCurrentContext();
inline bool HasCurrentGLContext() { return wglGetCurrentContext() != nullptr; }
// Called by a back end whose context stops being current (or is destroyed) on its own.
void ForgetCurrentGLContext(HGLRC rc);

// The headless back end: a pbuffer of the given size on the surfaceless Mesa EGL platform.
// Its pixel format is an RGB config with at least the requested depth bits; the pbuffer is
// single-buffered, so SwapBuffers has nothing to show and succeeds.
class HeadlessGLContext : public GLContext {
public:
    explicit HeadlessGLContext(int width = 64, int height = 64);
    ~HeadlessGLContext() override;

    // Device and rendering contexts made on this window and not yet released.
    int openDCs = 0;
    int openContexts = 0;

    int Width() const override { return width; }
    int Height() const override { return height; }

    HDC DoGetDC() override;
    bool DoReleaseDC(HDC dc) override;
    int DoChoosePixelFormat(HDC dc, const PIXELFORMATDESCRIPTOR& pfd) override;
    bool DoSetPixelFormat(HDC dc, int format, const PIXELFORMATDESCRIPTOR& pfd) override;
    HGLRC DoCreateContext(HDC dc) override;
    bool DoMakeCurrent(HDC dc, HGLRC rc) override;
    bool DoDoneCurrent(HGLRC rc) override;
    bool DoDeleteContext(HGLRC rc) override;
    bool DoSwapBuffers(HDC dc) override;

private:
    int width;
    int height;
};
