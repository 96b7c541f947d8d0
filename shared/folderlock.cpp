#include "shared/folderlock.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

void closeFd(int& fd) {
    if (fd >= 0)
        ::close(fd);
    fd = -1;
}

// Takes `fd`'s lock at once; false only when another game holds it. Any other refusal
// is the filesystem's or the descriptor's and says nothing about other games: the
// descriptor is closed, and the other lock decides.
bool lockUnlessRefused(int& fd, FolderLock::LockCall lock) {
    if (fd < 0 || lock(fd, LOCK_EX | LOCK_NB) == 0)
        return true;
    if (errno == EWOULDBLOCK)
        return false;
    closeFd(fd);
    return true;
}

// The lock file, made empty when missing and never written. Not through a symbolic
// link, which could lead out of the folder or make a file elsewhere; and only a plain
// file: opening a pipe left in its place for writing would wait for a reader for ever.
int openLockFile(const QString& folder) {
    const QByteArray path =
        QFile::encodeName(QDir(folder).filePath(QStringLiteral("running.lock")));
    int fd = ::open(path.constData(),
                    O_WRONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0600);
    struct stat info {};
    if (fd >= 0 && (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)))
        closeFd(fd);
    return fd;
}

} // namespace

FolderLock::FolderLock(const QString& folder, LockCall lockFolder) {
    QDir().mkpath(folder);
    // Close-on-exec, here and on the file: a browser started from the about window must
    // not inherit the lock and keep the folder locked after the game has ended.
    m_folderFd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    bool free = lockUnlessRefused(m_folderFd, lockFolder ? lockFolder : &::flock);
    // The file too where the folder's lock is held: a game that can reach only the file
    // must find it taken.
    if (free) {
        m_fileFd = openLockFile(folder);
        free = lockUnlessRefused(m_fileFd, &::flock);
    }
    if (!free) {
        m_state = State::elsewhere;
        letGo();
        return;
    }
    if (m_folderFd >= 0 || m_fileFd >= 0)
        m_state = State::held;
}

FolderLock::~FolderLock() {
    letGo();
}

void FolderLock::release() {
    letGo();
    if (m_state == State::held)
        m_state = State::released;
}

void FolderLock::letGo() {
    closeFd(m_folderFd);
    closeFd(m_fileFd);
}
