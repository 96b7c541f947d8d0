// The cost of one tick of the ball run and one tick of the prize show, each with the
// window painted at once, on the real art: the ball moved a field on, or the ball's
// next look and the banner's next sparkle frame. At 1:1 a tick should stay under 1 ms,
// in the full-screen layout scaled to 1920 x 1080 under 4 ms.
//
//   bench_jackpot        (runs offscreen unless QT_QPA_PLATFORM says otherwise)
#include "bench/support/gamebench.h"
#include "jackpot/jackpotfeature.h"
#include "platform/clock.h"

namespace {

enum class Phase { run, show };

void runTicks(benchmark::State& state, Phase phase, bool scaled) {
    GameFixture game(QSize(1920, 1080));
    brackmoor& window = showWindow(game, scaled);

    // The feature as the flag phase hands it over; the game's timers stay on the
    // virtual clock, so only the ticks called below run.
    JackpotFeature& feature = *window.jackpot;
    spinoutcome::JackpotRun& run = window.jackpotrun;
    window.lock.hold(PlayLock::Hold::jackpot, true);
    window.coinsperline = 5;
    window.jackpotframe->show();
    run = {};
    if (phase == Phase::show) { // the ball stops on the grand: the banner cycles
        run.jackpotslowing = 1;
        run.jackpotfield = 3;
        run.jackpottarget = 4;
        feature.tmrdecidejackpot_Timer();
    }
    RealClock paint; // its pause draws the pending paints before it sleeps
    const auto tick = [&] {
        if (phase == Phase::run) {
            run.jackpotlaps = 0; // the steady lap, round and round
            if (run.jackpotfield >= 16)
                run.jackpotfield = 0;
            feature.tmrdecidejackpot_Timer();
        } else {
            feature.showticks = 0; // a show that never ends
            feature.tmrshowjackpot_Timer();
        }
        paint.pause(0);
    };

    PaintCounter counter;
    window.jackpotframe->installEventFilter(&counter);
    for (int i = 0; i < 64; ++i) // the art rendered and cached at this scale
        tick();
    if (!window.jackpotframe->isVisible() || counter.paints == 0) {
        state.SkipWithError("the board was not painted");
        return;
    }
    if (scaled && window.canvas->scale() != 1.8) {
        state.SkipWithError("the layout did not scale to 1.8");
        return;
    }
    for (auto _ : state)
        tick();
    state.counters["scale"] = window.canvas->scale();
}

void BM_BallRunTick(benchmark::State& state) {
    runTicks(state, Phase::run, false);
}
void BM_BallRunTickScaled(benchmark::State& state) {
    runTicks(state, Phase::run, true);
}
void BM_ShowTick(benchmark::State& state) {
    runTicks(state, Phase::show, false);
}
void BM_ShowTickScaled(benchmark::State& state) {
    runTicks(state, Phase::show, true);
}

} // namespace

BENCHMARK(BM_BallRunTick)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_BallRunTickScaled)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_ShowTick)->Unit(benchmark::kMicrosecond)->Repetitions(9)->ReportAggregatesOnly(true);
BENCHMARK(BM_ShowTickScaled)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true);

int main(int argc, char** argv) {
    return runGameBenchmarks(argc, argv);
}
