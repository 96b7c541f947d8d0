// What the benches of the painted window share: a 1920 x 1080 offscreen screen with the
// game's fonts and pictures, the window shown at 1:1 or in full screen, and a count of
// the paints a control gets.
#pragma once

#include "assets/artwork.h"
#include "gamewindow/brackmoor.h"
#include "shared/pictures.h"
#include "tests/support/gamefixture.h"

#include <QApplication>
#include <QEvent>
#include <QTemporaryFile>

#include <benchmark/benchmark.h>

// Counts the paints a control gets, to be sure the frames really draw.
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

// Starts the window on the fixture's desktop, at 1:1 or, when `scaled`, in the player's
// full-screen choice, and lets it be exposed and drawn once as the event loop would
// before any spin.
inline brackmoor& showWindow(GameFixture& game, bool scaled) {
    brackmoor& window = game.start();
    if (scaled)
        game.display.setresolution(800, 600);
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
    return window;
}

// Skips the bench, with the reason, where the window is not shown or did not scale.
inline bool windowReady(benchmark::State& state, const brackmoor& window, bool scaled) {
    if (!window.isVisible()) {
        state.SkipWithError("the window is not shown");
        return false;
    }
    if (scaled && window.canvas->scale() != 1.8) {
        state.SkipWithError("the layout did not scale to 1.8");
        return false;
    }
    return true;
}

// Runs the registered benches on a 1920 x 1080 offscreen screen, so the full-screen mode
// really fills 1920 x 1080 (the plain offscreen screen is 800 x 800).
inline int runGameBenchmarks(int argc, char** argv) {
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
