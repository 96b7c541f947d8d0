// The player slot in use: everything of one of the six saved players. Every part of
// the game reads and writes these directly; the settings store keeps all six slots.
// Standard library only, so the outcome engine can book into it.
#pragma once

#include <cstdint>
#include <string>

struct PlayerSlot {
    int16_t sizescreen = 0;   // 800: play at 800 x 600; 600: desktop mode; else leave the display
    int16_t howmanyspins = 0; // free-spin features won
    int16_t soundonoff = 0;   // -1 on, 0 off (a fresh slot is silent)
    int16_t machinepay = 0;   // pay-out level 4, 3 or 2
    int16_t winroll = 0;      // 1 count wins up, 0 show at once
    int16_t reelspeed = 0;    // 1, 2, 4, 8 or 10 (1 fastest)
    int32_t amountinvested = 0;
    int32_t wager = 0;
    int32_t total = 0;
    int32_t bank = 0; // the player's credit, in cents
    int32_t games = 0;
    std::string currentplayer; // UTF-8; empty marks a vacant slot
    int16_t grandwon = 0;
    int16_t majorwon = 0;
    int16_t minorwon = 0;
    int32_t jackpotbank = 0;
    int32_t grand = 0; // the slot's own progressive jackpot meters
    int32_t major = 0;
    int32_t minor = 0;
    std::string playerslot = "1"; // "1" to "6"; never stored
};
