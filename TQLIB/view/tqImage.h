#pragma once
// tqImage: one image decoded by the image library, which is loaded for this image and freed
// with it. The library is looked for beside the executable first, then on the system's
// library search path.
#include "pixload/Pixload.h"

class tqImage {
public:
    // The library's file name; tests point it elsewhere.
    static const char* libraryName;

    void* library = nullptr;
    PixloadDecodeFn loadBMP = nullptr;
    PixloadDecodeFn loadTGA = nullptr;
    PixloadDecodeFn loadJPG = nullptr;
    int width = 0;
    int height = 0;
    int components = 0;               // 1, 3 or 4 once decoded
    unsigned char* pixels = nullptr;  // rows tightly packed; given back to the library

    tqImage();
    ~tqImage();
    tqImage(const tqImage&) = delete;
    tqImage& operator=(const tqImage&) = delete;

    // Loads the library and looks up its entry points; without its free function the
    // decoders are left null too, since their blocks could not be given back.
    void BindLibrary();
    // Decodes the whole-file image by the extension of name (BMP, TGA or JPG, any case).
    // A result with a size of 0 or less, a size that overflows or a component count other
    // than 1, 3 or 4 is given back and counts as not decoded.
    void Decode(const unsigned char* data, const char* name, int size);

private:
    PixloadFreeFn freeImage = nullptr;
};
