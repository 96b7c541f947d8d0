#include "platform/folderlock.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <pwd.h>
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
    QByteArray path;
    int fd = -1;
    // There, and this user may open it neither for writing nor for reading: another
    // user's game may hold it.
    bool barred = false;
    // Opened for reading only, which a filesystem may refuse to lock exclusively (NFS
    // does): the refusal then says nothing of who holds it.
    bool readOnly = false;
    // What stands at the path, the link itself for a symbolic link; all zero when
    // nothing does.
    struct stat standing {};
};

bool refusedByMode(int error) {
    return error == EACCES || error == EPERM;
}

// The lock file, made empty when missing and never written. Not through a symbolic
// link, which could lead out of the folder or make a file elsewhere; and only a plain
// file: opening a pipe left in its place would wait for its other end for ever.
LockFile openLockFile(const QString& folder) {
    LockFile file;
    file.path = QFile::encodeName(QDir(folder).filePath(QStringLiteral("running.lock")));
    const QByteArray& path = file.path;
    constexpr int how = O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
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
    if (::lstat(path.constData(), &file.standing) != 0)
        file.standing = {};
    return file;
}

// What stands in the lock file's place, as a player reads it; empty for a plain file.
QString kindOf(mode_t mode) {
    if (S_ISDIR(mode))
        return QStringLiteral("a directory");
    if (S_ISFIFO(mode))
        return QStringLiteral("a named pipe");
    if (S_ISSOCK(mode))
        return QStringLiteral("a socket");
    if (S_ISLNK(mode))
        return QStringLiteral("a symbolic link");
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return QStringLiteral("a device");
    return {};
}

// The user's name, or their number where the system knows no name for it.
QString userName(uid_t uid) {
    passwd entry{};
    passwd* found = nullptr;
    char names[4096];
    if (::getpwuid_r(uid, &entry, names, sizeof names, &found) == 0 && found)
        return QString::fromLocal8Bit(found->pw_name);
    return QStringLiteral("number %1").arg(uid);
}

// Why a game holding neither lock cannot tell whether another game runs on the folder,
// told so that the one who can mend it knows what to do; empty when the lock file says
// nothing either way (missing, or a plain file on a filesystem that keeps no locks).
// Something other than a plain file at the lock file's place is left alone where the
// game could not save anyway, in a folder it may not write into.
QString whyUntold(const LockFile& file, bool folderWritable) {
    const struct stat& what = file.standing;
    if (what.st_mode == 0)
        return {};
    const QString path = QFile::decodeName(file.path);
    const QString owner = userName(what.st_uid);
    const bool own = what.st_uid == ::geteuid();
    const QString head = QStringLiteral("The game cannot tell whether it is already running on "
                                        "this folder, so it does not start.\r\r");
    const QString kind = kindOf(what.st_mode);
    if (!kind.isEmpty()) {
        if (!folderWritable)
            return {};
        return head + path + QStringLiteral(" is ") + kind +
               QStringLiteral(", not the empty file a running game locks.\r") +
               (own ? QStringLiteral("Remove it")
                    : QStringLiteral("Ask its owner, the user %1, to remove it").arg(owner)) +
               QStringLiteral(", and start the game again: the game makes the file it needs.");
    }
    if (!file.barred && !file.readOnly)
        return {};
    const QString mode = QStringLiteral("%1").arg(what.st_mode & 07777, 4, 8, QLatin1Char('0'));
    const QString why = file.barred ? QStringLiteral("does not let you open it.")
                                    : QStringLiteral("lets you only read it, and this folder's "
                                                     "filesystem locks no file opened so.");
    return head + path +
           QStringLiteral(" belongs to the user %1, and its mode (%2) ").arg(owner, mode) + why +
           QStringLiteral("\r") +
           (own ? QStringLiteral("Remove it")
                : QStringLiteral("Ask %1 to remove it, or to let every user write to it "
                                 "(chmod 666),")
                      .arg(owner)) +
           QStringLiteral(" and start the game again.");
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
        // A lock file this user may not open, or may not lock as opened, or something
        // other than a file in its place, tells nothing of who holds it; only the
        // folder's own lock, held, says that no game does. Run beside a game that
        // holds the folder, this copy would lose one game's play.
        if (free && m_folderFd < 0 && m_fileFd < 0) {
            const QByteArray path = QFile::encodeName(folder);
            m_refusal = whyUntold(file, ::access(path.constData(), W_OK | X_OK) == 0);
            if (!m_refusal.isEmpty()) {
                m_state = State::untold;
                return;
            }
        }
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
