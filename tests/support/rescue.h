// Sets a test free from a wait it should never have made, so that it fails on its time
// instead of hanging, and leaves no thread behind.
#pragma once

#include <QByteArray>

#include <atomic>
#include <chrono>
#include <fcntl.h>
#include <functional>
#include <thread>
#include <unistd.h>

// Runs `rescue` again and again from `afterMs` on, on a thread of its own, until it
// ends: a store or a lock that waits on what it should have given up on (a pipe nobody writes
// to, a lock nobody lets go) is set free, so that its test fails on its time instead of
// hanging.
class Rescue {
  public:
    Rescue(int afterMs, std::function<void()> rescue)
        : m_thread([this, afterMs, rescue = std::move(rescue)] {
              const auto from =
                  std::chrono::steady_clock::now() + std::chrono::milliseconds(afterMs);
              while (!m_done) {
                  if (std::chrono::steady_clock::now() >= from)
                      rescue();
                  std::this_thread::sleep_for(std::chrono::milliseconds(20));
              }
          }) {}
    ~Rescue() {
        m_done = true;
        m_thread.join();
    }
    Rescue(const Rescue&) = delete;
    Rescue& operator=(const Rescue&) = delete;

  private:
    std::atomic<bool> m_done{false};
    std::thread m_thread;
};

// Opens the pipe at `path` without waiting, for writing and for reading, and closes it
// at once: an open of the other end that waits on it ends. Does nothing when nobody
// waits.
inline void freePipe(const QByteArray& path) {
    for (const int how : {O_WRONLY, O_RDONLY}) {
        const int fd = ::open(path.constData(), how | O_NONBLOCK | O_CLOEXEC);
        if (fd >= 0)
            ::close(fd);
    }
}
