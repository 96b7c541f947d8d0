/*
 * Four flags record what is running: hold sets them and holds reads them back. Each may-query
 * combines a different subset of those flags with whether the gamble panel and take-win button are
 * visible right now.
 */
#include "gamecore/playlock.h"

#include "gamecore/maincontrols.h"
#include "shared/gamestate.h"

void PlayLock::hold(Hold what, bool on) {
    switch (what) {
    case Hold::spin:
        m_spin = on;
        break;
    case Hold::paylineView:
        m_paylineView = on;
        break;
    case Hold::jackpot:
        m_jackpot = on;
        break;
    case Hold::close:
        m_close = on;
        break;
    }
}

bool PlayLock::holds(Hold what) const {
    switch (what) {
    case Hold::spin:
        return m_spin;
    case Hold::paylineView:
        return m_paylineView;
    case Hold::jackpot:
        return m_jackpot;
    case Hold::close:
        return m_close;
    }
    // The switch returns for all four enumerators, so this line is reached only by a value outside
    // them.
    return false;
}

// A null control counts as not shown, so the query answers false before the controls exist.
bool PlayLock::gamblePanelOpen() const {
    return m_controls.pandouble && !m_controls.pandouble->isHidden();
}

bool PlayLock::takeWinWaiting() const {
    return m_controls.takewin && !m_controls.takewin->isHidden();
}

bool PlayLock::mayStartSpin() const {
    return !m_spin && !m_paylineView && !m_jackpot && !m_close && !gamblePanelOpen();
}

bool PlayLock::mayChangeBet() const {
    // A bet change is refused only by a spin, the jackpot feature or the close.
    return !m_spin && !m_jackpot && !m_close;
}

bool PlayLock::mayOpenOptions(const GameState& state) const {
    // These game-state checks refuse before any hold is read: free spins flagged -1, any nonzero
    // autoplay, or a free-spin total still above zero.
    if (state.freespinson == -1 || state.autoplay != 0 || state.freespinwin > 0)
        return false;
    return !m_spin && !m_paylineView && !m_jackpot && !m_close && !gamblePanelOpen() &&
           !takeWinWaiting();
}

// Choosing the view again while it is open only repeats its idempotent steps.
bool PlayLock::mayOpenPaylineView() const {
    return !m_spin && !m_jackpot && !m_close && !gamblePanelOpen() && !takeWinWaiting();
}
