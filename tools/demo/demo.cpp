// Starts the game with scripted reel draws and presses SPIN after a second, so a
// chosen moment can be looked at and captured under Xvfb:
//   brackmoor_demo win        a paid spin that wins on several lines
//   brackmoor_demo freespins  a spin that starts the free spins, then the feature
//   brackmoor_demo jackpot    three flags, the ball run, and the minor jackpot won
//   brackmoor_demo jackpotbet the same at 5 coins a line, the ball stopping on BET X 30
//   brackmoor_demo lines      a win on two lines, a wild in a shown run
//   brackmoor_demo scatters   two scatters animating, no line won
//   brackmoor_demo view       a win, then the pay-line view with the pointer on lin(14)
// A further word "sound" plays the game's sounds on the sound device; "full" (or
// "large") starts the slot in the full-screen size.
// The slot is a fresh one with 5000 credits; nothing is saved.
#include "../../tests/support/stopsearch.h"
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
#include "spinoutcome/reelmodel.h"

#include <QApplication>
#include <QCursor>
#include <QScreen>
#include <QTimer>

#include <memory>

namespace {

int linesWon(const spinoutcome::OutcomeRecords& r) {
    int won = 0;
    for (int n = 1; n <= 25; ++n)
        won += r.winline[std::size_t(n)] != 0;
    return won;
}

// A wild among the cells of line n's paid run.
bool wildInRun(const spinoutcome::OutcomeRecords& r, int n) {
    for (int reel = 1; reel <= r.matchcount[std::size_t(n)]; ++reel) {
        const int cell = spinoutcome::lineCell(n, reel);
        if (r.specialcell[std::size_t(cell)] == cell)
            return true;
    }
    return false;
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    artwork::registerFonts();
    pictures::install(&artwork::render, &artwork::nativeSize);
    const QString mode = argc > 1 ? QString::fromLatin1(argv[1]) : QStringLiteral("win");

    ScriptedRandom random;
    const auto script = [&](const Stops& s) {
        for (int d : s.draws())
            random.push(d);
    };
    // Flags on reels 1 and 2 and the logo counting as the third on reel 3.
    const auto scriptFlags = [&](int start, int target) {
        const Stops flags = findStops([](const Stops& s) {
            return recordsWithLogo(s).flagcount == 3 && s.scattercount == 2;
        });
        for (int d : flags.draws(1, 1))
            random.push(d);
        random.push(start);
        random.push(target);
    };
    const bool jackpot = mode.startsWith(QLatin1String("jackpot"));
    if (mode == QLatin1String("jackpot")) {
        scriptFlags(9, 6);
    } else if (mode == QLatin1String("jackpotbet")) {
        scriptFlags(9, 16);
    } else if (mode == QLatin1String("freespins")) {
        script(findStops([](const Stops& s) { return s.scattercount == 3 && s.flagcount < 3; }));
        for (int i = 0; i < 10; ++i)
            script(findStops(
                [](const Stops& s) {
                    return s.spinwin > 0 && s.spinwin <= 50 && s.scattercount < 2;
                },
                25, 1, i * 7));
    } else if (mode == QLatin1String("lines")) {
        script(findDraw([](const spinoutcome::OutcomeRecords& r) {
            if (linesWon(r) != 2 || r.scattercount >= 2)
                return false;
            for (int n = 1; n <= 25; ++n)
                if (r.winline[std::size_t(n)] != 0 && wildInRun(r, n))
                    return true;
            return false;
        }));
    } else if (mode == QLatin1String("scatters")) {
        script(findDraw([](const spinoutcome::OutcomeRecords& r) {
            return r.scattercount == 2 && linesWon(r) == 0;
        }));
    } else {
        script(findStops([](const Stops& s) {
            return s.spinwin >= 40 && s.spinwin <= 50 && s.scattercount < 2 && s.flagcount < 3;
        }));
    }

    RealClock clock;
    MemorySettingsStore settings;
    settings.set("brackmoor", "notice", "firststart", "-1");
    settings.set("brackmoor", "player1", "bank", "5000");
    settings.set("brackmoor", "player1", "winroll", "1");
    settings.set("brackmoor", "player1", "currentplayer", "Demo");
    bool withSound = false;
    for (int i = 2; i < argc; ++i) {
        withSound = withSound || QByteArray(argv[i]) == "sound";
        if (QByteArray(argv[i]) == "full" || QByteArray(argv[i]) == "large")
            settings.set("brackmoor", "player1", "sizescreen", "800");
    }
    if (withSound)
        settings.set("brackmoor", "player1", "soundonoff", "-1");
    RecordingSoundOutput silent;
    std::unique_ptr<ThreadedSoundOutput> device;
    if (withSound)
        device = std::make_unique<ThreadedSoundOutput>();
    SoundOutput& sound = withSound ? static_cast<SoundOutput&>(*device) : silent;
    QtMessageBoxes boxes;
    DisplayMode display([] {
        const QScreen* screen = QGuiApplication::primaryScreen();
        return ScreenArea{screen->geometry(), screen->availableGeometry()};
    });
    // The demo opens no web page.
    Platform platform{clock,
                      settings,
                      sound,
                      random,
                      boxes,
                      display,
                      [] { QCoreApplication::exit(0); },
                      {},
                      [](const QString&) { return false; }};
    Modbrackmoor mod(settings, display);
    brackmoor window(platform, mod);
    window.Form_Load();
    if (mode == QLatin1String("jackpotbet"))
        for (int i = 0; i < 3; ++i) // 5 coins a line
            window.btnbet_MouseDown();
    if (jackpot) { // meters as a slot that has played a while
        mod.grand = 2004550;
        mod.major = 202700;
        mod.minor = 3800;
    }
    QTimer::singleShot(1000, &window, [&] {
        window.btnspin_MouseDown();
        window.btnspin_MouseUp();
    });
    if (mode == QLatin1String("view")) {
        QTimer::singleShot(6000, &window, [&] {
            window.menupic->show();
            window.viewpaylines->setValue(true);
            // The pointer onto lin(14): the platform's own move raises the hover.
            const QWidget* marker = window.lin[14];
            QCursor::setPos(marker->mapToGlobal(marker->rect().center()));
        });
    }
    return app.exec();
}
