// The spin outcome engine: the reel draw, the valuing of a draw, the bookings and the
// pay-out control. Standard library only. The main window owns the state and runs a
// spin through completeSpin, doing its own work (the spin-start reset, yields) at the
// steps the engine hands back to it.
#pragma once

#include <cstdint>

#include "spinoutcome/outcomerecords.h"

class RandomSource;
struct GameState;
struct PlayerSlot;

namespace spinoutcome {

// Clears the records the spin-start reset clears: every hit sum, matchcount,
// specialcell, animatecell, scattercell, flagcell, scattercount, flagcount and
// logomorph. winline (cleared by the valuing), reeltop1 .. reeltop5 and currentline
// are left alone.
void resetOutcome(OutcomeRecords& records);

// One reel's draw: on reel 3 first logomorph from 1 to 2, then the stop from 1 to 22,
// then recordReelStop. `freespinson` is the game's flag (-1 while free spins run): jackpot
// flags do not count then. Returns the stop, or 0 for a reel outside 1 to 5.
int drawReel(int reel, OutcomeRecords& records, RandomSource& random, std::int16_t freespinson);

// Records what reel `reel` shows at `stop`: its display offset, its share of the hit
// sums (reel 1 sets, the others add) and its wild, scatter and flag cells. The reset
// must have run before reel 1. A reel or stop out of range changes nothing.
void recordReelStop(int reel, int stop, OutcomeRecords& records, std::int16_t freespinson);

// The valuing of a complete draw, after the window's yield that opens the evaluation:
// reelspeed 0 becomes 1, freespinwin is cleared outside free spins, spinwin and atrisk
// start from 0, winline is cleared; then the scatter pay, the pays of lines 1 to
// linesplayed, currentline left at linesplayed + 1 and countstep 1 after a win.
void valueSpin(OutcomeRecords& records, GameState& state, PlayerSlot& slot);

enum class Settlement { accepted, refused };

// Books the valued spin (paid: total, wager, games, bank; free: total) and makes the
// acceptance draw from 1 to machinepay. A win above twice the total bet stands only
// when the draw is 1; a refused spin has its bookings put back exactly as they were,
// spinwin and scattercount set to 0, and must be drawn again from reel 1.
Settlement bookSpin(OutcomeRecords& records, GameState& state, PlayerSlot& slot,
                    RandomSource& random);

// What the caller does between the engine's steps of one attempt.
class SpinSteps {
  public:
    virtual ~SpinSteps() = default;
    // After the records are cleared, before reel 1 is drawn.
    virtual void beforeDraw() {}
    // After reel 5 is drawn, before the draw is valued and booked.
    virtual void beforeValuing() {}
};

// A whole spin up to its accepted draw, as the window runs it: reset, the five reels,
// valuing, bookings and control, again from the reset for as long as the control
// refuses. Returns how many draws were refused. The random draws of one attempt come
// in this order, so a scripted sequence replays a spin exactly:
//   reel 1 stop (1..22), reel 2 stop (1..22), logomorph (1..2), reel 3 stop (1..22),
//   reel 4 stop (1..22), reel 5 stop (1..22), acceptance (1..machinepay).
// After the accepted draw the window's evaluation may draw once more: the jackpot ball's
// start field (1..16) when the spin starts the jackpot feature.
int completeSpin(OutcomeRecords& records, GameState& state, PlayerSlot& slot, RandomSource& random,
                 SpinSteps* steps = nullptr);

// The total bet in credits: coinsperline x linesplayed.
std::int32_t totalBet(const GameState& state);

// The game's yes/no flags hold -1 for yes.
constexpr std::int16_t flagSet = -1;
bool freeSpinsRunning(const GameState& state);

} // namespace spinoutcome
