// Start-up to the first painted window: the program's own start-up (fonts, art, the
// window and every control, the first slot, Form_Load) up to a finished paint of the
// whole window. Each sample is a fresh process, so nothing is warm; run offscreen.
//
//   QT_QPA_PLATFORM=offscreen bench_startup [runs]   (default 15; prints the median)
#include "assets/artwork.h"
#include "gamecore/modbrackmoor.h"
#include "gamewindow/brackmoor.h"
#include "platform/clock.h"
#include "platform/displaymode.h"
#include "platform/messagebox.h"
#include "platform/platform.h"
#include "platform/settingsstore.h"
#include "platform/soundoutput.h"
#include "shared/random.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

double oneStart(int argc, char** argv) {
    QElapsedTimer clock;
    clock.start();
    QApplication app(argc, argv);
    artwork::registerFonts();
    pictures::install(&artwork::render, &artwork::nativeSize);
    RealClock realClock;
    MemorySettingsStore settings;
    settings.set("brackmoor", "notice", "firststart", "-1");
    RecordingSoundOutput sound;
    SeededRandom random;
    ScriptedMessageBoxes boxes;
    DisplayMode display([] { return ScreenArea::allFree(QSize(1024, 768)); });
    Platform platform{realClock, settings, sound,
                      random,    boxes,    display,
                      [] {},     {},       [](const QString&) { return true; }};
    Modbrackmoor mod(settings, display);
    brackmoor window(platform, mod);
    window.Form_Load();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateRequest);
    window.grab(); // forces a complete paint of every control
    return double(clock.nsecsElapsed()) / 1e6;
}

} // namespace

int main(int argc, char** argv) {
    if (argc > 1 && QByteArray(argv[1]) == "--once") {
        std::printf("%.3f\n", oneStart(argc, argv));
        return 0;
    }
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 15;
    QCoreApplication app(argc, argv);
    std::vector<double> samples;
    for (int i = 0; i < runs; ++i) {
        QProcess child;
        child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--once")});
        child.waitForFinished(30000);
        samples.push_back(child.readAllStandardOutput().trimmed().toDouble());
    }
    std::sort(samples.begin(), samples.end());
    std::printf("start-up to first painted window: median %.1f ms, min %.1f, max %.1f (%d runs)\n",
                samples[samples.size() / 2], samples.front(), samples.back(), runs);
    return 0;
}
