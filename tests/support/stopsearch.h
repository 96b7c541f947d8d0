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

// The records of a draw valued at the given bet, the logo not counting (logomorph 2);
// `spinwin` takes the draw's value.
inline spinoutcome::OutcomeRecords valuedRecords(const std::array<int, 6>& stop, int16_t lines,
                                                 int16_t coins, int32_t& spinwin) {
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
    spinwin = state.spinwin;
    return records;
}

// The value of a draw at the given bet, the logo not counting (logomorph 2).
inline Stops valueStops(std::array<int, 6> stop, int16_t lines = 25, int16_t coins = 1) {
    int32_t spinwin = 0;
    const spinoutcome::OutcomeRecords records = valuedRecords(stop, lines, coins, spinwin);
    int16_t linesWon = 0;
    for (int n = 1; n <= lines && n <= 25; ++n)
        linesWon = int16_t(linesWon + (records.winline[std::size_t(n)] != 0));
    return {stop, spinwin, records.scattercount, records.flagcount, linesWon};
}

// The records a draw leaves when the logo counts as a flag (logomorph 1).
inline spinoutcome::OutcomeRecords recordsWithLogo(const Stops& s) {
    spinoutcome::OutcomeRecords r;
    spinoutcome::resetOutcome(r);
    r.logomorph = 1;
    for (int reel = 1; reel <= 5; ++reel)
        spinoutcome::recordReelStop(reel, s.stop[std::size_t(reel)], r, 0);
    return r;
}

// The reel stops of every draw, in a fixed order, until `found` holds for one.
inline void searchDraws(const std::function<bool(const std::array<int, 6>&)>& found) {
    for (int a = 1; a <= 22; ++a)
        for (int b = 1; b <= 22; ++b)
            for (int c = 1; c <= 22; ++c)
                for (int d = 1; d <= 22; ++d)
                    for (int e = 1; e <= 22; ++e)
                        if (found({0, a, b, c, d, e}))
                            return;
}

// The first draw, in a fixed order, for which `wanted` holds.
inline Stops findStops(const std::function<bool(const Stops&)>& wanted, int16_t lines = 25,
                       int16_t coins = 1, int skip = 0) {
    Stops result;
    searchDraws([&](const std::array<int, 6>& stop) {
        const Stops s = valueStops(stop, lines, coins);
        if (!wanted(s) || skip-- > 0)
            return false;
        result = s;
        return true;
    });
    return result;
}

// The first draw (in a fixed order) whose records satisfy `wanted`, valued at 25 lines
// and one coin, the logo not counting; a draw that starts the jackpot is passed over.
inline Stops findDraw(const std::function<bool(const spinoutcome::OutcomeRecords&)>& wanted) {
    Stops result;
    searchDraws([&](const std::array<int, 6>& stop) {
        int32_t spinwin = 0;
        const spinoutcome::OutcomeRecords records = valuedRecords(stop, 25, 1, spinwin);
        if (records.flagcount >= 3 || !wanted(records))
            return false;
        result = {stop, spinwin, records.scattercount, records.flagcount};
        return true;
    });
    return result;
}
