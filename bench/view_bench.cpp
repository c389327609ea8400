// Texture creation on a headless Mesa context, with and without mipmaps, per megapixel.
#include "TQLIB/view/tqRenderDevice.h"
#include "platform/GLContext.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

// Members are initialised in the order written, and the initialiser of ok uses window and fills dc
// and rc. Declared after ok, the two handles would be set back to null.
struct Context {
    HeadlessGLContext window{16, 16};
    HDC dc = nullptr;
    HGLRC rc = nullptr;
    bool ok = gDevice.CreateContext(&window, 16, dc, rc) && gDevice.InitState();
    ~Context() { gDevice.ReleaseContext(&window, dc, rc); }
};

// Created at the first call and shared by all argument sets, so context creation stays out of the
// timed loop.
Context& SharedContext()
{
    static Context context;
    return context;
}

void CreateTexture(benchmark::State& state)
{
    if (!SharedContext().ok) {
        state.SkipWithError("no headless GL context");
        return;
    }
    const int size = static_cast<int>(state.range(0));
    const int components = static_cast<int>(state.range(1));
    const int mipmaps = static_cast<int>(state.range(2));
    std::vector<unsigned char> pixels(static_cast<size_t>(size) * size * components);
    for (size_t i = 0; i < pixels.size(); ++i)
        pixels[i] = static_cast<unsigned char>(i * 7);
    for (auto _ : state) {
        int name = gDevice.CreateTexture(size, size, components, pixels.data(), GL_LINEAR, 1, mipmaps);
        // Waits until GL has carried out the upload; without it the loop could time little more
        // than queuing the commands.
        glFinish();
        gDevice.DeleteTexture(&name);
    }
    state.SetItemsProcessed(state.iterations() * size * size);  // pixels per second
}

} // namespace

// Two values for each of three arguments make eight runs; range(0) to range(2) follow the order of
// ArgNames.
BENCHMARK(CreateTexture)
    ->ArgNames({"size", "components", "mipmaps"})
    ->ArgsProduct({{256, 1024}, {3, 4}, {0, 1}})
    ->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
