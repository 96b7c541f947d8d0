// What an accepted spin hands on: its win tier, the free-spin award and bookkeeping,
// the jackpot trigger's start state and the growth of the jackpot meters. The window
// runs the timers, sounds, banners and yields around these calls.
#pragma once

#include <cstdint>

class RandomSource;
struct GameState;
struct PlayerSlot;

namespace spinoutcome {

struct OutcomeRecords;

// The win sound of a paid spin: n for winsound<n> (1 to 11), 0 for none.
int winTierSound(std::int32_t spinwin);

// --- Free spins -----------------------------------------------------------------------

bool startsFreeSpins(const OutcomeRecords& records);

// The first steps of a trigger: the triggering spin's win goes into the feature total
// once, and the statistic of features won grows by 1.
void startFreeSpinTrigger(GameState& state, PlayerSlot& slot);

// The award, for `scattercount` scatters. `retrigger` is whether the feature was
// already running when this trigger began (the window sets freespinson during the
// trigger, so it must remember). A first trigger counts the triggering spin as one of
// the awarded spins, because its bookkeeping counts it as played: 3, 4, 5 scatters give
// 11, 16, 21, which leaves 10, 15, 20 to come. A retriggering spin was already one of
// the awarded spins, so a retrigger adds exactly 10, 15 or 20 to the spins still to come.
void awardFreeSpins(GameState& state, std::int16_t scattercount, bool retrigger);

struct FreeSpinBooking {
    bool nextSpinQueued = false; // start Timerrespin and show spinsleft
    std::int16_t spinsleft = 0;  // the free spins still to come after this one
    bool featureEnds = false;    // this was the last awarded spin: end the feature
};

// The bookkeeping of every spin evaluated while free spins run, the triggering spin
// included: the win into freespinwin (a triggering spin put it there already), and the
// spin counted as played. The window shows freespinwin on the win meters after this
// call and acts on the result.
FreeSpinBooking bookFreeSpin(GameState& state, std::int16_t scattercount);

// --- Jackpot ----------------------------------------------------------------------------

// Three counted flags. The trigger's first step sets flagcount back to 0, so the
// feature cannot start twice from one spin.
bool startsJackpot(const OutcomeRecords& records);

// The ball run's state as the jackpot trigger leaves it for the jackpot feature.
struct JackpotRun {
    std::int16_t jackpotfield = 0; // 1 to 16: where the ball starts
    std::int16_t jackpotlaps = 0;
    std::int16_t jackpotinterval = 0; // ms
    std::int16_t jackpottarget = 0;
    std::int16_t jackpotslowing = 0;
    std::int16_t ballleft = 0; // twips
    std::int16_t balltop = 0;  // twips
};

// Zeroes the run and draws its start field from 1 to 16.
void startJackpotRun(JackpotRun& run, RandomSource& random);

// After every paid spin that ends as a paid spin: each meter grows, or jumps to its
// floor when below it. A growth that would leave the 32-bit range is not stored.
void growJackpotMeters(PlayerSlot& slot);

} // namespace spinoutcome
