// The real game, started offscreen with a configuration folder of its own and ended
// by a signal as the system ends it: kill and a session's end (SIGTERM), the terminal
// that started it closing (SIGHUP), Ctrl+C (SIGINT). The close must still save the
// slot in full, which the stored slot shows: it lacks keys that only a save writes.
// Also what only a second process shows: one game per configuration folder whatever the
// folder holds, no game where it cannot be told whether one runs, a new start the moment
// a close has saved, a lock file left by a killed save that must not hold the close, a
// close that ends by itself when its save fails, and an exit status that signals sent
// during the close, or a box up when it began, leave as the close earned it (the box on a
// private X server, as only a real click opens it).
#include "../support/lockplace.h"
#include "platform/folderlock.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <functional>
#include <grp.h>
#include <map>
#include <optional>
#include <pwd.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/syscall.h>
#include <unistd.h>
#include <utility>

namespace {

const QStringList slotKeys = {"sizescreen", "howmanyspins", "soundonoff",     "machinepay",
                              "winroll",    "reelspeed",    "amountinvested", "wager",
                              "total",      "bank",         "games",          "currentplayer",
                              "grandwon",   "majorwon",     "minorwon",       "jackpotbank"};

// One of the process's signal masks as /proc gives it ("SigCgt", "ShdPnd"); none when
// the process is gone.
qulonglong signalMask(qint64 pid, const QByteArray& field) {
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith(field + ':'))
            return line.mid(field.size() + 1).trimmed().toULongLong(nullptr, 16);
    return 0;
}

qulonglong bit(int signal) {
    return 1ULL << (signal - 1);
}

// True once the process catches `signal`: the game takes the signals over only when
// its window is up (or, refused as a second game, its box), so this is its readiness.
bool catches(qint64 pid, int signal) {
    return signalMask(pid, "SigCgt") & bit(signal);
}

// True while `signal` waits to be taken by the process: a second one sent meanwhile
// would merge with it.
bool pending(qint64 pid, int signal) {
    return (signalMask(pid, "ShdPnd") | signalMask(pid, "SigPnd")) & bit(signal);
}

// A configuration folder holding a slot that only a save makes whole: most keys
// missing. Its own runtime folder keeps the user's sound server away, so the close's
// click stays silent.
struct GameFolder {
    GameFolder() {
        QDir(config.path()).mkpath(QStringLiteral("Slots_Brackmoor"));
        QDir(config.path()).mkpath(QStringLiteral("runtime"));
        QFile::setPermissions(config.filePath(QStringLiteral("runtime")),
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                  QFileDevice::ExeOwner);
        QSettings slot(slotFile(), QSettings::IniFormat);
        slot.setValue(QStringLiteral("notice/firststart"), QStringLiteral("-1"));
        slot.setValue(QStringLiteral("player1/bank"), QStringLiteral("12345"));
        slot.setValue(QStringLiteral("player1/currentplayer"), QStringLiteral("Anne"));
        slot.setValue(QStringLiteral("player1/machinepay"), QStringLiteral("3"));
    }
    QString slotFile() const {
        return config.filePath(QStringLiteral("Slots_Brackmoor/brackmoor.ini"));
    }
    QString folder() const { return config.filePath(QStringLiteral("Slots_Brackmoor")); }

    // Every file of the folder with its bytes.
    std::map<QString, QByteArray> contents() const {
        std::map<QString, QByteArray> files;
        for (const QString& name : QDir(folder()).entryList(QDir::Files | QDir::Hidden)) {
            QFile file(QDir(folder()).filePath(name));
            file.open(QIODevice::ReadOnly);
            files[name] = file.readAll();
        }
        return files;
    }

    // Starts the game on this folder; false when it never took `signal` over in 30 s.
    // A process still running when the test ends is killed with its QProcess.
    bool start(QProcess& game, int signal = SIGTERM) const {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        if (!display.isEmpty()) {
            env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
            env.insert(QStringLiteral("DISPLAY"), display);
        }
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), config.path());
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), config.filePath(QStringLiteral("runtime")));
        env.remove(QStringLiteral("PULSE_SERVER"));
        if (player)
            env.insert(QStringLiteral("HOME"), config.path());
        const std::optional<Player> as = player;
        const std::optional<rlim_t> limit = fileSizeLimit;
        game.setChildProcessModifier([as, limit] {
            const rlimit size{limit.value_or(RLIM_INFINITY), limit.value_or(RLIM_INFINITY)};
            if (limit && ::setrlimit(RLIMIT_FSIZE, &size) != 0)
                ::_exit(126);
            if (as &&
                (::setgroups(0, nullptr) != 0 || ::setgid(as->gid) != 0 || ::setuid(as->uid) != 0))
                ::_exit(126);
        });
        game.setProcessEnvironment(env);
        game.setProcessChannelMode(channels);
        game.start(executable, QStringList());
        if (!game.waitForStarted(30000))
            return false;
        const QDeadlineTimer deadline(30000);
        while (!catches(game.processId(), signal) && !deadline.hasExpired() &&
               game.state() == QProcess::Running)
            QThread::msleep(5);
        return catches(game.processId(), signal);
    }

    QTemporaryDir config;
    // The user the games run as, when not the test's own.
    struct Player {
        uid_t uid;
        gid_t gid;
    };
    std::optional<Player> player;
    // The size no file of the game's may grow beyond (ulimit -f), when there is one.
    std::optional<rlim_t> fileSizeLimit;
    QString executable = QStringLiteral(BRACKMOOR_EXE);
    // Separate channels for a test that reads what the game tells on standard error.
    QProcess::ProcessChannelMode channels = QProcess::ForwardedErrorChannel;
    // The X display the game shows on; offscreen when none is named.
    QString display;
};

// The slot as the test's folder seeded it, saved in full by a close: the slot's own file.
void verifySlotSavedInFull(const GameFolder& folder) {
    QSettings saved(folder.slotFile(), QSettings::IniFormat);
    saved.beginGroup(QStringLiteral("player1"));
    QStringList missing;
    for (const QString& key : slotKeys)
        if (!saved.contains(key))
            missing << key;
    QCOMPARE(missing, QStringList());
    QCOMPARE(saved.value(QStringLiteral("bank")).toString(), QString("12345"));
    QCOMPARE(saved.value(QStringLiteral("currentplayer")).toString(), QString("Anne"));
    QCOMPARE(saved.value(QStringLiteral("machinepay")).toString(), QString("3"));
    QCOMPARE(saved.value(QStringLiteral("games")).toString(), QString("0"));
}

// A close whose save failed replaces neither file: the slot's stays as it was, so its
// credit never stands beside jackpot meters from another moment.
void verifySlotAsBefore(const GameFolder& folder, const QByteArray& before) {
    QCOMPARE(folder.contents().at(QStringLiteral("brackmoor.ini")), before);
}

// The slot and its jackpot meters, saved in full by a close.
void verifySavedInFull(const GameFolder& folder) {
    verifySlotSavedInFull(folder);
    if (QTest::currentTestFailed())
        return;
    QSettings meters(QDir(folder.folder()).filePath(QStringLiteral("allslot.ini")),
                     QSettings::IniFormat);
    for (const char* key : {"grand", "major", "minor"})
        QVERIFY(meters.contains(QStringLiteral("player1/%1").arg(QLatin1String(key))));
}

// The helpers compare with QCOMPARE, which leaves only the helper.
#define RETURN_IF_FAILED()                                                                         \
    do {                                                                                           \
        if (QTest::currentTestFailed())                                                            \
            return;                                                                                \
    } while (false)

// Sends `signal` and waits, never longer than `ms`, for an ordinary end with `status`.
void endBy(QProcess& game, int signal, int ms = 30000, int status = 0) {
    QCOMPARE(::kill(pid_t(game.processId()), signal), 0);
    QVERIFY2(game.waitForFinished(ms), "the game did not end in time");
    QCOMPARE(game.exitStatus(), QProcess::NormalExit);
    QCOMPARE(game.exitCode(), status);
}

// Starts a close whose save fails with SIGTERM and, once the game has taken it and
// `saved` (the part of the save that could be made is on disk), sends `signal`, which
// may find the game ended already: the close tells its failure to nobody and ends by
// itself, and a second request changes nothing of that end. Fails when the game
// outlives `ms`.
void endThroughFailedSave(QProcess& game, int signal, const std::function<bool()>& saved,
                          int ms = 30000) {
    const pid_t pid = pid_t(game.processId());
    QCOMPARE(::kill(pid, SIGTERM), 0);
    const QDeadlineTimer deadline(ms);
    while ((pending(pid, SIGTERM) || !saved()) && !deadline.hasExpired())
        QThread::msleep(5);
    QVERIFY2(saved(), "the save that could be made was not made");
    ::kill(pid, signal);
    QVERIFY2(game.waitForFinished(int(deadline.remainingTime())),
             "the game did not end after its save failed");
    QCOMPARE(game.exitStatus(), QProcess::NormalExit);
    // A script or a session that started it learns of the failure too.
    QCOMPARE(game.exitCode(), 1);
}

// True while one of the process's threads bears `name`.
bool hasThread(qint64 pid, const QByteArray& name) {
    const QDir tasks(QStringLiteral("/proc/%1/task").arg(pid));
    for (const QString& task : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile comm(tasks.filePath(task + QStringLiteral("/comm")));
        if (comm.open(QIODevice::ReadOnly) && comm.readAll().trimmed() == name)
            return true;
    }
    return false;
}

// True when no game holds the folder: the test takes the lock for an instant.
bool folderIsFree(const QString& folder) {
    return FolderLock(folder).state() == FolderLock::State::held;
}

// The state letter /proc gives the process ('T' stopped, 'Z' ended and not yet
// reaped), or 0 when it is gone.
char processState(qint64 pid) {
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray line = stat.readAll();
    const qsizetype name = line.lastIndexOf(')');
    return name >= 0 && name + 2 < line.size() ? line.at(name + 2) : 0;
}

// A folder nobody may write into while it lives, the test's own process included. Root
// writes through a folder's mode, so for root a read-only bind mount stands in, made in
// a mount namespace of the test's own (the games it starts share it) and undone at the
// end.
class ReadOnlyFolder {
  public:
    ReadOnlyFolder() = default;
    ReadOnlyFolder(const ReadOnlyFolder&) = delete;
    ReadOnlyFolder& operator=(const ReadOnlyFolder&) = delete;
    ~ReadOnlyFolder() {
        if (m_mounted)
            ::umount2(m_path.constData(), MNT_DETACH);
        else if (!m_path.isEmpty())
            QFile::setPermissions(QFile::decodeName(m_path), m_permissions);
    }

    // False when the folder could not be made read-only.
    bool make(const QString& folder) {
        m_path = QFile::encodeName(folder);
        if (::geteuid() != 0) {
            m_permissions = QFile::permissions(folder);
            QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
        } else {
            static const bool ownNamespace =
                ::unshare(CLONE_NEWNS) == 0 &&
                ::mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
            m_mounted = ownNamespace && ::mount(m_path.constData(), m_path.constData(), nullptr,
                                                MS_BIND, nullptr) == 0;
            if (m_mounted)
                ::mount(m_path.constData(), m_path.constData(), nullptr,
                        MS_BIND | MS_REMOUNT | MS_RDONLY, nullptr);
        }
        QFile probe(QDir(folder).filePath(QStringLiteral("probe")));
        if (!probe.open(QIODevice::WriteOnly))
            return true;
        probe.remove();
        return false;
    }

  private:
    QByteArray m_path;
    QFileDevice::Permissions m_permissions;
    bool m_mounted = false;
};

// A folder its games may write into and search but not read (mode 0300). Root reads
// through any mode, so as root the games run as `nobody`, to whom the test's folder
// and a copy of the game are given: the build's own may lie where nobody may go.
class WriteOnlyFolder {
  public:
    WriteOnlyFolder() = default;
    WriteOnlyFolder(const WriteOnlyFolder&) = delete;
    WriteOnlyFolder& operator=(const WriteOnlyFolder&) = delete;
    ~WriteOnlyFolder() {
        if (m_folder)
            QFile::setPermissions(m_folder->folder(), readable);
    }

    // Why the folder cannot be made so, or nothing.
    const char* make(GameFolder& folder) {
        if (::geteuid() == 0) {
            const passwd* nobody = ::getpwnam("nobody");
            if (!nobody)
                return "no user but root to run the game as";
            struct statvfs mount {};
            const QByteArray config = QFile::encodeName(folder.config.path());
            if (::statvfs(config.constData(), &mount) != 0 || (mount.f_flag & ST_NOEXEC))
                return "the temporary folder does not allow running a program from it";
            const QString copy = folder.config.filePath(QStringLiteral("brackmoor"));
            if (!QFile::copy(folder.executable, copy))
                return "the game could not be copied";
            bool given = ::chown(config.constData(), nobody->pw_uid, nobody->pw_gid) == 0;
            QDirIterator files(folder.config.path(),
                               QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
                               QDirIterator::Subdirectories);
            while (files.hasNext()) {
                const QByteArray file = QFile::encodeName(files.next());
                if (::lchown(file.constData(), nobody->pw_uid, nobody->pw_gid) != 0)
                    given = false;
            }
            if (!given)
                return "the folder could not be given to nobody";
            folder.player = GameFolder::Player{nobody->pw_uid, nobody->pw_gid};
            folder.executable = copy;
        }
        m_folder = &folder;
        if (!QFile::setPermissions(folder.folder(),
                                   QFileDevice::WriteOwner | QFileDevice::ExeOwner))
            return "the folder's mode could not be set";
        return nullptr;
    }

    // The folder's files, read with the folder readable for a moment.
    std::map<QString, QByteArray> contents() const {
        QFile::setPermissions(m_folder->folder(), readable);
        auto files = m_folder->contents();
        QFile::setPermissions(m_folder->folder(), QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        return files;
    }

  private:
    static constexpr QFileDevice::Permissions readable =
        QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;
    const GameFolder* m_folder = nullptr;
};
// True while the process's main thread waits in its event loop, as it does with its
// window or a box up; false while it runs or waits in any other call, such as the open
// of a pipe nobody writes to.
bool waitsForEvents(qint64 pid) {
    QFile file(QStringLiteral("/proc/%1/syscall").arg(pid));
    if (!file.open(QIODevice::ReadOnly))
        return false;
    bool number = false;
    const long call = file.readAll().split(' ').value(0).trimmed().toLong(&number);
#ifdef SYS_poll
    if (number && call == SYS_poll)
        return true;
#endif
    return number && call == SYS_ppoll;
}

// Runs `program` with `arguments` on `display` and gives its standard output; none
// when it failed or did not end in 30 s.
std::optional<QByteArray> runOn(const QString& display, const QString& program,
                                const QStringList& arguments) {
    QProcess tool;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), display);
    tool.setProcessEnvironment(env);
    tool.setProcessChannelMode(QProcess::SeparateChannels);
    tool.start(program, arguments);
    if (!tool.waitForFinished(30000) || tool.exitStatus() != QProcess::NormalExit ||
        tool.exitCode() != 0)
        return std::nullopt;
    return tool.readAllStandardOutput();
}

// An X server of the test's own, for what only clicks in a real window reach: no window
// manager, so each window stands where the game puts it. It runs on the display
// BRACKMOOR_TEST_DISPLAY names, where a machine's displays are shared out, else on the
// first one free.
class PrivateDisplay {
  public:
    PrivateDisplay() = default;
    PrivateDisplay(const PrivateDisplay&) = delete;
    PrivateDisplay& operator=(const PrivateDisplay&) = delete;
    // Ended as the system ends it, so that it removes its socket and lock file.
    ~PrivateDisplay() {
        m_server.terminate();
        if (!m_server.waitForFinished(30000))
            m_server.kill();
        m_server.waitForFinished(30000);
    }

    // The first program it needs that is not installed, or none.
    static const char* missing() {
        for (const char* program : {"Xvfb", "xdotool"})
            if (QStandardPaths::findExecutable(QLatin1String(program)).isEmpty())
                return program;
        return nullptr;
    }

    // The display's name once the server takes connections; empty when it did not start
    // in 30 s.
    QString start() {
        QStringList arguments;
        const QString chosen = qEnvironmentVariable("BRACKMOOR_TEST_DISPLAY");
        if (!chosen.isEmpty())
            arguments << chosen;
        // The server writes its display's number on standard output once it is ready.
        arguments << QStringLiteral("-displayfd") << QStringLiteral("1")
                  << QStringLiteral("-screen") << QStringLiteral("0")
                  << QStringLiteral("1024x768x24") << QStringLiteral("-nolisten")
                  << QStringLiteral("tcp");
        // What it says of fonts and keymaps is not read: left in a pipe, it could fill it
        // and hold the server.
        m_server.setStandardErrorFile(QProcess::nullDevice());
        m_server.start(QStringLiteral("Xvfb"), arguments);
        const QDeadlineTimer deadline(30000);
        while (!m_server.canReadLine() && m_server.state() != QProcess::NotRunning &&
               !deadline.hasExpired())
            m_server.waitForReadyRead(int(deadline.remainingTime()));
        if (!m_server.canReadLine())
            return {};
        return QLatin1Char(':') + QString::fromLatin1(m_server.readLine().trimmed());
    }

  private:
    QProcess m_server;
};

// The first window on `display` whose title matches `title` (a regular expression), or
// nothing.
QByteArray windowTitled(const QString& display, const QString& title) {
    const std::optional<QByteArray> found =
        runOn(display, QStringLiteral("xdotool"),
              {QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--name"),
               title});
    return found ? found->split('\n').value(0).trimmed() : QByteArray();
}

} // namespace

class TestSignals : public QObject {
    Q_OBJECT

  private slots:
    void signalSavesTheSlot_data();
    void signalSavesTheSlot();
    void aGameThatWasKilledLeavesTheFolderFree();
    void aLockLeftByAKilledSaveDoesNotHoldTheClose();
    void oneGamePerFolder_data();
    void oneGamePerFolder();
    void aLockFileThatCannotBeLockedKeepsTheGameFromRunning_data();
    void aLockFileThatCannotBeLockedKeepsTheGameFromRunning();
    void aStartTheMomentACloseHasSavedReachesTheGame();
    void theFolderIsFreeWhileTheCloseStillPlaysItsClick();
    void aCloseBegunByASignalEndsByItselfWhenItsSaveFails_data();
    void aCloseBegunByASignalEndsByItselfWhenItsSaveFails();
    void laterSignalsLeaveTheStatusTheCloseEarned_data();
    void laterSignalsLeaveTheStatusTheCloseEarned();
    void aSignalWithAFailedSavesBoxUpEndsWithOne();
    void aSettingsLockNeverLetGoFailsTheCloseSave();
    void aPipeForASettingsLockInAHeldFolderIsCleared();
    void aSaveUnderAFileSizeLimitIsTold_data();
    void aSaveUnderAFileSizeLimitIsTold();
    void aStartWithAPipeInASettingsFilesPlaceComesUp_data();
    void aStartWithAPipeInASettingsFilesPlaceComesUp();
};

enum class FolderCase {
    fresh,
    lockDirectory,
    lockUnopenable,
    lockDeleted,
    readOnly,
    writeOnly,
    writeOnlyRootFirst,
    writeOnlyRootsLock,
    writeOnlyRootsReadableLock,
};
Q_DECLARE_METATYPE(FolderCase)

void TestSignals::signalSavesTheSlot_data() {
    QTest::addColumn<int>("signal");
    QTest::newRow("SIGTERM") << int(SIGTERM);
    QTest::newRow("SIGHUP") << int(SIGHUP);
    QTest::newRow("SIGINT") << int(SIGINT);
}

void TestSignals::signalSavesTheSlot() {
    QFETCH(int, signal);
    GameFolder folder;
    QVERIFY(folder.config.isValid());
    QProcess game;
    QVERIFY2(folder.start(game, signal), "the game never took the signal over");
    endBy(game, signal);
    RETURN_IF_FAILED();
    verifySavedInFull(folder);
}

void TestSignals::aGameThatWasKilledLeavesTheFolderFree() {
    GameFolder folder;
    QVERIFY(folder.config.isValid());
    QProcess killed;
    QVERIFY(folder.start(killed));
    ::kill(pid_t(killed.processId()), SIGKILL);
    QVERIFY(killed.waitForFinished(30000));
    QVERIFY(!QFile::exists(QDir(folder.folder()).filePath(QStringLiteral("allslot.ini"))));

    // A game, not a refusal: only a game's close writes the jackpot meters' file.
    QProcess next;
    QVERIFY(folder.start(next));
    endBy(next, SIGTERM);
    RETURN_IF_FAILED();
    verifySavedInFull(folder);
}

void TestSignals::aLockLeftByAKilledSaveDoesNotHoldTheClose() {
    GameFolder folder;
    QVERIFY(folder.config.isValid());
    // Empty and new, as a kill between the lock's creation and its owner's line leaves
    // it: the settings library would take it for a live lock until it is 30 s old, so
    // the game must have ended well before then, however long its start took.
    const QString lock = folder.slotFile() + QStringLiteral(".lock");
    {
        QFile left(lock);
        QVERIFY(left.open(QIODevice::WriteOnly));
    }
    const QDeadlineTimer beforeTheLockIsOld(25000);
    QProcess game;
    QVERIFY(folder.start(game));
    endBy(game, SIGTERM, int(beforeTheLockIsOld.remainingTime()));
    RETURN_IF_FAILED();
    verifySavedInFull(folder);
    QVERIFY(!QFile::exists(lock));
}

void TestSignals::oneGamePerFolder_data() {
    QTest::addColumn<FolderCase>("setup");
    // The second copy's status: 0 where it is told that the game is already running, 1
    // where it cannot tell whether a game runs, which needs mending.
    QTest::addColumn<int>("secondStatus");
    QTest::newRow("a fresh folder") << FolderCase::fresh << 0;
    QTest::newRow("a directory named running.lock") << FolderCase::lockDirectory << 0;
    QTest::newRow("a running.lock that cannot be opened") << FolderCase::lockUnopenable << 0;
    QTest::newRow("running.lock deleted while the first runs") << FolderCase::lockDeleted << 0;
    QTest::newRow("a read-only folder") << FolderCase::readOnly << 0;
    QTest::newRow("a folder that can be written but not read") << FolderCase::writeOnly << 0;
    // Root's game first, then another user's, who can reach only the lock file; and a
    // lock file root left.
    QTest::newRow("written but not read, root's game first") << FolderCase::writeOnlyRootFirst << 0;
    QTest::newRow("written but not read, a running.lock of root's with mode 0600")
        << FolderCase::writeOnlyRootsLock << 1;
    QTest::newRow("written but not read, a running.lock of root's with mode 0644")
        << FolderCase::writeOnlyRootsReadableLock << 0;
}

void TestSignals::oneGamePerFolder() {
    QFETCH(FolderCase, setup);
    QFETCH(int, secondStatus);
    GameFolder folder;
    QVERIFY(folder.config.isValid());
    const QDir dir(folder.folder());
    const QString lockName = QStringLiteral("running.lock");
    ReadOnlyFolder readOnly;
    WriteOnlyFolder writeOnly;
    switch (setup) {
    case FolderCase::fresh:
        break;
    case FolderCase::lockDirectory:
        QVERIFY(dir.mkdir(lockName));
        break;
    case FolderCase::lockUnopenable:
        // It leads into a folder that is not there: neither opened nor made, even by
        // root, as a file of another user's is for a player.
        QVERIFY(QFile::link(folder.config.filePath(QStringLiteral("missing/folder/x")),
                            dir.filePath(lockName)));
        break;
    case FolderCase::lockDeleted: {
        // As older games left it.
        QFile left(dir.filePath(lockName));
        QVERIFY(left.open(QIODevice::WriteOnly));
        break;
    }
    case FolderCase::readOnly:
        if (!readOnly.make(folder.folder()))
            QSKIP("the folder could not be made read-only for this user");
        break;
    case FolderCase::writeOnly:
        if (const char* why = writeOnly.make(folder))
            QSKIP(why);
        break;
    case FolderCase::writeOnlyRootFirst:
    case FolderCase::writeOnlyRootsLock:
    case FolderCase::writeOnlyRootsReadableLock:
        if (::geteuid() != 0)
            QSKIP("only root starts games as two users");
        if (const char* why = writeOnly.make(folder))
            QSKIP(why);
        if (setup != FolderCase::writeOnlyRootFirst) {
            // As an older game of root's left it: the other user may read it at most.
            const QByteArray left = QFile::encodeName(dir.filePath(lockName));
            const int fd = ::open(left.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
            QVERIFY(fd >= 0);
            ::close(fd);
            QCOMPARE(
                ::chmod(left.constData(), setup == FolderCase::writeOnlyRootsLock ? 0600 : 0644),
                0);
        }
        break;
    }
    // One it may read is locked as read: both games the other user's.
    const bool rootFirst =
        setup == FolderCase::writeOnlyRootFirst || setup == FolderCase::writeOnlyRootsLock;
    const bool writeOnlyFolder = setup == FolderCase::writeOnly || rootFirst ||
                                 setup == FolderCase::writeOnlyRootsReadableLock;
    const auto contents = [&] {
        return writeOnlyFolder ? writeOnly.contents() : folder.contents();
    };

    QProcess first;
    const std::optional<GameFolder::Player> player = folder.player;
    if (rootFirst)
        folder.player.reset();
    QVERIFY2(folder.start(first), "the first game never came up");
    folder.player = player;
    // As a clean-up tool or a player tidying the folder would.
    if (setup == FolderCase::lockDeleted)
        QVERIFY(QFile::remove(dir.filePath(lockName)));
    const auto before = contents();

    // The second copy takes the signals over while its box shows: a signal answers the
    // box, as a player closing the terminal that started it would expect, and it ends
    // leaving the folder as it was. A second game would save into the folder at that
    // signal, or, in a folder it cannot save into, wait on its failure box.
    QProcess second;
    QVERIFY2(folder.start(second), "the second copy ended or hung before it came up");
    endBy(second, SIGTERM, 30000, secondStatus);
    RETURN_IF_FAILED();
    QVERIFY2(contents() == before, "the second copy ran a game and saved it");

    QCOMPARE(first.state(), QProcess::Running);
    if (setup == FolderCase::readOnly) {
        endThroughFailedSave(first, SIGTERM, [] { return true; });
        RETURN_IF_FAILED();
        QVERIFY(folder.contents() == before);
        return;
    }
    endBy(first, SIGTERM);
    RETURN_IF_FAILED();
    verifySavedInFull(folder);
}

Q_DECLARE_METATYPE(Standing)

// Where the folder's own lock cannot be had, what stands at running.lock decides; a game
// that cannot lock it cannot tell whether another game runs on the folder. It does not
// run, and ends with 1 once its box is answered, leaving the folder as it was: two games
// on one folder would each save the slot at their close, the later undoing the other's
// coins.
void TestSignals::aLockFileThatCannotBeLockedKeepsTheGameFromRunning_data() {
    QTest::addColumn<Standing>("standing");
    QTest::addColumn<int>("folderMode");
    // In a folder of the player's that they may write into but not read.
    QTest::newRow("a directory, 0300") << Standing::directory << 0300;
    QTest::newRow("a named pipe, 0300") << Standing::pipe << 0300;
    QTest::newRow("a socket, 0300") << Standing::socket << 0300;
    QTest::newRow("a symbolic link, 0300") << Standing::link << 0300;
    // In a folder of root's that every user shares, where only a file's owner may remove
    // it (1733); a file as older versions made it.
    QTest::newRow("root's directory, 1733") << Standing::rootsDirectory << 01733;
    QTest::newRow("root's file with mode 0600, 1733") << Standing::rootsFile << 01733;
    QTest::newRow("root's file with mode 0600, 0733") << Standing::rootsFile << 0733;
}

void TestSignals::aLockFileThatCannotBeLockedKeepsTheGameFromRunning() {
    QFETCH(Standing, standing);
    QFETCH(int, folderMode);
    const bool roots = rootLeftIt(standing);
    if (roots && ::geteuid() != 0)
        QSKIP("only root leaves a file that another user's game meets");
    GameFolder folder;
    QVERIFY(folder.config.isValid());
    const QString lockPath = QDir(folder.folder()).filePath(QStringLiteral("running.lock"));
    const QByteArray lock = QFile::encodeName(lockPath);
    QVERIFY(
        makeStanding(standing, lockPath, folder.config.filePath(QStringLiteral("brackmoor.ini"))));
    WriteOnlyFolder writeOnly;
    if (const char* why = writeOnly.make(folder))
        QSKIP(why);
    const auto before = writeOnly.contents();
    struct stat made {};
    QCOMPARE(::lstat(lock.constData(), &made), 0);
    const QByteArray dirName = QFile::encodeName(folder.folder());
    if (roots) {
        QCOMPARE(::lchown(lock.constData(), 0, 0), 0);
        QCOMPARE(::chown(dirName.constData(), 0, 0), 0);
    }
    QCOMPARE(::chmod(dirName.constData(), mode_t(folderMode)), 0);

    QProcess game;
    QVERIFY2(folder.start(game), "the game ended or hung before its box came up");
    endBy(game, SIGTERM, 30000, 1);
    RETURN_IF_FAILED();
    QVERIFY2(writeOnly.contents() == before, "the game ran and saved");
    struct stat after {};
    QCOMPARE(::lstat(lock.constData(), &after), 0);
    QCOMPARE(after.st_mode & S_IFMT, made.st_mode & S_IFMT);
}

void TestSignals::aStartTheMomentACloseHasSavedReachesTheGame() {
    GameFolder folder;
    QVERIFY(folder.config.isValid());
    QProcess first;
    QVERIFY(folder.start(first));
    const pid_t firstPid = pid_t(first.processId());
    QCOMPARE(::kill(firstPid, SIGTERM), 0);

    // The first is held where it is the moment the folder comes free, as a desktop
    // that ends the process seconds after its window has gone would hold it.
    const QDeadlineTimer deadline(30000);
    while (!folderIsFree(folder.folder()) && !deadline.hasExpired())
        QThread::usleep(500);
    ::kill(firstPid, SIGSTOP); // a stopped process still ends with its QProcess
    char state = processState(firstPid);
    while (state != 'T' && state != 'Z' && state != 0 && !deadline.hasExpired()) {
        QThread::usleep(500);
        state = processState(firstPid);
    }
    QVERIFY2(state == 'T', "the folder stayed locked until the first game had ended");
    verifySavedInFull(folder);
    RETURN_IF_FAILED();

    QProcess second;
    QVERIFY2(folder.start(second), "the second start never came up");
    // Only a game's close writes the slot's files again.
    QVERIFY(QFile::remove(folder.slotFile()));
    QVERIFY(QFile::remove(QDir(folder.folder()).filePath(QStringLiteral("allslot.ini"))));
    endBy(second, SIGTERM);
    RETURN_IF_FAILED();
    verifySavedInFull(folder);

    ::kill(firstPid, SIGCONT);
    QVERIFY(first.waitForFinished(30000));
    QCOMPARE(first.exitStatus(), QProcess::NormalExit);
    QCOMPARE(first.exitCode(), 0);
}

// The folder comes free as soon as the close has saved, while the closing game still
// plays its click out. The sound thread that plays it lives until the game's last steps:
// a folder let go only as the game ends would come free after that thread had gone.
void TestSignals::theFolderIsFreeWhileTheCloseStillPlaysItsClick() {
    GameFolder folder;
    QVERIFY(folder.config.isValid());
    QProcess game;
    QVERIFY(folder.start(game));
    const pid_t pid = pid_t(game.processId());
    QVERIFY2(hasThread(pid, "sound"), "no sound thread to tell the game's last steps by");
    QCOMPARE(::kill(pid, SIGTERM), 0);

    const QDeadlineTimer deadline(30000);
    while (!folderIsFree(folder.folder()) && !deadline.hasExpired()) {
    }
    ::kill(pid, SIGSTOP); // a stopped process still ends with its QProcess
    char state = processState(pid);
    while (state != 'T' && state != 'Z' && state != 0 && !deadline.hasExpired())
        state = processState(pid);
    QVERIFY2(state == 'T' && hasThread(pid, "sound"),
             "the folder stayed locked until the game had played its click out");
    verifySavedInFull(folder);
    RETURN_IF_FAILED();
    ::kill(pid, SIGCONT);
    QVERIFY(game.waitForFinished(30000));
    QCOMPARE(game.exitStatus(), QProcess::NormalExit);
    QCOMPARE(game.exitCode(), 0);
}

// Nobody need be there when the system ends the game: a terminal sends SIGHUP once, and
// `kill PID; wait` in a script waits for the end. The failure goes to standard error.
void TestSignals::aCloseBegunByASignalEndsByItselfWhenItsSaveFails_data() {
    signalSavesTheSlot_data();
}

void TestSignals::aCloseBegunByASignalEndsByItselfWhenItsSaveFails() {
    QFETCH(int, signal);
    GameFolder folder;
    QVERIFY(folder.config.isValid());
    // A directory where the jackpot meters' file belongs: the meters cannot be saved,
    // and so neither is the slot.
    QVERIFY(QDir(folder.folder()).mkdir(QStringLiteral("allslot.ini")));
    const QByteArray before = folder.contents().at(QStringLiteral("brackmoor.ini"));
    folder.channels = QProcess::SeparateChannels;
    QProcess game;
    QVERIFY(folder.start(game, signal));
    QCOMPARE(::kill(pid_t(game.processId()), signal), 0);
    QVERIFY2(game.waitForFinished(30000), "the close waited for someone to read its failure");
    QCOMPARE(game.exitStatus(), QProcess::NormalExit);
    QCOMPARE(game.exitCode(), 1);
    const QString told = QString::fromLocal8Bit(game.readAllStandardError());
    QVERIFY2(told.contains(QStringLiteral("The game could not be saved.\n")) &&
                 told.contains(QStringLiteral("allslot.ini")),
             qPrintable(told));
    verifySlotAsBefore(folder, before);
}

// Signals sent without a pause from the first one to the game's end, through its save,
// its click and the whole of its winding down: none ends it by the signal or changes its
// status, whether its save succeeded or failed.
void TestSignals::laterSignalsLeaveTheStatusTheCloseEarned_data() {
    QTest::addColumn<int>("signal");
    QTest::addColumn<bool>("saveFails");
    for (const auto& [name, signal] : {std::pair("SIGTERM", SIGTERM), std::pair("SIGHUP", SIGHUP),
                                       std::pair("SIGINT", SIGINT)}) {
        QTest::addRow("%s, saved", name) << signal << false;
        QTest::addRow("%s, save failed", name) << signal << true;
    }
}

void TestSignals::laterSignalsLeaveTheStatusTheCloseEarned() {
    QFETCH(int, signal);
    QFETCH(bool, saveFails);
    GameFolder folder;
    QVERIFY(folder.config.isValid());
    if (saveFails)
        QVERIFY(QDir(folder.folder()).mkdir(QStringLiteral("allslot.ini")));
    const QByteArray before = folder.contents().at(QStringLiteral("brackmoor.ini"));
    QProcess game;
    QVERIFY(folder.start(game, signal));
    const pid_t pid = pid_t(game.processId());
    QCOMPARE(::kill(pid, SIGTERM), 0);
    const QDeadlineTimer deadline(30000);
    for (char state = processState(pid); state != 'Z' && state != 0 && !deadline.hasExpired();
         state = processState(pid)) {
        ::kill(pid, signal);
        QThread::usleep(500);
    }
    QVERIFY2(game.waitForFinished(int(deadline.remainingTime())), "the game did not end");
    QCOMPARE(game.exitStatus(), QProcess::NormalExit);
    QCOMPARE(game.exitCode(), saveFails ? 1 : 0);
    if (saveFails)
        verifySlotAsBefore(folder, before);
    else
        verifySavedInFull(folder);
}

// The close a signal begins while the box of a failed save is up runs inside that box's
// event loop; the toolkit then quits the application as its last window has gone, which
// must not turn the failed close's status into 0. The box is the options window's,
// which saves as it opens: a click on OPTIONS, on a real display.
void TestSignals::aSignalWithAFailedSavesBoxUpEndsWithOne() {
    if (const char* program = PrivateDisplay::missing())
        QSKIP(qPrintable(QStringLiteral("%1 is not installed").arg(QLatin1String(program))));
    PrivateDisplay display;
    const QString name = display.start();
    QVERIFY2(!name.isEmpty(), "the X server did not start");
    GameFolder folder;
    QVERIFY(folder.config.isValid());
    // The jackpot meters' file cannot be saved, and so neither is the slot's.
    QVERIFY(QDir(folder.folder()).mkdir(QStringLiteral("allslot.ini")));
    const QByteArray before = folder.contents().at(QStringLiteral("brackmoor.ini"));
    folder.display = name;
    folder.channels = QProcess::SeparateChannels;
    QProcess game;
    QVERIFY2(folder.start(game), "the game never came up");

    // OPTIONS, at 1:1 in the window's top left corner (9135, 6990 twips; 1155 x 705).
    const QStringList clickOptions = {
        QStringLiteral("mousemove"), QStringLiteral("--window"), QString(),
        QStringLiteral("647"),       QStringLiteral("489"),      QStringLiteral("click"),
        QStringLiteral("1")};
    const QString boxTitle = QStringLiteral("^Slots_Brackmoor$");
    // Clicked again until the box shows, as a window mapped late may miss a click.
    const QDeadlineTimer deadline(60000);
    while (windowTitled(name, boxTitle).isEmpty() && !deadline.hasExpired() &&
           game.state() == QProcess::Running) {
        QStringList click = clickOptions;
        click[2] = QString::fromLatin1(windowTitled(name, QStringLiteral("^Current Player")));
        if (!click[2].isEmpty())
            runOn(name, QStringLiteral("xdotool"), click);
        const QDeadlineTimer shown(3000);
        while (windowTitled(name, boxTitle).isEmpty() && !shown.hasExpired())
            QThread::msleep(50);
    }
    QVERIFY2(!windowTitled(name, boxTitle).isEmpty(), "the failed save's box never showed");
    QVERIFY2(!windowTitled(name, QStringLiteral("^Brackmoor Options$")).isEmpty(),
             "the box is not the options window's");

    endBy(game, SIGTERM, 30000, 1);
    RETURN_IF_FAILED();
    const QString told = QString::fromLocal8Bit(game.readAllStandardError());
    QVERIFY2(told.contains(QStringLiteral("The game could not be saved.\n")), qPrintable(told));
    verifySlotAsBefore(folder, before);
}

void TestSignals::aSettingsLockNeverLetGoFailsTheCloseSave() {
    GameFolder folder;
    QVERIFY(folder.config.isValid());
    // The settings library would wait for this lock for ever, the window gone, the
    // signals unanswered and the folder held. A directory with contents in the lock's
    // place is someone's, not a leftover the game may clear.
    const QDir dir(folder.folder());
    QVERIFY(dir.mkpath(QStringLiteral("brackmoor.ini.lock/kept")));
    const QByteArray before = folder.contents().at(QStringLiteral("brackmoor.ini"));
    const QString meters = dir.filePath(QStringLiteral("allslot.ini"));
    QProcess game;
    QVERIFY(folder.start(game));
    // Given up within a bound (the store waits for a settings lock a fraction of a
    // second), where the library would wait for ever; the meters are not saved either.
    endBy(game, SIGTERM, 30000, 1);
    RETURN_IF_FAILED();
    verifySlotAsBefore(folder, before);
    QVERIFY(!QSettings(meters, QSettings::IniFormat).contains(QStringLiteral("player1/grand")));
    QVERIFY(dir.exists(QStringLiteral("brackmoor.ini.lock/kept")));
}

// A pipe in a settings lock's place, in a folder the game holds, was left there: it is
// cleared and the close saves, where opening it would wait for a writer. In a folder the
// game can write into but not read, it holds only the lock file's lock.
void TestSignals::aPipeForASettingsLockInAHeldFolderIsCleared() {
    GameFolder folder;
    QVERIFY(folder.config.isValid());
    const QDir dir(folder.folder());
    const QString pipe = dir.filePath(QStringLiteral("brackmoor.ini.lock"));
    QCOMPARE(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    // Open to the game whoever it runs as: a pipe it may not open would not hold it.
    QCOMPARE(::chmod(QFile::encodeName(pipe).constData(), 0666), 0);
    WriteOnlyFolder writeOnly;
    if (const char* why = writeOnly.make(folder))
        QSKIP(why);
    QProcess game;
    QVERIFY(folder.start(game));
    endBy(game, SIGTERM);
    RETURN_IF_FAILED();
    struct stat info {};
    QVERIFY2(::lstat(QFile::encodeName(pipe).constData(), &info) != 0 && errno == ENOENT,
             "the pipe was left in the settings lock's place");
    // The seed had no count of games: only the close's save wrote it.
    QVERIFY(writeOnly.contents().at(QStringLiteral("brackmoor.ini")).contains("\ngames=0"));
}

void TestSignals::aSaveUnderAFileSizeLimitIsTold_data() {
    QTest::addColumn<int>("limit");     // bytes
    QTest::addColumn<int>("slotBytes"); // at least, in the slot's file
    QTest::newRow("no file may grow") << 0 << 0;
    QTest::newRow("100 bytes") << 100 << 0;
    // Room for the settings lock and the file as it was, not for the saved file: the
    // write is cut short, not refused.
    QTest::newRow("200 bytes") << 200 << 0;
    QTest::newRow("100 KB, the slot's file 169 KB") << 100 * 1024 << 169 * 1024;
}

// The write beyond the limit fails, and the close tells it like any failed save: the
// limit's signal must not end the game in the middle of its save, with no word, no
// status 1 and the settings lock left behind.
void TestSignals::aSaveUnderAFileSizeLimitIsTold() {
    QFETCH(int, limit);
    QFETCH(int, slotBytes);
    GameFolder folder;
    QVERIFY(folder.config.isValid());
    {
        QSettings slot(folder.slotFile(), QSettings::IniFormat);
        for (int key = 0; key < slotBytes / 90 + 1; ++key)
            slot.setValue(QStringLiteral("player6/note%1").arg(key), QString(90, QLatin1Char('x')));
    }
    QVERIFY(QFileInfo(folder.slotFile()).size() >= slotBytes);
    const QByteArray before = folder.contents().at(QStringLiteral("brackmoor.ini"));
    folder.fileSizeLimit = rlim_t(limit);
    QProcess game;
    QVERIFY(folder.start(game));
    endThroughFailedSave(game, SIGTERM, [] { return true; });
    RETURN_IF_FAILED();
    const auto after = folder.contents();
    QCOMPARE(after.at(QStringLiteral("brackmoor.ini")), before);
    // No settings lock, and no file's next contents, left behind.
    QStringList names;
    for (const auto& file : after)
        names << file.first;
    names.removeAll(QStringLiteral("allslot.ini"));
    QCOMPARE(names, (QStringList{"brackmoor.ini", "running.lock"}));
}

void TestSignals::aStartWithAPipeInASettingsFilesPlaceComesUp_data() {
    QTest::addColumn<QString>("place"); // in the configuration folder
    QTest::newRow("brackmoor.ini") << QStringLiteral("Slots_Brackmoor/brackmoor.ini");
    QTest::newRow("allslot.ini") << QStringLiteral("Slots_Brackmoor/allslot.ini");
    QTest::newRow("running.ini") << QStringLiteral("Slots_Brackmoor/running.ini");
    QTest::newRow("the organisation's file beside the folder")
        << QStringLiteral("Slots_Brackmoor.ini");
}

void TestSignals::aStartWithAPipeInASettingsFilesPlaceComesUp() {
    QFETCH(QString, place);
    GameFolder folder;
    QVERIFY(folder.config.isValid());
    const QString pipe = folder.config.filePath(place);
    QFile::remove(pipe);
    QCOMPARE(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    const bool slotFile = pipe == folder.slotFile();

    // Read as nothing, the slot's file brings the first start's hint, a box shown before
    // the game takes the signals over: its event loop waiting is the sign then.
    QProcess game;
    if (slotFile) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), folder.config.path());
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"),
                   folder.config.filePath(QStringLiteral("runtime")));
        env.remove(QStringLiteral("PULSE_SERVER"));
        game.setProcessEnvironment(env);
        game.start(QStringLiteral(BRACKMOOR_EXE), QStringList());
        QVERIFY(game.waitForStarted(30000));
        const QDeadlineTimer deadline(30000);
        int waiting = 0;
        while (waiting < 100 && !deadline.hasExpired() && game.state() == QProcess::Running) {
            waiting = waitsForEvents(game.processId()) ? waiting + 1 : 0;
            QThread::msleep(5);
        }
        QVERIFY2(waiting == 100, "no box came up");
        game.kill();
        QVERIFY(game.waitForFinished(30000));
    } else {
        QVERIFY2(folder.start(game), "the game never came up");
        if (place.endsWith(QStringLiteral("allslot.ini"))) {
            const QByteArray before = folder.contents().at(QStringLiteral("brackmoor.ini"));
            endThroughFailedSave(game, SIGTERM, [] { return true; });
            RETURN_IF_FAILED();
            verifySlotAsBefore(folder, before);
        } else {
            endBy(game, SIGTERM);
            RETURN_IF_FAILED();
            verifySavedInFull(folder);
        }
    }
    RETURN_IF_FAILED();
    QVERIFY2(!QFileInfo(pipe).isFile(), "the pipe was replaced");
}

QTEST_GUILESS_MAIN(TestSignals)
#include "test_signals.moc"
