// The reel model: the fourteen symbols, the five fixed strips, what a stop brings into
// view, the numbering of the fifteen visible cells and the rows the 25 pay lines take
// on each reel. Fixed for the life of the program; everything here is a constant or a
// lookup over constants.
#pragma once

#include <array>
#include <cstdint>

namespace spinoutcome {

// The ten line symbols come first and stand in the order in which the line pays test
// them, so a line symbol's value is also its row in the pay table and its hit array.
enum class Symbol : std::uint8_t {
    tanflag,
    captain,
    bandanaskull,
    coins,
    blackship,
    treasuremap,
    parrot,
    pistol,
    shipcutlass,
    cannon,
    wild,
    scatter,
    jackpotflag,
    logotile,
};

constexpr int lineSymbolCount = 10;
constexpr int symbolCount = 14;

constexpr bool isLineSymbol(Symbol symbol) {
    return static_cast<int>(symbol) < lineSymbolCount;
}

constexpr int reelCount = 5;
constexpr int stripLength = 24;
constexpr int stopCount = 22; // the strip does not wrap: stop 22 shows positions 22 to 24
constexpr int rowCount = 3;
constexpr int cellCount = 15;
constexpr int lineCount = 25;

constexpr int topRow = 0;
constexpr int middleRow = 1;
constexpr int bottomRow = 2;

// One strip tile is 1875 twips high; the strip picture's Top is -tileTwips x stop.
constexpr std::int32_t tileTwips = 1875;

using Strip = std::array<Symbol, stripLength>;

namespace detail {
// Six positions a row: 1 to 6, 7 to 12, 13 to 18, 19 to 24.
// clang-format off
constexpr std::array<Strip, reelCount> makeReelStrips() {
    using S = Symbol;
    return {{
        // reel 1, positions 1 to 24
        Strip{
            S::blackship, S::cannon, S::wild, S::wild, S::wild, S::cannon,
            S::tanflag, S::jackpotflag, S::pistol, S::coins, S::treasuremap, S::scatter,
            S::cannon, S::coins, S::pistol, S::bandanaskull, S::jackpotflag, S::blackship,
            S::parrot, S::shipcutlass, S::bandanaskull, S::captain, S::treasuremap, S::shipcutlass,
        },
        // reel 2, positions 1 to 24
        Strip{
            S::wild, S::wild, S::wild, S::pistol, S::treasuremap, S::cannon,
            S::pistol, S::coins, S::scatter, S::tanflag, S::blackship, S::pistol,
            S::cannon, S::bandanaskull, S::parrot, S::jackpotflag, S::shipcutlass, S::bandanaskull,
            S::jackpotflag, S::cannon, S::captain, S::coins, S::treasuremap, S::tanflag,
        },
        // reel 3, positions 1 to 24
        Strip{
            S::scatter, S::treasuremap, S::pistol, S::shipcutlass, S::blackship, S::logotile,
            S::tanflag, S::shipcutlass, S::coins, S::wild, S::wild, S::wild,
            S::shipcutlass, S::cannon, S::pistol, S::scatter, S::captain, S::bandanaskull,
            S::treasuremap, S::tanflag, S::cannon, S::parrot, S::blackship, S::treasuremap,
        },
        // reel 4, positions 1 to 24
        Strip{
            S::tanflag, S::blackship, S::coins, S::parrot, S::treasuremap, S::coins,
            S::scatter, S::tanflag, S::blackship, S::wild, S::wild, S::wild,
            S::treasuremap, S::parrot, S::shipcutlass, S::treasuremap, S::cannon, S::captain,
            S::bandanaskull, S::treasuremap, S::tanflag, S::pistol, S::shipcutlass, S::captain,
        },
        // reel 5, positions 1 to 24
        Strip{
            S::treasuremap, S::shipcutlass, S::parrot, S::pistol, S::blackship, S::tanflag,
            S::cannon, S::captain, S::scatter, S::tanflag, S::treasuremap, S::coins,
            S::wild, S::wild, S::wild, S::shipcutlass, S::tanflag, S::bandanaskull,
            S::captain, S::coins, S::parrot, S::cannon, S::treasuremap, S::shipcutlass,
        },
    }};
}
// clang-format on
} // namespace detail

inline constexpr std::array<Strip, reelCount> reelStrips = detail::makeReelStrips();

// Reel 1..5, position 1..24.
constexpr Symbol stripSymbol(int reel, int position) {
    return reelStrips[static_cast<std::size_t>(reel - 1)][static_cast<std::size_t>(position - 1)];
}

constexpr bool isValidReel(int reel) {
    return reel >= 1 && reel <= reelCount;
}
constexpr bool isValidStop(int stop) {
    return stop >= 1 && stop <= stopCount;
}

// What reel `reel` shows at `stop` in `row` (top 0, middle 1, bottom 2).
constexpr Symbol windowSymbol(int reel, int stop, int row) {
    return stripSymbol(reel, stop + row);
}

// Where the reel animation leaves the top edge of the strip picture, in twips from the
// top of the reel window, so that position `stop` fills the top row.
constexpr std::int32_t displayOffset(int stop) {
    return -tileTwips * stop;
}

// Cells run down reels 1, 3 and 5 and up reels 2 and 4, so that the numbering snakes
// through the window without a jump between neighbouring reels.
constexpr int cellNumber(int reel, int row) {
    return reel % 2 == 1 ? 3 * (reel - 1) + row + 1 : 3 * reel - row;
}

constexpr int reelOfCell(int cell) {
    return (cell - 1) / rowCount + 1;
}

constexpr int rowOfCell(int cell) {
    const int reel = reelOfCell(cell);
    return reel % 2 == 1 ? cell - 3 * (reel - 1) - 1 : 3 * reel - cell;
}

// The weight each reel adds to a hit sum. No two sets of reels add up to the same sum,
// so a sum tells exactly which reels carry the symbol (or a wild) on a line.
inline constexpr std::array<std::int16_t, reelCount> reelWeights = {8, 7, 6, 10, 20};

// The pay lines that pass through each row of each reel, ascending; 0 fills the room
// after the last line and stands for no line.
constexpr int rowListRoom = 11;
using RowList = std::array<std::int16_t, rowListRoom>;
using ReelRowLists = std::array<RowList, rowCount>; // top, middle, bottom

inline constexpr std::array<ReelRowLists, reelCount> rowLists = {{
    {{{2, 4, 6, 12, 14, 18, 24},
      {1, 8, 9, 10, 11, 15, 17, 20, 21, 22, 23},
      {3, 5, 7, 13, 16, 19, 25}}},
    {{{2, 6, 8, 15, 19, 20, 22, 24},
      {1, 4, 5, 10, 11, 12, 13, 14, 16},
      {3, 7, 9, 17, 18, 21, 23, 25}}},
    {{{2, 5, 8, 10, 14, 18, 21, 24},
      {1, 6, 7, 12, 13, 15, 17, 22, 23},
      {3, 4, 9, 11, 16, 19, 20, 25}}},
    {{{2, 6, 8, 15, 19, 20, 23},
      {1, 4, 5, 10, 11, 12, 13, 14, 16, 24, 25},
      {3, 7, 9, 17, 18, 21, 22}}},
    {{{2, 4, 6, 12, 14, 18, 25},
      {1, 8, 9, 10, 11, 15, 17, 20, 21, 22, 23},
      {3, 5, 7, 13, 16, 19, 24}}},
}};

// The row that pay line `line` (1..25) takes on reel `reel`, from the row lists; -1 for
// a line that is in none of them.
constexpr int lineRow(int line, int reel) {
    const ReelRowLists& lists = rowLists[static_cast<std::size_t>(reel - 1)];
    for (int row = 0; row < rowCount; ++row) {
        for (std::int16_t listed : lists[static_cast<std::size_t>(row)]) {
            if (listed == line)
                return row;
        }
    }
    return -1;
}

// The cell that pay line `line` passes on reel `reel`.
constexpr int lineCell(int line, int reel) {
    return cellNumber(reel, lineRow(line, reel));
}

} // namespace spinoutcome
