// Starts the game with scripted reel draws and presses SPIN after a second, so a
// chosen moment can be looked at and captured under Xvfb:
//   brackmoor_demo win        a paid spin that wins on several lines
//   brackmoor_demo freespins  a spin that starts the free spins, then the feature
//   brackmoor_demo jackpot    three flags, the ball run, and the minor jackpot won
//   brackmoor_demo jackpotbet the same at 5 coins a line, the ball stopping on BET X 30
// A second word "sound" plays the game's sounds on the sound device; a word "full"
// after the mode starts the slot in the full-screen size.
// The slot is a fresh one with 5000 credits; nothing is saved.
#include "../../tests/support/stopsearch.h"
#include "assets/artwork.h"
#include "gamecore/modbrackmoor.h"
#include "gamewindow/brackmoor.h"
#include "shared/clock.h"
#include "shared/displaymode.h"
#include "shared/messagebox.h"
#include "shared/platform.h"
#include "shared/random.h"
#include "shared/settingsstore.h"
#include "shared/soundoutput.h"

#include <QApplication>
#include <QScreen>
#include <QTimer>

#include <memory>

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
            spinoutcome::OutcomeRecords r;
            spinoutcome::resetOutcome(r);
            r.logomorph = 1;
            for (int reel = 1; reel <= 5; ++reel)
                spinoutcome::recordReelStop(reel, s.stop[std::size_t(reel)], r, 0);
            return r.flagcount == 3 && s.scattercount == 2;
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
    const bool withSound = argc > 2 && QByteArray(argv[2]) == "sound";
    if (withSound)
        settings.set("brackmoor", "player1", "soundonoff", "-1");
    for (int i = 2; i < argc; ++i)
        if (QByteArray(argv[i]) == "full")
            settings.set("brackmoor", "player1", "sizescreen", "800");
    RecordingSoundOutput silent;
    std::unique_ptr<ThreadedSoundOutput> device;
    if (withSound)
        device = std::make_unique<ThreadedSoundOutput>();
    SoundOutput& sound = withSound ? static_cast<SoundOutput&>(*device) : silent;
    QtMessageBoxes boxes;
    DisplayMode display([] { return QGuiApplication::primaryScreen()->size(); });
    // The demo opens no web page.
    Platform platform{clock,
                      settings,
                      sound,
                      random,
                      boxes,
                      display,
                      [] { QCoreApplication::exit(0); },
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
    return app.exec();
}
