// The gamble's costs on the real art: one reveal frame composed and painted (the face
// with a reveal frame laid over it, white see-through), at 1:1 and in the full-screen
// layout scaled to 1920 x 1080; the entry from the press to the painted panel; and the
// one-time preparation of the faces and frames that keeps both fast, in the pieces the
// game renders between events. A reveal frame should stay under 5 ms at 1:1 and under
// 10 ms at 1.8, so the 15 frames keep their 50 ms pauses; the entry under 100 ms.
//
//   bench_gamble        (runs offscreen unless QT_QPA_PLATFORM says otherwise)
#include "bench/support/gamebench.h"
#include "gamble/cardholder.h"
#include "gamble/gamble.h"
#include "platform/clock.h"

#include <QElapsedTimer>

namespace {

// A window with a win of 250 on offer, shown and drawn once, at 1:1 or full screen.
struct Table {
    explicit Table(bool scaled) : game(QSize(1920, 1080)) {
        game.store("bank", "10000");
        window = &showWindow(game, scaled);
    }
    void offer() {
        window->spinwin = 250;
        window->doublebutton->setEnabled(true);
    }
    bool ready(benchmark::State& state, bool scaled) { return windowReady(state, *window, scaled); }
    // The preparation run to its end, a piece at a time as the game's quiet ticks run it.
    void prepare() {
        while (window->gamble->prepareStep()) {
        }
    }
    GameFixture game;
    brackmoor* window = nullptr;
    RealClock paint; // its pause draws the pending paints
};

void revealFrames(benchmark::State& state, bool scaled) {
    Table t(scaled);
    if (!t.ready(state, scaled))
        return;
    t.prepare(); // done in the quiet moments after start-up in the game
    Gamble& gamble = *t.window->gamble;
    t.offer();
    gamble.doublebutton_MouseDown();
    t.paint.pause(0);
    PaintCounter counter;
    gamble.piccardholder->installEventFilter(&counter);
    int frame = 10, card = 1;
    for (auto _ : state) {
        gamble.piccardholder->setRevealFrame(card, frame);
        t.paint.pause(0);
        if (++frame > 24) {
            frame = 10;
            card = card % 4 + 1;
        }
    }
    if (counter.paints == 0)
        state.SkipWithError("the card holder was not painted");
    state.counters["scale"] = t.window->canvas->scale();
    state.counters["paints/frame"] = double(counter.paints) / double(state.iterations());
}

void BM_RevealFrame(benchmark::State& state) {
    revealFrames(state, false);
}
void BM_RevealFrameScaled(benchmark::State& state) {
    revealFrames(state, true);
}

void entries(benchmark::State& state, bool scaled) {
    Table t(scaled);
    if (!t.ready(state, scaled))
        return;
    t.prepare();
    Gamble& gamble = *t.window->gamble;
    PaintCounter counter;
    t.window->pandouble->installEventFilter(&counter);
    for (auto _ : state) {
        t.offer();
        gamble.doublebutton_MouseDown();
        gamble.doublebutton_MouseUp();
        t.paint.pause(0);
        state.PauseTiming();
        gamble.cancelbet_Click();
        t.paint.pause(0);
        state.ResumeTiming();
    }
    if (counter.paints == 0)
        state.SkipWithError("the panel was not painted");
    state.counters["scale"] = t.window->canvas->scale();
}

void BM_Entry(benchmark::State& state) {
    entries(state, false);
}
void BM_EntryScaled(benchmark::State& state) {
    entries(state, true);
}

// The one-time rendering of the card back, faces and reveal frames, and the warming of
// the panel's pictures, at a scale not drawn before in this process, a piece at a time
// as the game runs it between events: the longest piece is the longest a click or a
// paint can wait for it, and should stay well under 50 ms at either scale; the pieces
// together are the whole cost. The rendered art stays cached for the process, so a
// figure after a run at the same scale is a warm one: run each alone
// (--benchmark_filter) to compare them.
void preparationSteps(benchmark::State& state, bool scaled) {
    Table t(scaled);
    if (!t.ready(state, scaled))
        return;
    qint64 longest = 0;
    int steps = 0;
    for (auto _ : state) {
        QElapsedTimer piece;
        for (piece.start(); t.window->gamble->prepareStep(); piece.start()) {
            longest = qMax(longest, piece.nsecsElapsed());
            ++steps;
        }
    }
    state.counters["scale"] = t.window->canvas->scale();
    state.counters["pieces"] = steps;
    state.counters["longest_ms"] = double(longest) / 1e6;
}

void BM_PreparationSteps(benchmark::State& state) {
    preparationSteps(state, false);
}
void BM_PreparationStepsScaled(benchmark::State& state) {
    preparationSteps(state, true);
}

} // namespace

// First, and once each: any later run at the same size finds everything rendered.
BENCHMARK(BM_PreparationSteps)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_PreparationStepsScaled)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_RevealFrame)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_RevealFrameScaled)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_Entry)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_EntryScaled)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

int main(int argc, char** argv) {
    return runGameBenchmarks(argc, argv);
}
