// What a player, an administrator or an older version leaves where the folder's lock file
// belongs, made for a test.
#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

#include <algorithm>
#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

enum class Standing {
    directory,
    pipe,
    socket,
    link,      // leading to a place of the test's choice
    rootsFile, // a plain file with mode 0600, as older versions made it
    rootsDirectory,
};

// Made by the test's own user, root where the name says so; false when it could not be.
inline bool makeStanding(Standing standing, const QString& path, const QString& linkTarget) {
    const QByteArray name = QFile::encodeName(path);
    switch (standing) {
    case Standing::directory:
    case Standing::rootsDirectory:
        return ::mkdir(name.constData(), 0755) == 0;
    case Standing::pipe:
        return ::mkfifo(name.constData(), 0600) == 0;
    case Standing::socket: {
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        if (size_t(name.size()) >= sizeof address.sun_path)
            return false;
        std::copy(name.cbegin(), name.cend(), address.sun_path);
        const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (fd < 0)
            return false;
        const int bound = ::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address);
        ::close(fd);
        return bound == 0;
    }
    case Standing::link:
        return QFile::link(linkTarget, path);
    case Standing::rootsFile: {
        const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd < 0)
            return false;
        ::close(fd);
        return ::chmod(name.constData(), 0600) == 0;
    }
    }
    return false;
}

inline bool rootLeftIt(Standing standing) {
    return standing == Standing::rootsFile || standing == Standing::rootsDirectory;
}
