// The win displays: the winning lines drawn and blinked one after another, the wild
// animation on the cells of a shown run, the scatter animation, and the pay-line view.
#pragma once

struct Seam;

class WinDisplay {
  public:
    explicit WinDisplay(Seam& seam);

    void tmrlineflash_Timer();
    void Timer4_Timer();
    void Timerscatters_Timer();

  private:
    Seam& m_seam;
};
