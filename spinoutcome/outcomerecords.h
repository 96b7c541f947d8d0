// The outcome records: what the reel draw leaves for the valuing, the displays, the
// free-spin and jackpot features and the reel animation. The main window holds one
// instance and every spin rewrites it. Element 0 of each per-line, per-cell and
// per-reel array is not used, so the arrays are indexed by the game's own numbers.
#pragma once

#include <array>
#include <cstdint>

#include "spinoutcome/reelmodel.h"

namespace spinoutcome {

struct OutcomeRecords {
    using LineArray = std::array<std::int16_t, lineCount + 1>;
    using CellArray = std::array<std::int16_t, cellCount + 1>;
    using ReelArray = std::array<std::int16_t, reelCount + 1>;

    // Per line symbol, the sum of the weights of the reels whose cell on line n shows
    // the symbol or the wild.
    LineArray cannonhits{};
    LineArray parrothits{};
    LineArray treasuremaphits{};
    LineArray blackshiphits{};
    LineArray tanflaghits{};
    LineArray pistolhits{};
    LineArray shipcutlasshits{};
    LineArray captainhits{};
    LineArray coinshits{};
    LineArray bandanaskullhits{};

    LineArray winline{};    // n when line n paid in this spin, else 0
    LineArray matchcount{}; // 3, 4 or 5: the count of the last symbol that paid on line n

    CellArray specialcell{}; // c when cell c shows the wild
    CellArray animatecell{}; // 1 while the winning-line display animates the wild in cell c

    ReelArray scattercell{}; // the cell where reel r shows a scatter, 0 = none
    ReelArray flagcell{};    // the cell of a jackpot flag (reels 1, 2) or the logo (reel 3)

    std::int16_t scattercount = 0; // reels showing a scatter
    std::int16_t flagcount = 0;    // jackpot flags that count in this spin
    std::int16_t logomorph = 0;    // 1: the logo counts as a flag, 2: it does not, 0: not drawn

    // Display offsets in twips; kept from spin to spin, since the reels stay where
    // they stopped until the next accepted draw moves them.
    std::int32_t reeltop1 = 0;
    std::int32_t reeltop2 = 0;
    std::int32_t reeltop3 = 0;
    std::int32_t reeltop4 = 0;
    std::int32_t reeltop5 = 0;

    std::int16_t currentline = 0; // the line cursor the winning-line display starts from

    // The hit array of a line symbol.
    LineArray& hits(Symbol symbol);
    const LineArray& hits(Symbol symbol) const;

    // reeltop1 .. reeltop5 by reel number 1 to 5.
    std::int32_t& reeltop(int reel);
    std::int32_t reeltop(int reel) const;
};

namespace detail {
// In pay-table order, matching the line symbols' values.
inline constexpr std::array<OutcomeRecords::LineArray OutcomeRecords::*, lineSymbolCount>
    hitArrays = {
        &OutcomeRecords::tanflaghits,      &OutcomeRecords::captainhits,
        &OutcomeRecords::bandanaskullhits, &OutcomeRecords::coinshits,
        &OutcomeRecords::blackshiphits,    &OutcomeRecords::treasuremaphits,
        &OutcomeRecords::parrothits,       &OutcomeRecords::pistolhits,
        &OutcomeRecords::shipcutlasshits,  &OutcomeRecords::cannonhits,
};
inline constexpr std::array<std::int32_t OutcomeRecords::*, reelCount> reelTops = {
    &OutcomeRecords::reeltop1, &OutcomeRecords::reeltop2, &OutcomeRecords::reeltop3,
    &OutcomeRecords::reeltop4, &OutcomeRecords::reeltop5,
};
} // namespace detail

inline OutcomeRecords::LineArray& OutcomeRecords::hits(Symbol symbol) {
    return this->*detail::hitArrays[static_cast<std::size_t>(symbol)];
}
inline const OutcomeRecords::LineArray& OutcomeRecords::hits(Symbol symbol) const {
    return this->*detail::hitArrays[static_cast<std::size_t>(symbol)];
}
inline std::int32_t& OutcomeRecords::reeltop(int reel) {
    return this->*detail::reelTops[static_cast<std::size_t>(reel - 1)];
}
inline std::int32_t OutcomeRecords::reeltop(int reel) const {
    return this->*detail::reelTops[static_cast<std::size_t>(reel - 1)];
}

} // namespace spinoutcome
