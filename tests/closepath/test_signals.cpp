// The real game, started offscreen with a configuration folder of its own and ended
// by a signal as the system ends it: kill and a session's end (SIGTERM), the terminal
// that started it closing (SIGHUP), Ctrl+C (SIGINT). The close must still save the
// slot in full, which the stored slot shows: it lacks keys that only a save writes.
// Also what only a second process shows: one game per configuration folder, and a lock
// file left by a killed save that must not hold the close.
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>

#include <csignal>
#include <map>

namespace {

const QStringList slotKeys = {"sizescreen", "howmanyspins", "soundonoff",     "machinepay",
                              "winroll",    "reelspeed",    "amountinvested", "wager",
                              "total",      "bank",         "games",          "currentplayer",
                              "grandwon",   "majorwon",     "minorwon",       "jackpotbank"};

// True once the process catches `signal`: the game takes the signals over only when
// its window is up (or, refused as a second game, its box), so this is its readiness.
bool catches(qint64 pid, int signal) {
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return false;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("SigCgt:")) {
            bool ok = false;
            const qulonglong mask = line.mid(7).trimmed().toULongLong(&ok, 16);
            return ok && (mask & (1ULL << (signal - 1)));
        }
    }
    return false;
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
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), config.path());
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), config.filePath(QStringLiteral("runtime")));
        env.remove(QStringLiteral("PULSE_SERVER"));
        game.setProcessEnvironment(env);
        game.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        game.start(QStringLiteral(BRACKMOOR_EXE), QStringList());
        if (!game.waitForStarted(30000))
            return false;
        const QDeadlineTimer deadline(30000);
        while (!catches(game.processId(), signal) && !deadline.hasExpired() &&
               game.state() == QProcess::Running)
            QThread::msleep(5);
        return catches(game.processId(), signal);
    }

    QTemporaryDir config;
};

// The slot as the test's folder seeded it, saved in full by a close.
void verifySavedInFull(const GameFolder& folder) {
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

// Sends `signal` and waits, never longer than `ms`, for an ordinary end.
void endBy(QProcess& game, int signal, int ms = 30000) {
    QCOMPARE(::kill(pid_t(game.processId()), signal), 0);
    QVERIFY2(game.waitForFinished(ms), "the game did not end in time");
    QCOMPARE(game.exitStatus(), QProcess::NormalExit);
    QCOMPARE(game.exitCode(), 0);
}

} // namespace

class TestSignals : public QObject {
    Q_OBJECT

  private slots:
    void signalSavesTheSlot_data();
    void signalSavesTheSlot();
    void aSecondGameOnTheFolderEndsWithoutTouchingIt();
    void aGameThatWasKilledLeavesTheFolderFree();
    void aLockLeftByAKilledSaveDoesNotHoldTheClose();
};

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

void TestSignals::aSecondGameOnTheFolderEndsWithoutTouchingIt() {
    GameFolder folder;
    QVERIFY(folder.config.isValid());
    QProcess first;
    QVERIFY2(folder.start(first), "the first game never came up");
    const auto before = folder.contents();

    // The second copy takes the signals over while its box shows: a signal answers the
    // box, as a player closing the terminal that started it would expect.
    QProcess second;
    QVERIFY2(folder.start(second), "the second game ended or hung before its box");
    endBy(second, SIGTERM);
    RETURN_IF_FAILED();
    QVERIFY(folder.contents() == before);

    QCOMPARE(first.state(), QProcess::Running);
    endBy(first, SIGTERM);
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
    // it: the settings library would take it for a live lock until it is 30 s old.
    const QString lock = folder.slotFile() + QStringLiteral(".lock");
    {
        QFile left(lock);
        QVERIFY(left.open(QIODevice::WriteOnly));
    }
    QProcess game;
    QVERIFY(folder.start(game));
    endBy(game, SIGTERM, 10000);
    RETURN_IF_FAILED();
    verifySavedInFull(folder);
    QVERIFY(!QFile::exists(lock));
}

QTEST_GUILESS_MAIN(TestSignals)
#include "test_signals.moc"
