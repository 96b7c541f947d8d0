// The ways the system ends the game from outside its window: a signal (kill or a
// session's end sends SIGTERM, closing the terminal that started it SIGHUP, Ctrl+C
// SIGINT) and an exit the toolkit forces when the display connection breaks. Each is
// turned into a call on the interface thread, so the one close procedure can settle
// and save before the process ends.
#pragma once

#include <QObject>

#include <functional>

class QSocketNotifier;

// While it lives, SIGTERM, SIGHUP and SIGINT no longer end the process: the handler
// only writes the signal's number into a socket pair (nothing else is safe inside a
// handler), and the event loop then calls `onSignal` with it. Every signal is passed
// on, repeats included: the receiver decides what a second request means. SIGPIPE is
// ignored too, so a closed terminal or pipe cannot end the game before its close.
// Once it is gone the three are ignored: the end they ask for is already under way, and
// a process ended by a signal as it winds down would lose the status its close earned.
class ShutdownSignals final : public QObject {
    Q_OBJECT
  public:
    explicit ShutdownSignals(std::function<void(int signal)> onSignal, QObject* parent = nullptr);
    ~ShutdownSignals() override;

    ShutdownSignals(const ShutdownSignals&) = delete;
    ShutdownSignals& operator=(const ShutdownSignals&) = delete;

  private:
    void readSignals();

    std::function<void(int)> m_onSignal;
    QSocketNotifier* m_notifier = nullptr;
};

// Runs `last` when the process ends through exit() without main returning, as the
// toolkit does when the connection to the display breaks. Only for that: the guard's
// end (main returning normally) disarms it.
class ForcedExitGuard {
  public:
    explicit ForcedExitGuard(std::function<void()> last);
    ~ForcedExitGuard();

    ForcedExitGuard(const ForcedExitGuard&) = delete;
    ForcedExitGuard& operator=(const ForcedExitGuard&) = delete;
};
