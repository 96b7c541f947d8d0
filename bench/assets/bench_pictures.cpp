// The first window must paint within half a second: everything it shows at once (the
// background, five strips, the button bar and its buttons, the 26 line markers) is
// rendered here at a size not seen before, so nothing comes from the cache.
#include "assets/artwork.h"

#include <QGuiApplication>

#include <benchmark/benchmark.h>

namespace {

void renderFirstWindow(double scale) {
    const auto at = [scale](const QString& key) {
        const QSize native = artwork::nativeSize(key);
        benchmark::DoNotOptimize(artwork::render(key, (QSizeF(native) * scale).toSize()));
    };
    at(QStringLiteral("background"));
    for (int reel = 1; reel <= 5; ++reel)
        at(QStringLiteral("strip%1").arg(reel));
    at(QStringLiteral("panfreespin"));
    for (const char* name :
         {"coinsin", "payline", "btnbet", "btnspin", "doublebutton", "autoplayon"})
        at(QStringLiteral("button/") + QLatin1String(name));
    for (int line = 1; line <= 26; ++line)
        at(QStringLiteral("linepics/%1").arg(line));
}

// Each iteration renders at another scale so that every picture is new. Screens scale the
// layout so that a reel tile is a whole number of pixels (1.28, 1.6, 1.8 ...); a scale
// that cuts tiles into fractions of pixels takes the slower path measured last.
void BM_FirstWindow(benchmark::State& state, int tilePixels, double fraction) {
    int step = 0;
    for (auto _ : state)
        renderFirstWindow((tilePixels + step++ + fraction) / 125.0);
}
BENCHMARK_CAPTURE(BM_FirstWindow, native, 125, 0.0)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK_CAPTURE(BM_FirstWindow, fullscreen_1_8, 225, 0.0)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);
BENCHMARK_CAPTURE(BM_FirstWindow, fractional_tiles, 187, 0.5)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);

void BM_WildFrame(benchmark::State& state) {
    int step = 0;
    for (auto _ : state) {
        const int side = 125 + ++step;
        benchmark::DoNotOptimize(
            artwork::render(QStringLiteral("ImageList2/%1").arg(step % 18 + 1), QSize(side, side)));
    }
}
BENCHMARK(BM_WildFrame)->Unit(benchmark::kMillisecond)->Iterations(50);

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    artwork::registerFonts();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
