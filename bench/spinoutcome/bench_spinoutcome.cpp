// The outcome engine's speed: one whole paid spin, and valuing every stop combination.
#include "shared/gamestate.h"
#include "shared/playerslot.h"
#include "shared/random.h"
#include "spinoutcome/spinengine.h"

#include <benchmark/benchmark.h>

using namespace spinoutcome;

namespace {

void prepareBet(GameState& state, PlayerSlot& slot) {
    state.linesplayed = 25;
    state.coinsperline = 1;
    slot.machinepay = 4;
    slot.bank = 1000000000;
}

// Reset, five reel draws, valuing, bookings and control, redrawn until accepted.
void BM_PaidSpin(benchmark::State& run) {
    GameState state;
    PlayerSlot slot;
    prepareBet(state, slot);
    OutcomeRecords records;
    SeededRandom random(20240607);
    long long refusals = 0;
    for (auto _ : run) {
        refusals += completeSpin(records, state, slot, random);
        benchmark::DoNotOptimize(state.spinwin);
        if (slot.bank < 1000)
            slot.bank = 1000000000;
    }
    run.counters["refusals per spin"] =
        benchmark::Counter(static_cast<double>(refusals), benchmark::Counter::kAvgIterations);
    run.SetItemsProcessed(run.iterations());
}
BENCHMARK(BM_PaidSpin);

// The random draws of one attempt alone (five stops, logomorph, acceptance), to tell
// the generator's share of a paid spin from the engine's.
void BM_DrawsOfOneAttempt(benchmark::State& run) {
    SeededRandom random(20240607);
    for (auto _ : run) {
        int sum = 0;
        for (int reel = 1; reel <= reelCount; ++reel)
            sum += random.draw(stopCount);
        sum += random.draw(2) + random.draw(4);
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_DrawsOfOneAttempt);

// All 22^5 stop combinations at 25 lines, each through the reset, the five reels and
// the valuing, as the window would value it.
void BM_ValueEveryCombination(benchmark::State& run) {
    GameState state;
    PlayerSlot slot;
    prepareBet(state, slot);
    OutcomeRecords records;
    for (auto _ : run) {
        long long paid = 0;
        for (int s1 = 1; s1 <= stopCount; ++s1)
            for (int s2 = 1; s2 <= stopCount; ++s2)
                for (int s3 = 1; s3 <= stopCount; ++s3)
                    for (int s4 = 1; s4 <= stopCount; ++s4)
                        for (int s5 = 1; s5 <= stopCount; ++s5) {
                            resetOutcome(records);
                            recordReelStop(1, s1, records, 0);
                            recordReelStop(2, s2, records, 0);
                            recordReelStop(3, s3, records, 0);
                            recordReelStop(4, s4, records, 0);
                            recordReelStop(5, s5, records, 0);
                            valueSpin(records, state, slot);
                            paid += state.spinwin;
                        }
        benchmark::DoNotOptimize(paid);
    }
    run.SetItemsProcessed(run.iterations() * 5153632LL);
}
BENCHMARK(BM_ValueEveryCombination)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

BENCHMARK_MAIN();
