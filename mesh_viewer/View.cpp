/*
 * Draws the scene and turns pointer moves into camera changes. SetViewButton records the held
 * buttons, MoveOverView reads them and edits the camera, and CameraChanged then updates it and
 * draws a frame. ResizeView stores the aspect that RenderScene uses for its projection, so it must
 * run before the first frame.
 */
#include "mesh_viewer/View.h"

#include "TQLIB/view/tqRenderDevice.h"
#include "mesh_viewer/GridText.h"
#include "mesh_viewer/MeshMgr.h"

#include <cmath>

int gViewWidth = 0;
int gViewHeight = 0;
float gViewAspect = 0;
unsigned char gMouseButtons[3] = {0, 0, 0};

namespace {

bool gSeenMove = false;
int gLastX = 0;
int gLastY = 0;

} // namespace

void DrawGrid()
{
    gDevice.PushMatrix();
    gDevice.PushAttrib(GL_ENABLE_BIT);
    gDevice.BindTexture(0);
    gDevice.SetColor(0xff505050u);
    // The lines are drawn in x and y; a quarter turn about x lays them on the floor.
    gDevice.Rotate(90.0f, 1.0f, 0.0f, 0.0f);
    for (float f = -10.0f; f <= 10.0f; f += 1.0f) {
        gDevice.DrawLine2D(f, -10.0f, f, 10.0f, 1.0f);
        gDevice.DrawLine2D(-10.0f, f, 10.0f, f, 1.0f);
    }
    gDevice.PopAttrib();
    gDevice.PopMatrix();
}

void RenderScene(HDC dc)
{
    gDevice.Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    gDevice.Perspective(45.0f, gViewAspect, 0.1f, 1000.0f);
    gDevice.LoadMatrix(gCamera.view);
    DrawGrid();
    gDevice.LoadMatrix(gCamera.view);
    gMeshMgr.Draw();
    gDevice.Ortho(static_cast<float>(gViewWidth), static_cast<float>(gViewHeight), -1.0f, 1.0f);
    gDevice.SwapBuffers(dc);
}

void ResizeView(int width, int height)
{
    gDevice.Viewport(width, height);
    const float aspect = static_cast<float>(width) / static_cast<float>(height > 0 ? height : 1);
    gDevice.Perspective(45.0f, aspect, 0.1f, 1000.0f);
    gViewWidth = width;
    gViewHeight = height;
    gViewAspect = aspect;
}

void SetViewButton(int button, bool down)
{
    if (button < kViewLeft || button > kViewMiddle)
        return;
    gMouseButtons[button] = down ? 1 : 0;
}

void CameraChanged(HDC dc)
{
    gCamera.Update();
    gCamera.UpdateInverse();
    gFPS.Tick();
    RenderScene(dc);
}

std::string TargetText(const TQVEC3& t)
{
    return "Pos: " + FixedText(t.x, 4, 1) + "," + FixedText(t.y, 4, 1) + "," + FixedText(t.z, 4, 1);
}

std::string MoveOverView(int x, int y, HDC dc)
{
    // The first move has no predecessor, so it counts as its own and gives a difference of 0
    // instead of a jump.
    if (!gSeenMove) {
        gSeenMove = true;
        gLastX = x;
        gLastY = y;
    }
    const float dx = static_cast<float>(x - gLastX);
    const float dy = static_cast<float>(y - gLastY);
    const bool left = gMouseButtons[kViewLeft] == 1;
    const bool right = gMouseButtons[kViewRight] == 1;
    const bool middle = gMouseButtons[kViewMiddle] == 1;
    float c = 1.0f;

    if (left && !right) {
        const float* m = gCamera.view.m;
        // The view's depth and sideways axes with y dropped, so panning stays level; normalizing
        // keeps its speed independent of the camera's tilt.
        TQVEC3 back(m[2], 0, m[10]);
        TQVEC3 side(m[0], 0, m[8]);
        back.Normalize();
        side.Normalize();
        // Panning speeds up with distance: at orbit.z 25, c is 5 and a 10 pixel move shifts the
        // target by 5.
        if (gCamera.orbit.z > 1.0f)
            c = std::sqrt(gCamera.orbit.z);
        gCamera.target += back * (dy * 0.1f * c);
        gCamera.target += side * (dx * 0.1f * c);
        CameraChanged(dc);
    }
    if (right && !left) {
        gCamera.orbit.x += dy;
        gCamera.orbit.y += dx;
        CameraChanged(dc);
    }
    // Both buttons together skip the pan and orbit branches above, leaving only the zoom.
    if ((left && right) || middle) {
        if (gCamera.orbit.z > 1.0f)
            c = std::sqrt(gCamera.orbit.z);
        gCamera.orbit.z += dy * c;
        if (gCamera.orbit.z < 1.0f)
            gCamera.orbit.z = 1.0f;
        CameraChanged(dc);
    }
    // Stored even with no button held, so a later drag starts from the pointer's latest place.
    gLastX = x;
    gLastY = y;
    return TargetText(gCamera.target);
}
