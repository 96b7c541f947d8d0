// Flags and display cursors of the main window that more than one part of the game
// reads or writes: key preview, the win displays' frame counters and the ball run's
// start state left by the jackpot trigger.
#pragma once

#include "spinoutcome/features.h"

#include <cstdint>

struct SharedFlags {
    // While true the window sees every key first and the space bar can spin.
    bool KeyPreview = true;

    // Display cursors of the win displays, cleared by every paid spin's start.
    int16_t scatterframe = 0;
    int16_t animframe = 0;
    int16_t flashticks = 0;

    // The ball run's start state, left by the jackpot trigger for the jackpot feature.
    spinoutcome::JackpotRun jackpotrun;
};
