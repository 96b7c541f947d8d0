#include "spinoutcome/spinengine.h"

#include "shared/checked.h"
#include "shared/gamestate.h"
#include "shared/playerslot.h"
#include "shared/random.h"
#include "spinoutcome/moneypath.h"
#include "spinoutcome/paytable.h"

#include <algorithm>
#include <utility>

namespace spinoutcome {

namespace {

constexpr int firstLine = 1;

template <typename Array> void clearFromOne(Array& values) {
    std::fill(values.begin() + 1, values.end(), std::int16_t{0});
}

// Per reel and row: the reel's weight on every line through that row, 0 on the others.
// Adding a whole row at once visits every line as the row lists do, but in one sweep
// the compiler can vectorise.
using RowWeights = std::array<std::array<OutcomeRecords::LineArray, rowCount>, reelCount>;
constexpr RowWeights rowWeights = [] {
    RowWeights weights{};
    for (std::size_t reel = 0; reel < reelCount; ++reel) {
        for (std::size_t row = 0; row < rowCount; ++row) {
            for (std::int16_t line : rowLists[reel][row]) {
                if (line != 0) // 0 pads the list and names no line
                    weights[reel][row][static_cast<std::size_t>(line)] = reelWeights[reel];
            }
        }
    }
    return weights;
}();

constexpr int lineSlots = lineCount + 1;

// The hit sums are built and read a whole row of 26 line slots at a time, for all ten
// arrays at once where a wild or the valuing needs them all. Naming the ten arrays at
// compile time (rather than looping over them) lets the compiler turn each sweep into
// a few vector instructions, which keeps valuing every stop combination within a second.
template <std::size_t... Block> struct EveryHitArray {
    // Reel 1 sets instead of adding. That is the same sum only because the reset has
    // just cleared the arrays; it keeps reel 1 from building on anything left behind.
    static void set(OutcomeRecords& records, const OutcomeRecords::LineArray& weights) {
        for (int line = 0; line < lineSlots; ++line) {
            const std::int16_t weight = weights[static_cast<std::size_t>(line)];
            ((hitAt<Block>(records, line) = weight != 0 ? weight : hitAt<Block>(records, line)),
             ...);
        }
    }

    static void add(OutcomeRecords& records, const OutcomeRecords::LineArray& weights) {
        for (int line = 0; line < lineSlots; ++line) {
            const std::int16_t weight = weights[static_cast<std::size_t>(line)];
            ((hitAt<Block>(records, line) =
                  static_cast<std::int16_t>(hitAt<Block>(records, line) + weight)),
             ...);
        }
    }

    // Non-zero on the lines where any symbol's hit sum pays, else 0.
    static OutcomeRecords::LineArray payingLines(const OutcomeRecords& records) {
        OutcomeRecords::LineArray marks{};
        for (int line = 0; line < lineSlots; ++line) {
            marks[static_cast<std::size_t>(line)] =
                static_cast<std::int16_t>((isPayingSum(hitAt<Block>(records, line)) | ...));
        }
        return marks;
    }

  private:
    template <std::size_t Index, typename Records> static auto& hitAt(Records& records, int line) {
        return (records.*detail::hitArrays[Index])[static_cast<std::size_t>(line)];
    }

    static std::int16_t isPayingSum(std::int16_t sum) {
        // Four separate tests giving all-ones or zero, so that each becomes one vector
        // comparison and the results combine without masking.
        static_assert(payingHitSums.size() == 4);
        const std::int16_t first = sum == payingHitSums[0].sum ? -1 : 0;
        const std::int16_t second = sum == payingHitSums[1].sum ? -1 : 0;
        const std::int16_t third = sum == payingHitSums[2].sum ? -1 : 0;
        const std::int16_t fourth = sum == payingHitSums[3].sum ? -1 : 0;
        return static_cast<std::int16_t>(first | second | third | fourth);
    }
};

template <std::size_t... Block>
EveryHitArray<Block...> everyHitArray(std::index_sequence<Block...>);
using AllHitArrays = decltype(everyHitArray(std::make_index_sequence<lineSymbolCount>{}));

void countHits(Symbol symbol, OutcomeRecords& records, const OutcomeRecords::LineArray& weights,
               bool firstReel) {
    OutcomeRecords::LineArray& hits = records.hits(symbol);
    for (int line = 0; line < lineSlots; ++line) {
        const auto at = static_cast<std::size_t>(line);
        hits[at] = firstReel ? (weights[at] != 0 ? weights[at] : hits[at])
                             : static_cast<std::int16_t>(hits[at] + weights[at]);
    }
}

} // namespace

std::int32_t totalBet(const GameState& state) {
    return static_cast<std::int32_t>(state.coinsperline) * state.linesplayed;
}

bool freeSpinsRunning(const GameState& state) {
    return state.freespinson != 0;
}

void resetOutcome(OutcomeRecords& records) {
    clearFromOne(records.scattercell);
    clearFromOne(records.flagcell);
    records.scattercount = 0;
    records.flagcount = 0;
    records.logomorph = 0;
    clearFromOne(records.animatecell);
    clearFromOne(records.specialcell);
    for (int symbol = 0; symbol < lineSymbolCount; ++symbol)
        clearFromOne(records.hits(static_cast<Symbol>(symbol)));
    clearFromOne(records.matchcount);
}

int drawReel(int reel, OutcomeRecords& records, RandomSource& random, std::int16_t freespinson) {
    if (!isValidReel(reel))
        return 0;
    if (reel == 3)
        records.logomorph = static_cast<std::int16_t>(random.draw(2));
    const int stop = random.draw(stopCount);
    recordReelStop(reel, stop, records, freespinson);
    return stop;
}

void recordReelStop(int reel, int stop, OutcomeRecords& records, std::int16_t freespinson) {
    if (!isValidReel(reel) || !isValidStop(stop))
        return;
    const auto reelIndex = static_cast<std::size_t>(reel - 1);
    records.reeltop(reel) = displayOffset(stop);

    const bool firstReel = reel == 1;
    const bool flagsCount = freespinson == 0;
    for (int row = 0; row < rowCount; ++row) {
        const Symbol symbol = windowSymbol(reel, stop, row);
        const auto& weights = rowWeights[reelIndex][static_cast<std::size_t>(row)];
        const int cell = cellNumber(reel, row);
        const auto cellValue = static_cast<std::int16_t>(cell);

        if (isLineSymbol(symbol)) {
            countHits(symbol, records, weights, firstReel);
            continue;
        }
        switch (symbol) {
        case Symbol::wild:
            if (firstReel)
                AllHitArrays::set(records, weights);
            else
                AllHitArrays::add(records, weights);
            records.specialcell[static_cast<std::size_t>(cell)] = cellValue;
            break;
        case Symbol::scatter:
            checked::add(records.scattercount, 1);
            records.scattercell[reelIndex + 1] = cellValue;
            break;
        case Symbol::jackpotflag:
            records.flagcell[reelIndex + 1] = cellValue;
            if (flagsCount)
                checked::add(records.flagcount, 1);
            break;
        case Symbol::logotile:
            records.flagcell[reelIndex + 1] = cellValue;
            if (flagsCount && records.logomorph == 1)
                checked::add(records.flagcount, 1);
            break;
        default:
            break;
        }
    }
}

void valueSpin(OutcomeRecords& records, GameState& state, PlayerSlot& slot) {
    if (slot.reelspeed == 0)
        slot.reelspeed = 1;
    if (!freeSpinsRunning(state))
        state.freespinwin = 0;
    state.spinwin = 0;
    state.atrisk = 0;
    clearFromOne(records.winline);

    // Scatters pay first, on the total bet, and mark no line.
    const std::int32_t bet = totalBet(state);
    const int scatters = std::clamp<int>(records.scattercount, 0, reelCount);
    checked::add(state.spinwin,
                 static_cast<long long>(scatterPayMultiple[static_cast<std::size_t>(scatters)]) *
                     bet);

    // Every symbol is tested on every played line, whatever the symbols before it
    // found: a line whose first three cells are wild pays all ten symbols at once. Most
    // lines hold no paying sum at all, so one sweep over the arrays marks the lines that
    // do, and only those are tested symbol by symbol.
    const OutcomeRecords::LineArray paying = AllHitArrays::payingLines(records);
    const std::int16_t lastLine = state.linesplayed;
    const int valuedLines = std::clamp<int>(lastLine, 0, lineCount);
    std::int16_t anyPaying = 0;
    for (std::int16_t mark : paying)
        anyPaying = static_cast<std::int16_t>(anyPaying | mark);
    for (int line = firstLine; anyPaying != 0 && line <= valuedLines; ++line) {
        const auto at = static_cast<std::size_t>(line);
        if (paying[at] == 0)
            continue;
        for (int block = 0; block < lineSymbolCount; ++block) {
            const auto symbol = static_cast<Symbol>(block);
            const int sum = records.hits(symbol)[at];
            if (sum < 0 || sum > largestHitSum)
                continue;
            const std::int16_t count = matchCountOfHitSum[static_cast<std::size_t>(sum)];
            if (count == 0)
                continue;
            checked::add(state.spinwin,
                         static_cast<long long>(linePay(symbol, count)) * state.coinsperline);
            records.winline[at] = static_cast<std::int16_t>(line);
            records.matchcount[at] = count;
        }
    }
    // Left one past the last played line: the winning-line display wraps from there to
    // the lowest winning line on its first tick.
    checked::assign(records.currentline, static_cast<long long>(std::max<int>(lastLine, 0)) + 1);

    if (state.spinwin > 0)
        state.countstep = 1;
}

Settlement bookSpin(OutcomeRecords& records, GameState& state, PlayerSlot& slot,
                    RandomSource& random) {
    const std::int32_t bet = totalBet(state);
    const bool paidSpin = !freeSpinsRunning(state);

    // Drawn in every evaluation, before the win is looked at, so the sequence of draws
    // does not depend on the size of the win. Nothing the bookings change goes into the
    // decision, so it is made first: a refused draw books nothing and has nothing to undo.
    const int acceptance = random.draw(slot.machinepay);
    if (acceptance != 1 &&
        static_cast<long long>(state.spinwin) > static_cast<long long>(bigWinBets) * bet) {
        state.spinwin = 0;
        records.scattercount = 0;
        return Settlement::refused;
    }

    checked::add(slot.total, state.spinwin);
    if (paidSpin) {
        checked::add(slot.wager, bet);
        checked::add(slot.games, 1);
        const money::BookAs betting(money::Kind::bet);
        money::takeOut(slot.bank, bet);
    }
    return Settlement::accepted;
}

int completeSpin(OutcomeRecords& records, GameState& state, PlayerSlot& slot, RandomSource& random,
                 SpinSteps* steps) {
    // A loop instead of the window's nested call from the refused evaluation back into
    // pickreel1: the same draws are refused or accepted, and the depth stays flat
    // however many redraws follow each other.
    int refusals = 0;
    for (;;) {
        resetOutcome(records);
        if (steps)
            steps->beforeDraw();
        for (int reel = 1; reel <= reelCount; ++reel)
            drawReel(reel, records, random, state.freespinson);
        if (steps)
            steps->beforeValuing();
        valueSpin(records, state, slot);
        if (bookSpin(records, state, slot, random) == Settlement::accepted)
            return refusals;
        ++refusals;
    }
}

} // namespace spinoutcome
