#pragma once
// XbtFont: 96 display lists for characters 32 to 127, list base + (c - 32) for character c,
// each drawing its glyph with glBitmap at the raster position.
#include "platform/GLContext.h"

#include <cstdint>

class XbtFont {
public:
    uint32_t base = 0;  // the first list; 0 before Create

    XbtFont() {}
    ~XbtFont() { Delete(); }
    XbtFont(const XbtFont&) = delete;
    XbtFont& operator=(const XbtFont&) = delete;

    // Makes the lists in the context current on dc; the result of the font-bitmap call.
    bool Create(HDC dc);
    // Deletes the lists when a context is current; without one they went with the context.
    void Delete();
};
