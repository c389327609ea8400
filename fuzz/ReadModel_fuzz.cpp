// The model-file readers; whatever reads must also survive being written and read again.
#include "TQLIB/model/tqModelFile.h"

#include "TQLIB/view/tqTexture.h"

#include <memory>
#include <vector>

// The readers reach the texture manager; naming its global here links the library's
// globals from tq_fuzz_support, which the link line lists before tqlib.
__attribute__((used)) static tqTexture* const kGlobals = &gTextures;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::unique_ptr<tqGroup> group(tqReadModel(data, size, nullptr));
    if (!group)
        return 0;
    std::vector<unsigned char> image;
    tqWriteModelHeaderV2(static_cast<uint32_t>(group->meshes.num), image);
    for (int i = 0; i < group->meshes.num; ++i)
        tqWriteMeshV2(*group->meshes.element[i], image);
    tqWriteModelEndV2(image);
    std::unique_ptr<tqGroup> again(tqReadModel(image.data(), image.size(), nullptr));
    if (!again || again->meshes.num != group->meshes.num)
        __builtin_trap();
    return 0;
}
