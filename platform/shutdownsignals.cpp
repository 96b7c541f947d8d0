#include "platform/shutdownsignals.h"

#include <QSocketNotifier>

#include <array>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

constexpr std::array<int, 3> caught = {SIGTERM, SIGHUP, SIGINT};

// [0] is written by the handler, [1] read by the notifier. One process, one game
// window: a single pair serves.
int signalPair[2] = {-1, -1};

extern "C" void onCaughtSignal(int signal) {
    const int savedErrno = errno;
    const unsigned char number = static_cast<unsigned char>(signal);
    // A full socket only means requests are already waiting: dropping one loses nothing.
    [[maybe_unused]] const ssize_t written = ::write(signalPair[0], &number, 1);
    errno = savedErrno;
}

void setHandler(int signal, void (*handler)(int)) {
    struct sigaction action = {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(signal, &action, nullptr);
}

std::function<void()>& forcedExitAction() {
    static std::function<void()> action;
    return action;
}

extern "C" void runForcedExitAction() {
    // Taken out first, so it runs once even if it ends in exit() itself.
    std::function<void()> action = std::move(forcedExitAction());
    forcedExitAction() = nullptr;
    if (action)
        action();
}

} // namespace

ShutdownSignals::ShutdownSignals(std::function<void(int)> onSignal, QObject* parent)
    : QObject(parent), m_onSignal(std::move(onSignal)) {
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, signalPair) != 0)
        return; // without the pair the signals keep their default: end at once
    for (int fd : signalPair)
        ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
    m_notifier = new QSocketNotifier(signalPair[1], QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &ShutdownSignals::readSignals);
    for (int signal : caught)
        setHandler(signal, &onCaughtSignal);
    setHandler(SIGPIPE, SIG_IGN);
}

ShutdownSignals::~ShutdownSignals() {
    if (!m_notifier)
        return;
    for (int signal : caught)
        setHandler(signal, SIG_IGN);
    delete m_notifier;
    for (int& fd : signalPair) {
        ::close(fd);
        fd = -1;
    }
}

void ShutdownSignals::readSignals() {
    unsigned char number = 0;
    while (::read(signalPair[1], &number, 1) == 1) {
        if (m_onSignal)
            m_onSignal(number);
    }
}

ForcedExitGuard::ForcedExitGuard(std::function<void()> last) {
    static const bool registered = std::atexit(&runForcedExitAction) == 0;
    if (registered)
        forcedExitAction() = std::move(last);
}

ForcedExitGuard::~ForcedExitGuard() {
    forcedExitAction() = nullptr;
}
