// Search folders and whole-file loading, the two steps in front of every reader.
#include "TQLIB/foundation/tqFile.h"
#include "TQLIB/foundation/tqSearchPath.h"
#include "tests/support/TestSupport.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

// The program's search path with 50 stored folders; the name is found in the last one, or
// (range 1) nowhere.
void BM_SearchPathFind(benchmark::State& state)
{
    TempFolder root;
    tqSearchPath& path = gSearchPath;
    path.Clear();
    for (int i = 0; i < 50; ++i) {
        const std::string folder = (root.path() / ("Folder" + std::to_string(i))).string() + "/";
        root.Write("Folder" + std::to_string(i) + "/other.txt", "x");
        path.AddDirOf(folder.c_str());
    }
    root.Write("Folder49/texture.tga", "x");
    const char* name = state.range(0) ? "missing.tga" : "texture.tga";
    for (auto _ : state)
        benchmark::DoNotOptimize(path.Find(name));
    state.SetLabel(state.range(0) ? "not found" : "found in folder 50");
    path.Clear();
}
BENCHMARK(BM_SearchPathFind)->Arg(0)->Arg(1);

// Whole-file loading; the bytes_per_second counter gives the MB/s.
void BM_FileLoad(benchmark::State& state)
{
    TempFolder root;
    const std::string bytes(static_cast<size_t>(state.range(0)), 'm');
    const std::string path = root.Write("model.mdq", bytes);
    for (auto _ : state) {
        tqFile file;
        if (!file.Load(path.c_str()))
            state.SkipWithError("load failed");
        benchmark::DoNotOptimize(file.buffer);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * state.range(0));
}
BENCHMARK(BM_FileLoad)->Arg(64 << 10)->Arg(4 << 20)->Arg(64 << 20);

} // namespace

BENCHMARK_MAIN();
