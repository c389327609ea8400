/*
 * Decodes a BMP, TGA or JPG held in memory through an image library bound at run time. The
 * constructor binds the entry points, Decode picks one by extension and keeps only a block that
 * passes its checks, and the destructor gives that block back. Where binding or decoding fails,
 * pixels stays null.
 */
#include "TQLIB/view/tqImage.h"

#include "platform/FileSystem.h"
#include "platform/Module.h"

#include <climits>
#include <cstdint>
#include <cstring>
#include <strings.h>
#include <string>

const char* tqImage::libraryName = PIXLOAD_LIBRARY_NAME;

tqImage::tqImage() { BindLibrary(); }

tqImage::~tqImage()
{
    // The block goes back first, because freeImage is code inside the library that FreeModule
    // unloads.
    if (pixels)
        freeImage(pixels);
    FreeModule(library);
}

void tqImage::BindLibrary()
{
    const std::string beside = ProgramFolder() + libraryName;
    library = LoadModule(beside.c_str());
    if (!library)
        library = LoadModule(libraryName);
    if (!library)
        return;
    loadTGA = reinterpret_cast<PixloadDecodeFn>(ModuleSymbol(library, "_LoadTGA"));
    loadBMP = reinterpret_cast<PixloadDecodeFn>(ModuleSymbol(library, "_LoadBMP"));
    loadJPG = reinterpret_cast<PixloadDecodeFn>(ModuleSymbol(library, "_LoadJPG"));
    freeImage = reinterpret_cast<PixloadFreeFn>(ModuleSymbol(library, "_FreeImage"));
    if (!freeImage)
        loadTGA = loadBMP = loadJPG = nullptr;
}

void tqImage::Decode(const unsigned char* data, const char* name, int size)
{
    // An image that already holds pixels refuses a second Decode, which would otherwise overwrite
    // the only pointer to the first block.
    if (!data || !name || size <= 0 || pixels)
        return;
    // The last dot counts: "wall.old.tga" is decoded as TGA.
    const char* dot = std::strrchr(name, '.');
    if (!dot)
        return;
    const char* extension = dot + 1;
    PixloadDecodeFn decode = nullptr;
    if (strcasecmp(extension, "BMP") == 0)
        decode = loadBMP;
    else if (strcasecmp(extension, "TGA") == 0)
        decode = loadTGA;
    else if (strcasecmp(extension, "JPG") == 0)
        decode = loadJPG;
    if (!decode)
        return;

    int w = 0, h = 0, c = 0;
    unsigned char* block = decode(data, size, &w, &h, &c);
    if (!block)
        return;
    const bool sane = w > 0 && h > 0 && (c == 1 || c == 3 || c == 4) &&
                      static_cast<int64_t>(w) * h * c <= INT_MAX;
    if (!sane) {
        freeImage(block);
        return;
    }
    pixels = block;
    width = w;
    height = h;
    components = c;
}
