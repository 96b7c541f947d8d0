#include "windisplay/windisplay.h"

#include "gamecore/seam.h"

WinDisplay::WinDisplay(Seam& seam) : m_seam(seam) {}

// The displays start and stop where the game says, but draw nothing yet.
void WinDisplay::tmrlineflash_Timer() {}
void WinDisplay::Timer4_Timer() {}
void WinDisplay::Timerscatters_Timer() {}
