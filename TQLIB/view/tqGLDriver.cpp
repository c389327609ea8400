/*
 * Wraps GL and its window calls so that drawing code can run without a context. CreateContext
 * comes first, then InitState, whose QueryCaps fills the capability fields of gDevice that
 * CreateTexture later reads. Perspective and Ortho leave the model-view matrix selected for the
 * matrix functions. Array pointers, line width and bindings stay in the context between calls, so
 * one draw can affect the next.
 */
#include "TQLIB/view/tqGLDriver.h"

#include "TQLIB/view/tqRenderDevice.h"
#include "platform/MessageBox.h"

#include <GL/glu.h>
#include <cstring>

namespace {

// The one pixel format of the process; its colour bits come from the first CreateContext.
PIXELFORMATDESCRIPTOR gPixelFormat = [] {
    PIXELFORMATDESCRIPTOR pfd;
    pfd.dwFlags = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER;
    pfd.iPixelType = PFD_TYPE_RGBA;
    pfd.cDepthBits = 16;
    pfd.iLayerType = PFD_MAIN_PLANE;
    return pfd;
}();
bool gColorBitsSet = false;

void ShutdownError(const char* text) { MessageBox(text, "SHUTDOWN ERROR", MB_OK | MB_ICONINFORMATION); }

// The image of a texture whose pixels are missing: one opaque white texel, which the
// modulating texture environment turns into untextured drawing.
const GLubyte kBlankTexel[4] = {255, 255, 255, 255};

// The layout of a block of 1 (alpha), 2 (luminance, alpha), 3 (RGB) or 4 (RGBA) bytes per
// pixel; 0 for any other count.
GLenum PixelFormatOf(int components)
{
    switch (components) {
    case 1: return GL_ALPHA;
    case 2: return GL_LUMINANCE_ALPHA;
    case 3: return GL_RGB;
    case 4: return GL_RGBA;
    default: return 0;
    }
}

} // namespace

bool ExtensionOffered(const char* extensions, const char* name)
{
    // An empty name must be refused: with a length of 0 the loop below would never advance.
    if (!extensions || !name || !*name)
        return false;
    const size_t n = std::strlen(name);
    // A hit inside a longer word is passed over. Looking for GL_EXT_texture in "GL_EXT_texture3D
    // GL_EXT_texture", the first hit is followed by 3, and the search goes on from there to the
    // second, which ends the string.
    for (const char* p = extensions; (p = std::strstr(p, name)) != nullptr; p += n) {
        const bool starts = p == extensions || p[-1] == ' ';
        const bool ends = p[n] == ' ' || p[n] == '\0';
        if (starts && ends)
            return true;
    }
    return false;
}

bool tqGLDriver::CreateContext(HWND window, unsigned char colorBits, HDC& dc, HGLRC& rc)
{
    // Fixed before the first step that can fail, so a failed first call also settles it: after a
    // first call with 32, a later one with 16 still asks for 32.
    if (!gColorBitsSet) {
        gPixelFormat.cColorBits = colorBits;
        gColorBitsSet = true;
    }
    // Null until made, so that ReleaseContext can tell which parts exist when a step fails. The
    // chain stops at the first failing step.
    dc = nullptr;
    rc = nullptr;
    const char* failure = nullptr;
    int format = 0;
    if (!(dc = GetDC(window)))
        failure = "Can't Create A GL Device Context.";
    else if (!(format = ChoosePixelFormat(dc, &gPixelFormat)))
        failure = "Can't Find A Suitable PixelFormat.";
    else if (!SetPixelFormat(dc, format, &gPixelFormat))
        failure = "Can't Set The PixelFormat.";
    else if (!(rc = wglCreateContext(dc)))
        failure = "Can't Create A GL Rendering Context.";
    else if (!wglMakeCurrent(dc, rc))
        failure = "Can't Activate The GL Rendering Context.";
    if (!failure)
        return true;
    ReleaseContext(window, dc, rc);
    MessageBox(failure, "ERROR", MB_OK | MB_ICONEXCLAMATION);
    dc = nullptr;
    rc = nullptr;
    return false;
}

// The context is made not current before it is deleted, and the device context it was made on goes
// last. A failed step is reported and the next still runs.
void tqGLDriver::ReleaseContext(HWND window, HDC dc, HGLRC rc)
{
    if (rc) {
        if (!wglMakeCurrent(nullptr, nullptr))
            ShutdownError("Release Of DC And RC Failed.");
        if (!wglDeleteContext(rc))
            ShutdownError("Release Rendering Context Failed.");
    }
    if (dc && !ReleaseDC(window, dc))
        ShutdownError("Release Device Context Failed.");
}

bool tqGLDriver::InitState()
{
    if (!HasCurrentGLContext())
        return true;
    glShadeModel(GL_SMOOTH);
    glClearColor(0, 0, 0, 0);
    glClearDepth(1.0);
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_TEXTURE_2D);
    // Lets a second pass at the same depth draw over the first, which GL_LESS would reject.
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_ALPHA_TEST);
    // Drops fully transparent fragments before they reach the depth buffer, so they hide nothing
    // behind them.
    glAlphaFunc(GL_GREATER, 0);
    glHint(GL_PERSPECTIVE_CORRECTION_HINT, GL_NICEST);
    QueryCaps();
    glClearStencil(0);
    return true;
}

void tqGLDriver::QueryCaps()
{
    if (!HasCurrentGLContext())
        return;
    glGetIntegerv(GL_RED_BITS, &gDevice.redBits);
    glGetIntegerv(GL_GREEN_BITS, &gDevice.greenBits);
    glGetIntegerv(GL_BLUE_BITS, &gDevice.blueBits);
    glGetIntegerv(GL_ALPHA_BITS, &gDevice.alphaBits);
    glGetIntegerv(GL_INDEX_BITS, &gDevice.indexBits);
    glGetIntegerv(GL_DEPTH_BITS, &gDevice.depthBits);
    gDevice.textureUnits = QueryMultitexture();
    const char* extensions = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
    if (ExtensionOffered(extensions, "GL_EXT_compiled_vertex_array"))
        gDevice.hasCompiledArrays = 1;
    if (ExtensionOffered(extensions, "GL_EXT_texture_edge_clamp"))
        gDevice.hasEdgeClamp = 1;
}

int tqGLDriver::QueryMultitexture()
{
    if (!HasCurrentGLContext())
        return 0;
    const char* extensions = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
    if (!ExtensionOffered(extensions, "GL_ARB_multitexture"))
        return 0;
    gDevice.hasMultitexture = 1;
    // The query is made only once the extension is confirmed, since the enum belongs to it; 0
    // stands if GL leaves the variable unset.
    GLint units = 0;
    glGetIntegerv(GL_MAX_TEXTURE_UNITS_ARB, &units);
    return units;
}

// The leading :: picks the platform function; without it the member would call itself.
bool tqGLDriver::SwapBuffers(HDC dc) { return ::SwapBuffers(dc); }

void tqGLDriver::Clear(GLbitfield mask)
{
    if (HasCurrentGLContext())
        glClear(mask);
}

void tqGLDriver::Viewport(int width, int height)
{
    if (HasCurrentGLContext())
        glViewport(0, 0, width, height == 0 ? 1 : height);
}

void tqGLDriver::Perspective(float fovy, float aspect, float zNear, float zFar)
{
    if (!HasCurrentGLContext())
        return;
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluPerspective(fovy, aspect, zNear, zFar);
    // Back to the model-view stack, so that a later LoadMatrix or Rotate does not change the
    // projection. Its contents are left alone here, unlike in Ortho.
    glMatrixMode(GL_MODELVIEW);
}

void tqGLDriver::Ortho(float width, float height, float zNear, float zFar)
{
    if (!HasCurrentGLContext())
        return;
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // Bottom is height and top is 0: with a height of 480, y = 0 lands on the top edge and y = 480
    // on the bottom one.
    glOrtho(0, width, height, 0, zNear, zFar);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
}

void tqGLDriver::LoadMatrix(const float* m)
{
    if (HasCurrentGLContext())
        glLoadMatrixf(m);
}

void tqGLDriver::MultMatrix(const float* m)
{
    if (HasCurrentGLContext())
        glMultMatrixf(m);
}

void tqGLDriver::GetProjection(float* m)
{
    if (HasCurrentGLContext()) {
        glGetFloatv(GL_PROJECTION_MATRIX, m);
        return;
    }
    for (int i = 0; i < 16; ++i)
        m[i] = i % 5 == 0 ? 1.0f : 0.0f;
}

void tqGLDriver::PushMatrix()
{
    if (HasCurrentGLContext())
        glPushMatrix();
}

void tqGLDriver::PopMatrix()
{
    if (HasCurrentGLContext())
        glPopMatrix();
}

void tqGLDriver::Rotate(float angle, float x, float y, float z)
{
    if (HasCurrentGLContext())
        glRotatef(angle, x, y, z);
}

int tqGLDriver::CreateTexture(int width, int height, int components, const unsigned char* pixels,
                              int filter, int repeat, int mipmaps)
{
    if (!HasCurrentGLContext())
        return 0;
    GLuint name = 0;
    glGenTextures(1, &name);
    glBindTexture(GL_TEXTURE_2D, name);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    // Plain GL_CLAMP can blend the border colour into the edges under linear filtering, so the
    // edge clamp is preferred. Its flag is set by QueryCaps, which must have run before.
    const GLint wrap = repeat ? GL_REPEAT : gDevice.hasEdgeClamp ? GL_CLAMP_TO_EDGE : GL_CLAMP;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    // Rows are packed: a 3-pixel RGB row takes 9 bytes, while GL's default alignment of 4 would
    // step 12 and shear the image. The other settings are reset because they persist in the
    // context.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glPixelStorei(GL_UNPACK_SKIP_ROWS, 0);
    glPixelStorei(GL_UNPACK_SKIP_PIXELS, 0);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    glPixelStorei(GL_UNPACK_SWAP_BYTES, 0);

    // Only a block whose layout is known is read: without one (pixels missing, no size, a
    // component count GL has no format for) the texture gets the blank texel instead.
    GLenum format = pixels && width > 0 && height > 0 ? PixelFormatOf(components) : 0;
    if (!format) {
        format = GL_RGBA;
        components = 4;
        width = height = 1;
        pixels = kBlankTexel;
    }
    // The internal format is the component count, except that an alpha-only image keeps its
    // alpha (a count of 1 would make it luminance, read from no data: black).
    const GLint internalFormat = components == 1 ? GL_ALPHA : components;

    // The filter argument counts only without mipmaps.
    if (mipmaps) {
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_NEAREST);
        gluBuild2DMipmaps(GL_TEXTURE_2D, internalFormat, width, height, format, GL_UNSIGNED_BYTE,
                          pixels);
    } else {
        // Must be GL_NEAREST or GL_LINEAR: only level 0 is loaded, and with a mipmapping filter,
        // GL's default for shrinking, the texture would be incomplete and not be applied.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
        glTexImage2D(GL_TEXTURE_2D, 0, internalFormat, width, height, 0, format, GL_UNSIGNED_BYTE,
                     pixels);
    }
    return static_cast<int>(name);
}

void tqGLDriver::DeleteTexture(const int* name)
{
    if (name && HasCurrentGLContext())
        glDeleteTextures(1, reinterpret_cast<const GLuint*>(name));
}

void tqGLDriver::BindTexture(int name)
{
    if (HasCurrentGLContext())
        glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(name));
}

// GL reads the bytes in memory order, so on a little-endian machine 0xFF0000FF is opaque red and
// 0xFFFF0000 opaque blue.
void tqGLDriver::SetColor(uint32_t color)
{
    if (HasCurrentGLContext())
        glColor4ubv(reinterpret_cast<const GLubyte*>(&color));
}

void tqGLDriver::PushAttrib(GLbitfield mask)
{
    if (HasCurrentGLContext())
        glPushAttrib(mask);
}

void tqGLDriver::PopAttrib()
{
    if (HasCurrentGLContext())
        glPopAttrib();
}

// count is the number of indices, not of primitives: two separate triangles need 6. The arrays
// must have been set by SetArrays.
void tqGLDriver::DrawElements(GLenum mode, const uint32_t* indices, int count)
{
    if (HasCurrentGLContext())
        glDrawElements(mode, count, GL_UNSIGNED_INT, indices);
}

void tqGLDriver::DrawLines(const float* vertices, int count, float width)
{
    if (!HasCurrentGLContext())
        return;
    glLineWidth(width);
    // count is in vertices, two to a line. This call switches the other arrays off and leaves them
    // off, so mesh drawing must call SetArrays again.
    SetArrays(vertices, nullptr, nullptr, nullptr);
    glDrawArrays(GL_LINES, 0, count);
}

void tqGLDriver::DrawLine2D(float x1, float y1, float x2, float y2, float width)
{
    if (!HasCurrentGLContext())
        return;
    glLineWidth(width);
    glBegin(GL_LINES);
    glVertex2f(x1, y1);
    glVertex2f(x2, y2);
    glEnd();
}

// GL keeps the pointers and reads through them at draw time, so the memory must stay valid until
// the last draw that uses it. A null array has to be disabled, or the next draw would still read
// the one left from an earlier call.
void tqGLDriver::SetArrays(const float* vertices, const float* texcoords, const float* normals,
                           const void* colors)
{
    if (!HasCurrentGLContext())
        return;
    if (vertices) {
        glEnableClientState(GL_VERTEX_ARRAY);
        glVertexPointer(3, GL_FLOAT, 0, vertices);
    } else {
        glDisableClientState(GL_VERTEX_ARRAY);
    }
    if (texcoords) {
        glEnableClientState(GL_TEXTURE_COORD_ARRAY);
        glTexCoordPointer(2, GL_FLOAT, 0, texcoords);
    } else {
        glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    }
    if (normals) {
        glEnableClientState(GL_NORMAL_ARRAY);
        glNormalPointer(GL_FLOAT, 0, normals);
    } else {
        glDisableClientState(GL_NORMAL_ARRAY);
    }
    if (colors) {
        glEnableClientState(GL_COLOR_ARRAY);
        glColorPointer(4, GL_UNSIGNED_BYTE, 0, colors);
    } else {
        glDisableClientState(GL_COLOR_ARRAY);
    }
}
