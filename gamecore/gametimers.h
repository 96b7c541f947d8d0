// The game's twelve timers. Each is made with its interval, switched off, and ticks
// into whatever procedure has been given its tick: the window keeps the play flow's
// ticks and hands each feature's to the feature that owns it.
#pragma once

#include "platform/clock.h"

#include <array>
#include <functional>
#include <memory>

class GameTimers {
  public:
    // Makes the twelve timers on `clock`; a timer whose tick has not been given yet
    // ticks with nothing to do.
    void createTimers(Clock& clock);
    // Gives `timer`'s tick to `tick`, replacing whatever had it before.
    void setTick(const std::unique_ptr<GameTimer>& timer, std::function<void()> tick);
    // Every timer, in creation order.
    std::array<GameTimer*, 12> allTimers() const;

    std::unique_ptr<GameTimer> tmrshowbuttons, tmrtick, tmrautospin, Timerwincounter, Timerrespin,
        Timer4, tmrfrees, tmrshowjackpot, tmrdecidejackpot, tmrbell, Timerscatters, tmrlineflash;

  private:
    std::array<std::function<void()>, 12> m_ticks;
};
