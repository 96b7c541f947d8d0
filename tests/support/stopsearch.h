// Finds reel stops whose draw has a wanted outcome, with the outcome engine itself, so
// a test can script the random draws of a spin by what the spin should show.
#pragma once

#include "shared/gamestate.h"
#include "shared/playerslot.h"
#include "spinoutcome/outcomerecords.h"
#include "spinoutcome/spinengine.h"

#include <array>
#include <functional>
#include <initializer_list>
#include <vector>

struct Stops {
    std::array<int, 6> stop{}; // reels 1 to 5
    int32_t spinwin = 0;
    int16_t scattercount = 0;
    int16_t flagcount = 0;
    int16_t linesWon = 0; // pay lines won, scatters aside

    // The seven draws of one evaluation: reel 1, reel 2, logomorph, reels 3 to 5, and
    // the pay-out control's acceptance draw.
    std::vector<int> draws(int acceptance = 1, int logomorph = 2) const {
        return {stop[1], stop[2], logomorph, stop[3], stop[4], stop[5], acceptance};
    }
};

// The value of a draw at the given bet, the logo not counting (logomorph 2).
inline Stops valueStops(std::array<int, 6> stop, int16_t lines = 25, int16_t coins = 1) {
    spinoutcome::OutcomeRecords records;
    spinoutcome::resetOutcome(records);
    records.logomorph = 2;
    for (int r = 1; r <= 5; ++r)
        spinoutcome::recordReelStop(r, stop[std::size_t(r)], records, 0);
    GameState state;
    state.linesplayed = lines;
    state.coinsperline = coins;
    PlayerSlot slot;
    slot.reelspeed = 1;
    spinoutcome::valueSpin(records, state, slot);
    int16_t linesWon = 0;
    for (int n = 1; n <= lines && n <= 25; ++n)
        linesWon = int16_t(linesWon + (records.winline[std::size_t(n)] != 0));
    return {stop, state.spinwin, records.scattercount, records.flagcount, linesWon};
}

// The first draw, in a fixed order, for which `wanted` holds.
inline Stops findStops(const std::function<bool(const Stops&)>& wanted, int16_t lines = 25,
                       int16_t coins = 1, int skip = 0) {
    for (int a = 1; a <= 22; ++a)
        for (int b = 1; b <= 22; ++b)
            for (int c = 1; c <= 22; ++c)
                for (int d = 1; d <= 22; ++d)
                    for (int e = 1; e <= 22; ++e) {
                        const Stops s = valueStops({0, a, b, c, d, e}, lines, coins);
                        if (wanted(s) && skip-- <= 0)
                            return s;
                    }
    return {};
}
