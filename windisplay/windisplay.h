// The win displays: the winning lines drawn and blinked one after another, the wild
// animation on the cells of a shown run, the scatter animation, and the pay-line view.
#pragma once

#include <array>
#include <cstdint>

struct Seam;

class WinDisplay {
  public:
    explicit WinDisplay(Seam& seam);

    // ---- the timers' ticks ----
    void tmrlineflash_Timer();
    void Timer4_Timer();
    void Timerscatters_Timer();

    // ---- the pay-line view ----
    void viewpaylines_Click();
    void lin_MouseMove(int Index);
    void Btnreturn2game_Click();

    // Puts line n onto the segments at blink phase `phase` and returns its five cells,
    // all 0 for a number that is not a line (then nothing is drawn).
    std::array<int16_t, 5> drawwinline(int n, int phase);

  private:
    // Segments 1 .. k of line n take its ends and colour; the rest go off.
    void placeLine(int n, bool shown);

    Seam& m_seam;
};
