// How long a spin lasts on the real clock, from the SPIN press to the reels standing, at
// each reel speed, against the sum of its frames' pauses. The frames are painted for
// real (offscreen, or on the display QT_QPA_PLATFORM names), so what painting and the
// sleeps' overshoot add to the spin shows in the ratio.
//
//   bench_spinlength [spins per speed]   (default 5; prints the median of each speed)
//
// The draw wins nothing, so the spin's call returns as the last reel comes to rest: the
// evaluation's steps after the reels add well under a millisecond.
#include "assets/artwork.h"
#include "gamecore/modbrackmoor.h"
#include "gamewindow/brackmoor.h"
#include "gamewindow/reelframes.h"
#include "platform/clock.h"
#include "platform/displaymode.h"
#include "platform/messagebox.h"
#include "platform/platform.h"
#include "platform/settingsstore.h"
#include "platform/soundoutput.h"
#include "shared/pictures.h"
#include "shared/random.h"
#include "tests/support/playhelpers.h"

#include <QApplication>
#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>
#include <vector>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const int spins = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    artwork::registerFonts();
    pictures::install(&artwork::render, &artwork::nativeSize);

    RealClock clock;
    MemorySettingsStore settings;
    settings.set("brackmoor", "notice", "firststart", "-1");
    settings.set("brackmoor", "notice", "autoplay", "-1");
    settings.set("brackmoor", "player1", "bank", "10000000");
    settings.set("brackmoor", "player1", "soundonoff", "0");
    RecordingSoundOutput sound;
    ScriptedRandom draws;
    ScriptedMessageBoxes boxes;
    DisplayMode display([] { return ScreenArea::allFree(QSize(1024, 768)); });
    Platform platform{clock, settings, sound,
                      draws, boxes,    display,
                      [] {}, {},       [](const QString&) { return true; }};
    Modbrackmoor mod(settings, display);
    brackmoor window(platform, mod);
    window.Form_Load();
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
    if (!window.isVisible()) {
        std::fprintf(stderr, "the window is not shown\n");
        return 1;
    }

    const Stops& stops = noWinStops();
    std::printf("speed  frames  pauses (ms)  measured (ms)  ratio\n");
    for (const reelframes::SpeedRow& row : reelframes::speedTable) {
        mod.reelspeed = row.reelspeed;
        const double nominal = row.frameCount() * row.framePause();
        std::vector<double> samples;
        // One spin more than counted: the first renders the art at this size.
        for (int i = 0; i <= spins; ++i) {
            for (int d : stops.draws())
                draws.push(d);
            QElapsedTimer took;
            took.start();
            window.btnspin_MouseDown();
            const double ms = double(took.nsecsElapsed()) / 1e6;
            window.btnspin_MouseUp();
            QCoreApplication::processEvents();
            if (i > 0)
                samples.push_back(ms);
        }
        std::sort(samples.begin(), samples.end());
        const double median = samples[samples.size() / 2];
        std::printf("%5d  %6d  %11.0f  %13.1f  %5.2f\n", row.reelspeed, row.frameCount(), nominal,
                    median, median / nominal);
    }
    return 0;
}
