#pragma once
// tqTexture: GL textures by image file name, made once and cached by name without regard
// to case, all deleted together by Clear.
#include "TQLIB/List"
#include "TQLIB/foundation/TQSTR.h"

class tqTexture {
public:
    struct defTexture {
        int id;     // the GL texture name, above 0
        TQSTR name; // the file name as first requested
        defTexture(const char* n, int i) : id(i), name(n) {}
    };

    tq::List<defTexture*> cache;

    tqTexture() {}
    virtual ~tqTexture();
    tqTexture(const tqTexture&) = delete;
    tqTexture& operator=(const tqTexture&) = delete;

    // The texture for the image file name, made on the first request through the search
    // path; 0 for a null name, a missing file (not cached) or no GL context. A file found but
    // not decoded shows "KeyError" once and keeps an image-less texture.
    int Load(const char* name, int filter, int repeat, int mipmaps);
    // Index of the entry named name without regard to case; -1 for none or an empty name.
    int Find(const char* name) const;
    void Add(const char* name, int id);
    // Deletes every cached GL texture (when a context is current) and every entry.
    void Clear();
};

// The program's texture manager, defined by each program.
extern tqTexture gTextures;

// The name under which gTextures first loaded the GL texture id; null when none (0, -1).
const char* GetTextureName(int id);
