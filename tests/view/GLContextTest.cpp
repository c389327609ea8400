// Opening and closing the GL context step by step, each failure with its own box.
#include "tests/view/HeadlessGL.h"

#include "TQLIB/view/XbtFont.h"
#include "tests/support/TestSupport.h"

#include <string>

namespace {

// Ties one failSteps bit to the message box text expected when that step fails. The creation and
// the release tests below both walk tables of these, setting a single bit per case.
struct StepFailure {
    uint32_t step;
    const char* text;
};

TEST(GLContext, OpensCurrentDoubleBufferedContextWithoutBoxes)
{
    MessageBoxRecorder boxes;
    HeadlessGL gl;
    REQUIRE_GL(gl);
    EXPECT_NE(gl.dc, nullptr);
    EXPECT_NE(gl.rc, nullptr);
    EXPECT_EQ(wglGetCurrentContext(), gl.rc);
    EXPECT_TRUE(boxes.boxes.empty());
    // The pixel format asked: the system's one record.
    const PIXELFORMATDESCRIPTOR& pfd = gl.window.requested;
    EXPECT_EQ(pfd.nSize, 40);
    EXPECT_EQ(pfd.nVersion, 1);
    EXPECT_EQ(pfd.dwFlags, 0x25u);
    EXPECT_EQ(pfd.iPixelType, PFD_TYPE_RGBA);
    EXPECT_EQ(pfd.cDepthBits, 16);
    // The fields are unsigned bytes, so the sum can be zero only when each of the four is zero.
    EXPECT_EQ(pfd.cAlphaBits + pfd.cAccumBits + pfd.cStencilBits + pfd.cAuxBuffers, 0);
    EXPECT_TRUE(gDevice.SwapBuffers(gl.dc));
}

TEST(GLContext, OnlyTheFirstCallChoosesTheColourBits)
{
    HeadlessGL first;  // asks for 16
    REQUIRE_GL(first);
    gDevice.ReleaseContext(&first.window, first.dc, first.rc);
    // The context was released by hand, so the handles are cleared to leave the fixture nothing to
    // release a second time when it goes out of scope.
    first.dc = nullptr;
    first.rc = nullptr;

    HeadlessGLContext window;
    HDC dc = nullptr;
    HGLRC rc = nullptr;
    ASSERT_TRUE(gDevice.CreateContext(&window, 32, dc, rc));
    // 32 was asked for, yet the descriptor still carries the 16 of the earlier call: gDevice keeps
    // the first value across a release and a new window.
    EXPECT_EQ(window.requested.cColorBits, 16);
    gDevice.ReleaseContext(&window, dc, rc);
}

TEST(GLContext, EachCreationStepFailsWithItsOwnBoxAfterReleasingWhatWasMade)
{
    const StepFailure cases[] = {
        {GL_STEP_GET_DC, "Can't Create A GL Device Context."},
        {GL_STEP_CHOOSE_PIXEL_FORMAT, "Can't Find A Suitable PixelFormat."},
        {GL_STEP_SET_PIXEL_FORMAT, "Can't Set The PixelFormat."},
        {GL_STEP_CREATE_CONTEXT, "Can't Create A GL Rendering Context."},
        {GL_STEP_MAKE_CURRENT, "Can't Activate The GL Rendering Context."},
    };
    for (const StepFailure& c : cases) {
        SCOPED_TRACE(c.text);
        MessageBoxRecorder boxes;
        HeadlessGLContext window;
        window.failSteps = c.step;
        // Both handles start as non-null dummies, so the null checks after the call prove that a
        // failed CreateContext writes them itself.
        HDC dc = reinterpret_cast<HDC>(1);
        HGLRC rc = reinterpret_cast<HGLRC>(1);
        EXPECT_FALSE(gDevice.CreateContext(&window, 16, dc, rc));
        EXPECT_EQ(dc, nullptr);
        EXPECT_EQ(rc, nullptr);
        EXPECT_EQ(wglGetCurrentContext(), nullptr);
        // What there is to undo grows with the step. A failure in GL_STEP_GET_DC leaves nothing to
        // free, while one in GL_STEP_MAKE_CURRENT comes when both a device context and a rendering
        // context exist, and both counts must still return to zero.
        EXPECT_EQ(window.openDCs, 0);
        EXPECT_EQ(window.openContexts, 0);
        // Exactly one box: the release of the partial context reported nothing.
        ASSERT_EQ(boxes.boxes.size(), 1u);
        EXPECT_EQ(boxes.boxes[0].text, c.text);
        EXPECT_EQ(boxes.boxes[0].caption, "ERROR");
        EXPECT_EQ(boxes.boxes[0].type, 0x30u);
        // The form's later release of the null handles does nothing.
        gDevice.ReleaseContext(&window, dc, rc);
        EXPECT_EQ(boxes.boxes.size(), 1u);
    }
}

TEST(GLContext, EachReleaseStepReportsItsOwnFailureAndTheOthersStillRun)
{
    const StepFailure cases[] = {
        {GL_STEP_RELEASE_CURRENT, "Release Of DC And RC Failed."},
        {GL_STEP_DELETE_CONTEXT, "Release Rendering Context Failed."},
        {GL_STEP_RELEASE_DC, "Release Device Context Failed."},
    };
    for (const StepFailure& c : cases) {
        SCOPED_TRACE(c.text);
        HeadlessGLContext window;
        HDC dc = nullptr;
        HGLRC rc = nullptr;
        ASSERT_TRUE(gDevice.CreateContext(&window, 16, dc, rc));
        // The recorder and the failure bit come only after a successful creation, so the one box
        // counted below can only come from ReleaseContext.
        MessageBoxRecorder boxes;
        window.failSteps = c.step;
        gDevice.ReleaseContext(&window, dc, rc);
        ASSERT_EQ(boxes.boxes.size(), 1u);
        EXPECT_EQ(boxes.boxes[0].text, c.text);
        EXPECT_EQ(boxes.boxes[0].caption, "SHUTDOWN ERROR");
        EXPECT_EQ(boxes.boxes[0].type, 0x40u);
        // These hold whichever step reported the failure. With GL_STEP_DELETE_CONTEXT set, for
        // instance, the device context must still be given back afterwards.
        EXPECT_EQ(wglGetCurrentContext(), nullptr);
        EXPECT_EQ(window.openDCs, 0);
        EXPECT_EQ(window.openContexts, 0);
    }

    // All three at once: three boxes in step order.
    HeadlessGLContext window;
    HDC dc = nullptr;
    HGLRC rc = nullptr;
    ASSERT_TRUE(gDevice.CreateContext(&window, 16, dc, rc));
    MessageBoxRecorder boxes;
    // The steps are separate bits, so they can be combined, and each one reports for itself
    // instead of the first failure ending the release.
    window.failSteps = GL_STEP_RELEASE_CURRENT | GL_STEP_DELETE_CONTEXT | GL_STEP_RELEASE_DC;
    gDevice.ReleaseContext(&window, dc, rc);
    ASSERT_EQ(boxes.boxes.size(), 3u);
    EXPECT_EQ(boxes.boxes[0].text, "Release Of DC And RC Failed.");
    EXPECT_EQ(boxes.boxes[1].text, "Release Rendering Context Failed.");
    EXPECT_EQ(boxes.boxes[2].text, "Release Device Context Failed.");
}

// After a failed creation, and after the context is gone, the drawing operations reach no GL:
// nothing crashes, no texture is made, and the projection reads as the identity.
TEST(GLContext, NoGLCallWithoutACurrentContext)
{
    {
        HeadlessGL gone;
        REQUIRE_GL(gone);
    }
    ASSERT_EQ(wglGetCurrentContext(), nullptr);

    EXPECT_TRUE(gDevice.InitState());
    gDevice.Viewport(10, 10);
    gDevice.Perspective(45, 1, 0.1f, 1000);
    gDevice.Ortho(10, 10, -1, 1);
    gDevice.Clear(GL_COLOR_BUFFER_BIT);
    const unsigned char pixel[4] = {1, 2, 3, 4};
    EXPECT_EQ(gDevice.CreateTexture(1, 1, 4, pixel, GL_LINEAR, 1, 1), 0);
    int name = 1;
    gDevice.DeleteTexture(&name);
    // Left unset on purpose: GetProjection has to fill all 16 elements even without a context. The
    // ones sit at indices 0, 5, 10 and 15, the multiples of 5.
    float projection[16];
    gDevice.GetProjection(projection);
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(projection[i], i % 5 == 0 ? 1.0f : 0.0f) << i;
    const float line[6] = {0, 0, 0, 1, 1, 1};
    gDevice.DrawLines(line, 2, 1);
    gDevice.DrawLine2D(0, 0, 1, 1, 1);

    XbtFont font;
    EXPECT_FALSE(font.Create(nullptr));
    font.base = 7;  // as after a Create whose context has since been released
    // With a context, Delete sets base to 0. Here it must return before touching it, so the 7
    // survives.
    font.Delete();
    EXPECT_EQ(font.base, 7u);
}

} // namespace
