// The cost of one reel frame: the five strips moved to new Tops and the window painted
// at once, as the frame pause paints it, on the real art. At 1:1 the frame should stay
// under 1 ms, in the full-screen layout scaled to 1920 x 1080 under 4 ms; the pauses
// between frames are only 2 to 15 ms. Also the cost of working out a spin's frames.
//
//   bench_reelframe        (runs offscreen unless QT_QPA_PLATFORM says otherwise)
#include "bench/support/gamebench.h"
#include "gamewindow/reelframes.h"
#include "platform/clock.h"

#include <vector>

namespace {

// Every frame of the first phase, where all five strips move: the dearest frames.
std::vector<reelframes::Frame> firstPhaseFrames() {
    reelframes::Spin spin;
    for (std::size_t reel = 1; reel <= 5; ++reel)
        spin.reeltop[reel] = -1875 * static_cast<std::int32_t>(4 * reel);
    spin.reelspeed = 8;
    const reelframes::Plan plan = reelframes::plan(spin);
    const auto& row = reelframes::speedRow(8);
    return {plan.frames.begin(),
            plan.frames.begin() + reelframes::firstPhasePasses * row.framesPerPass()};
}

void runFrames(benchmark::State& state, bool scaled) {
    GameFixture game(QSize(1920, 1080));
    brackmoor& window = showWindow(game, scaled);
    if (!window.isVisible() || !window.Picture1->isVisible()) {
        state.SkipWithError("the window is not shown");
        return;
    }
    RealClock paint; // its pause draws the pending paints before it sleeps
    const std::vector<reelframes::Frame> frames = firstPhaseFrames();
    std::size_t next = 0;
    const auto playFrame = [&] {
        for (const reelframes::StripMove& move : frames[next])
            window.reelStrip(move.reel)->setTop(move.top);
        paint.pause(0);
        next = (next + 1) % frames.size();
    };

    // Warm up: the art is rendered and cached at this scale on the first paints.
    PaintCounter counter;
    window.Picture1->installEventFilter(&counter);
    for (std::size_t i = 0; i < 2 * frames.size(); ++i)
        playFrame();
    if (counter.paints == 0) {
        state.SkipWithError("the reel windows were not painted");
        return;
    }
    if (scaled && window.canvas->scale() != 1.8) {
        state.SkipWithError("the layout did not scale to 1.8");
        return;
    }

    for (auto _ : state)
        playFrame();
    state.counters["scale"] = window.canvas->scale();
}

void BM_ReelFrame(benchmark::State& state) {
    runFrames(state, false);
}
void BM_ReelFrameScaled(benchmark::State& state) {
    runFrames(state, true);
}

void BM_FramePlan(benchmark::State& state) {
    reelframes::Spin spin;
    for (std::size_t reel = 1; reel <= 5; ++reel)
        spin.reeltop[reel] = -1875 * static_cast<std::int32_t>(3 * reel + 4);
    spin.reelspeed = static_cast<std::int16_t>(state.range(0));
    spin.scattercell[2] = 4;
    spin.scattercount = 1;
    for (auto _ : state) {
        reelframes::Plan plan = reelframes::plan(spin);
        benchmark::DoNotOptimize(plan.frames.data());
    }
}

// The same frames handed out one at a time, nothing kept.
void BM_FrameRun(benchmark::State& state) {
    class Discard final : public reelframes::Sink {
      public:
        void frame(const reelframes::Frame& frame) override {
            benchmark::DoNotOptimize(frame.moves[0].top);
        }
        void sound(reelframes::ReelSound sound) override { benchmark::DoNotOptimize(sound); }
    } sink;
    reelframes::Spin spin;
    for (std::size_t reel = 1; reel <= 5; ++reel)
        spin.reeltop[reel] = -1875 * static_cast<std::int32_t>(3 * reel + 4);
    spin.reelspeed = static_cast<std::int16_t>(state.range(0));
    for (auto _ : state)
        reelframes::run(spin, sink);
}

} // namespace

BENCHMARK(BM_ReelFrame)->Unit(benchmark::kMicrosecond)->Repetitions(9)->ReportAggregatesOnly(true);
BENCHMARK(BM_ReelFrameScaled)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_FramePlan)->Arg(1)->Arg(8)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FrameRun)->Arg(1)->Arg(8)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv) {
    return runGameBenchmarks(argc, argv);
}
