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
    // Names asked for that made no texture, each spelt as first asked for. They are not
    // cached: a later request of one looks for its file again.
    tq::List<TQSTR*> unmade;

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
    // For a name whose Load made no texture: the spelling it was first asked for in (name
    // itself the first time), the one it would be cached under had its file been found.
    const char* UnmadeName(const char* name);
    // Deletes every cached GL texture (when a context is current), every entry and every
    // unmade name.
    void Clear();
};

// The program's texture manager, defined by each program.
extern tqTexture gTextures;

// The name under which gTextures first loaded the GL texture id; null when none (0, -1).
const char* GetTextureName(int id);
