#pragma once
// The programs' GL window: a QWindow with its own QOpenGLContext (compatibility profile,
// double buffered, the colour and depth bits of the pixel format asked), driven through the
// steps of platform/GLContext.h. A form embeds it with Container(), passes the window
// (as HWND) to tqGLDriver::CreateContext, and draws from the paint hook.
#include "platform/GLContext.h"

#include <QSurfaceFormat>
#include <QWindow>

#include <functional>

class QOpenGLContext;
class QWidget;

class QtGLContext : public QWindow, public GLContext {
public:
    explicit QtGLContext(QWindow* parent = nullptr);
    ~QtGLContext() override;

    // A widget holding this window, for the form's layout (QWidget::createWindowContainer).
    QWidget* Container(QWidget* parent);

    // Hooks for the form: paint when exposed or asked by requestUpdate(), and the size in
    // device-independent pixels after a resize. Mouse and wheel events go to the form
    // through the event hook, which returns true when it took the event.
    std::function<void()> paint;
    std::function<void(int width, int height)> resized;
    std::function<bool(QEvent* event)> input;

    int Width() const override { return width(); }
    int Height() const override { return height(); }

    HDC DoGetDC() override;
    bool DoReleaseDC(HDC dc) override;
    int DoChoosePixelFormat(HDC dc, const PIXELFORMATDESCRIPTOR& pfd) override;
    bool DoSetPixelFormat(HDC dc, int format, const PIXELFORMATDESCRIPTOR& pfd) override;
    HGLRC DoCreateContext(HDC dc) override;
    bool DoMakeCurrent(HDC dc, HGLRC rc) override;
    bool DoDoneCurrent(HGLRC rc) override;
    bool DoDeleteContext(HGLRC rc) override;
    bool DoSwapBuffers(HDC dc) override;

protected:
    bool event(QEvent* event) override;
    void exposeEvent(QExposeEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QSurfaceFormat chosen;
    HGLRC live = nullptr;  // the context made on this window and not yet deleted
};
