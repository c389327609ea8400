#include "TQLIB/view/XbtFont.h"

#include "platform/GLFontBitmaps.h"

#include <GL/gl.h>

bool XbtFont::Create(HDC dc)
{
    if (!HasCurrentGLContext())
        return false;
    base = glGenLists(96);
    return wglUseFontBitmaps(dc, 32, 96, base);
}

void XbtFont::Delete()
{
    // Without a current context the lists went with the context that held them.
    if (base != 0 && HasCurrentGLContext()) {
        glDeleteLists(base, 96);
        base = 0;
    }
}
