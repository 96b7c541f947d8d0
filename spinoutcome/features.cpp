/*
 * Turns an accepted spin's records into feature state: the free-spin award and per-spin
 * bookkeeping, the jackpot run's start, and the meters' growth. Counters change through
 * checked::add and checked::assign, and free-spin wins reach freespinwin through money::hold under
 * a BookAs. The ledger therefore books them as free-spin wins.
 */
#include "spinoutcome/features.h"

#include "shared/checked.h"
#include "shared/gamestate.h"
#include "shared/playerslot.h"
#include "shared/random.h"
#include "spinoutcome/moneypath.h"
#include "spinoutcome/outcomerecords.h"
#include "spinoutcome/paytable.h"

namespace spinoutcome {

namespace {

std::int16_t spinsToCome(std::int16_t scattercount) {
    // A count outside 0 to reelCount would index past freeSpinsToCome, so it gives no spins.
    if (scattercount < 0 || scattercount > reelCount)
        return 0;
    return freeSpinsToCome[static_cast<std::size_t>(scattercount)];
}

void growMeter(std::int32_t& meter, const JackpotMeterRule& rule) {
    // A meter below its floor is set to the floor and does not also grow on this call.
    if (meter >= rule.floor)
        checked::add(meter, rule.growth);
    else
        meter = rule.floor;
}

} // namespace

int winTierSound(std::int32_t spinwin) {
    if (spinwin <= 0)
        return 0;
    // Tiers are tried in order, and the first whose upTo covers the win gives the sound.
    for (const WinTier& tier : winTiers) {
        if (spinwin <= tier.upTo)
            return tier.sound;
    }
    // A win above every tier's upTo takes the top sound.
    return topWinSound;
}

bool startsFreeSpins(const OutcomeRecords& records) {
    return records.scattercount >= freeSpinScatters;
}

void startFreeSpinTrigger(GameState& state, PlayerSlot& slot) {
    const money::BookAs won(money::Kind::freeSpinWin);
    money::hold(state.freespinwin, state.spinwin);
    checked::add(slot.howmanyspins, 1);
}

void awardFreeSpins(GameState& state, std::int16_t scattercount, bool retrigger) {
    const std::int16_t toCome = spinsToCome(scattercount);
    if (toCome == 0)
        return;
    // With toCome 10, a first trigger adds 11 and a retrigger adds 10.
    checked::add(state.freespinsawarded, retrigger ? toCome : toCome + 1);
}

FreeSpinBooking bookFreeSpin(GameState& state, std::int16_t scattercount) {
    FreeSpinBooking booking;
    const bool triggered = scattercount >= freeSpinScatters;
    if (!triggered) {
        const money::BookAs won(money::Kind::freeSpinWin);
        money::hold(state.freespinwin, state.spinwin);
    }
    if (state.freespinsplayed > 0 && !triggered) {
        booking.nextSpinQueued = true;
        // Read before this spin is counted: awarded 11 and played 3 give 7, which matches 11 less
        // the 4 played after the increment below.
        checked::assign(booking.spinsleft,
                        static_cast<long long>(state.freespinsawarded) - 1 - state.freespinsplayed);
    }
    checked::add(state.freespinsplayed, 1);
    // A spin that triggers never ends the feature here.
    booking.featureEnds = !triggered && state.freespinsplayed == state.freespinsawarded;
    return booking;
}

bool startsJackpot(const OutcomeRecords& records) {
    return records.flagcount >= jackpotFlagsNeeded;
}

void startJackpotRun(JackpotRun& run, RandomSource& random) {
    // The whole run is reset first, so nothing from an earlier run reaches the feature; only the
    // start field is drawn.
    run = JackpotRun{};
    run.jackpotfield = static_cast<std::int16_t>(random.draw(jackpotFieldCount));
}

void growJackpotMeters(PlayerSlot& slot) {
    growMeter(slot.grand, grandMeter);
    growMeter(slot.major, majorMeter);
    growMeter(slot.minor, minorMeter);
}

} // namespace spinoutcome
