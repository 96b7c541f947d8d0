// Time as the game sees it: timers, the yield and the blocking pause.
//
// The game's procedures run one at a time on the interface thread. A timer ticks only
// while that thread is idle, yields or shows a modal box; a tick that falls due while
// the thread is busy comes once, late. A pause blocks everything, ticks and input
// alike, for its length. The real clock maps this onto Qt's event loop; the virtual
// clock gives tests the same rules with time they advance by hand.
#pragma once

#include <QtGlobal>

#include <deque>
#include <functional>
#include <memory>
#include <vector>

class QWidget;

class GameTimer {
  public:
    virtual ~GameTimer() = default;

    // Switching on a timer that is off restarts its countdown; switching on one that
    // already runs leaves its countdown as it was (off, then on, restarts it).
    virtual void setEnabled(bool on) = 0;
    virtual bool isEnabled() const = 0;
    // Changing the interval restarts the countdown of a running timer.
    virtual void setInterval(int milliseconds) = 0;
    virtual int interval() const = 0;
};

class Clock {
  public:
    virtual ~Clock() = default;

    virtual std::unique_ptr<GameTimer> createTimer(int intervalMs, std::function<void()> tick) = 0;
    // Runs every pending event (due ticks, input, painting) and returns.
    virtual void yield() = 0;
    // Paints what changed, then blocks the thread for `milliseconds`.
    virtual void pause(int milliseconds) = 0;
    virtual qint64 now() const = 0;

    // The same time as now(), finer: animation frames are paced to the microsecond.
    virtual qint64 nowMicroseconds() const = 0;
    // Paints what changed, then blocks the thread until nowMicroseconds() reaches
    // `deadline`. False when the painting ended past the deadline: then it does not block.
    virtual bool pauseUntil(qint64 deadline) = 0;
};

// Paces the frames of an animation. Each frame's pause counts from the moment the frame
// was due to begin, so what the frame spends painting, and what the sleep before it
// overslept, come out of its pause and the animation keeps its nominal length. A frame
// that took longer than its pause does not pause at all, and the next one counts from
// the moment it really begins: one slow frame is not made up by rushing the rest.
class FramePacer {
  public:
    // The first frame begins now.
    explicit FramePacer(Clock& clock);

    // Ends a frame meant to last `milliseconds`: paints it and waits out what is left.
    void endFrame(int milliseconds);

  private:
    Clock& m_clock;
    qint64 m_frameStart; // microseconds
};

class RealClock final : public Clock {
  public:
    std::unique_ptr<GameTimer> createTimer(int intervalMs, std::function<void()> tick) override;
    void yield() override;
    void pause(int milliseconds) override;
    qint64 now() const override;
    qint64 nowMicroseconds() const override;
    bool pauseUntil(qint64 deadline) override;
};

// Tests' clock. Time moves only through advance() (the thread idles) and the pauses
// (the thread blocks); yield() runs the ticks that are due now and any posted input.
class VirtualClock final : public Clock {
  public:
    VirtualClock();
    ~VirtualClock() override;

    std::unique_ptr<GameTimer> createTimer(int intervalMs, std::function<void()> tick) override;
    void yield() override;
    void pause(int milliseconds) override;
    qint64 now() const override { return m_now / 1000; }
    qint64 nowMicroseconds() const override { return m_now; }
    bool pauseUntil(qint64 deadline) override;

    // Lets the thread idle for `milliseconds`, delivering ticks as they fall due.
    void advance(qint64 milliseconds);
    // Input the player gives while the game is busy: it runs at the next yield or
    // idle moment, as a click queued by the window system would.
    void post(std::function<void()> input);

    // Every pause's sleep, in whole milliseconds (a frame's sleep rounded down).
    const std::vector<int>& pauses() const { return m_pauses; }
    // A long run keeps no record of its pauses.
    void clearPauses() { m_pauses.clear(); }

    // What a real machine adds to every pause: the painting before it sleeps and the
    // sleep's lateness in waking. Both are 0 unless a test sets them.
    void setPaintTime(qint64 microseconds) { m_paintTime = microseconds; }
    void setOversleep(qint64 microseconds) { m_oversleep = microseconds; }

  private:
    class Timer;
    friend class Timer;

    void runPostedInput();
    bool fireNextDue(qint64 limit);

    qint64 m_now = 0; // microseconds
    qint64 m_paintTime = 0;
    qint64 m_oversleep = 0;
    std::vector<Timer*> m_timers; // creation order breaks ties between timers due together
    std::deque<std::function<void()>> m_input;
    std::vector<int> m_pauses;
};
