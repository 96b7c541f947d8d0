/*
 * Creates the twelve timers on a clock, each ticking through its own slot of m_ticks, which
 * setTick fills later, so a tick can be given or replaced without remaking the timer. allTimers
 * lists the timers in the same order as those slots, and setTick uses that order to find a timer's
 * slot.
 */
#include "gamecore/gametimers.h"

#include "gamecore/layout.h"

void GameTimers::createTimers(Clock& clock) {
    struct Made {
        std::unique_ptr<GameTimer>& timer;
        int interval;
    };
    // The order here must match allTimers, since index i ties a timer to m_ticks[i].
    Made made[] = {
        {tmrshowbuttons, intervals::tmrshowbuttons},  {tmrtick, intervals::tmrtick},
        {tmrautospin, intervals::tmrautospin},        {Timerwincounter, intervals::Timerwincounter},
        {Timerrespin, intervals::Timerrespin},        {Timer4, intervals::displayTimers},
        {tmrfrees, intervals::displayTimers},         {tmrshowjackpot, intervals::displayTimers},
        {tmrdecidejackpot, intervals::displayTimers}, {tmrbell, intervals::displayTimers},
        {Timerscatters, intervals::displayTimers},    {tmrlineflash, intervals::displayTimers},
    };
    for (std::size_t i = 0; i < m_ticks.size(); ++i)
        made[i].timer = clock.createTimer(made[i].interval, [this, i] {
            // An empty slot means no tick has been given yet, so the timer does nothing.
            if (m_ticks[i])
                m_ticks[i]();
        });
}

std::array<GameTimer*, 12> GameTimers::allTimers() const {
    return {tmrshowbuttons.get(),   tmrtick.get(), tmrautospin.get(),   Timerwincounter.get(),
            Timerrespin.get(),      Timer4.get(),  tmrfrees.get(),      tmrshowjackpot.get(),
            tmrdecidejackpot.get(), tmrbell.get(), Timerscatters.get(), tmrlineflash.get()};
}

void GameTimers::setTick(const std::unique_ptr<GameTimer>& timer, std::function<void()> tick) {
    const auto all = allTimers();
    // A timer that is not one of the twelve matches no slot, and the tick is dropped.
    for (std::size_t i = 0; i < all.size(); ++i)
        if (all[i] == timer.get())
            m_ticks[i] = std::move(tick);
}
