/*
 * Carries out the pixel format, context and swap steps on a QWindow, with small records holding
 * the Qt objects behind the HDC and HGLRC handles. The chosen format waits in the window until it
 * is set, which also creates the native window that a context needs. One context at a time is
 * recorded as live; swapping uses it, and the destructor frees it if it is still there. Expose,
 * update, resize and input events reach the form through hooks that may be empty.
 */
#include "platform/qt/QtGLContext.h"

#include <QExposeEvent>
#include <QOpenGLContext>
#include <QResizeEvent>
#include <QWidget>

namespace {

struct QtDC : GLDeviceContext {
    using GLDeviceContext::GLDeviceContext;
};

struct QtRC : GLRenderingContext {
    using GLRenderingContext::GLRenderingContext;
    // Not freed by this record: whoever deletes the record deletes the context first.
    QOpenGLContext* context = nullptr;
};

QOpenGLContext* ContextOf(HGLRC rc) { return static_cast<QtRC*>(rc)->context; }

QSurfaceFormat FormatFor(const PIXELFORMATDESCRIPTOR& pfd)
{
    QSurfaceFormat format;
    format.setRenderableType(QSurfaceFormat::OpenGL);
    format.setProfile(QSurfaceFormat::CompatibilityProfile);
    const ColorChannels channels = ChannelsOf(pfd);
    format.setRedBufferSize(channels.red);
    format.setGreenBufferSize(channels.green);
    format.setBlueBufferSize(channels.blue);
    format.setAlphaBufferSize(pfd.cAlphaBits);
    format.setDepthBufferSize(pfd.cDepthBits);
    format.setStencilBufferSize(pfd.cStencilBits);
    format.setSwapBehavior((pfd.dwFlags & PFD_DOUBLEBUFFER) ? QSurfaceFormat::DoubleBuffer
                                                            : QSurfaceFormat::SingleBuffer);
    return format;
}

} // namespace

QtGLContext::QtGLContext(QWindow* parent) : QWindow(parent)
{
    setSurfaceType(QSurface::OpenGLSurface);
    // The programs' format from the start, so a window made native before its pixel format
    // is set (shown early by its container) still matches the context made for it.
    PIXELFORMATDESCRIPTOR pfd;
    pfd.dwFlags = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER;
    pfd.cColorBits = 16;
    pfd.cDepthBits = 16;
    chosen = FormatFor(pfd);
    setFormat(chosen);
}

QtGLContext::~QtGLContext()
{
    // A context still alive goes with its window.
    if (live) {
        ForgetCurrentGLContext(live);
        QOpenGLContext* context = ContextOf(live);
        if (QOpenGLContext::currentContext() == context)
            context->doneCurrent();
        delete context;
        delete live;
    }
}

QWidget* QtGLContext::Container(QWidget* parent) { return QWidget::createWindowContainer(this, parent); }

HDC QtGLContext::DoGetDC() { return new QtDC(this); }

bool QtGLContext::DoReleaseDC(HDC dc)
{
    delete static_cast<QtDC*>(dc);
    return true;
}

// The result is always 1; what counts is the format kept in chosen, since DoSetPixelFormat ignores
// both its number and its descriptor.
int QtGLContext::DoChoosePixelFormat(HDC, const PIXELFORMATDESCRIPTOR& pfd)
{
    chosen = FormatFor(pfd);
    return 1;
}

bool QtGLContext::DoSetPixelFormat(HDC, int, const PIXELFORMATDESCRIPTOR&)
{
    // Qt reads the requested format when it creates the native window, so one that already has a
    // handle keeps the format it was made with.
    if (!handle())
        setFormat(chosen);
    create();
    return handle() != nullptr;
}

HGLRC QtGLContext::DoCreateContext(HDC)
{
    // A second context is refused until the first is deleted, and so is one asked for before the
    // native window exists.
    if (live || !handle())
        return nullptr;
    auto* context = new QOpenGLContext;
    context->setFormat(requestedFormat());
    if (!context->create()) {
        delete context;
        return nullptr;
    }
    auto* rc = new QtRC(this);
    rc->context = context;
    live = rc;
    return rc;
}

bool QtGLContext::DoMakeCurrent(HDC, HGLRC rc) { return ContextOf(rc)->makeCurrent(this); }

bool QtGLContext::DoDoneCurrent(HGLRC rc)
{
    ContextOf(rc)->doneCurrent();
    return true;
}

bool QtGLContext::DoDeleteContext(HGLRC rc)
{
    delete ContextOf(rc);
    delete static_cast<QtRC*>(rc);
    if (live == rc)
        live = nullptr;
    return true;
}

bool QtGLContext::DoSwapBuffers(HDC)
{
    // Swapping a window that is not on screen is undefined in Qt: nothing to show yet.
    if (!live || !isExposed())
        return false;
    ContextOf(live)->swapBuffers(this);
    return true;
}

bool QtGLContext::event(QEvent* e)
{
    switch (e->type()) {
    case QEvent::UpdateRequest:
        // The request counts as handled even when no paint hook is set.
        if (paint)
            paint();
        return true;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::Wheel:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
        // Events the hook declines, or all of these when it is empty, go on to QWindow.
        if (input && input(e))
            return true;
        break;
    default:
        break;
    }
    return QWindow::event(e);
}

void QtGLContext::exposeEvent(QExposeEvent*)
{
    // Qt also sends this event when the window stops being visible; nothing is painted then.
    if (isExposed() && paint)
        paint();
}

void QtGLContext::resizeEvent(QResizeEvent* e)
{
    if (resized)
        resized(e->size().width(), e->size().height());
}
