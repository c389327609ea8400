#pragma once
// The font-bitmap call: display lists of a window's default font, one glBitmap each.
#include "platform/GLContext.h"

#include <cstdint>

// Makes display lists listBase .. listBase + count - 1: list listBase + i draws character
// first + i of the default sans-serif font (found through fontconfig, rasterised by FreeType
// in one colour) with glBitmap at the raster position, its origin on the baseline, and moves
// the raster position on by the character's advance. False, with no list made, when the
// context is not current on dc, listBase is 0, or no font can be found or rasterised.
bool wglUseFontBitmaps(HDC dc, uint32_t first, uint32_t count, uint32_t listBase);
