// MD3Model::Read over any bytes, then what a read model is used for: drawing (no GL context,
// so only the vertex and tag work runs) at a frame taken from the input, attaching the same
// image at a tag named by the first tag, skins, and the frame clock.
#include "character_viewer/MD3Model.h"

#include <cstring>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // An exact-size copy, so that any read past the image's end is caught.
    std::vector<unsigned char> image(data, data + size);
    MD3Model model;
    if (!model.Read(image.data(), image.size()))
        return 0;
    float frame = 0.0f;
    if (size >= 4)
        std::memcpy(&frame, data + size - 4, 4);
    const float view[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    if (model.numFrames && model.numTags)
        model.Attach(model.tags[0][0].name, image.data(), image.size());
    if (model.numSurfaces)
        model.SetSkin(model.surfaces[0].name, 1);
    model.SetFrame(frame);
    model.Draw(view);
    model.Advance(frame);
    model.Draw(view);
    return 0;
}
