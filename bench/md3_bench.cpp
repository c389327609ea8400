// Reading real MD3 models with our reader and with assimp's MD3 importer in one run (the
// ratio is printed at the end), and one frame of a whole player, legs, upper body, head and
// a weapon joined at their tags, blended between two frames: the vertex and tag work alone,
// and drawn on a headless Mesa context.
#include "character_viewer/MD3Model.h"
#include "TQLIB/view/tqRenderDevice.h"
#include "platform/GLContext.h"
#include "tests/support/TestSupport.h"

#include <assimp/Importer.hpp>
#include <assimp/config.h>
#include <assimp/scene.h>
#include <benchmark/benchmark.h>

#include <GL/gl.h>

#include <cstdio>
#include <map>
#include <set>
#include <memory>
#include <string>
#include <vector>

namespace {

struct File {
    std::string name;
    std::string bytes;
};
std::vector<File> gFiles;
size_t gBytes = 0;

const unsigned char* Bytes(const std::string& s) { return reinterpret_cast<const unsigned char*>(s.data()); }

std::string Model(const char* path) { return ReadBytes(std::string(MD3_DATA_DIR "/models/") + path); }

void LoadFiles()
{
    for (const char* path : {"players/sarge/lower.md3", "players/sarge/upper.md3", "players/sarge/head.md3",
                             "weapons2/machinegun/machinegun.md3", "weapons2/railgun/railgun.md3",
                             "weapons2/shotgun/shotgun.md3", "weapons2/grenadel/fgrenadel.md3"}) {
        File f{path, Model(path)};
        if (f.bytes.empty())
            continue;
        gBytes += f.bytes.size();
        gFiles.push_back(std::move(f));
    }
}

void BM_Read_Ours(benchmark::State& state)
{
    for (auto _ : state)
        for (const File& f : gFiles) {
            MD3Model m;
            benchmark::DoNotOptimize(m.Read(Bytes(f.bytes), f.bytes.size()));
        }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(gBytes));
}

void BM_Read_Assimp(benchmark::State& state)
{
    Assimp::Importer importer;
    // Only the file itself: no sibling parts or shader scripts looked for.
    importer.SetPropertyBool(AI_CONFIG_IMPORT_MD3_HANDLE_MULTIPART, false);
    importer.SetPropertyBool(AI_CONFIG_IMPORT_MD3_LOAD_SHADERS, false);
    for (auto _ : state)
        for (const File& f : gFiles) {
            benchmark::DoNotOptimize(importer.ReadFileFromMemory(f.bytes.data(), f.bytes.size(), 0, "md3"));
            importer.FreeScene();
        }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(gBytes));
}

// Sarge upright, with his machine gun, as Rigora shows a character.
std::unique_ptr<MD3Model> Player()
{
    const std::string lower = Model("players/sarge/lower.md3"), upper = Model("players/sarge/upper.md3"),
                      head = Model("players/sarge/head.md3"), gun = Model("weapons2/machinegun/machinegun.md3");
    auto player = std::make_unique<MD3Model>();
    if (!player->Read(Bytes(lower), lower.size()))
        return nullptr;
    player->Attach("tag_torso", Bytes(upper), upper.size());
    player->Attach("tag_head", Bytes(head), head.size());
    player->Attach("tag_weapon", Bytes(gun), gun.size());
    player->matrix.RotateX(-1.5707964f);
    return player;
}

const float kView[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, -90, 1};

// Without a current context the driver's calls do nothing: what is left is the blend of
// every surface's vertices and one matrix per tag.
void BM_PlayerFrame_Blend(benchmark::State& state)
{
    auto player = Player();
    if (!player) {
        state.SkipWithError("game data not installed");
        return;
    }
    float frame = 0.5f;
    for (auto _ : state) {
        player->SetFrame(frame);
        player->Draw(kView);
        benchmark::ClobberMemory();
        frame = frame > 200 ? 0.5f : frame + 1.0f;
    }
}

void BM_PlayerFrame_Draw(benchmark::State& state)
{
    auto player = Player();
    HeadlessGLContext window(256, 256);
    HDC dc = nullptr;
    HGLRC rc = nullptr;
    if (!player || !gDevice.CreateContext(&window, 16, dc, rc)) {
        state.SkipWithError(player ? "no headless GL context" : "game data not installed");
        return;
    }
    gDevice.InitState();
    float frame = 0.5f;
    for (auto _ : state) {
        gDevice.Viewport(256, 256);
        gDevice.Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        gDevice.Perspective(45, 1, 1, 1000);
        gDevice.SetColor(0xFFFFFFFFu);
        player->SetFrame(frame);
        player->Draw(kView);
        glFinish();
        frame = frame > 200 ? 0.5f : frame + 1.0f;
    }
    gDevice.ReleaseContext(&window, dc, rc);
}

// Keeps each benchmark's time per iteration (the median, when repeated) for the ratio
// printed at the end.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    std::map<std::string, double> seconds;
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs) {
            const std::string name = run.run_name.function_name;
            if (run.run_type == Run::RT_Aggregate ? run.aggregate_name == "median" : !medians.count(name))
                seconds[name] = run.GetAdjustedRealTime();
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median")
                medians.insert(name);
        }
        ConsoleReporter::ReportRuns(runs);
    }

private:
    std::set<std::string> medians;
};

} // namespace

int main(int argc, char** argv)
{
    LoadFiles();
    std::printf("%zu MD3 files, %zu bytes\n", gFiles.size(), gBytes);
    if (!gFiles.empty()) {
        // The machine may be shared: the ratio takes the median of five runs of each.
        benchmark::RegisterBenchmark("MD3Read/ours", BM_Read_Ours)->Repetitions(5)->ReportAggregatesOnly(true);
        benchmark::RegisterBenchmark("MD3Read/assimp", BM_Read_Assimp)->Repetitions(5)->ReportAggregatesOnly(true);
    }
    benchmark::RegisterBenchmark("PlayerFrame/blend", BM_PlayerFrame_Blend)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("PlayerFrame/draw_256", BM_PlayerFrame_Draw)->Unit(benchmark::kMicrosecond);
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);

    const auto& t = reporter.seconds;
    if (t.count("MD3Read/ours") && t.count("MD3Read/assimp")) {
        const double r = t.at("MD3Read/assimp") / t.at("MD3Read/ours");
        std::printf("MD3: assimp takes %.2fx our time (goal >= 5x): %s\n", r, r >= 5 ? "met" : "NOT met");
    }
    benchmark::Shutdown();
    return 0;
}
