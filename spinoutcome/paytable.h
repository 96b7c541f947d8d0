// What the reels are worth: line pays, scatter pays, the free-spin award, the win
// tiers and the jackpot meters. Every amount the game pays or grows lives here.
#pragma once

#include <array>
#include <cstdint>

#include "spinoutcome/reelmodel.h"

namespace spinoutcome {

struct LinePay {
    std::int32_t threeOfAKind;
    std::int32_t fourOfAKind;
    std::int32_t fiveOfAKind;
};

// Coins paid per coin bet on the line, indexed by line symbol (pay-table order).
inline constexpr std::array<LinePay, lineSymbolCount> payTable = {{
    {20, 50, 75},     // tanflag
    {300, 600, 1500}, // captain
    {30, 75, 125},    // bandanaskull
    {15, 25, 50},     // coins
    {50, 100, 300},   // blackship
    {5, 10, 50},      // treasuremap
    {10, 25, 50},     // parrot
    {10, 15, 50},     // pistol
    {20, 50, 75},     // shipcutlass
    {5, 10, 50},      // cannon
}};

// The hit sums that pay, from the reel weights 8, 7, 6, 10, 20: reels 1-2-3 (21) and
// 1-2-3-5 (41) are three of a kind, 1-2-3-4 (31) four, all five (51) five. Every other
// sum is a run that is too short or does not start on reel 1.
struct PayingHitSum {
    std::int16_t sum;
    std::int16_t matchCount;
};
inline constexpr std::array<PayingHitSum, 4> payingHitSums = {{{21, 3}, {41, 3}, {31, 4}, {51, 5}}};

constexpr int largestHitSum = 51;

inline constexpr std::array<std::int16_t, largestHitSum + 1> matchCountOfHitSum = [] {
    std::array<std::int16_t, largestHitSum + 1> counts{};
    for (const PayingHitSum& paying : payingHitSums)
        counts[static_cast<std::size_t>(paying.sum)] = paying.matchCount;
    return counts;
}();

constexpr std::int32_t linePay(Symbol symbol, int matchCount) {
    const LinePay& pay = payTable[static_cast<std::size_t>(symbol)];
    switch (matchCount) {
    case 3:
        return pay.threeOfAKind;
    case 4:
        return pay.fourOfAKind;
    case 5:
        return pay.fiveOfAKind;
    default:
        return 0;
    }
}

// Scatter pays in multiples of the total bet, by the number of reels showing a scatter.
inline constexpr std::array<std::int32_t, reelCount + 1> scatterPayMultiple = {0, 0, 1, 5, 10, 20};

// A win above this many total bets is a big win, which stands only when the acceptance
// draw comes up 1.
constexpr std::int32_t bigWinBets = 2;

// Coins bet per line at each bet level 1 to 6.
constexpr std::array<std::int16_t, 6> coinsPerLevel = {1, 2, 3, 5, 10, 20};
// The coins per line of a bet level; any other level leaves them as they are.
constexpr std::int16_t coinsForLevel(std::int16_t betlevel, std::int16_t coinsperline) {
    return betlevel >= 1 && betlevel <= 6 ? coinsPerLevel[std::size_t(betlevel - 1)] : coinsperline;
}

// Free spins that follow a trigger (or, in a retrigger, are added to those still to
// come), by the number of scatters in view; fewer than three award none.
inline constexpr std::array<std::int16_t, reelCount + 1> freeSpinsToCome = {0, 0, 0, 10, 15, 20};
constexpr std::int16_t freeSpinScatters = 3;

// Win tiers: the win-sound number (winsound1 .. winsound11) for a paid win, by the
// highest win in credits each tier covers. A win of 0 plays nothing; above the last
// bound plays the last sound.
struct WinTier {
    std::int32_t upTo;
    int sound;
};
inline constexpr std::array<WinTier, 12> winTiers = {{
    {10, 1},
    {21, 2},
    {30, 3},
    {40, 4},
    {50, 5},
    {100, 3},
    {120, 6},
    {150, 7},
    {200, 8},
    {300, 3},
    {600, 9},
    {750, 10},
}};
constexpr int topWinSound = 11;

// The progressive jackpot meters: the floor a meter starts from (and returns to when
// won) and what every qualifying paid spin adds, in credits.
struct JackpotMeterRule {
    std::int32_t floor;
    std::int32_t growth;
};
constexpr JackpotMeterRule grandMeter = {2000000, 50};
constexpr JackpotMeterRule majorMeter = {200000, 30};
constexpr JackpotMeterRule minorMeter = {2000, 20};

// Fields of the jackpot board; the ball run starts from one drawn at random.
constexpr int jackpotFieldCount = 16;
// This many counted jackpot flags start the jackpot feature.
constexpr std::int16_t jackpotFlagsNeeded = 3;

} // namespace spinoutcome
