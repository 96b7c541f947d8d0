// The real game, started offscreen with a configuration folder of its own and ended
// by a signal as the system ends it: kill and a session's end (SIGTERM), the terminal
// that started it closing (SIGHUP), Ctrl+C (SIGINT). The close must still save the
// slot in full, which the stored slot shows: it lacks keys that only a save writes.
#include <QDeadlineTimer>
#include <QFile>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>

#include <csignal>

namespace {

const QStringList slotKeys = {"sizescreen", "howmanyspins", "soundonoff",     "machinepay",
                              "winroll",    "reelspeed",    "amountinvested", "wager",
                              "total",      "bank",         "games",          "currentplayer",
                              "grandwon",   "majorwon",     "minorwon",       "jackpotbank"};

// True once the process catches `signal`: the game takes the signals over only when
// its window is up, so this is its readiness.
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

} // namespace

class TestSignals : public QObject {
    Q_OBJECT

  private slots:
    void signalSavesTheSlot_data();
    void signalSavesTheSlot();
};

void TestSignals::signalSavesTheSlot_data() {
    QTest::addColumn<int>("signal");
    QTest::newRow("SIGTERM") << int(SIGTERM);
    QTest::newRow("SIGHUP") << int(SIGHUP);
    QTest::newRow("SIGINT") << int(SIGINT);
}

void TestSignals::signalSavesTheSlot() {
    QFETCH(int, signal);
    QTemporaryDir config;
    QVERIFY(config.isValid());
    QVERIFY(QDir(config.path()).mkpath(QStringLiteral("Slots_Brackmoor")));
    QVERIFY(QDir(config.path()).mkpath(QStringLiteral("runtime")));
    QFile::setPermissions(config.filePath(QStringLiteral("runtime")),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    const QString slotFile = config.filePath(QStringLiteral("Slots_Brackmoor/brackmoor.ini"));
    {
        // A slot that only a save makes whole: most keys missing.
        QSettings slot(slotFile, QSettings::IniFormat);
        slot.setValue(QStringLiteral("notice/firststart"), QStringLiteral("-1"));
        slot.setValue(QStringLiteral("player1/bank"), QStringLiteral("12345"));
        slot.setValue(QStringLiteral("player1/currentplayer"), QStringLiteral("Anne"));
        slot.setValue(QStringLiteral("player1/machinepay"), QStringLiteral("3"));
    }

    QProcess game;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), config.path());
    // No sound server of the user's: the close's click stays silent.
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), config.filePath(QStringLiteral("runtime")));
    env.remove(QStringLiteral("PULSE_SERVER"));
    game.setProcessEnvironment(env);
    game.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    game.start(QStringLiteral(BRACKMOOR_EXE), QStringList());
    QVERIFY2(game.waitForStarted(30000), qPrintable(game.errorString()));

    const QDeadlineTimer deadline(30000);
    while (!catches(game.processId(), signal) && !deadline.hasExpired() &&
           game.state() == QProcess::Running)
        QThread::msleep(5);
    QVERIFY2(catches(game.processId(), signal), "the game never took the signal over");

    QCOMPARE(::kill(pid_t(game.processId()), signal), 0);
    QVERIFY(game.waitForFinished(30000));
    QCOMPARE(game.exitStatus(), QProcess::NormalExit);
    QCOMPARE(game.exitCode(), 0);

    QSettings saved(slotFile, QSettings::IniFormat);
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
    QSettings meters(config.filePath(QStringLiteral("Slots_Brackmoor/allslot.ini")),
                     QSettings::IniFormat);
    for (const char* key : {"grand", "major", "minor"})
        QVERIFY(meters.contains(QStringLiteral("player1/%1").arg(QLatin1String(key))));
}

QTEST_GUILESS_MAIN(TestSignals)
#include "test_signals.moc"
