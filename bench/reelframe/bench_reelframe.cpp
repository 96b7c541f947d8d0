// The cost of one reel frame: the five strips moved to new Tops and the window painted
// at once, as the frame pause paints it, on the real art. At 1:1 the frame should stay
// under 1 ms, in the full-screen layout scaled to 1920 x 1080 under 4 ms; the pauses
// between frames are only 2 to 15 ms. Also the cost of working out a spin's frames.
//
//   bench_reelframe        (runs offscreen unless QT_QPA_PLATFORM says otherwise)
#include "assets/artwork.h"
#include "gamewindow/reelframes.h"
#include "shared/clock.h"
#include "shared/pictures.h"
#include "tests/support/gamefixture.h"

#include <QApplication>
#include <QEvent>
#include <QTemporaryFile>

#include <benchmark/benchmark.h>

#include <vector>

namespace {

// Counts the paints a reel window gets, to be sure the frames really draw.
class PaintCounter final : public QObject {
  public:
    int paints = 0;

  protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint)
            ++paints;
        return false;
    }
};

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
    brackmoor& window = game.start();
    if (scaled) // the player's full-screen choice on a 1920 x 1080 desktop
        game.display.setresolution(800, 600);
    // Let the window be exposed and drawn once, as the event loop would before any spin.
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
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
    // A 1920 x 1080 offscreen screen, so the full-screen mode really fills 1920 x 1080
    // (the plain offscreen screen is 800 x 800).
    QTemporaryFile screens;
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    if ((platform.isEmpty() || platform == "offscreen") && screens.open()) {
        screens.write(R"({"screens": [{"name": "desktop", "x": 0, "y": 0, "width": 1920,
                          "height": 1080, "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})");
        screens.flush();
        qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + screens.fileName().toLocal8Bit());
    }
    QApplication app(argc, argv);
    artwork::registerFonts();
    pictures::install(&artwork::render, &artwork::nativeSize);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
