// The 3D Studio reader with keyframes applied and evaluated, on bytes of exactly the given size.
#include "TQLIB/model/tq3DS.h"

#include "TQLIB/view/tqTexture.h"

#include <cstring>

// The readers reach the texture manager; naming its global here links the library's
// globals from tq_fuzz_support, which the link line lists before tqlib.
__attribute__((used)) static tqTexture* const kGlobals = &gTextures;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    tq3DS reader;
    reader.Load(data, size, nullptr, true);
    reader.EvaluateAt(static_cast<float>(reader.endFrame - reader.startFrame) * 0.5f);
    // Every mesh must be safe to hand to GL as it stands.
    for (int i = 0; i < reader.meshes.num; ++i) {
        const tqMesh& m = *reader.meshes.element[i];
        if (m.DrawIndexCount() != m.indices.num)
            __builtin_trap();
    }
    return 0;
}
