#include "shared/folderlock.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

FolderLock::FolderLock(const QString& folder) {
    if (!QDir().mkpath(folder))
        return;
    const QByteArray path =
        QFile::encodeName(QDir(folder).filePath(QStringLiteral("running.lock")));
    // Close-on-exec: a browser started from the about window must not inherit the lock
    // and keep the folder locked after the game has ended.
    m_fd = ::open(path.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (m_fd < 0)
        return;
    if (::flock(m_fd, LOCK_EX | LOCK_NB) == 0) {
        m_state = State::held;
        return;
    }
    if (errno == EWOULDBLOCK)
        m_state = State::elsewhere;
    ::close(m_fd);
    m_fd = -1;
}

FolderLock::~FolderLock() {
    if (m_fd >= 0)
        ::close(m_fd);
}
