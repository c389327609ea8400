/*
 * Draws a frame through gDevice in a fixed order: clear, grid, model, buffer swap.
 */
#include "character_viewer/RigoraView.h"

#include "TQLIB/view/tqCamera.h"
#include "TQLIB/view/tqRenderDevice.h"
#include "character_viewer/MD3Model.h"

void DrawGrid()
{
    gDevice.PushAttrib(GL_ENABLE_BIT);
    gDevice.BindTexture(0);
    gDevice.SetColor(0xFF505050);
    // Lays the 2D lines on the floor: (x, y, 0) turns to (x, 0, y).
    gDevice.Rotate(90.0f, 1.0f, 0.0f, 0.0f);
    for (float f = -10.0f; f <= 10.0f; f += 1.0f) {
        gDevice.DrawLine2D(f, -10.0f, f, 10.0f, 1.0f);
        gDevice.DrawLine2D(-10.0f, f, 10.0f, f, 1.0f);
    }
    gDevice.PopAttrib();
}

void RenderScene(HDC dc, const tqCamera& camera, MD3Model* model)
{
    gDevice.Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    gDevice.LoadMatrix(camera.view);
    DrawGrid();
    // Drops the rotation that DrawGrid left on the matrix.
    gDevice.LoadMatrix(camera.view);
    if (model) {
        gDevice.SetColor(0xFFFFFFFF);
        model->Draw(camera.view);
    }
    gDevice.SwapBuffers(dc);
}
