// Decode time per megapixel of real pictures through libPixload.so, loaded as the texture code
// loads it, and the cost of loading the library for each image as the texture code does.
#include "pixload/Pixload.h"

#include <benchmark/benchmark.h>

#include <dlfcn.h>

#include <fstream>
#include <sstream>
#include <string>

namespace {

// A file that does not open gives an empty string, which Decode reports as a skipped run.
std::string ReadPicture(const std::string& name) {
    std::ifstream in(std::string(PIXLOAD_BENCH_IMAGES) + "/" + name, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// The picture is read and the library opened before the loop, so the time covers only the decode
// and the release of its pixels. The entry is looked up by its exported name, so it has to suit
// the format of the file.
void Decode(benchmark::State& state, const char* entry, const char* file) {
    std::string bytes = ReadPicture(file);
    void* library = dlopen(PIXLOAD_LIBRARY, RTLD_NOW | RTLD_LOCAL);
    if (bytes.empty() || !library) {
        state.SkipWithError("picture or library missing");
        return;
    }
    auto decode = reinterpret_cast<PixloadDecodeFn>(dlsym(library, entry));
    auto release = reinterpret_cast<PixloadFreeFn>(dlsym(library, "_FreeImage"));
    auto data = reinterpret_cast<const unsigned char*>(bytes.data());
    int size = static_cast<int>(bytes.size());
    int width = 0, height = 0, components = 0;
    for (auto _ : state) {
        unsigned char* pixels = decode(data, size, &width, &height, &components);
        if (!pixels) {
            state.SkipWithError("did not decode");
            break;
        }
        benchmark::DoNotOptimize(pixels);
        // Released inside the loop: each pass makes a new pixel block, and keeping them would grow
        // memory with the iteration count.
        release(pixels);
    }
    double megapixels = width * static_cast<double>(height) / 1e6;
    // The rate is megapixels times iterations over time, and kInvert turns it into seconds per
    // megapixel. A 2 MP picture that takes 10 ms runs at 200 MP/s and shows as 0.005.
    state.counters["s/MP"] = benchmark::Counter(
        megapixels, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    // File bytes per pixel, to set the decode time against how tightly the picture is packed.
    state.counters["MB/MP"] = benchmark::Counter(bytes.size() / 1e6 / megapixels);
    // A handle left open here would keep the library loaded, and the dlopen calls in
    // LoadLibraryPerImage would then only raise its reference count.
    dlclose(library);
}

BENCHMARK_CAPTURE(Decode, Jpg, "_LoadJPG", "nebulae_ft.jpg")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Decode, JpgProgressive, "_LoadJPG", "progressive.jpg")
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Decode, Bmp24, "_LoadBMP", "rgb24.bmp")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Decode, Bmp32, "_LoadBMP", "rgba32.bmp")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Decode, BmpPaletteRle8, "_LoadBMP", "palette_rle8.bmp")
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Decode, Tga24, "_LoadTGA", "rgb24.tga")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Decode, Tga24Rle, "_LoadTGA", "rgb24_rle.tga")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Decode, Tga32Rle, "_LoadTGA", "rgba32_rle.tga")->Unit(benchmark::kMillisecond);

// The texture code opens the library and looks up its entry points for every image.
void LoadLibraryPerImage(benchmark::State& state) {
    for (auto _ : state) {
        void* library = dlopen(PIXLOAD_LIBRARY, RTLD_NOW | RTLD_LOCAL);
        if (!library) {
            state.SkipWithError("library missing");
            break;
        }
        for (const char* entry : {"_LoadTGA", "_LoadBMP", "_LoadJPG", "_FreeImage"})
            benchmark::DoNotOptimize(dlsym(library, entry));
        // Closing within the loop lets the next pass load the library afresh, as long as nothing
        // else holds it.
        dlclose(library);
    }
}
BENCHMARK(LoadLibraryPerImage);

} // namespace

BENCHMARK_MAIN();
