#include "platform/folderlock.h"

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

// What opening the lock file gave.
struct LockFile {
    int fd = -1;
    // There, and this user may open it neither for writing nor for reading: another
    // user's game may hold it.
    bool barred = false;
    // Opened for reading only, which a filesystem may refuse to lock exclusively (NFS
    // does): the refusal then says nothing of who holds it.
    bool readOnly = false;
};

bool refusedByMode(int error) {
    return error == EACCES || error == EPERM;
}

// The lock file, made empty when missing and never written. Not through a symbolic
// link, which could lead out of the folder or make a file elsewhere; and only a plain
// file: opening a pipe left in its place would wait for its other end for ever.
LockFile openLockFile(const QString& folder) {
    const QByteArray path =
        QFile::encodeName(QDir(folder).filePath(QStringLiteral("running.lock")));
    constexpr int how = O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
    LockFile file;
    file.fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_EXCL | how, 0666);
    if (file.fd >= 0) {
        // Every user who may write into the folder must be able to lock the file, their
        // umask whatever it is: a user whose game can reach only the file (a folder they
        // may write into but not read, or one on NFS) would otherwise run unlocked
        // beside a game of the user who made it.
        ::fchmod(file.fd, 0666);
    } else if (errno == EEXIST) {
        file.fd = ::open(path.constData(), O_WRONLY | how);
        const int writing = errno;
        // The kernel locks a file opened only for reading as well: a file made before
        // its mode was set, by an older game, or under a mode someone chose.
        if (file.fd < 0) {
            file.fd = ::open(path.constData(), O_RDONLY | how);
            file.readOnly = file.fd >= 0;
        }
        file.barred = file.fd < 0 && refusedByMode(writing) && refusedByMode(errno);
    }
    struct stat info {};
    if (file.fd >= 0 && (::fstat(file.fd, &info) != 0 || !S_ISREG(info.st_mode))) {
        closeFd(file.fd);
        file.readOnly = false;
    }
    return file;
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
        const LockFile file = openLockFile(folder);
        m_fileFd = file.fd;
        free = lockUnlessRefused(m_fileFd, &::flock);
        // A lock file this user may not open, or may not lock as opened, tells nothing of
        // who holds it; only the folder's own lock, held, says that no game does. Taken
        // for another game's, it keeps this copy from running beside one.
        const bool unknown = file.barred || (file.readOnly && m_fileFd < 0);
        if (unknown && m_folderFd < 0)
            free = false;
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
