#pragma once
// tqGLDriver: every OpenGL call of the system except the font's. It holds no state of its
// own (all state lives in the current GL context); the capability fields it reads and fills
// are those of the program's one render device, gDevice. Without a current context no
// operation reaches GL: they do nothing, CreateTexture gives 0 and GetProjection the identity.
#include "platform/GLContext.h"

#include <GL/gl.h>
#include <cstdint>

#ifndef GL_CLAMP_TO_EDGE
#define GL_CLAMP_TO_EDGE 0x812F
#endif
#ifndef GL_MAX_TEXTURE_UNITS_ARB
#define GL_MAX_TEXTURE_UNITS_ARB 0x84E2
#endif

class tqGLDriver {
public:
    tqGLDriver() {}
    ~tqGLDriver() {}

    // Opens a double-buffered context on the window and makes it current. On a failure the
    // part made is released, the step's "ERROR" box shown, both handles set to null and false
    // returned. Only the first call of the process decides the colour bits asked for.
    bool CreateContext(HWND window, unsigned char colorBits, HDC& dc, HGLRC& rc);
    // Releases in three steps, each failure in its own "SHUTDOWN ERROR" box; null handles
    // are skipped.
    void ReleaseContext(HWND window, HDC dc, HGLRC rc);
    // The system's default GL state, then QueryCaps; returns true.
    bool InitState();
    void QueryCaps();
    int QueryMultitexture();
    bool SwapBuffers(HDC dc);
    void Release() {}

    void Clear(GLbitfield mask);
    void Viewport(int width, int height);  // a height of 0 is taken as 1
    void Perspective(float fovy, float aspect, float zNear, float zFar);
    // y grows downward from the top-left corner; the model-view matrix is reset.
    void Ortho(float width, float height, float zNear, float zFar);
    void LoadMatrix(const float* m);
    void MultMatrix(const float* m);
    void GetProjection(float* m);  // 16 floats, column-major
    void PushMatrix();
    void PopMatrix();
    void Rotate(float angle, float x, float y, float z);  // degrees

    // A new texture, left bound; its name, or 0 without a context. Null pixels (an image that
    // did not decode) still make a texture, with a defined image. components: 1 alpha,
    // 2 luminance-alpha, 3 RGB, 4 RGBA; rows tightly packed, the first row first.
    int CreateTexture(int width, int height, int components, const unsigned char* pixels,
                      int filter, int repeat, int mipmaps);
    void DeleteTexture(const int* name);
    void BindTexture(int name);
    // Packed colour: bytes red, green, blue, alpha in memory.
    void SetColor(uint32_t color);
    void PushAttrib(GLbitfield mask);
    void PopAttrib();

    void DrawElements(GLenum mode, const uint32_t* indices, int count);
    void DrawElements(GLenum mode, const int32_t* indices, int count)
    {
        DrawElements(mode, reinterpret_cast<const uint32_t*>(indices), count);
    }
    // vertices: 3 floats each.
    void DrawLines(const float* vertices, int count, float width);
    void DrawLine2D(float x1, float y1, float x2, float y2, float width);
    // Client arrays in the order vertices (3 floats), texture coordinates (2 floats), normals
    // (3 floats), colours (4 bytes); a null one is disabled.
    void SetArrays(const float* vertices, const float* texcoords, const float* normals,
                   const void* colors);
};

// Whether the space-separated extension string offers name as a whole word; a null string
// offers nothing.
bool ExtensionOffered(const char* extensions, const char* name);
