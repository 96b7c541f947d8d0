// The winning-line display's cursor and blink phase, one tick at a time: which won
// line is shown and whether it stands drawn (phase 1) or with its marker back (phase
// 0). Pure: the tick procedure hands in the game's counters and draws what comes out.
#pragma once

#include <array>
#include <cstdint>

namespace linecursor {

using WinLines = std::array<std::int16_t, 26>; // winline(0 .. 25)

struct Counters {
    std::int16_t currentline = 0; // the line under the cursor
    std::int16_t flashticks = 0;  // ticks spent on it, 1 .. 5 after a tick
    std::int16_t flashphase = 0;  // 1 or 0 after a tick; the spin's loops leave it above 1
};

struct Tick {
    bool stop = false; // no won line among those played: the display ends itself
    std::int16_t line = 0;
    std::int16_t phase = 0;
};

// Won lines among 1 .. linesplayed (never past 25).
int wonLines(const WinLines& winline, int linesplayed);

// One tick: counts the won lines, moves the counters on and places the cursor on a won
// line. With none, the counters are left as they were.
Tick advance(Counters& counters, const WinLines& winline, int linesplayed);

} // namespace linecursor
