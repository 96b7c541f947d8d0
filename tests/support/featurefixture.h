// One feature of the game on the seam alone, without the main window or any other
// feature: the shared controls inside a bare window, the twelve timers on a virtual
// clock, an in-memory store, a recording sound output and scripted draws and answers.
// A test makes its feature over `seam`, gives it the timer ticks it owns and drives it.
#pragma once

#include "gamecore/seam.h"
#include "shared/displaymode.h"
#include "shared/messagebox.h"
#include "shared/random.h"
#include "shared/settingsstore.h"
#include "shared/soundoutput.h"

#include <QSize>
#include <QStringList>
#include <QWidget>

// The fake platform comes first, so it outlives the timers made on its clock.
struct FakePlatform {
    FakePlatform()
        : display([] { return QSize(1024, 768); }), platform{clock,
                                                             settings,
                                                             sound,
                                                             random,
                                                             boxes,
                                                             display,
                                                             [this] { ++programEnds; },
                                                             [this](const QString& address) {
                                                                 linksOpened << address;
                                                                 return linkOpens;
                                                             }} {}

    VirtualClock clock;
    MemorySettingsStore settings;
    RecordingSoundOutput sound;
    ScriptedRandom random;
    ScriptedMessageBoxes boxes;
    DisplayMode display;
    Platform platform;
    int programEnds = 0;
    QStringList linksOpened; // every address handed to the browser
    bool linkOpens = true;   // what the browser answers
};

struct FeatureFixture : FakePlatform,
                        GameState,
                        spinoutcome::OutcomeRecords,
                        MainControls,
                        GameTimers,
                        SharedFlags {
    FeatureFixture()
        : mod(settings, display), sounds(sound, mod.soundonoff), meters(*this, *this, mod),
          lock(*this), seam{platform, *this, *this,  mod,  sounds,          *this,
                            *this,    *this, meters, lock, closeSettlements} {
        buildControls(&window);
        createTimers(clock);
        sounds.load();
    }

    // Runs every close settlement, as the close procedure does before its save.
    void settleForClose() {
        for (const auto& settle : closeSettlements)
            settle();
    }

    Modbrackmoor mod;
    SoundBank sounds;
    Meters meters;
    PlayLock lock;
    CloseSettlements closeSettlements;
    QWidget window;
    Seam seam;
};
