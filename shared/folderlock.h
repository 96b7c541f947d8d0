// One game per configuration folder. Two games on one folder would each save the whole
// slot at their close, the later overwriting the earlier's credits; the second start
// is refused instead. The lock is the kernel's (flock) on the folder itself, opened
// read-only: whatever the folder holds, whoever owns its files and whatever is removed
// from it while a game runs, a second game finds the folder taken, and a read-only
// folder is locked as well as any. It dies with its process however that ends: a game
// that was killed never blocks the next start.
#pragma once

#include <QString>

class FolderLock {
  public:
    enum class State {
        held,      // this game is the only one on the folder while the lock lives
        elsewhere, // another running game holds it
        // The folder cannot be opened at all (a plain file in its place, no permission
        // to search it): no game can save there either, so nothing is at stake in
        // running.
        unavailable,
    };

    // Tries at once, never waits; creates the folder when it is missing. Writes
    // nothing into it.
    explicit FolderLock(const QString& folder);
    ~FolderLock();

    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

    State state() const { return m_state; }
    // Lets the next game have the folder before this process has ended: for when
    // nothing more will be written to it.
    void release();

  private:
    int m_fd = -1;
    State m_state = State::unavailable;
};
