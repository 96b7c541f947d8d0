// The side windows, measured as a player meets them: from the click on OPTIONS, ABOUT or
// PAYTABLE to the window painted in full, at its first opening (nothing warm: each
// sample is a fresh process), at 1:1 and at the 800 x 600 mode's scale of 1.8; and
// the processor time the game takes while it idles with a side window open.
//
//   QT_QPA_PLATFORM=offscreen bench_sidewindows [runs]   (default 11; prints medians)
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
#include "sidewindows/aboutbrackmoor.h"
#include "sidewindows/brackmooroptions.h"
#include "sidewindows/brackmoorpays.h"
#include "sidewindows/sidewindows.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <vector>

namespace {

// The values 0, 1 and 2 go to the child processes as text and index the targets in main, so this
// order must match the order of those targets.
enum class Which { options, about, payTable };

// Returns an empty string for any value outside the three named ones.
const char* nameOf(Which which) {
    switch (which) {
    case Which::options:
        return "options";
    case Which::about:
        return "about";
    case Which::payTable:
        return "pay table";
    }
    return "";
}

// Processor time used by the whole process, all threads, in seconds. For example, 2 s and
// 500000000 ns read as 2.5. The difference of two readings is time spent working, not wall time.
double processSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

// One game with a played slot, started and painted, ready for the click.
struct Game {
    Game()
        : display([] { return ScreenArea::allFree(QSize(1024, 768)); }),
          platform{clock,  settings, sound,
                   random, boxes,    display,
                   [] {},  {},       [](const QString&) { return true; }} {
        // All settings are written before the window is built below, so its constructor and
        // Form_Load find them.
        settings.set("brackmoor", "notice", "firststart", "-1");
        for (const auto& [key, value] : {std::pair{"currentplayer", "Bartholomew"},
                                         {"games", "1234"},
                                         {"wager", "98765"},
                                         {"total", "87654"},
                                         {"bank", "76543"},
                                         {"amountinvested", "50000"}})
            settings.set("brackmoor", "player1", key, value);
        window = std::make_unique<brackmoor>(platform, mod);
        window->Form_Load();
        // Update requests still queued are delivered now, and grab then paints every control into
        // a pixmap. This way the main window is fully drawn before anything is timed.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateRequest);
        window->grab();
    }

    RealClock clock;
    MemorySettingsStore settings;
    RecordingSoundOutput sound;
    SeededRandom random;
    ScriptedMessageBoxes boxes;
    DisplayMode display;
    // Members are built in declaration order. Everything platform refers to is declared above it,
    // and mod and window come after it. Moving platform higher would hand it members not yet
    // built.
    Platform platform;
    Modbrackmoor mod{settings, display};
    std::unique_ptr<brackmoor> window;
};

// Returns the side window the click opened, after a complete paint of it. About and pay table have
// the menu picture shown before their item is clicked.
QWidget* clickAndPaint(Game& game, Which which) {
    brackmoor& w = *game.window;
    QWidget* opened = nullptr;
    switch (which) {
    case Which::options:
        w.btnoptions->onClick();
        opened = w.sideWindows->options();
        break;
    case Which::about:
        w.menupic->show();
        w.about->onClick();
        opened = w.sideWindows->aboutWindow();
        break;
    case Which::payTable:
        w.menupic->show();
        w.mnuviewpaytable->onClick();
        opened = w.sideWindows->payTable();
        break;
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateRequest);
    opened->grab(); // a complete paint of the window and every control on it
    return opened;
}

// Runs in a fresh child process, so fonts and art are cold. Setup and the main window's paint are
// not timed; only the click and the side window's paint are. Nanoseconds become milliseconds, so
// 42500000 ns gives 42.5.
double oneOpening(int argc, char** argv, Which which, double scale) {
    QApplication app(argc, argv);
    artwork::registerFonts();
    pictures::install(&artwork::render, &artwork::nativeSize);
    Game game;
    // The main window in the scaled mode, painted, before the click.
    game.window->canvas->setScale(scale);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateRequest);
    game.window->grab();
    QElapsedTimer clock;
    clock.start();
    clickAndPaint(game, which);
    return double(clock.nsecsElapsed()) / 1e6;
}

// Share of one core the game takes over `seconds` of idling with the window open.
double idlePercent(int argc, char** argv, Which which, double seconds) {
    QApplication app(argc, argv);
    artwork::registerFonts();
    pictures::install(&artwork::render, &artwork::nativeSize);
    Game game;
    clickAndPaint(game, which);
    double cpuAtStart = 0;
    QElapsedTimer wall;
    // The 300 ms wait keeps the opening's own work out of the reading. The share is 100 times
    // processor time over wall time, so 0.02 s used in 5 s prints 0.400.
    QTimer::singleShot(300, [&] { // settled
        cpuAtStart = processSeconds();
        wall.start();
        QTimer::singleShot(int(seconds * 1000), [&] {
            const double used = processSeconds() - cpuAtStart;
            std::printf("%.3f\n", 100.0 * used / (double(wall.nsecsElapsed()) / 1e9));
            QCoreApplication::quit();
        });
    });
    // Runs until the inner timer quits. The locals captured by reference live until exec returns.
    // The figure goes out on standard output and the returned 0 is not used.
    app.exec();
    return 0;
}

// Takes a copy and sorts it. An even count gives the upper middle: of four samples, the one at
// index 2.
double medianOf(std::vector<double> samples) {
    std::sort(samples.begin(), samples.end());
    return samples[samples.size() / 2];
}

// Each run starts this same program afresh with the given arguments and reads its printed number.
// Output that does not parse as a number counts as 0.
std::vector<double> samplesOf(const QStringList& arguments, int runs) {
    std::vector<double> samples;
    for (int i = 0; i < runs; ++i) {
        QProcess child;
        child.start(QCoreApplication::applicationFilePath(), arguments);
        child.waitForFinished(60000);
        samples.push_back(child.readAllStandardOutput().trimmed().toDouble());
    }
    return samples;
}

} // namespace

int main(int argc, char** argv) {
    // The two child modes need their arguments present before argv[2] and argv[3] are read. Any
    // other first argument is taken as the run count.
    if (argc > 3 && QByteArray(argv[1]) == "--once") {
        const auto which = Which(std::atoi(argv[2]));
        std::printf("%.3f\n", oneOpening(argc, argv, which, std::atof(argv[3])));
        return 0;
    }
    if (argc > 2 && QByteArray(argv[1]) == "--idle") {
        idlePercent(argc, argv, Which(std::atoi(argv[2])), 5.0);
        return 0;
    }
    // A non-numeric or zero count becomes 1.
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 11;
    // The parent needs an application object for applicationFilePath, but it opens no window.
    QCoreApplication app(argc, argv);
    // Targets in milliseconds, indexed by int(which): options 100, about and pay table 150.
    const double targets[] = {100, 150, 150};
    for (Which which : {Which::options, Which::about, Which::payTable}) {
        for (double scale : {1.0, 1.8}) {
            std::vector<double> samples =
                samplesOf({"--once", QString::number(int(which)), QString::number(scale)}, runs);
            // Sorted here for the min and max; medianOf sorts its own copy.
            std::sort(samples.begin(), samples.end());
            std::printf("%-9s at %.1f: click to painted window, first opening: median %.1f ms, "
                        "min %.1f, max %.1f (target under %.0f ms, %d runs)\n",
                        nameOf(which), scale, medianOf(samples), samples.front(), samples.back(),
                        targets[int(which)], runs);
        }
    }
    for (Which which : {Which::options, Which::about, Which::payTable}) {
        // One child per window, each idling 5 s.
        const double percent = samplesOf({"--idle", QString::number(int(which))}, 1).front();
        std::printf("%-9s open, game idle: %.2f %% of one core over 5 s (target under 1 %%)\n",
                    nameOf(which), percent);
    }
    return 0;
}
