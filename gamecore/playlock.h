// The one answer to every "may this start now?" of the game. What runs is held here
// by whoever runs it (a spin, the pay-line view, the jackpot feature, the close); what
// the screen already says (the gamble panel shown, the take-win button waiting) is read
// from the controls themselves, so no copy of it can go stale.
#pragma once

class MainControls;
struct GameState;

class PlayLock {
  public:
    enum class Hold { spin, paylineView, jackpot, close };

    explicit PlayLock(const MainControls& controls) : m_controls(controls) {}

    void hold(Hold what, bool on);
    bool holds(Hold what) const;

    // Holds `what` for the life of the guard.
    class Guard {
      public:
        Guard(PlayLock& lock, Hold what) : m_lock(lock), m_what(what) { m_lock.hold(m_what, true); }
        ~Guard() { m_lock.hold(m_what, false); }
        Guard(const Guard&) = delete;
        Guard& operator=(const Guard&) = delete;

      private:
        PlayLock& m_lock;
        Hold m_what;
    };

    bool spinRunning() const { return holds(Hold::spin); }
    bool paylineViewOpen() const { return holds(Hold::paylineView); }
    bool jackpotRunning() const { return holds(Hold::jackpot); }
    bool closing() const { return holds(Hold::close); }
    bool gamblePanelOpen() const;
    bool takeWinWaiting() const;

    // A spin, from either entry, the key handler, autoplay or the free-spin clock.
    bool mayStartSpin() const;
    // The bet and lines buttons: a change inside a spin would be booked unchecked.
    bool mayChangeBet() const;
    // The options window, where the slot in use can change: never while credits are on
    // their way to the slot in use (a spin, a free-spin total before its take-win, a
    // jackpot prize, a gamble stake), nor under autoplay.
    bool mayOpenOptions(const GameState& state) const;
    // The pay-line view from the menu.
    bool mayOpenPaylineView() const;

  private:
    const MainControls& m_controls;
    bool m_spin = false;
    bool m_paylineView = false;
    bool m_jackpot = false;
    bool m_close = false;
};
