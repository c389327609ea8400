// The view in a real Qt window: a textured triangle standing on a floor grid, drawn through
// tqGLDriver on a QtGLContext embedded in a widget. With --check it reads the first frame
// back and exits 0 when the texture's and the grid's colours are on screen; with --hold MS it
// stays up that long (for a screenshot) and then quits.
#include "TQLIB/view/tqCamera.h"
#include "TQLIB/view/tqRenderDevice.h"
#include "platform/qt/QtGLContext.h"

#include <QApplication>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>

#include <dlfcn.h>
#include <link.h>

#include <cstdio>
#include <cstring>
#include <vector>

namespace {

constexpr uint32_t kGrey = 0xFF808080u;
const unsigned char kOrange[3] = {255, 128, 0};
const unsigned char kBlue[3] = {0, 64, 255};

int MakeChecker()
{
    unsigned char texels[8 * 8 * 3];
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            std::memcpy(texels + (y * 8 + x) * 3, (x + y) % 2 ? kBlue : kOrange, 3);
    return gDevice.CreateTexture(8, 8, 3, texels, GL_NEAREST, 1, 0);
}

void DrawFrame(int width, int height, const tqCamera& camera, int texture)
{
    gDevice.Viewport(width, height);
    gDevice.Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    gDevice.Perspective(45, float(width) / float(height ? height : 1), 0.1f, 1000);
    gDevice.LoadMatrix(camera.view);

    std::vector<float> grid;
    for (int i = -10; i <= 10; ++i) {
        grid.insert(grid.end(), {float(i), 0, -10, float(i), 0, 10});
        grid.insert(grid.end(), {-10, 0, float(i), 10, 0, float(i)});
    }
    gDevice.BindTexture(0);
    gDevice.SetColor(kGrey);
    gDevice.DrawLines(grid.data(), int(grid.size() / 3), 1);

    const float vertices[] = {-4, 0, 0, 4, 0, 0, 0, 6, 0};
    const float texcoords[] = {0, 0, 2, 0, 1, 1.5f};
    const uint32_t indices[] = {0, 1, 2};
    gDevice.BindTexture(texture);
    gDevice.SetColor(0xFFFFFFFFu);
    gDevice.SetArrays(vertices, texcoords, nullptr, nullptr);
    gDevice.DrawElements(GL_TRIANGLES, indices, 3);
    gDevice.Ortho(float(width), float(height), -1, 1);
}

// Pixels of each exact colour in the back buffer.
bool FrameShowsTextureAndGrid(int width, int height)
{
    std::vector<unsigned char> rgb(size_t(width) * height * 3);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGB, GL_UNSIGNED_BYTE, rgb.data());
    int orange = 0, blue = 0, grey = 0;
    for (size_t i = 0; i < rgb.size(); i += 3) {
        orange += std::memcmp(&rgb[i], kOrange, 3) == 0;
        blue += std::memcmp(&rgb[i], kBlue, 3) == 0;
        grey += rgb[i] == 128 && rgb[i + 1] == 128 && rgb[i + 2] == 128;
    }
    std::printf("orange %d, blue %d, grey %d pixels\n", orange, blue, grey);
    return orange > 500 && blue > 500 && grey > 200;
}

// The GL driver is unloaded when the display closes, and the leak checker can then no longer
// name the system libraries' allocations still held; keeping every loaded library resident
// lets their suppressions match.
void KeepLoadedLibrariesResident()
{
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void*) {
            if (info->dlpi_name && *info->dlpi_name)
                dlopen(info->dlpi_name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
            return 0;
        },
        nullptr);
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    bool check = false;
    int hold = 0;
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--check"))
            check = true;
        else if (!std::strcmp(argv[i], "--hold") && i + 1 < argc)
            hold = std::atoi(argv[++i]);
    }

    QWidget form;
    form.setWindowTitle("view");
    auto* layout = new QVBoxLayout(&form);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* view = new QtGLContext;
    layout->addWidget(view->Container(&form));
    form.resize(640, 480);
    form.move(0, 0);

    HDC dc = nullptr;
    HGLRC rc = nullptr;
    if (!gDevice.CreateContext(view, 16, dc, rc))
        return 2;
    gDevice.InitState();
    const int texture = MakeChecker();
    tqCamera camera;
    camera.SetOrbit(25, 60, 16);
    camera.target = TQVEC3(0, 2, 0);
    camera.Update();

    int result = check ? 1 : 0;
    bool checked = false;
    int frames = 0;
    view->paint = [&] {
        if (!wglMakeCurrent(dc, rc))
            return;
        const qreal scale = view->devicePixelRatio();
        const int w = int(view->width() * scale), h = int(view->height() * scale);
        DrawFrame(w, h, camera, texture);
        // On Mesa's software X driver the first frame after mapping can find its depth buffer
        // not yet cleared (the triangle fails the depth test); the check reads the next one.
        if (check && !checked && ++frames == 1) {
            view->requestUpdate();
        } else if (check && !checked) {
            checked = true;
            result = FrameShowsTextureAndGrid(w, h) ? 0 : 1;
            QTimer::singleShot(0, &app, &QApplication::quit);
        }
        gDevice.SwapBuffers(dc);
    };
    form.show();
    if (hold > 0)
        QTimer::singleShot(hold, &app, &QApplication::quit);
    if (check)  // a window that is never exposed fails the check instead of hanging
        QTimer::singleShot(10000, &app, &QApplication::quit);
    app.exec();

    gDevice.ReleaseContext(view, dc, rc);
    KeepLoadedLibrariesResident();
    return result;
}
