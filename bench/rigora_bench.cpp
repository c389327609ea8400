// Rigora's playback frame for a whole OpenArena player with a weapon on a headless context
// (frames per second that the loop can draw), and loading a list of 50 characters.
#include "TQLIB/foundation/tqSearchPath.h"
#include "TQLIB/view/tqCamera.h"
#include "TQLIB/view/tqRenderDevice.h"
#include "character_viewer/MD3Mgr.h"
#include "character_viewer/RigoraView.h"
#include "tests/support/TestSupport.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

namespace {

namespace fs = std::filesystem;

// False means that the file was not found on the path. The file image lives only until this
// returns.
bool Attach(MD3Model& model, const char* tag, const fs::path& file)
{
    std::unique_ptr<tqFile> image(OpenFileOnPath(file.c_str()));
    if (!image)
        return false;
    model.Attach(tag, image->buffer, image->size);
    return true;
}

void PlaybackFrame(benchmark::State& state)
{
    const fs::path players = fs::path(OA_DATA) / "models/players/major";
    const fs::path weapon = fs::path(OA_DATA) / "models/weapons2/machinegun/machinegun.md3";
    MessageBoxRecorder boxes;
    HeadlessGLContext window(640, 480);
    HDC dc = nullptr;
    HGLRC rc = nullptr;
    // The weapon file is tested first, so no context is created when the game data is absent.
    // CreateContext fills dc and rc, which the drawing and the release below need.
    if (!fs::exists(weapon) || !gDevice.CreateContext(&window, 16, dc, rc)) {
        state.SkipWithError("needs openarena-data and a headless GL context");
        return;
    }
    gDevice.InitState();
    gDevice.Viewport(640, 480);
    gDevice.Perspective(45.0f, 640.0f / 480.0f, 0.1f, 1000.0f);
    tqCamera camera;
    camera.SetOrbit(45.0f, 30.0f, 120.0f);
    // The search path is global: it is emptied before and after the run, so that bare names such
    // as lower.md3 are looked up in this player's folder alone.
    gSearchPath.Clear();
    gSearchPath.AddDirOf((players.string() + "/").c_str());
    MD3Mgr mgr(&camera);
    // Without a loader, LoadCurrent gives the body texture 0 and reads no skin file.
    mgr.loadTexture = nullptr;
    mgr.AddHead();
    mgr.current->modelFile = "lower.md3";
    // Select loads the model named just above, so modelFile has to be set first. A failed load
    // leaves mgr.model null, which the next test catches.
    mgr.Select(0);
    // The whole player: the torso on the legs, the head and the gun on the torso.
    if (!mgr.model || !Attach(*mgr.model, "tag_torso", players / "upper.md3") ||
        !Attach(*mgr.model, "tag_head", players / "head.md3") || !Attach(*mgr.model, "tag_weapon", weapon)) {
        state.SkipWithError("the player did not load");
        return;
    }
    for (auto _ : state) {
        // Select has cleared the chosen segment, so this steps the whole model by a fixed 1/60 s,
        // however long the drawing takes.
        mgr.Animate(1.0f / 60.0f);
        RenderScene(dc, camera, mgr.model);
    }
    glFinish();
    // With UseRealTime the rate is taken over wall-clock time: 600 iterations in 2 s give 300.
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    // The model is dropped while the context still exists; mgr itself is destroyed only after
    // ReleaseContext.
    mgr.Clear();
    gSearchPath.Clear();
    gDevice.ReleaseContext(&window, dc, rc);
}
BENCHMARK(PlaybackFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

void LoadFiftyCharacters(benchmark::State& state)
{
    TempFolder dir;
    std::string list, ids;
    for (int i = 0; i < 50; ++i) {
        const std::string id = "c" + std::to_string(i);
        list += id + ",Character " + std::to_string(i) + ",upper.md3,torso.tga,25,";
        ids += id + ",25,";
        for (int s = 0; s < 25; ++s) {
            // Segment s covers ten frames without a loop: s = 3 writes "30,39,0,0,".
            list += std::to_string(s * 10) + "," + std::to_string(s * 10 + 9) + ",0,0,";
            ids += std::to_string(s) + ",";
        }
        list += "\r\n";
        ids += "\r\n";
    }
    const std::string path = dir.Write("fifty.txt", list);
    // The name has to be the one SideFileName derives from fifty.txt, or Load would not find the
    // ids.
    dir.Write("fifty.NID", ids);
    MD3Mgr mgr;
    for (auto _ : state) {
        // Load starts with Clear, so from the second pass on the time includes freeing the
        // previous 50 characters.
        mgr.Load(path.c_str());
        benchmark::DoNotOptimize(mgr.heads.num);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(list.size() + ids.size()));
}
BENCHMARK(LoadFiftyCharacters)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
