#include "windisplay/linecursor.h"

#include "shared/checked.h"

#include <algorithm>

namespace linecursor {

namespace {
constexpr int ticksPerLine = 5;
constexpr int lastLine = 25;

bool won(const WinLines& winline, int n) {
    return n >= 1 && n <= lastLine && winline[std::size_t(n)] > 0;
}
} // namespace

int wonLines(const WinLines& winline, int linesplayed) {
    int count = 0;
    for (int n = 1; n <= std::min(linesplayed, lastLine); ++n)
        if (won(winline, n))
            ++count;
    return count;
}

Tick advance(Counters& c, const WinLines& winline, int linesplayed) {
    Tick tick;
    if (wonLines(winline, linesplayed) == 0) {
        tick.stop = true;
        return tick;
    }
    checked::add(c.flashticks, 1);
    checked::add(c.flashphase, 1);

    // Rules a to c, from a again after every move. At least one won line lies within
    // 1 .. linesplayed, so the search ends on one.
    const int lines = std::min(linesplayed, lastLine);
    for (;;) {
        if (c.currentline > lines) {
            c.currentline = 1;
            c.flashticks = 1;
        }
        if (!won(winline, c.currentline) || c.flashticks > ticksPerLine) {
            checked::add(c.currentline, 1);
            c.flashticks = 1;
            continue;
        }
        break;
    }

    if (c.flashphase > 1)
        c.flashphase = 0;
    // The last tick on a line always puts its marker back.
    if (c.flashticks == ticksPerLine)
        c.flashphase = 0;

    tick.line = winline[std::size_t(c.currentline)];
    tick.phase = c.flashphase;
    return tick;
}

} // namespace linecursor
