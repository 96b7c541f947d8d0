// One feature of the game on the seam alone, without the main window or any other
// feature: the shared controls inside a bare window, the twelve timers on a virtual
// clock, an in-memory store, a recording sound output and scripted draws and answers.
// A test makes its feature over `seam`, gives it the timer ticks it owns and drives it.
#pragma once

#include "fakeplatform.h"
#include "gamecore/seam.h"

#include <QWidget>

// The fake platform comes first, so it outlives the timers made on its clock.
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
