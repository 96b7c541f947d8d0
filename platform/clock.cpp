#include "platform/clock.h"

#include "platform/soundoutput.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <limits>
#include <thread>

// ---- real clock ------------------------------------------------------------------

namespace {

// A QTimer already has the game's rules: it fires only from the event loop (idle,
// processEvents, a modal box), coalesces ticks missed while the thread was busy, and
// Qt never re-enters a timer's handler from inside that same handler.
class QtGameTimer final : public GameTimer {
  public:
    QtGameTimer(int intervalMs, std::function<void()> tick) : m_tick(std::move(tick)) {
        m_timer.setTimerType(Qt::PreciseTimer);
        m_timer.setInterval(intervalMs);
        QObject::connect(&m_timer, &QTimer::timeout, [this] { m_tick(); });
    }
    void setEnabled(bool on) override {
        if (on && !m_timer.isActive())
            m_timer.start();
        else if (!on)
            m_timer.stop();
    }
    bool isEnabled() const override { return m_timer.isActive(); }
    void setInterval(int milliseconds) override { m_timer.setInterval(milliseconds); }
    int interval() const override { return m_timer.interval(); }

  private:
    QTimer m_timer;
    std::function<void()> m_tick;
};

QElapsedTimer& monotonic() {
    static QElapsedTimer timer = [] {
        QElapsedTimer t;
        t.start();
        return t;
    }();
    return timer;
}

} // namespace

std::unique_ptr<GameTimer> RealClock::createTimer(int intervalMs, std::function<void()> tick) {
    return std::make_unique<QtGameTimer>(intervalMs, std::move(tick));
}

// The sound the game asked for before it yields or blocks is its call's own, and is heard
// while it waits.
void RealClock::yield() {
    ThreadedSoundOutput::handOverAll();
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}

void RealClock::pause(int milliseconds) {
    // The reel frames are drawn by pausing: send only the pending paints, so no tick
    // or input slips in between frames.
    ThreadedSoundOutput::handOverAll();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateRequest);
    if (milliseconds > 0)
        QThread::msleep(static_cast<unsigned long>(milliseconds));
}

qint64 RealClock::now() const {
    return monotonic().elapsed();
}

qint64 RealClock::nowMicroseconds() const {
    return monotonic().nsecsElapsed() / 1000;
}

bool RealClock::pauseUntil(qint64 deadline) {
    ThreadedSoundOutput::handOverAll();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateRequest);
    const qint64 left = deadline - nowMicroseconds();
    if (left <= 0)
        return false;
    std::this_thread::sleep_for(std::chrono::microseconds(left));
    return true;
}

// ---- frame pacer ------------------------------------------------------------------

FramePacer::FramePacer(Clock& clock) : m_clock(clock), m_frameStart(clock.nowMicroseconds()) {}

void FramePacer::endFrame(int milliseconds) {
    const qint64 due = m_frameStart + qint64(std::max(milliseconds, 0)) * 1000;
    if (m_clock.pauseUntil(due))
        m_frameStart = due; // the next pause makes up what this sleep overslept
    else
        m_frameStart = m_clock.nowMicroseconds();
}

// ---- virtual clock ---------------------------------------------------------------

class VirtualClock::Timer final : public GameTimer {
  public:
    Timer(VirtualClock& clock, int intervalMs, std::function<void()> tick)
        : m_clock(&clock), m_interval(intervalMs), m_tick(std::move(tick)) {
        m_clock->m_timers.push_back(this);
    }
    ~Timer() override {
        if (m_clock) {
            auto& list = m_clock->m_timers;
            list.erase(std::remove(list.begin(), list.end(), this), list.end());
        }
    }
    void setEnabled(bool on) override {
        if (on && !m_enabled)
            m_due = m_clock->m_now + period();
        m_enabled = on;
    }
    bool isEnabled() const override { return m_enabled; }
    void setInterval(int milliseconds) override {
        m_interval = milliseconds;
        if (m_enabled)
            m_due = m_clock->m_now + period();
    }
    int interval() const override { return m_interval; }
    qint64 period() const { return qint64(m_interval) * 1000; }

    VirtualClock* m_clock;
    int m_interval;
    std::function<void()> m_tick;
    bool m_enabled = false;
    bool m_running = false;
    qint64 m_due = 0; // microseconds
};

VirtualClock::VirtualClock() = default;

VirtualClock::~VirtualClock() {
    for (Timer* timer : m_timers)
        timer->m_clock = nullptr;
}

std::unique_ptr<GameTimer> VirtualClock::createTimer(int intervalMs, std::function<void()> tick) {
    return std::make_unique<Timer>(*this, intervalMs, std::move(tick));
}

// Input posted while this input runs waits for the next yield, as it would in a real
// event loop.
void VirtualClock::runPostedInput() {
    std::deque<std::function<void()>> pending;
    pending.swap(m_input);
    for (auto& input : pending)
        input();
}

// Fires the earliest timer due at or before `limit` (creation order among equals),
// moving time forward to its due moment when that lies ahead. A timer whose tick is
// running is not re-entered.
bool VirtualClock::fireNextDue(qint64 limit) {
    Timer* next = nullptr;
    for (Timer* timer : m_timers) {
        if (!timer->m_enabled || timer->m_running || timer->m_due > limit)
            continue;
        if (!next || timer->m_due < next->m_due)
            next = timer;
    }
    if (!next)
        return false;
    m_now = std::max(m_now, next->m_due);
    next->m_due = m_now + next->period();
    next->m_running = true;
    // The timer may be destroyed inside its own tick only with the window, which ends
    // the test; guard the flag all the same.
    const auto stillAlive = [this, next] {
        return std::find(m_timers.begin(), m_timers.end(), next) != m_timers.end();
    };
    next->m_tick();
    if (stillAlive())
        next->m_running = false;
    return true;
}

void VirtualClock::yield() {
    runPostedInput();
    // Each timer due now ticks at most once per yield.
    std::vector<Timer*> due;
    for (Timer* timer : m_timers)
        if (timer->m_enabled && !timer->m_running && timer->m_due <= m_now)
            due.push_back(timer);
    std::stable_sort(due.begin(), due.end(),
                     [](const Timer* a, const Timer* b) { return a->m_due < b->m_due; });
    for (Timer* timer : due) {
        if (std::find(m_timers.begin(), m_timers.end(), timer) == m_timers.end())
            continue;
        if (!timer->m_enabled || timer->m_running || timer->m_due > m_now)
            continue;
        timer->m_due = m_now + timer->period();
        timer->m_running = true;
        timer->m_tick();
        if (std::find(m_timers.begin(), m_timers.end(), timer) != m_timers.end())
            timer->m_running = false;
    }
}

void VirtualClock::pause(int milliseconds) {
    m_pauses.push_back(milliseconds);
    m_now += m_paintTime;
    if (milliseconds > 0)
        m_now += qint64(milliseconds) * 1000 + m_oversleep;
}

bool VirtualClock::pauseUntil(qint64 deadline) {
    m_now += m_paintTime;
    const qint64 left = deadline - m_now;
    if (left <= 0) {
        m_pauses.push_back(0);
        return false;
    }
    m_pauses.push_back(int(left / 1000));
    m_now = deadline + m_oversleep;
    return true;
}

void VirtualClock::post(std::function<void()> input) {
    m_input.push_back(std::move(input));
}

void VirtualClock::advance(qint64 milliseconds) {
    const qint64 target = m_now + milliseconds * 1000;
    for (;;) {
        runPostedInput();
        if (!fireNextDue(target))
            break;
    }
    m_now = std::max(m_now, target);
}
