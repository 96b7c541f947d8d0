// The paint cost of the win displays on the real art: one winning-line tick (a line
// with its run's cells put up and painted, or taken down and painted) and one
// hover redraw in the pay-line view. At 1:1 each should stay under 1 ms, in the
// full-screen layout scaled to 1920 x 1080 under 4 ms: a line tick holds the game for
// 100 ms anyway, but its paint must not add to that noticeably.
//
//   bench_windisplay        (runs offscreen unless QT_QPA_PLATFORM says otherwise)
#include "bench/support/gamebench.h"
#include "platform/clock.h"
#include "windisplay/windisplay.h"

namespace {

// A shown window at 1:1, or full screen on a 1920 x 1080 desktop.
bool prepare(benchmark::State& state, GameFixture& game, bool scaled) {
    return windowReady(state, showWindow(game, scaled), scaled);
}

// Line n's ticks, each painted: drawn at phase 1 with a run of five, then taken down at
// phase 0, and so on. One iteration is one tick.
void lineTick(benchmark::State& state, bool scaled) {
    GameFixture game(QSize(1920, 1080));
    if (!prepare(state, game, scaled))
        return;
    brackmoor& window = game.window.operator*();
    const int n = int(state.range(0));
    RealClock paint;
    PaintCounter counter;
    window.canvas->installEventFilter(&counter);
    int phase = 0;
    const auto tick = [&] {
        phase = 1 - phase;
        const auto cells = window.winDisplay->drawwinline(n, phase);
        for (int16_t x : cells)
            window.flasher[std::size_t(x)]->setVisible(phase != 0);
        paint.pause(0);
    };
    for (int i = 0; i < 10; ++i) // the art rendered and cached at this scale
        tick();
    if (counter.paints == 0) {
        state.SkipWithError("the window was not painted");
        return;
    }
    for (auto _ : state)
        tick();
    state.counters["scale"] = window.canvas->scale();
}

// In the view, the pointer moving from one marker to another: the new line drawn.
void hover(benchmark::State& state, bool scaled) {
    GameFixture game(QSize(1920, 1080));
    if (!prepare(state, game, scaled))
        return;
    brackmoor& window = game.window.operator*();
    window.menupic->show();
    window.winDisplay->viewpaylines_Click();
    RealClock paint;
    int next = 0;
    const int lines[] = {19, 5}; // six segments across the reels, then two long diagonals
    const auto redraw = [&] {
        window.winDisplay->lin_MouseMove(lines[next]);
        paint.pause(0);
        next = 1 - next;
    };
    for (int i = 0; i < 6; ++i)
        redraw();
    for (auto _ : state)
        redraw();
    state.counters["scale"] = window.canvas->scale();
}

void BM_LineTick(benchmark::State& state) {
    lineTick(state, false);
}
void BM_LineTickScaled(benchmark::State& state) {
    lineTick(state, true);
}
void BM_Hover(benchmark::State& state) {
    hover(state, false);
}
void BM_HoverScaled(benchmark::State& state) {
    hover(state, true);
}

} // namespace

// Lines 4, 5, 24 and 25 are the long diagonals; 19 the six-segment zigzag.
void dearestLines(benchmark::internal::Benchmark* b) {
    b->DenseRange(4, 5)->Arg(19)->Arg(24)->Arg(25);
}
BENCHMARK(BM_LineTick)
    ->Apply(dearestLines)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_LineTickScaled)
    ->Apply(dearestLines)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_Hover)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_HoverScaled)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

int main(int argc, char** argv) {
    return runGameBenchmarks(argc, argv);
}
