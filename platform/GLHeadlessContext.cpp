// The headless back end of the GL context steps: EGL on Mesa's surfaceless platform, which
// needs no display, with a pbuffer as the window's surface.
#include "platform/GLContext.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>

#include <cstddef>
#include <vector>

namespace {

// Filled in step order: configs by choosing a format, then surface and format by setting it. The
// format is a 1-based index into configs, and 0 means none is set yet. The destructor does not
// free the surface; DoReleaseDC does.
struct HeadlessDC : GLDeviceContext {
    using GLDeviceContext::GLDeviceContext;
    EGLDisplay display = EGL_NO_DISPLAY;
    std::vector<EGLConfig> configs;  // the choices of the last ChoosePixelFormat
    int format = 0;
    EGLSurface surface = EGL_NO_SURFACE;
};

struct HeadlessRC : GLRenderingContext {
    using GLRenderingContext::GLRenderingContext;
    EGLDisplay display = EGL_NO_DISPLAY;
    EGLContext context = EGL_NO_CONTEXT;
};

// One surfaceless display for the process, initialized on first use and kept: terminating
// it unloads the driver, which then cannot be re-entered cleanly nor its allocations traced.
EGLDisplay gDisplay = EGL_NO_DISPLAY;

EGLDisplay AcquireDisplay()
{
    if (gDisplay == EGL_NO_DISPLAY) {
        // The call belongs to an EGL extension, so its address is looked up at run time and may be
        // null.
        auto getPlatformDisplay = reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(
            eglGetProcAddress("eglGetPlatformDisplayEXT"));
        if (!getPlatformDisplay)
            return EGL_NO_DISPLAY;
        EGLDisplay display =
            getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
        EGLint major = 0, minor = 0;
        if (display == EGL_NO_DISPLAY || !eglInitialize(display, &major, &minor))
            return EGL_NO_DISPLAY;
        // Stored only after eglInitialize succeeded, so a failed attempt leaves the variable empty
        // and the next call tries again.
        gDisplay = display;
    }
    return gDisplay;
}

} // namespace

HeadlessGLContext::HeadlessGLContext(int width, int height) : width(width), height(height) {}

HeadlessGLContext::~HeadlessGLContext() = default;

HDC HeadlessGLContext::DoGetDC()
{
    EGLDisplay display = AcquireDisplay();
    if (display == EGL_NO_DISPLAY)
        return nullptr;
    auto* dc = new HeadlessDC(this);
    dc->display = display;
    ++openDCs;
    return dc;
}

bool HeadlessGLContext::DoReleaseDC(HDC handle)
{
    auto* dc = static_cast<HeadlessDC*>(handle);
    // A device context that never had a format set has no surface to destroy and counts as
    // released. When the destruction fails, the handle is still freed and the count still drops;
    // only the result tells.
    const bool ok = dc->surface == EGL_NO_SURFACE || eglDestroySurface(dc->display, dc->surface);
    delete dc;
    --openDCs;
    return ok;
}

int HeadlessGLContext::DoChoosePixelFormat(HDC handle, const PIXELFORMATDESCRIPTOR& pfd)
{
    auto* dc = static_cast<HeadlessDC*>(handle);
    // The sizes are least sizes: EGL offers the deepest first.
    const ColorChannels channels = ChannelsOf(pfd);
    // A request with 16 colour bits asks for at least 5, 6 and 5 bits here, one with 24 for at
    // least 8 each.
    const EGLint attributes[] = {
        EGL_SURFACE_TYPE, EGL_PBUFFER_BIT,
        EGL_RENDERABLE_TYPE, EGL_OPENGL_BIT,
        EGL_RED_SIZE, channels.red,
        EGL_GREEN_SIZE, channels.green,
        EGL_BLUE_SIZE, channels.blue,
        EGL_ALPHA_SIZE, pfd.cAlphaBits,
        EGL_DEPTH_SIZE, pfd.cDepthBits,
        EGL_STENCIL_SIZE, pfd.cStencilBits,
        EGL_NONE,
    };
    // The first call has no array and only counts the matches, which sizes the vector for the
    // second. The second call rewrites count with the number it stored, and the vector is cut to
    // that so no null entry stays at its end.
    EGLint count = 0;
    if (!eglChooseConfig(dc->display, attributes, nullptr, 0, &count) || count <= 0)
        return 0;
    dc->configs.assign(static_cast<std::size_t>(count), nullptr);
    if (!eglChooseConfig(dc->display, attributes, dc->configs.data(), count, &count) || count <= 0)
        return 0;
    dc->configs.resize(static_cast<std::size_t>(count));
    // Format 1 stands for configs[0], the config EGL sorted first.
    return 1;
}

bool HeadlessGLContext::DoSetPixelFormat(HDC handle, int format, const PIXELFORMATDESCRIPTOR&)
{
    auto* dc = static_cast<HeadlessDC*>(handle);
    // Setting the same format again succeeds without making a second surface: after format 1 was
    // set, 1 returns true and 2 returns false.
    if (dc->surface != EGL_NO_SURFACE)  // a window's format is set once
        return format == dc->format;
    // SetPixelFormat has already refused numbers below 1, so format - 1 is a valid index past this
    // test. Before any successful choice configs is empty and every format fails here.
    if (format > static_cast<int>(dc->configs.size()))
        return false;
    const EGLint attributes[] = {EGL_WIDTH, width, EGL_HEIGHT, height, EGL_NONE};
    dc->surface = eglCreatePbufferSurface(dc->display, dc->configs[format - 1], attributes);
    if (dc->surface == EGL_NO_SURFACE)
        return false;
    // Recorded only once the surface exists, which lets DoCreateContext take an existing surface
    // as proof that format is at least 1.
    dc->format = format;
    return true;
}

HGLRC HeadlessGLContext::DoCreateContext(HDC handle)
{
    auto* dc = static_cast<HeadlessDC*>(handle);
    // EGL creates contexts for the API bound on the calling thread, which is OpenGL ES by default,
    // so desktop OpenGL must be bound before eglCreateContext.
    if (dc->surface == EGL_NO_SURFACE || !eglBindAPI(EGL_OPENGL_API))
        return nullptr;
    // No attributes: a compatibility context with the fixed-function pipeline.
    EGLContext context =
        eglCreateContext(dc->display, dc->configs[dc->format - 1], EGL_NO_CONTEXT, nullptr);
    if (context == EGL_NO_CONTEXT)
        return nullptr;
    auto* rc = new HeadlessRC(this);
    rc->display = dc->display;
    rc->context = context;
    ++openContexts;
    return rc;
}

bool HeadlessGLContext::DoMakeCurrent(HDC dcHandle, HGLRC rcHandle)
{
    auto* dc = static_cast<HeadlessDC*>(dcHandle);
    auto* rc = static_cast<HeadlessRC*>(rcHandle);
    // The one pbuffer serves for both drawing and reading.
    return eglMakeCurrent(dc->display, dc->surface, dc->surface, rc->context);
}

bool HeadlessGLContext::DoDoneCurrent(HGLRC rcHandle)
{
    auto* rc = static_cast<HeadlessRC*>(rcHandle);
    // This unbinds whatever context is current on the calling thread; rc supplies only the
    // display.
    return eglMakeCurrent(rc->display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
}

bool HeadlessGLContext::DoDeleteContext(HGLRC rcHandle)
{
    auto* rc = static_cast<HeadlessRC*>(rcHandle);
    // EGL puts off destroying a context that is still current, which is why wglDeleteContext
    // releases it first.
    const bool ok = eglDestroyContext(rc->display, rc->context);
    delete rc;
    --openContexts;
    return ok;
}

bool HeadlessGLContext::DoSwapBuffers(HDC handle)
{
    auto* dc = static_cast<HeadlessDC*>(handle);
    return dc->surface != EGL_NO_SURFACE && eglSwapBuffers(dc->display, dc->surface);
}
