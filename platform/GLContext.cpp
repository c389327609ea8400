/*
 * Runs each step as a thin free function that checks its handles, consults the window's failSteps
 * and forwards to the window's Do* operation. The steps that obtain or set something test their
 * failure bit before the back end is called, while the release steps call it first and then report
 * the failure. The functions share one pointer, which is changed only as contexts become current,
 * are released, deleted or forgotten.
 */
#include "platform/GLContext.h"

namespace {
// The context our wglMakeCurrent last made current, until it is released or deleted.
HGLRC gCurrent = nullptr;

bool Fails(const GLContext* window, uint32_t step) { return window && (window->failSteps & step); }
} // namespace

HDC GetDC(HWND window)
{
    if (!window || Fails(window, GL_STEP_GET_DC))
        return nullptr;
    return window->DoGetDC();
}

int ReleaseDC(HWND window, HDC dc)
{
    if (!window || !dc || dc->window != window)
        return 0;
    const bool released = window->DoReleaseDC(dc);
    return released && !Fails(window, GL_STEP_RELEASE_DC) ? 1 : 0;
}

int ChoosePixelFormat(HDC dc, const PIXELFORMATDESCRIPTOR* pfd)
{
    if (!dc || !pfd)
        return 0;
    // Recorded before the format is judged, so the request can be read even when the choice is
    // refused or made to fail.
    dc->window->requested = *pfd;
    const bool drawable = (pfd->dwFlags & PFD_SUPPORT_OPENGL) && pfd->iPixelType == PFD_TYPE_RGBA;
    if (!drawable || Fails(dc->window, GL_STEP_CHOOSE_PIXEL_FORMAT))
        return 0;
    return dc->window->DoChoosePixelFormat(dc, *pfd);
}

bool SetPixelFormat(HDC dc, int format, const PIXELFORMATDESCRIPTOR* pfd)
{
    if (!dc || !pfd || format <= 0 || Fails(dc->window, GL_STEP_SET_PIXEL_FORMAT))
        return false;
    return dc->window->DoSetPixelFormat(dc, format, *pfd);
}

HGLRC wglCreateContext(HDC dc)
{
    if (!dc || Fails(dc->window, GL_STEP_CREATE_CONTEXT))
        return nullptr;
    return dc->window->DoCreateContext(dc);
}

bool wglMakeCurrent(HDC dc, HGLRC rc)
{
    if (!dc && !rc) {
        HGLRC current = gCurrent;
        if (!current)
            return true;
        // Cleared before the back end answers: even after a failed release no context counts as
        // current, and a repeated (null, null) call returns true.
        gCurrent = nullptr;
        const bool done = current->window->DoDoneCurrent(current);
        return done && !Fails(current->window, GL_STEP_RELEASE_CURRENT);
    }
    // A call with just one null handle also ends here, and the current context stays as it was.
    if (!dc || !rc || dc->window != rc->window || Fails(dc->window, GL_STEP_MAKE_CURRENT))
        return false;
    if (!dc->window->DoMakeCurrent(dc, rc))
        return false;
    gCurrent = rc;
    return true;
}

bool wglDeleteContext(HGLRC rc)
{
    if (!rc)
        return false;
    // Read now because rc must not be touched once DoDeleteContext has run, and failSteps is still
    // needed then.
    GLContext* window = rc->window;
    // A current context stops being current before it goes.
    if (gCurrent == rc) {
        gCurrent = nullptr;
        window->DoDoneCurrent(rc);
    }
    const bool deleted = window->DoDeleteContext(rc);
    return deleted && !Fails(window, GL_STEP_DELETE_CONTEXT);
}

bool SwapBuffers(HDC dc)
{
    if (!dc || Fails(dc->window, GL_STEP_SWAP_BUFFERS))
        return false;
    return dc->window->DoSwapBuffers(dc);
}

HGLRC wglGetCurrentContext() { return gCurrent; }

void ForgetCurrentGLContext(HGLRC rc)
{
    // A notice about a context that is no longer the current one leaves the newer one recorded.
    if (gCurrent == rc)
        gCurrent = nullptr;
}
