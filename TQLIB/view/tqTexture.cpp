/*
 * Turns image file names into GL textures and remembers them. Load asks the cache first, then
 * reads the file from the search path, decodes it with a short-lived tqImage and passes the pixels
 * to gDevice, whose id goes into the cache. The lists own their heap entries until Clear.
 */
#include "TQLIB/view/tqTexture.h"

#include "TQLIB/foundation/tqSearchPath.h"
#include "TQLIB/view/tqImage.h"
#include "TQLIB/view/tqRenderDevice.h"
#include "platform/MessageBox.h"

#include <climits>

tqTexture::~tqTexture() { Clear(); }

int tqTexture::Load(const char* name, int filter, int repeat, int mipmaps)
{
    if (!name)
        return 0;
    // A hit ignores filter, repeat and mipmaps: the texture keeps the settings of its first
    // request.
    const int cached = Find(name);
    if (cached >= 0)
        return cache[cached]->id;

    tqFile* file = OpenFileOnPath(name);
    if (!file)
        return 0;
    int id = 0;
    {
        // The scope ends the image, and with it the decoded block, once the texture is made.
        tqImage image;
        if (file->size <= INT_MAX)
            image.Decode(file->buffer, name, static_cast<int>(file->size));
        delete file;
        if (!image.pixels)
            MessageBox("KeyError", nullptr, MB_OK);
        id = gDevice.CreateTexture(image.width, image.height, image.components, image.pixels,
                                   filter, repeat, mipmaps);
    }
    if (id > 0)
        Add(name, id);
    return id;
}

int tqTexture::Find(const char* name) const
{
    const TQSTR key(name);
    if (key.length == 0)
        return -1;
    for (int i = 0; i < cache.num; ++i) {
        if (cache.element[i]->name == key)
            return i;
    }
    return -1;
}

void tqTexture::Add(const char* name, int id)
{
    if (Find(name) < 0)
        cache.Add(new defTexture(name, id));
}

// The pointer returned stays good until Clear, since the list holds pointers and growing it moves
// no string.
const char* tqTexture::UnmadeName(const char* name)
{
    const TQSTR key(name);
    for (int i = 0; i < unmade.num; ++i) {
        if (*unmade.element[i] == key)
            return unmade.element[i]->c_str();
    }
    unmade.Add(new TQSTR(key));
    return unmade.element[unmade.num - 1]->c_str();
}

void tqTexture::Clear()
{
    for (int i = 0; i < cache.num; ++i) {
        gDevice.DeleteTexture(&cache.element[i]->id);
        delete cache.element[i];
    }
    cache.Clear();
    for (int i = 0; i < unmade.num; ++i)
        delete unmade.element[i];
    unmade.Clear();
}

const char* GetTextureName(int id)
{
    for (int i = 0; i < gTextures.cache.num; ++i) {
        if (gTextures.cache.element[i]->id == id)
            return gTextures.cache.element[i]->name.c_str();
    }
    return nullptr;
}
