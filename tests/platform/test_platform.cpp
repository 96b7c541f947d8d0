// The platform layer's rules: timers on the virtual clock, checked arithmetic, random
// draws, the credit display, the settings stores, the folder lock and wave decoding.
#include "../support/lockplace.h"
#include "../support/rescue.h"
#include "platform/clock.h"
#include "platform/folderlock.h"
#include "platform/settingsstore.h"
#include "platform/wave.h"
#include "shared/checked.h"
#include "shared/credit.h"
#include "shared/random.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <atomic>
#include <cerrno>
#include <grp.h>
#include <optional>
#include <poll.h>
#include <pwd.h>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

class TestPlatform : public QObject {
    Q_OBJECT

  private slots:
    void timerTicksOnlyWhenThreadIsFree();
    void switchingOnRestartsOnlyAStoppedTimer();
    void changingIntervalRestartsCountdown();
    void tickDueDuringPauseComesOnceLate();
    void yieldRunsEachDueTickOnceAndNeverReentersATick();
    void postedInputRunsAtTheNextYield();
    void paintingAndOversleepComeOutOfAFramesPause();
    void checkedArithmeticLeavesTargetOnFailure();
    void parsing_data();
    void parsing();
    void drawsAreFloorPlusOne();
    void scriptedDrawsReplayInOrder();
    void dollarForm_data();
    void dollarForm();
    void memoryStoreLogsWritesAndReadsMissingAsEmpty();
    void iniStoreRoundTripsAndSurvivesGarbage();
    void folderLockTakesTheFolderAndGivesItBack();
    void folderLockFallsBackToAFileInTheFolder_data();
    void folderLockFallsBackToAFileInTheFolder();
    void folderLockSaysWhyItCannotTell_data();
    void folderLockSaysWhyItCannotTell();
    void folderLockIsNotInheritedByAChild_data();
    void folderLockIsNotInheritedByAChild();
    void decodesEightAndSixteenBitWaves();
    void rejectsWhatIsNotPcm();
};

void TestPlatform::timerTicksOnlyWhenThreadIsFree() {
    VirtualClock clock;
    int ticks = 0;
    auto timer = clock.createTimer(100, [&] { ++ticks; });
    clock.advance(500);
    QCOMPARE(ticks, 0); // off at creation
    timer->setEnabled(true);
    clock.advance(99);
    QCOMPARE(ticks, 0);
    clock.advance(1);
    QCOMPARE(ticks, 1);
    clock.advance(300);
    QCOMPARE(ticks, 4);
    clock.pause(1000); // a blocking pause delivers nothing
    QCOMPARE(ticks, 4);
    timer->setEnabled(false);
    clock.advance(1000);
    QCOMPARE(ticks, 4);
}

void TestPlatform::switchingOnRestartsOnlyAStoppedTimer() {
    VirtualClock clock;
    QVector<qint64> at;
    auto timer = clock.createTimer(100, [&] { at.push_back(clock.now()); });
    timer->setEnabled(true);
    clock.advance(60);
    timer->setEnabled(true); // already on: the countdown stands
    clock.advance(40);
    QCOMPARE(at, QVector<qint64>({100}));
    clock.advance(70);
    timer->setEnabled(false); // off, then on: a full interval again
    timer->setEnabled(true);
    clock.advance(99);
    QCOMPARE(at, QVector<qint64>({100}));
    clock.advance(1);
    QCOMPARE(at, QVector<qint64>({100, 270}));
}

void TestPlatform::changingIntervalRestartsCountdown() {
    VirtualClock clock;
    QVector<qint64> at;
    auto timer = clock.createTimer(100, [&] { at.push_back(clock.now()); });
    timer->setEnabled(true);
    clock.advance(80);
    timer->setInterval(300);
    QCOMPARE(timer->interval(), 300);
    clock.advance(299);
    QVERIFY(at.isEmpty());
    clock.advance(1);
    QCOMPARE(at, QVector<qint64>({380}));
    // A stopped timer takes the new interval without starting.
    timer->setEnabled(false);
    timer->setInterval(50);
    clock.advance(500);
    QCOMPARE(at.size(), 1);
}

void TestPlatform::tickDueDuringPauseComesOnceLate() {
    VirtualClock clock;
    QVector<qint64> at;
    auto fast = clock.createTimer(50, [&] { at.push_back(clock.now()); });
    int busy = 0;
    auto blocker = clock.createTimer(100, [&] {
        if (busy++ == 0)
            clock.pause(1000); // the thread is busy for a second inside this tick
    });
    fast->setEnabled(true);
    blocker->setEnabled(true);
    clock.advance(100);
    // The 50 ms tick came at 50 and 100; then the blocker ran until 1100: the ticks
    // due meanwhile collapse into one, delivered late, and the rhythm restarts from it.
    QCOMPARE(busy, 1);
    clock.advance(1);
    QCOMPARE(at, QVector<qint64>({50, 100, 1100}));
    QCOMPARE(busy, 2); // the blocker itself fell due during its pause: once, late
    QVERIFY(clock.now() >= 1100);
}

void TestPlatform::yieldRunsEachDueTickOnceAndNeverReentersATick() {
    VirtualClock clock;
    int outer = 0, other = 0;
    std::unique_ptr<GameTimer> a, b;
    a = clock.createTimer(100, [&] {
        ++outer;
        clock.pause(500);
        clock.yield(); // a's own tick is due again but must not re-enter
        clock.yield();
    });
    b = clock.createTimer(100, [&] { ++other; });
    a->setEnabled(true);
    b->setEnabled(true);
    clock.advance(100);
    QCOMPARE(outer, 1);
    QCOMPARE(other, 1); // b ran once inside a's first yield, not again in the second
    clock.yield();      // the thread yields at 600 with a due again: it ticks once
    QCOMPARE(outer, 2);
}

void TestPlatform::postedInputRunsAtTheNextYield() {
    VirtualClock clock;
    QStringList order;
    auto timer = clock.createTimer(100, [&] { order << "tick"; });
    timer->setEnabled(true);
    clock.post([&] { order << "click"; });
    QVERIFY(order.isEmpty());
    clock.pause(100);
    clock.yield();
    QCOMPARE(order, QStringList({"click", "tick"}));
}

void TestPlatform::paintingAndOversleepComeOutOfAFramesPause() {
    VirtualClock clock;
    FramePacer pacer(clock);
    // A 2 ms frame that paints for 1 ms sleeps the other 1.
    clock.setPaintTime(1000);
    pacer.endFrame(2);
    pacer.endFrame(2);
    QCOMPARE(clock.pauses(), std::vector<int>({1, 1}));
    QCOMPARE(clock.nowMicroseconds(), qint64(4000));
    // Painting for 3 ms overruns it: no sleep, and the next frame counts from its own
    // start, not from where this one was due to end.
    clock.setPaintTime(3000);
    pacer.endFrame(2);
    QCOMPARE(clock.pauses().back(), 0);
    QCOMPARE(clock.nowMicroseconds(), qint64(7000));
    // A sleep that wakes 0.2 ms late is made up by the next frame's shorter sleep: each
    // frame still ends 2 ms after the one before was due to.
    clock.setPaintTime(500);
    clock.setOversleep(200);
    pacer.endFrame(2);
    QCOMPARE(clock.nowMicroseconds(), qint64(9200));
    pacer.endFrame(2);
    QCOMPARE(clock.nowMicroseconds(), qint64(11200));
    pacer.endFrame(0); // a frame meant to take no time still paints, and does not sleep
    QCOMPARE(clock.nowMicroseconds(), qint64(11700));
    QCOMPARE(clock.pauses().back(), 0);
    // A plain pause is no frame: it paints and oversleeps on top of its length.
    clock.pause(10);
    QCOMPARE(clock.nowMicroseconds(), qint64(11700 + 500 + 10000 + 200));
    QCOMPARE(clock.now(), qint64(22));
}

void TestPlatform::checkedArithmeticLeavesTargetOnFailure() {
    int16_t counter = 32766;
    QVERIFY(checked::add(counter, 1));
    QCOMPARE(counter, int16_t(32767));
    QVERIFY(!checked::add(counter, 1));
    QCOMPARE(counter, int16_t(32767));
    int16_t low = -32768;
    QVERIFY(!checked::subtract(low, 1));
    QCOMPARE(low, int16_t(-32768));

    int32_t bank = 2147483000;
    QVERIFY(!checked::add(bank, 5000));
    QCOMPARE(bank, 2147483000);
    QVERIFY(checked::add(bank, 647));
    QCOMPARE(bank, 2147483647);
    int32_t debt = -2147483647;
    QVERIFY(checked::subtract(debt, 1));
    QVERIFY(!checked::subtract(debt, 1));
    QCOMPARE(debt, int32_t(-2147483647 - 1));

    int16_t product = 7;
    QVERIFY(!checked::assign(product, 20LL * 2000));
    QCOMPARE(product, int16_t(7));
}

void TestPlatform::parsing_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("fits16");
    QTest::addColumn<bool>("fits32");
    QTest::addColumn<qint64>("value");
    QTest::newRow("zero") << "0" << true << true << qint64(0);
    QTest::newRow("negative") << "-250" << true << true << qint64(-250);
    QTest::newRow("int16 max") << "32767" << true << true << qint64(32767);
    QTest::newRow("int16 min") << "-32768" << true << true << qint64(-32768);
    QTest::newRow("above int16") << "32768" << false << true << qint64(32768);
    QTest::newRow("int32 max") << "2147483647" << false << true << qint64(2147483647);
    QTest::newRow("int32 min") << "-2147483648" << false << true << qint64(-2147483648LL);
    QTest::newRow("above int32") << "2147483648" << false << false << qint64(0);
    QTest::newRow("huge") << "99999999999999999999999" << false << false << qint64(0);
    QTest::newRow("empty") << "" << false << false << qint64(0);
    QTest::newRow("minus alone") << "-" << false << false << qint64(0);
    QTest::newRow("blank inside") << "1 2" << false << false << qint64(0);
    QTest::newRow("leading blank") << " 12" << false << false << qint64(0);
    QTest::newRow("fraction") << "12.5" << false << false << qint64(0);
    QTest::newRow("plus sign") << "+5" << false << false << qint64(0);
    QTest::newRow("word") << "abc" << false << false << qint64(0);
    QTest::newRow("hex") << "0x10" << false << false << qint64(0);
}

void TestPlatform::parsing() {
    QFETCH(QString, text);
    QFETCH(bool, fits16);
    QFETCH(bool, fits32);
    QFETCH(qint64, value);
    const std::string s = text.toStdString();
    int16_t narrow = 99;
    int32_t wide = 99;
    QCOMPARE(checked::parse(s, narrow), fits16);
    QCOMPARE(checked::parse(s, wide), fits32);
    QCOMPARE(qint64(narrow), fits16 ? value : 99);
    QCOMPARE(qint64(wide), fits32 ? value : 99);
}

namespace {
struct FixedUniform : RandomSource {
    double u = 0;
    int draw(int n) override { return drawFromUniform(n, u); }
};
} // namespace

void TestPlatform::drawsAreFloorPlusOne() {
    FixedUniform source;
    const struct {
        double u;
        int n;
        int expected;
    } cases[] = {{0.0, 22, 1},   {0.04545, 22, 1},         {0.04546, 22, 2}, {0.5, 2, 2},
                 {0.4999, 2, 1}, {0.999999999999, 22, 22}, {1.0, 22, 22},    {0.3, 1, 1}};
    for (const auto& c : cases) {
        source.u = c.u;
        QCOMPARE(source.draw(c.n), c.expected);
    }
    // The seeded generator stays within range over many draws and reaches both ends.
    SeededRandom seeded(12345);
    int low = 0, high = 0;
    for (int i = 0; i < 20000; ++i) {
        const int d = seeded.draw(16);
        QVERIFY(d >= 1 && d <= 16);
        low += d == 1;
        high += d == 16;
    }
    QVERIFY(low > 0 && high > 0);
}

void TestPlatform::scriptedDrawsReplayInOrder() {
    ScriptedRandom scripted{5, 30, 0, 7, 2};
    QCOMPARE(scripted.draw(22), 5);
    // A value the real source could never give is a broken script, not a quiet clamp.
    QVERIFY_THROWS_EXCEPTION(std::out_of_range, scripted.draw(22));
    QVERIFY_THROWS_EXCEPTION(std::out_of_range, scripted.draw(22));
    // A range below 1 answers 1, as the real source does, and uses its value up.
    QCOMPARE(scripted.draw(0), 1);
    QCOMPARE(SeededRandom(7).draw(0), 1);
    QCOMPARE(scripted.draw(4), 2);
    QVERIFY(!scripted.exhausted());
    QCOMPARE(scripted.draw(16), 1);
    QVERIFY(scripted.exhausted());
    QCOMPARE(scripted.ranges(), (std::vector<int>{22, 22, 22, 0, 4, 16}));
}

void TestPlatform::dollarForm_data() {
    QTest::addColumn<int>("credits");
    QTest::addColumn<QString>("shown");
    QTest::newRow("zero") << 0 << "$ 0";
    QTest::newRow("12.5") << 1250 << "$ 12.5";
    QTest::newRow("grand floor") << 2000000 << "$ 20000";
    QTest::newRow("five cents") << 5 << "$ 0.05";
    QTest::newRow("one cent") << 1 << "$ 0.01";
    QTest::newRow("0.75") << 75 << "$ 0.75";
    QTest::newRow("12.34") << 1234 << "$ 12.34";
    QTest::newRow("negative") << -250 << "$ -2.5";
    QTest::newRow("negative cents") << -5 << "$ -0.05";
    QTest::newRow("int32 max") << 2147483647 << "$ 21474836.47";
    QTest::newRow("int32 min") << (-2147483647 - 1) << "$ -21474836.48";
}

void TestPlatform::dollarForm() {
    QFETCH(int, credits);
    QFETCH(QString, shown);
    QCOMPARE(::dollarForm(credits), shown);
}

void TestPlatform::memoryStoreLogsWritesAndReadsMissingAsEmpty() {
    MemorySettingsStore store;
    QCOMPARE(store.read("brackmoor", "player1", "bank"), QString());
    store.write("brackmoor", "player1", "bank", "5000");
    store.write("allslot", "player1", "bank", "7");
    QCOMPARE(store.read("brackmoor", "player1", "bank"), QString("5000"));
    QCOMPARE(store.read("allslot", "player1", "bank"), QString("7"));
    QCOMPARE(store.read("brackmoor", "player2", "bank"), QString());
    QCOMPARE(store.writes().size(), 2);
    QCOMPARE(store.writes()[1].application, QString("allslot"));
}

void TestPlatform::iniStoreRoundTripsAndSurvivesGarbage() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QByteArray home = qgetenv("XDG_CONFIG_HOME");
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(dir.path()));
    const auto restore = qScopeGuard([&home] {
        if (home.isNull())
            qunsetenv("XDG_CONFIG_HOME");
        else
            qputenv("XDG_CONFIG_HOME", home);
    });
    {
        IniSettingsStore store;
        QVERIFY(store.write("brackmoor", "player1", "bank", "-2147483648"));
        QVERIFY(store.write("brackmoor", "player1", "currentplayer", "Anne, Bonny =;#"));
        QVERIFY(store.write("allslot", "player1", "grand", "2000000"));
        store.flush();
        QVERIFY(IniSettingsStore::filePath("brackmoor").startsWith(dir.path()));
        QVERIFY(QFile::exists(IniSettingsStore::filePath("allslot")));
    }
    {
        // A file edited by hand: a list, blanks and a missing section.
        QFile file(IniSettingsStore::filePath("brackmoor"));
        QVERIFY(file.open(QIODevice::Append));
        file.write("\n[player2]\nbank=1,2\ngames= 12 \nwager=abc\n");
    }
    IniSettingsStore store;
    QCOMPARE(store.read("brackmoor", "player1", "bank"), QString("-2147483648"));
    QCOMPARE(store.read("brackmoor", "player1", "currentplayer"), QString("Anne, Bonny =;#"));
    QCOMPARE(store.read("allslot", "player1", "grand"), QString("2000000"));
    QCOMPARE(store.read("allslot", "player1", "bank"), QString());
    QCOMPARE(store.read("brackmoor", "player3", "bank"), QString());
    int32_t bank = 42;
    QVERIFY(!checked::parse(store.read("brackmoor", "player2", "bank").toStdString(), bank));
    QCOMPARE(bank, 42);
}

namespace {
QByteArray waveImage(int rate, int bits, int channels, const QByteArray& pcm) {
    QByteArray image;
    const auto u32 = [&](quint32 v) {
        for (int i = 0; i < 4; ++i)
            image.append(char((v >> (8 * i)) & 0xff));
    };
    const auto u16 = [&](quint16 v) {
        image.append(char(v & 0xff));
        image.append(char(v >> 8));
    };
    image.append("RIFF");
    u32(quint32(36 + pcm.size()));
    image.append("WAVEfmt ");
    u32(16);
    u16(1);
    u16(quint16(channels));
    u32(quint32(rate));
    u32(quint32(rate * channels * bits / 8));
    u16(quint16(channels * bits / 8));
    u16(quint16(bits));
    image.append("data");
    u32(quint32(pcm.size()));
    image.append(pcm);
    return image;
}
} // namespace

void TestPlatform::folderLockTakesTheFolderAndGivesItBack() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString folder = dir.filePath(QStringLiteral("missing/Slots_Brackmoor"));
    {
        FolderLock first(folder);
        QCOMPARE(first.state(), FolderLock::State::held);
        // Made when missing, holding nothing but the empty lock file.
        QCOMPARE(QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System |
                                        QDir::NoDotAndDotDot),
                 QStringList{QStringLiteral("running.lock")});
        QCOMPARE(QFileInfo(QDir(folder).filePath(QStringLiteral("running.lock"))).size(), 0);
        QCOMPARE(FolderLock(folder).state(), FolderLock::State::elsewhere);

        first.release();
        QCOMPARE(first.state(), FolderLock::State::released);
        QCOMPARE(FolderLock(folder).state(), FolderLock::State::held);
    }
    // Made lockable by every user who may write into the folder, whatever the umask.
    const QByteArray lockFile = QFile::encodeName(QDir(folder).filePath("running.lock"));
    QCOMPARE(::unlink(lockFile.constData()), 0);
    const mode_t umask = ::umask(077);
    const FolderLock::State state = FolderLock(folder).state();
    ::umask(umask);
    QCOMPARE(state, FolderLock::State::held);
    struct stat made {};
    QCOMPARE(::stat(lockFile.constData(), &made), 0);
    QCOMPARE(made.st_mode & 07777, mode_t(0666));

    // A plain file where the folder should be: nothing to lock, nothing to save into.
    const QString file = dir.filePath(QStringLiteral("plain"));
    QFile plain(file);
    QVERIFY(plain.open(QIODevice::WriteOnly));
    plain.close();
    FolderLock none(file);
    QCOMPARE(none.state(), FolderLock::State::unavailable);
    none.release();
    QCOMPARE(none.state(), FolderLock::State::unavailable);
}

namespace {

// The folder's own lock refused as a filesystem refuses it.
template <int refusal> int refused(int, int) {
    errno = refusal;
    return -1;
}

// The kernel's own answer.
const FolderLock::LockCall kernels = nullptr;

enum class LockFile { absent, directory, danglingLink, pipe };
} // namespace
Q_DECLARE_METATYPE(LockFile)
Q_DECLARE_METATYPE(FolderLock::State)
Q_DECLARE_METATYPE(FolderLock::LockCall)

// NFS refuses a directory's exclusive lock; the lock file then decides, and a game that
// could lock the folder holds the file as well, so games that reach the folder
// differently still agree.
void TestPlatform::folderLockFallsBackToAFileInTheFolder_data() {
    using LockCall = FolderLock::LockCall;
    QTest::addColumn<LockCall>("firstLock");
    QTest::addColumn<LockCall>("secondLock");
    QTest::addColumn<LockFile>("lockFile");
    QTest::addColumn<FolderLock::State>("first");
    QTest::addColumn<FolderLock::State>("second");
    const auto held = FolderLock::State::held;
    const auto elsewhere = FolderLock::State::elsewhere;
    const auto untold = FolderLock::State::untold;
    const auto file = LockFile::absent;
    const LockCall nfs = &refused<EBADF>;
    QTest::newRow("both refused as NFS refuses (EBADF)") << nfs << nfs << file << held << elsewhere;
    QTest::newRow("both refused (ENOLCK)")
        << LockCall(&refused<ENOLCK>) << LockCall(&refused<ENOLCK>) << file << held << elsewhere;
    QTest::newRow("both refused (EINVAL)")
        << LockCall(&refused<EINVAL>) << LockCall(&refused<EINVAL>) << file << held << elsewhere;
    QTest::newRow("the first locks the folder, the second only the file")
        << kernels << nfs << file << held << elsewhere;
    QTest::newRow("the first locks only the file, the second the folder")
        << nfs << kernels << file << held << elsewhere;
    // Taken by another game: the file is not asked.
    QTest::newRow("the folder's lock taken elsewhere")
        << LockCall(&refused<EWOULDBLOCK>) << kernels << file << elsewhere << held;
    // Nothing there can be locked, and nothing tells whether a game runs: no game does.
    QTest::newRow("refused, and the lock file a directory")
        << nfs << nfs << LockFile::directory << untold << untold;
    QTest::newRow("refused, and the lock file a link leading out of the folder")
        << nfs << nfs << LockFile::danglingLink << untold << untold;
    // Opened as a file, a pipe would wait for its other end for ever.
    QTest::newRow("refused, and the lock file a pipe")
        << nfs << nfs << LockFile::pipe << untold << untold;
    QTest::newRow("the lock file a pipe")
        << kernels << kernels << LockFile::pipe << held << elsewhere;
}

void TestPlatform::folderLockFallsBackToAFileInTheFolder() {
    QFETCH(FolderLock::LockCall, firstLock);
    QFETCH(FolderLock::LockCall, secondLock);
    QFETCH(LockFile, lockFile);
    QFETCH(FolderLock::State, first);
    QFETCH(FolderLock::State, second);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString folder = dir.filePath(QStringLiteral("Slots_Brackmoor"));
    const QString lockPath = QDir(folder).filePath(QStringLiteral("running.lock"));
    const QString outside = dir.filePath(QStringLiteral("outside"));
    QVERIFY(QDir().mkpath(folder));
    if (lockFile == LockFile::directory)
        QVERIFY(QDir().mkdir(lockPath));
    if (lockFile == LockFile::danglingLink)
        QVERIFY(QFile::link(outside, lockPath));
    if (lockFile == LockFile::pipe)
        QCOMPARE(::mkfifo(QFile::encodeName(lockPath).constData(), 0600), 0);

    // Set free only if it waits far longer than a busy machine could stretch a few calls.
    std::atomic<bool> rescued{false};
    {
        const Rescue rescue(10000, [&lockPath, &rescued] {
            rescued = true;
            freePipe(QFile::encodeName(lockPath));
        });
        FolderLock firstGame(folder, firstLock);
        QCOMPARE(firstGame.state(), first);
        QCOMPARE(FolderLock(folder, secondLock).state(), second);
        firstGame.release();
        if (second == FolderLock::State::elsewhere)
            QCOMPARE(FolderLock(folder, secondLock).state(), FolderLock::State::held);
    }
    QVERIFY2(!rescued, "a lock waited on what lies in the lock file's place");
    QVERIFY(!QFileInfo::exists(outside));
}

namespace {

struct Player {
    uid_t uid;
    gid_t gid;
};

// The user a player's game runs as: root reads and opens whatever the modes say, so as
// root, nobody; the test's own user otherwise.
std::optional<Player> playerUser() {
    if (::geteuid() != 0)
        return Player{::geteuid(), ::getegid()};
    const passwd* nobody = ::getpwnam("nobody");
    if (!nobody)
        return std::nullopt;
    return Player{nobody->pw_uid, nobody->pw_gid};
}

struct LockSeen {
    FolderLock::State state;
    QString refusal;
};

// The folder lock as `player` takes it, in a child process of theirs; none when the child
// could not be made or gave no answer in 30 s.
std::optional<LockSeen> lockAs(const Player& player, const QString& folder) {
    int answer[2];
    if (::pipe2(answer, O_CLOEXEC) != 0)
        return std::nullopt;
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(answer[0]);
        if (::getuid() != player.uid && (::setgroups(0, nullptr) != 0 ||
                                         ::setgid(player.gid) != 0 || ::setuid(player.uid) != 0))
            ::_exit(126);
        const FolderLock lock(folder);
        const QByteArray told =
            QByteArray::number(int(lock.state())) + ' ' + lock.refusal().toUtf8();
        const ssize_t written = ::write(answer[1], told.constData(), size_t(told.size()));
        ::_exit(written == told.size() ? 0 : 125);
    }
    ::close(answer[1]);
    QByteArray told;
    pollfd wait{answer[0], POLLIN, 0};
    char buffer[4096];
    while (child > 0 && ::poll(&wait, 1, 30000) == 1) {
        const ssize_t got = ::read(answer[0], buffer, sizeof buffer);
        if (got <= 0)
            break;
        told.append(buffer, qsizetype(got));
    }
    ::close(answer[0]);
    if (child < 0)
        return std::nullopt;
    ::kill(child, SIGKILL); // long gone unless it hung
    int status = 0;
    ::waitpid(child, &status, 0);
    const qsizetype space = told.indexOf(' ');
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || space < 0)
        return std::nullopt;
    return LockSeen{FolderLock::State(told.left(space).toInt()),
                    QString::fromUtf8(told.mid(space + 1))};
}

} // namespace
Q_DECLARE_METATYPE(Standing)

// Where neither the folder nor running.lock can be locked, the game cannot tell whether
// another runs there, and says what stands in the way to whoever can move it. Taken as
// a player, in the folders their games meet in: their own that they may write into but
// not read (0300), and one shared by every user (0733, or 1733 where only its owner may
// remove a file).
void TestPlatform::folderLockSaysWhyItCannotTell_data() {
    QTest::addColumn<Standing>("standing");
    QTest::addColumn<int>("folderMode");
    QTest::addColumn<QStringList>("told");
    QTest::newRow("a directory, 0300")
        << Standing::directory << 0300 << QStringList{"is a directory", "Remove it"};
    QTest::newRow("a named pipe, 0300")
        << Standing::pipe << 0300 << QStringList{"is a named pipe", "Remove it"};
    QTest::newRow("a socket, 0300")
        << Standing::socket << 0300 << QStringList{"is a socket", "Remove it"};
    QTest::newRow("a symbolic link, 0300")
        << Standing::link << 0300 << QStringList{"is a symbolic link", "Remove it"};
    QTest::newRow("root's directory, 1733")
        << Standing::rootsDirectory << 01733
        << QStringList{"is a directory", "Ask its owner, the user root, to remove it"};
    QTest::newRow("root's file with mode 0600, 0733")
        << Standing::rootsFile << 0733
        << QStringList{"belongs to the user root", "(0600)", "Ask root to remove it"};
    QTest::newRow("root's file with mode 0600, 1733")
        << Standing::rootsFile << 01733
        << QStringList{"belongs to the user root", "(0600)", "Ask root to remove it"};
    // No copy could save there: nothing is at stake in running, as before.
    QTest::newRow("a directory, 0100") << Standing::directory << 0100 << QStringList();
}

void TestPlatform::folderLockSaysWhyItCannotTell() {
    QFETCH(Standing, standing);
    QFETCH(int, folderMode);
    QFETCH(QStringList, told);
    const bool roots = rootLeftIt(standing);
    if (roots && ::geteuid() != 0)
        QSKIP("only root leaves a file that another user's game meets");
    const std::optional<Player> player = playerUser();
    if (!player)
        QSKIP("no user but root to take the lock as");
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // The player must reach the folder through the test's own.
    QVERIFY(QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                  QFileDevice::ExeOwner | QFileDevice::ExeGroup |
                                                  QFileDevice::ExeOther));
    const QString folder = dir.filePath(QStringLiteral("Slots_Brackmoor"));
    const QString lockPath = QDir(folder).filePath(QStringLiteral("running.lock"));
    const QByteArray lock = QFile::encodeName(lockPath);
    QVERIFY(QDir().mkpath(folder));
    QVERIFY(makeStanding(standing, lockPath, dir.filePath(QStringLiteral("elsewhere"))));
    const QByteArray folderName = QFile::encodeName(folder);
    if (!roots) {
        QCOMPARE(::lchown(lock.constData(), player->uid, player->gid), 0);
        QCOMPARE(::chown(folderName.constData(), player->uid, player->gid), 0);
    }
    QCOMPARE(::chmod(folderName.constData(), mode_t(folderMode)), 0);

    const std::optional<LockSeen> seen = lockAs(*player, folder);
    QCOMPARE(::chmod(folderName.constData(), 0700), 0); // for the temporary folder's removal
    QVERIFY2(seen, "the player's lock gave no answer");
    if (told.isEmpty()) {
        QCOMPARE(seen->state, FolderLock::State::unavailable);
        QCOMPARE(seen->refusal, QString());
        return;
    }
    QCOMPARE(seen->state, FolderLock::State::untold);
    QVERIFY2(seen->refusal.contains(lockPath), qPrintable(seen->refusal));
    for (const QString& phrase : told)
        QVERIFY2(seen->refusal.contains(phrase), qPrintable(seen->refusal));
    // Left as it was: the player or its owner decides what becomes of it.
    struct stat after {};
    QCOMPARE(::lstat(lock.constData(), &after), 0);
    QVERIFY(!S_ISREG(after.st_mode) || standing == Standing::rootsFile);
}

void TestPlatform::folderLockIsNotInheritedByAChild_data() {
    QTest::addColumn<FolderLock::LockCall>("folderLock");
    QTest::newRow("the folder's lock and the file's") << kernels;
    QTest::newRow("the file's alone") << FolderLock::LockCall(&refused<ENOLCK>);
}

// A program the game starts (the browser for the about window's address) may outlive
// it; the folder must come free all the same.
void TestPlatform::folderLockIsNotInheritedByAChild() {
    QFETCH(FolderLock::LockCall, folderLock);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString folder = dir.filePath(QStringLiteral("Slots_Brackmoor"));
    FolderLock game(folder, folderLock);
    QCOMPARE(game.state(), FolderLock::State::held);
    QProcess child;
    child.start(QStringLiteral("sleep"), {QStringLiteral("30")});
    QVERIFY(child.waitForStarted(10000));
    game.release();
    QCOMPARE(child.state(), QProcess::Running);
    QCOMPARE(FolderLock(folder, folderLock).state(), FolderLock::State::held);
    child.kill();
    QVERIFY(child.waitForFinished(10000));
}

void TestPlatform::decodesEightAndSixteenBitWaves() {
    const QByteArray eight = waveImage(11025, 8, 1, QByteArray("\x80\xff\x00", 3));
    const auto clip8 = decodeWave(eight);
    QVERIFY(clip8);
    QCOMPARE(clip8->sampleRate, 11025);
    QCOMPARE(clip8->samples, (std::vector<int16_t>{0, 127 * 256, -128 * 256}));

    const QByteArray sixteen = waveImage(44100, 16, 1, QByteArray("\x01\x00\xff\xff\x00\x80", 6));
    const auto clip16 = decodeWave(sixteen);
    QVERIFY(clip16);
    QCOMPARE(clip16->samples, (std::vector<int16_t>{1, -1, -32768}));

    const auto doubled = resampled(*clip8, 22050);
    QCOMPARE(doubled.size(), std::size_t(6));
    QCOMPARE(doubled[0], int16_t(0));
    QCOMPARE(doubled[2], int16_t(127 * 256));
}

void TestPlatform::rejectsWhatIsNotPcm() {
    QVERIFY(!decodeWave(QByteArray()));
    QVERIFY(!decodeWave(QByteArray("RIFF\0\0\0\0WAVE", 12)));
    QByteArray compressed = waveImage(8000, 8, 1, QByteArray(10, 0));
    compressed[20] = 2; // ADPCM
    QVERIFY(!decodeWave(compressed));
    QByteArray odd = waveImage(8000, 12, 1, QByteArray(10, 0));
    QVERIFY(!decodeWave(odd));
    // A data chunk that claims more than there is is read as far as it goes.
    QByteArray truncated = waveImage(8000, 8, 1, QByteArray(10, '\x80'));
    truncated.chop(4);
    const auto clip = decodeWave(truncated);
    QVERIFY(clip);
    QCOMPARE(clip->samples.size(), std::size_t(6));
}

QTEST_GUILESS_MAIN(TestPlatform)
#include "test_platform.moc"
