// The form tests run inside one application object on Qt's offscreen platform, where the
// view gets no GL context; the frame tests make their own headless context.
#include "TQLIB/view/XbtFont.h"
#include "TQLIB/view/tqCamera.h"
#include "TQLIB/view/tqFPS.h"
#include "mesh_viewer/MeshMgr.h"
#include "platform/qt/TApplication.h"
#include "tests/support/OffscreenPlatform.h"

#include <gtest/gtest.h>

#include <clocale>

XbtFont gFont;
MeshMgr gMeshMgr;
tqCamera gCamera;
tqFPS gFPS;

int main(int argc, char** argv)
{
    UseOffscreenPlatform();
    TApplication application(argc, argv);
    std::setlocale(LC_NUMERIC, "C");
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
