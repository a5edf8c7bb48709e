// The window's costs on the gameplay scene at 1280×720: drawing one frame (Mesa's software
// renderer under Xvfb, or the machine's GPU), reading the scene, and what showing the game adds
// to a whole engine frame. Needs a display:
//   tests/platform/window/with-xvfb build/default/bench/window_bench

#include "app/Driver.h"
#include "app/Session.h"
#include "platform/window/WindowView.h"

#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <memory>
#include <sstream>

namespace {

using namespace kiko;

constexpr double kFrame = 1.0 / 60;

// The gameplay scene of the fourth level with the heroine in play, shown in a window.
struct Gameplay {
    Gameplay() {
        window = std::make_unique<window::Window>(window::Window::Settings{"kiko bench", 1280, 720, false});
        app::Options options;
        options.fresh = true;
        options.assets = KIKO_ASSETS_DIR;
        session = std::make_unique<app::Session>(options);
        std::istringstream script("prefs set Levels int 3\nrun 3.1\nscene load GamePlay\nframes 1\n"
                                  "call GamePlayManager GamePlayManager.StartGamePlay\nframes 10\n");
        std::ostringstream out;
        app::Driver(session->GetEngine(), kFrame, out).Run(script);
    }
    void Show() { view = std::make_unique<window::WindowView>(session->GetEngine(), *window, [] {}); }
    void Hide() { view.reset(); }

    std::unique_ptr<window::Window> window;
    std::unique_ptr<app::Session> session;
    std::unique_ptr<window::WindowView> view;
};

Gameplay& Scene() {
    static Gameplay scene;
    return scene;
}

void BM_DrawGameplayFrame(benchmark::State& state) {
    Gameplay& scene = Scene();
    scene.Show();
    for (auto _ : state) {
        scene.view->Render();
        glFinish();  // the drawing itself, not only its submission
    }
    scene.Hide();
}
BENCHMARK(BM_DrawGameplayFrame)->Unit(benchmark::kMillisecond);

void BM_ReadGameplaySnapshot(benchmark::State& state) {
    Gameplay& scene = Scene();
    window::Snapshot snapshot;
    for (auto _ : state) {
        snapshot.Read(scene.session->GetEngine(), scene.session->GetEngine().Service<EventSystem>());
        benchmark::DoNotOptimize(snapshot.shapes.data());
    }
}
BENCHMARK(BM_ReadGameplaySnapshot)->Unit(benchmark::kMicrosecond);

// A whole engine frame headless, then the same frame shown in the window (drawn and presented
// without vsync, input taken): the difference is what the window adds.
void BM_GameplayFrame(benchmark::State& state) {
    Gameplay& scene = Scene();
    const bool shown = state.range(0) != 0;
    if (shown) scene.Show();
    for (auto _ : state) {
        scene.session->GetEngine().Frame(kFrame);
        if (shown) glFinish();
    }
    scene.Hide();
    state.SetLabel(shown ? "in the window" : "headless");
}
BENCHMARK(BM_GameplayFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
