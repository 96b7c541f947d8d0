// One game per configuration folder. Two games on one folder would each save the whole
// slot at their close, the later overwriting the earlier's credits; the second start
// is refused instead. The locks are the kernel's (flock), and die with their process
// however that ends: a game that was killed never blocks the next start.
//
// Two locks, each taken where it can be had. The folder's own, on the folder opened
// read-only: whatever the folder holds and whatever is removed from it while a game
// runs, a second game finds it taken, and a read-only folder is locked as well as any.
// It needs a folder the game may read and a filesystem that locks directories (NFS
// refuses: an exclusive lock wants a descriptor open for writing, which a directory
// never is). And a file in the folder, running.lock: all a folder the game can write
// into but not read, or one on NFS, allows. It is made writable for everyone, so that
// every user who may write into the folder can lock it, and is locked opened for
// reading where it cannot be opened for writing. A game holding the folder's lock takes
// the file's too, so that a game that could only reach the file (the folder's mode
// changed meanwhile, another user sharing it) still finds the folder taken; either lock
// taken by another game means the folder is theirs. A game without the folder's lock
// that cannot lock the file either (another user's it may not open, or something other
// than a plain file in its place) cannot tell whether a game runs there, and does not
// run: running beside one would lose one game's play. What the file alone cannot guard:
// removed or replaced while a game runs, it lets a second game in.
#pragma once

#include <QString>

class FolderLock {
  public:
    enum class State {
        held,      // this game is the only one on the folder while the lock lives
        elsewhere, // another running game holds it
        // Whether another game holds it cannot be told: the folder's own lock cannot be
        // had, and what stands at running.lock cannot be locked by this user. refusal()
        // says what it is.
        untold,
        // Neither lock can be had: a plain file in the folder's place, or a folder the
        // game can neither read nor write into. No game can save there either, so
        // nothing is at stake in running.
        unavailable,
        released, // was held, and let go: the next game may have the folder
    };

    // Locks a descriptor at once, as flock(fd, operation) does; the folder's own lock
    // is taken through it, so that a test can refuse it as NFS does.
    using LockCall = int (*)(int fd, int operation);

    // Tries at once, never waits; creates the folder when it is missing.
    explicit FolderLock(const QString& folder, LockCall lockFolder = nullptr);
    ~FolderLock();

    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

    State state() const { return m_state; }
    // Why the state is untold, for the player or the administrator who can mend it:
    // the lock file's path, what stands there or whose it is, and what to do about it.
    // Empty in any other state.
    const QString& refusal() const { return m_refusal; }
    // Lets the next game have the folder before this process has ended: for when
    // nothing more will be written to it.
    void release();

  private:
    void letGo();

    int m_folderFd = -1;
    int m_fileFd = -1;
    State m_state = State::unavailable;
    QString m_refusal;
};
