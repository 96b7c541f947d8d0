// What a feature of the game (the win displays, the jackpot, the gamble, the side
// windows) may touch, and nothing more: the game state and outcome records, the slot
// in use and its store, the sound bank, the main window's shared controls and flags,
// the twelve timers, the meter writers, the play lock, the close settlements and the
// platform's clock, draws and boxes. A feature never sees the window itself; the window
// builds one Seam over its own parts and hands it to each feature it owns.
#pragma once

#include "gamecore/gametimers.h"
#include "gamecore/maincontrols.h"
#include "gamecore/meters.h"
#include "gamecore/modbrackmoor.h"
#include "gamecore/playlock.h"
#include "gamecore/sharedflags.h"
#include "gamecore/soundbank.h"
#include "platform/clock.h"
#include "platform/platform.h"
#include "shared/gamestate.h"
#include "spinoutcome/outcomerecords.h"

#include <functional>
#include <vector>

// Whatever a feature still holds when the game closes is paid into the credit by its
// entry here, before the save.
using CloseSettlements = std::vector<std::function<void()>>;

struct Seam {
    Platform& platform;
    GameState& state;
    spinoutcome::OutcomeRecords& records;
    Modbrackmoor& mod;
    SoundBank& sounds;
    MainControls& controls;
    SharedFlags& flags;
    GameTimers& timers;
    Meters& meters;
    PlayLock& lock;
    CloseSettlements& closeSettlements;

    void yield() const { platform.clock.yield(); }
    void pause(int milliseconds) const { platform.clock.pause(milliseconds); }
};
