// The font-bitmap call over FreeType: the window's default font is the sans-serif face that
// fontconfig picks, rasterised in one colour at a fixed pixel size, each glyph compiled into
// its display list as a glBitmap.
#include "platform/GLFontBitmaps.h"

#include <GL/gl.h>
#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kPixelSize = 16;
// Bitmap rows are padded to this while the lists are compiled.
constexpr int kUnpackAlignment = 4;

struct FontFile {
    std::string path;
    int index = 0;  // the face within the file
};

struct FontconfigFree {
    void operator()(FcConfig* config) const { FcConfigDestroy(config); }
    void operator()(FcPattern* pattern) const { FcPatternDestroy(pattern); }
};

// The file of the default sans-serif font, or false when fontconfig knows none. The call
// loads a configuration of its own and frees it, leaving the process's shared one alone.
bool FindDefaultFont(FontFile& font)
{
    const std::unique_ptr<FcConfig, FontconfigFree> config(FcInitLoadConfigAndFonts());
    const std::unique_ptr<FcPattern, FontconfigFree> pattern(
        FcNameParse(reinterpret_cast<const FcChar8*>("sans-serif")));
    if (!config || !pattern)
        return false;
    FcPatternAddDouble(pattern.get(), FC_PIXEL_SIZE, kPixelSize);
    FcConfigSubstitute(config.get(), pattern.get(), FcMatchPattern);
    FcDefaultSubstitute(pattern.get());
    FcResult result = FcResultNoMatch;
    const std::unique_ptr<FcPattern, FontconfigFree> match(
        FcFontMatch(config.get(), pattern.get(), &result));
    FcChar8* path = nullptr;
    if (!match || FcPatternGetString(match.get(), FC_FILE, 0, &path) != FcResultMatch || !path)
        return false;
    font.path = reinterpret_cast<const char*>(path);
    if (FcPatternGetInteger(match.get(), FC_INDEX, 0, &font.index) != FcResultMatch)
        font.index = 0;
    return true;
}

// One character as glBitmap takes it: rows bottom first, leftmost pixel in the high bit,
// each row padded to kUnpackAlignment bytes.
struct GlyphBitmap {
    GLsizei width = 0;
    GLsizei height = 0;
    GLfloat xorig = 0;  // from the bitmap's lower-left corner to the glyph origin
    GLfloat yorig = 0;
    GLfloat xmove = 0;  // the advance
    std::vector<GLubyte> bits;
};

bool Rasterise(FT_Face face, uint32_t c, GlyphBitmap& glyph)
{
    if (FT_Load_Char(face, c, FT_LOAD_RENDER | FT_LOAD_TARGET_MONO) != 0)
        return false;
    const FT_GlyphSlot slot = face->glyph;
    const FT_Bitmap& bitmap = slot->bitmap;
    const int width = static_cast<int>(bitmap.width);
    const int height = static_cast<int>(bitmap.rows);
    if (width > 0 && height > 0 && bitmap.pixel_mode != FT_PIXEL_MODE_MONO)
        return false;  // an embedded bitmap in grey or colour

    glyph.width = width;
    glyph.height = height;
    glyph.xorig = static_cast<GLfloat>(-slot->bitmap_left);
    glyph.yorig = static_cast<GLfloat>(height - slot->bitmap_top);
    glyph.xmove = static_cast<GLfloat>(slot->advance.x) / 64.0f;  // 26.6 fixed point

    if (width <= 0 || height <= 0)
        return true;
    // The pitch steps one row down from the top row, whichever way the buffer runs.
    const int rowBytes = (width + 7) / 8;
    const int stride = (rowBytes + kUnpackAlignment - 1) / kUnpackAlignment * kUnpackAlignment;
    const unsigned char* top = bitmap.pitch < 0 ? bitmap.buffer - (height - 1) * bitmap.pitch
                                                : bitmap.buffer;
    glyph.bits.assign(static_cast<size_t>(stride) * height, 0);
    for (int row = 0; row < height; ++row)
        std::memcpy(&glyph.bits[static_cast<size_t>(row) * stride],
                    top + (height - 1 - row) * bitmap.pitch, rowBytes);
    return true;
}

struct FreeTypeDone {
    void operator()(FT_Library library) const { FT_Done_FreeType(library); }
    void operator()(FT_Face face) const { FT_Done_Face(face); }
};

// Characters first .. first + count - 1 of the default font, or false when it cannot be
// found, opened or rasterised.
bool RasteriseDefaultFont(uint32_t first, uint32_t count, std::vector<GlyphBitmap>& glyphs)
{
    FontFile file;
    if (!FindDefaultFont(file))
        return false;
    FT_Library rawLibrary = nullptr;
    if (FT_Init_FreeType(&rawLibrary) != 0)
        return false;
    const std::unique_ptr<FT_LibraryRec_, FreeTypeDone> library(rawLibrary);
    FT_Face rawFace = nullptr;
    if (FT_New_Face(library.get(), file.path.c_str(), file.index, &rawFace) != 0)
        return false;
    const std::unique_ptr<FT_FaceRec_, FreeTypeDone> face(rawFace);
    if (FT_Set_Pixel_Sizes(face.get(), 0, kPixelSize) != 0)
        return false;
    glyphs.assign(count, GlyphBitmap{});
    for (uint32_t i = 0; i < count; ++i) {
        if (!Rasterise(face.get(), first + i, glyphs[i]))
            return false;
    }
    return true;
}

} // namespace

bool wglUseFontBitmaps(HDC dc, uint32_t first, uint32_t count, uint32_t listBase)
{
    if (!dc || !HasCurrentGLContext() || wglGetCurrentContext()->window != dc->window ||
        listBase == 0)
        return false;
    std::vector<GlyphBitmap> glyphs;
    if (!RasteriseDefaultFont(first, count, glyphs))
        return false;

    // The bitmaps are copied into the lists as they are compiled, by the unpack state.
    glPushClientAttrib(GL_CLIENT_PIXEL_STORE_BIT);
    glPixelStorei(GL_UNPACK_ALIGNMENT, kUnpackAlignment);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    glPixelStorei(GL_UNPACK_SKIP_ROWS, 0);
    glPixelStorei(GL_UNPACK_SKIP_PIXELS, 0);
    glPixelStorei(GL_UNPACK_LSB_FIRST, GL_FALSE);
    glPixelStorei(GL_UNPACK_SWAP_BYTES, GL_FALSE);
    static const GLubyte kNoBits = 0;  // for glyphs without ink, such as the space
    for (uint32_t i = 0; i < count; ++i) {
        const GlyphBitmap& glyph = glyphs[i];
        glNewList(listBase + i, GL_COMPILE);
        glBitmap(glyph.width, glyph.height, glyph.xorig, glyph.yorig, glyph.xmove, 0,
                 glyph.bits.empty() ? &kNoBits : glyph.bits.data());
        glEndList();
    }
    glPopClientAttrib();
    return true;
}
