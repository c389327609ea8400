// Facetta's batch conversion of a folder of 200 real 3D Studio files into model files, in
// files per second, and the opening of one large model from the click to the first frame.
// The scenes are OpenArena's player models exported with assimp, and assimp's own samples.
#include "TQLIB/foundation/tqSearchPath.h"
#include "TQLIB/model/tqModelFile.h"
#include "TQLIB/view/tqCamera.h"
#include "TQLIB/view/tqFPS.h"
#include "TQLIB/view/tqRenderDevice.h"
#include "mesh_viewer/FolderConversion.h"
#include "mesh_viewer/MeshMgr.h"
#include "mesh_viewer/View.h"
#include "tests/support/TestSupport.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

MeshMgr gMeshMgr;
tqCamera gCamera;
tqFPS gFPS;

namespace fs = std::filesystem;

namespace {

const char* kPlayers = "/usr/share/games/openarena/baseoa/pak2-players.pk3";
const char* kSamples = "/usr/share/assimp/models/3DS";

// Scenes made once per run: every player part of the pack exported with assimp, then the
// samples; unreadable exports are left out.
struct Scenes {
    // The paths of the exported scenes in files point into this folder, so it has to last as long
    // as they are used.
    TempFolder dir;
    std::vector<fs::path> files;

    Scenes()
    {
        const fs::path list = dir.path() / "list.txt";
        const std::string ls = std::string("unzip -Z1 ") + kPlayers + " 'models/players/*.md3' > " + list.string() + " 2>/dev/null";
        // A missing unzip or pack gives a status other than 0, and the run goes on with the
        // samples alone.
        if (std::system(ls.c_str()) == 0) {
            FILE* f = std::fopen(list.string().c_str(), "r");
            char line[512];
            int n = 0;
            // n counts the exports that succeeded, so the limit is 120 kept scenes, not 120
            // entries tried. After a failure the next entry reuses the same file names.
            while (f && std::fgets(line, sizeof line, f) && n < 120) {
                std::string entry = line;
                while (!entry.empty() && (entry.back() == '\n' || entry.back() == '\r'))
                    entry.pop_back();
                const fs::path md3 = dir.path() / ("p" + std::to_string(n) + ".md3");
                const fs::path out = dir.path() / ("p" + std::to_string(n) + ".3ds");
                const std::string cmd = std::string("unzip -p ") + kPlayers + " '" + entry + "' > " + md3.string() +
                                        " && assimp export " + md3.string() + " " + out.string() + " >/dev/null 2>&1";
                // Status 0 alone is not enough: the output must also exist and hold something. The
                // comma puts both the push and the count under the condition.
                if (std::system(cmd.c_str()) == 0 && fs::exists(out) && fs::file_size(out) > 0)
                    files.push_back(out), ++n;
            }
            if (f)
                std::fclose(f);
        }
        // With an error code, a samples folder that can't be opened gives an empty loop instead of
        // an exception.
        std::error_code ec;
        for (const auto& e : fs::directory_iterator(kSamples, ec)) {
            const std::string ext = e.path().extension().string();
            if (ext == ".3ds" || ext == ".3DS")
                files.push_back(e.path());
        }
    }
};

Scenes& AllScenes()
{
    // Built on the first call and shared by both benchmarks, which call this ahead of their timed
    // loops, so the exports are not measured.
    static Scenes scenes;
    return scenes;
}

void BM_ConvertFolderOf200(benchmark::State& state)
{
    Scenes& scenes = AllScenes();
    if (scenes.files.empty()) {
        state.SkipWithError("no scenes: openarena-data, assimp-utils or assimp-testmodels missing");
        return;
    }
    TempFolder work;
    const fs::path source = work.path() / "src", target = work.path() / "out";
    fs::create_directory(source);
    fs::create_directory(target);
    // The scenes repeat until there are 200 files: with 150 scenes, model150.3ds is another copy
    // of scene 0. The number in the name keeps the copies apart.
    for (int i = 0; i < 200; ++i)
        fs::copy_file(scenes.files[static_cast<size_t>(i) % scenes.files.size()],
                      source / ("model" + std::to_string(i) + ".3ds"));
    ConversionCount count;
    for (auto _ : state) {
        count = ConvertFolder(source.string() + "/", target.string() + "/", [](const std::string&) {});
        benchmark::DoNotOptimize(count);
    }
    // The rate counts all 200 files of each pass, whether or not they converted; the converted
    // counter shows how many did in the last pass.
    state.SetItemsProcessed(state.iterations() * 200);
    state.counters["converted"] = count.converted;
}
// Wall time is used because CPU time would leave out waiting for the disk.
BENCHMARK(BM_ConvertFolderOf200)->Unit(benchmark::kMillisecond)->UseRealTime();

// Every exported scene merged into one model file, opened and drawn once on a headless
// context: the work from the open button to the first frame.
void BM_OpenLargeModelToFirstFrame(benchmark::State& state)
{
    Scenes& scenes = AllScenes();
    TempFolder work;
    const std::string big = (work.path() / "big.MDQ").string();
    {
        MeshMgr all;
        // groups.num is read before AddGroup, so it is the index the new group is about to get: 0
        // for the first, 1 for the second. A scene that doesn't load uses up no index.
        for (const fs::path& file : scenes.files)
            if (tqGroup* group = LoadModel(file.string().c_str()))
                all.chosen.Add(all.groups.num), all.AddGroup(group);
        if (all.SaveMerged(big.c_str()) != 0) {
            state.SkipWithError("no model to open");
            return;
        }
    }
    HeadlessGLContext window(577, 553);
    HDC dc = nullptr;
    HGLRC rc = nullptr;
    // The context has to exist before InitState and ResizeView set up its state. ResizeView gets
    // the same 577 by 553 as the window.
    if (!gDevice.CreateContext(&window, 16, dc, rc)) {
        state.SkipWithError("no headless GL context");
        return;
    }
    gDevice.InitState();
    ResizeView(577, 553);
    gCamera.SetOrbit(45, 30, 10);
    gCamera.Update();
    long vertices = 0;
    for (auto _ : state) {
        tqGroup* group = LoadModel(big.c_str());
        if (!group) {
            state.SkipWithError("the merged model did not read back");
            break;
        }
        group->CalcBounds();
        gMeshMgr.AddGroup(group);
        RenderScene(dc);
        // GL may queue commands and return early; waiting here makes the time include the drawing
        // itself.
        glFinish();
        // Counting and clean-up are kept out of the time. The vertices are counted before Clear
        // empties the manager that was given the group, and Clear leaves the next pass with one
        // model to draw again.
        state.PauseTiming();
        // Reset each pass, so the counter reports one model's vertices and not a sum over the
        // passes.
        vertices = 0;
        for (int k = 0; k < group->meshes.num; ++k)
            vertices += group->meshes[k]->vertices.num;
        gMeshMgr.Clear();
        state.ResumeTiming();
    }
    state.counters["vertices"] = static_cast<double>(vertices);
    state.counters["bytes"] = static_cast<double>(fs::file_size(big));
    gDevice.ReleaseContext(&window, dc, rc);
}
BENCHMARK(BM_OpenLargeModelToFirstFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
