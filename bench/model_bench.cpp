// The 3D Studio reader against lib3ds and assimp on the same real scenes, all read from
// memory; and the model-file writer and reader on a large group. Prints our time over each
// peer's at the end.
#include "TQLIB/model/tq3DS.h"
#include "TQLIB/model/tqModelFile.h"
#include "tests/support/TestSupport.h"

#include "platform/FileSystem.h"

#include <assimp/Importer.hpp>
#include <assimp/scene.h>
#include <benchmark/benchmark.h>
#include <lib3ds/file.h>
#include <lib3ds/io.h>
#include <malloc.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// MD3 models of openarena-data, written as .3ds by `assimp export` at start-up, and the
// sample scenes of assimp-testmodels.
const char* const kPk3 = "/usr/share/games/openarena/baseoa/pak2-players.pk3";
const char* const kModels[] = {
    "models/players/sergei/upper.md3",   "models/players/skelebot/upper.md3",
    "models/players/smarine/lower.md3",  "models/players/gargoyle/upper.md3",
    "models/players/merman/upper.md3",   "models/players/liz/lower.md3",
    "models/players/beret/lower.md3",    "models/players/kyonshi/upper.md3",
    "models/players/assassin/upper.md3", "models/players/major/upper.md3",
};
const char* const kSamples = "/usr/share/assimp/models/3DS";

// A scene is kept whole in memory, so the three readers are timed on parsing the same bytes and
// not on the disk.
struct Scene {
    std::string name;
    std::vector<unsigned char> bytes;
};
std::vector<Scene> gScenes;
// The sum of all scene sizes, which each 3DS benchmark credits once per iteration; AddScene keeps
// it in step with gScenes.
size_t gSceneBytes = 0;

void AddScene(const fs::path& path)
{
    const std::string b = ReadBytes(path);
    // Anything under 6 bytes, an empty read included, stays out of both the list and the byte
    // total.
    if (b.size() < 6)
        return;
    gScenes.push_back({path.filename().string(), std::vector<unsigned char>(b.begin(), b.end())});
    gSceneBytes += b.size();
}

void MakeScenes(const TempFolder& folder)
{
    for (const char* model : kModels) {
        // The parent folder goes into the name because the list repeats upper.md3 and lower.md3:
        // models/players/liz/lower.md3 becomes liz_lower.md3, and its scene liz_lower.3ds.
        const fs::path md3 = folder.path() / (fs::path(model).parent_path().filename().string() + "_" +
                                              fs::path(model).filename().string());
        fs::path scene = md3;
        scene.replace_extension(".3ds");
        const std::string command = "unzip -p '" + std::string(kPk3) + "' '" + model + "' > '" + md3.string() +
                                    "' 2>/dev/null && assimp export '" + md3.string() + "' '" + scene.string() +
                                    "' >/dev/null 2>&1";
        // The && in the command makes its status cover both steps, so a model that can't be
        // unpacked or exported is left out and the others still count.
        if (std::system(command.c_str()) == 0)
            AddScene(scene);
    }
    if (fs::is_directory(kSamples))
        for (const std::string& name : ListFolder(kSamples, "*.3ds"))
            AddScene(fs::path(kSamples) / name);
}

void BM_3DS_Ours(benchmark::State& state)
{
    for (auto _ : state) {
        for (const Scene& s : gScenes) {
            // A new reader for each scene, so nothing carries over; making and destroying it is
            // part of the time.
            tq3DS reader;
            reader.Load(s.bytes.data(), s.bytes.size(), nullptr, false);
            benchmark::DoNotOptimize(reader.meshes.num);
        }
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(gSceneBytes));
}

// lib3ds reads through its own I/O callbacks; these serve the image from memory.
struct MemoryIo {
    // Borrowed from the Scene, not owned. IoSeek and IoRead keep pos between 0 and size.
    const unsigned char* data;
    long size;
    long pos;
};
// Tells lib3ds that no error is pending; a failed seek or a short read shows in the return values
// of those callbacks.
Lib3dsBool IoError(void*) { return LIB3DS_FALSE; }
long IoSeek(void* self, long offset, Lib3dsIoSeek origin)
{
    MemoryIo* io = static_cast<MemoryIo*>(self);
    // With size 100 and pos 40, an offset of -10 from the current position gives 30, and 0 from
    // the end gives 100. A target of 101 is refused with -1 and pos stays at 40.
    const long base = origin == LIB3DS_SEEK_SET ? 0 : origin == LIB3DS_SEEK_CUR ? io->pos : io->size;
    const long to = base + offset;
    if (to < 0 || to > io->size)
        return -1;
    io->pos = to;
    return 0;
}
long IoTell(void* self) { return static_cast<MemoryIo*>(self)->pos; }
size_t IoRead(void* self, void* buffer, size_t size)
{
    MemoryIo* io = static_cast<MemoryIo*>(self);
    // A read past the end is cut short: with size 100 and pos 96, a request for 8 bytes copies 4,
    // moves pos to 100 and returns 4, and the next one returns 0. As pos never exceeds size, the
    // difference can't go negative before the cast.
    const size_t n = std::min(size, size_t(io->size - io->pos));
    std::memcpy(buffer, io->data + io->pos, n);
    io->pos += long(n);
    return n;
}
// The benchmark only reads, so this merely fills the callback slot.
size_t IoWrite(void*, const void*, size_t) { return 0; }

void BM_3DS_Lib3ds(benchmark::State& state)
{
    for (auto _ : state) {
        for (const Scene& s : gScenes) {
            // The I/O object keeps a pointer to mem, so mem must outlive it; both are made afresh
            // for each scene, which starts reading at position 0.
            MemoryIo mem{s.bytes.data(), long(s.bytes.size()), 0};
            Lib3dsIo* io = lib3ds_io_new(&mem, IoError, IoSeek, IoTell, IoRead, IoWrite);
            Lib3dsFile* file = lib3ds_file_new();
            benchmark::DoNotOptimize(lib3ds_file_read(file, io));
            lib3ds_file_free(file);
            lib3ds_io_free(io);
        }
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(gSceneBytes));
}

void BM_3DS_Assimp(benchmark::State& state)
{
    // One importer serves every pass, so its construction is not in the time, while freeing each
    // scene is.
    Assimp::Importer importer;
    for (auto _ : state) {
        for (const Scene& s : gScenes) {
            const aiScene* scene = importer.ReadFileFromMemory(s.bytes.data(), s.bytes.size(), 0, "3ds");
            benchmark::DoNotOptimize(scene);
            importer.FreeScene();
        }
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(gSceneBytes));
}

// A large group for the model-file round trip: 64 meshes of 64k vertices with coordinates,
// colours and two triangles per vertex, about 100 MB as a file.
std::unique_ptr<tqGroup> BigGroup()
{
    auto group = std::make_unique<tqGroup>();
    for (int m = 0; m < 64; ++m) {
        tqMesh* mesh = new tqMesh;
        mesh->name.Format("mesh%d", m);
        const int n = 65536;
        mesh->vertices.SetNum(n);
        mesh->texcoords.SetNum(n);
        mesh->colors.SetNum(n);
        // Two triangles per vertex with three indices each: 6 * 65536 = 393216 indices per mesh.
        mesh->indices.SetNum(6 * n);
        for (int i = 0; i < n; ++i) {
            mesh->vertices[i] = TQVEC3(float(i), float(m), float(i % 7));
            mesh->texcoords[i].u = float(i) / n;
            // The top byte is always FF and the vertex number fills the low bits: vertex 65535
            // gets 0xFF00FFFF.
            mesh->colors[i] = int32_t(0xFF000000u | uint32_t(i));
        }
        // Steps of 7 wrap round the vertices: 0, 7, 14 and so on, until i = 9363 gives 65541 %
        // 65536 = 5. As 7 and 65536 share no factor, each run of 65536 indices touches every
        // vertex once, and the three corners of a triangle always differ. The largest product is
        // about 2.75 million, well within int.
        for (int i = 0; i < 6 * n; ++i)
            mesh->indices[i] = (i * 7) % n;
        mesh->SetArrayPointers();
        mesh->CalcBounds();
        group->meshes.Add(mesh);
    }
    group->CalcBounds();
    return group;
}

// The group and its file image, both filled by main before any benchmark runs. The save and read
// benchmarks also take their byte counts from the image.
std::unique_ptr<tqGroup> gBig;
std::vector<unsigned char> gBigImage;

void BM_ModelFile_Write(benchmark::State& state)
{
    std::vector<unsigned char> image;
    for (auto _ : state) {
        // clear keeps the capacity, so after the first pass the vector need not grow again and the
        // time is mostly that of writing.
        image.clear();
        // The header carries the mesh count, so it comes first, then that many meshes, then the
        // end; main builds gBigImage in the same order.
        tqWriteModelHeaderV2(uint32_t(gBig->meshes.num), image);
        for (int i = 0; i < gBig->meshes.num; ++i)
            tqWriteMeshV2(*gBig->meshes[i], image);
        tqWriteModelEndV2(image);
        benchmark::DoNotOptimize(image.data());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(image.size()));
}

void BM_ModelFile_Save(benchmark::State& state)
{
    TempFolder folder;
    const std::string path = (folder.path() / "big.MDQ").string();
    for (auto _ : state)
        benchmark::DoNotOptimize(gBig->Save(path.c_str()));
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(gBigImage.size()));
}

void BM_ModelFile_Read(benchmark::State& state)
{
    for (auto _ : state) {
        // The group is destroyed at the end of each pass, so the time covers freeing the model as
        // well as reading it.
        std::unique_ptr<tqGroup> g(tqReadModel(gBigImage.data(), gBigImage.size(), nullptr));
        benchmark::DoNotOptimize(g.get());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(gBigImage.size()));
}

// The same read once the allocator keeps freed memory for reuse: the reader's own speed,
// without the kernel's first touch of fresh pages that dominates the read above. Runs last,
// since the allocator setting stays.
void BM_ModelFile_ReadReusedMemory(benchmark::State& state)
{
    // Both settings are needed: the first serves blocks below 32 MB from the heap instead of
    // separate mappings, and the second stops the heap from handing its freed top back to the
    // kernel. Pages touched in one pass can then serve the next.
    mallopt(M_MMAP_THRESHOLD, 32 << 20);
    mallopt(M_TRIM_THRESHOLD, INT_MAX);
    BM_ModelFile_Read(state);
}

// Keeps each run's time per iteration for the ratios printed at the end.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    // Keyed by full benchmark name. The values are in the benchmark's time unit, which is
    // nanoseconds here because no registration in main sets another.
    std::map<std::string, double> seconds;
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs)
            if (run.run_type == Run::RT_Iteration || run.aggregate_name == "mean")
                seconds[run.benchmark_name()] = run.GetAdjustedRealTime();
        // The base class prints the usual table; without this call the runs would go unreported.
        ConsoleReporter::ReportRuns(runs);
    }
};

} // namespace

int main(int argc, char** argv)
{
    TempFolder folder;
    MakeScenes(folder);
    std::printf("%zu scenes, %zu bytes\n", gScenes.size(), gSceneBytes);
    gBig = BigGroup();
    tqWriteModelHeaderV2(uint32_t(gBig->meshes.num), gBigImage);
    for (int i = 0; i < gBig->meshes.num; ++i)
        tqWriteMeshV2(*gBig->meshes[i], gBigImage);
    tqWriteModelEndV2(gBigImage);

    // With no scenes the 3DS benchmarks would time empty loops, so they are not registered, and
    // the ratios below find no entry and print nothing.
    if (!gScenes.empty()) {
        benchmark::RegisterBenchmark("3DS/ours", BM_3DS_Ours);
        benchmark::RegisterBenchmark("3DS/lib3ds", BM_3DS_Lib3ds);
        benchmark::RegisterBenchmark("3DS/assimp", BM_3DS_Assimp);
    }
    benchmark::RegisterBenchmark("ModelFile/write_memory", BM_ModelFile_Write);
    benchmark::RegisterBenchmark("ModelFile/save_file", BM_ModelFile_Save);
    benchmark::RegisterBenchmark("ModelFile/read", BM_ModelFile_Read);
    benchmark::RegisterBenchmark("ModelFile/read_reused_memory", BM_ModelFile_ReadReusedMemory);
    // Takes the library's own flags from the command line. A filter given there can leave
    // benchmarks out, which is why the results are looked up with count before use.
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);

    const auto& t = reporter.seconds;
    const auto ratio = [&](const char* peer, double goal) {
        if (!t.count("3DS/ours") || !t.count(peer))
            return;
        // The peer's time over ours, so larger is better for our reader: 5 ms against 2 ms gives
        // 2.50x, which meets a goal of 2 but not one of 5.
        const double r = t.at(peer) / t.at("3DS/ours");
        // peer + 4 skips the "3DS/" prefix, so only "lib3ds" or "assimp" is printed.
        std::printf("3DS: %s takes %.2fx our time (goal >= %.0fx): %s\n", peer + 4, r, goal,
                    r >= goal ? "met" : "NOT met");
    };
    ratio("3DS/lib3ds", 2);
    ratio("3DS/assimp", 5);
    // Bytes become megabytes and nanoseconds become seconds: an image of 100,000,000 bytes read in
    // 50,000,000 ns is 100 MB in 0.05 s, or 2000 MB/s.
    for (const char* run : {"ModelFile/read", "ModelFile/read_reused_memory"})
        if (t.count(run))
            std::printf("%s: %.0f MB/s over a %.1f MB image\n", run,
                        double(gBigImage.size()) / 1e6 / (t.at(run) * 1e-9), gBigImage.size() / 1e6);
    benchmark::Shutdown();
    return 0;
}
