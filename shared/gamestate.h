// The main window's game state of one spin and its features. Zero when the window is
// created; 16-bit and 32-bit widths as the game fixes them. Amounts are credits.
// Standard library only, so the outcome engine can read and write it.
#pragma once

#include <cstdint>

struct GameState {
    int16_t betlevel = 0;         // 1 .. 6, mapped to coinsperline 1, 2, 3, 5, 10, 20
    int16_t linesplayed = 0;      // 1, 5, 10, 15 or 25
    int16_t coinsperline = 0;     // 1, 2, 3, 5, 10 or 20
    int16_t autoplay = 0;         // 10 on, 0 off
    int16_t autospindelay = 0;    // idle ticks an autoplay spin waits for
    int16_t idleticks = 0;        // 100 ms ticks since the last spin ended
    int16_t bellticks = 0;        // 1 .. 50 between ticks
    int16_t spacepresses = 0;     // key presses since the last spin
    int16_t countstep = 0;        // increment per count-up tick
    int16_t freespinson = 0;      // -1 while the free-spin feature runs
    int16_t freespinsawarded = 0; // the triggering spin counted
    int16_t freespinsplayed = 0;
    int32_t spinwin = 0;     // total win of the last spin
    int32_t wincounted = 0;  // amount counted up so far
    int32_t freespinwin = 0; // running total of the free-spin feature
    int32_t carriedwin = 0;  // free-spin total carried into the gamble
    int32_t atrisk = 0;      // amount at risk in the gamble
};
