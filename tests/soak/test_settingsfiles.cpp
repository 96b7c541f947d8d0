// The game's two INI files as a player's disk may hold them: filled with random keys,
// values, widths, encodings and truncations, or not there at all, or a directory in a
// file's place. Start-up loads by the failure rules and never crashes; a close writes
// files that load back to the same state, or says that it could not. And a process
// killed in the middle of its saves leaves each file as it was before a save or after.
#include "../support/gamefixture.h"
#include "../support/rescue.h"
#include "platform/settingsstore.h"
#include "slotkeys.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLockFile>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <functional>
#include <map>
#include <optional>
#include <random>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <thread>
#include <unistd.h>

namespace {

const auto& numberKeys = slotNumberKeys;

long long valueOf(const PlayerSlot& m, const char* key) {
    for (const SlotNumberKey& k : slotNumberKeys)
        if (k.is(key))
            return k.of(m);
    return 0;
}

// What a stored text gives a variable of `bits`: a plain decimal number of that width,
// or nothing (the variable keeps its value).
std::optional<long long> accepted(const QString& text, int bits) {
    static const QRegularExpression plain(QStringLiteral("^-?[0-9]{1,15}$"));
    if (!plain.match(text).hasMatch())
        return std::nullopt;
    const long long v = text.toLongLong();
    const long long limit = bits == 16 ? 32767 : 2147483647LL;
    if (v > limit || v < -limit - 1)
        return std::nullopt;
    return v;
}

// The game on its real INI store, with fakes for the rest.
struct IniGame {
    explicit IniGame(IniSettingsStore::RenameCall rename = nullptr)
        : settings(rename), display([] { return ScreenArea::allFree(QSize(1024, 768)); }),
          platform{clock,  settings, sound,
                   random, boxes,    display,
                   [] {},  {},       [](const QString&) { return false; }} {}
    brackmoor& start() {
        mod = std::make_unique<Modbrackmoor>(settings, display);
        window = std::make_unique<brackmoor>(platform, *mod);
        window->Form_Load();
        return *window;
    }
    VirtualClock clock;
    IniSettingsStore settings;
    RecordingSoundOutput sound;
    SeededRandom random{3};
    ScriptedMessageBoxes boxes;
    DisplayMode display;
    Platform platform;
    std::unique_ptr<Modbrackmoor> mod;
    std::unique_ptr<brackmoor> window;
};

QString randomValue(std::mt19937_64& rng) {
    const auto pick = [&](int n) { return int(rng() % std::uint64_t(n)); };
    switch (pick(12)) {
    case 0:
        return QString::number(pick(1000));
    case 1:
        return QString::number(-pick(100000));
    case 2:
        return QString::number(32768 + pick(100000)); // too wide for 16 bits
    case 3:
        return QStringLiteral("2147483648");
    case 4:
        return QStringLiteral("99999999999999999999999");
    case 5:
        return QStringLiteral("0x1F");
    case 6:
        return QStringLiteral("12.5");
    case 7:
        return QStringLiteral(" 42");
    case 8:
        return QStringLiteral("1,2,3");
    case 9:
        return QString();
    case 10:
        return QStringLiteral("\"quoted\"");
    default:
        return QString::fromUtf8("\xc3\xa9t\xc3\xa9\xf0\x9f\x8e\xb0");
    }
}

// One random INI file of the game's shape, damaged in one of several ways.
QByteArray randomFile(std::mt19937_64& rng, bool allslot) {
    const auto pick = [&](int n) { return int(rng() % std::uint64_t(n)); };
    QString text;
    for (int slot = 1; slot <= 6; ++slot) {
        if (pick(3) == 0)
            continue;
        text += QStringLiteral("[player%1]\n").arg(slot);
        for (const SlotNumberKey& k : numberKeys)
            if (k.allslot == allslot && pick(5) != 0)
                text += QString::fromLatin1(k.key) + QLatin1Char('=') + randomValue(rng) +
                        QLatin1Char('\n');
        if (!allslot && pick(2) == 0)
            text += QStringLiteral("currentplayer=") + randomValue(rng) + QLatin1Char('\n');
        if (pick(4) == 0)
            text += QStringLiteral("strange%1=%2\n").arg(pick(100)).arg(randomValue(rng));
    }
    QByteArray bytes = text.toUtf8();
    switch (pick(6)) {
    case 0: // cut anywhere
        bytes.truncate(pick(int(bytes.size()) + 1));
        break;
    case 1: { // another encoding
        QByteArray wide("\xff\xfe", 2);
        for (QChar c : text) {
            wide.append(char(c.unicode() & 0xff));
            wide.append(char(c.unicode() >> 8));
        }
        bytes = wide;
        break;
    }
    case 2: // noise in the middle
        for (int i = 0; i < 8 && !bytes.isEmpty(); ++i)
            bytes[pick(int(bytes.size()))] = char(rng());
        break;
    case 3: // nothing but noise
        bytes.resize(pick(400));
        for (char& c : bytes)
            c = char(rng());
        break;
    default:
        break;
    }
    return bytes;
}

QByteArray bytesOf(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeBytes(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// Far more than a store's work on a small file takes, far less than a wait on a lock.
constexpr int quicklyMs = 1500;

// What lay in the folder at each of a store's renames, file by file, and the rename
// made as the system makes it.
QString renamesFolder;
std::vector<std::map<QString, QByteArray>> seenAtRenames;
int watchedRename(const char* from, const char* to) {
    std::map<QString, QByteArray>& seen = seenAtRenames.emplace_back();
    const QDir dir(renamesFolder);
    for (const QString& name : dir.entryList(QDir::Files | QDir::Hidden))
        seen[name] = bytesOf(dir.filePath(name));
    return ::rename(from, to);
}

// Renames as the system does, but for the calls (counted from 1) that `renameFails`
// picks, which fail as a rename refused by the disk does.
std::function<bool(int)> renameFails;
int renameCalls = 0;
int failingRename(const char* from, const char* to) {
    if (renameFails && renameFails(++renameCalls)) {
        errno = EIO;
        return -1;
    }
    return ::rename(from, to);
}

// Flushes with no file allowed to grow past `limit` bytes, as on a disk with that much
// room left; the limit's signal is ignored, as the game ignores it.
bool flushUnderSizeLimit(IniSettingsStore& store, rlim_t bytes) {
    rlimit limit{};
    if (::getrlimit(RLIMIT_FSIZE, &limit) != 0)
        qFatal("no file-size limit to set");
    rlimit full = limit;
    full.rlim_cur = bytes;
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    if (::setrlimit(RLIMIT_FSIZE, &full) != 0)
        qFatal("the file-size limit could not be set");
    const bool flushed = store.flush();
    ::setrlimit(RLIMIT_FSIZE, &limit);
    std::signal(SIGXFSZ, oldHandler);
    return flushed;
}

} // namespace

class TestSettingsFiles : public QObject {
    Q_OBJECT
  private slots:
    void initTestCase();
    void init();
    void damagedFilesLoadByTheRulesAndACloseWritesThemWhole();
    void aSaveThatFailsIsTold();
    void aRefusedWriteIsToldAsAFailedFlushIs();
    void aKillDuringSavesLeavesEachFileBeforeOrAfterASave();
    void whatStandsAtASettingsLock_data();
    void whatStandsAtASettingsLock();
    void aFailedFlushWritesNothingMoreWhenTheStoreEnds_data();
    void aFailedFlushWritesNothingMoreWhenTheStoreEnds();
    void bothFilesAreWrittenWholeBeforeEitherIsReplaced();
    void aFileThatCannotBePreparedLeavesBothAsTheyWere_data();
    void aFileThatCannotBePreparedLeavesBothAsTheyWere();
    void aFailedRenameIsToldAndLeavesBothAsTheyWere_data();
    void aFailedRenameIsToldAndLeavesBothAsTheyWere();
    void whatAnUnfinishedSaveLeftIsClearedByTheSoleUser();
    void whatIsNotAPlainFileReadsEmptyAndRefusesTheSave_data();
    void whatIsNotAPlainFileReadsEmptyAndRefusesTheSave();

  private:
    QString filePath(const char* application) const {
        return m_config.path() + QStringLiteral("/Slots_Brackmoor/") + QLatin1String(application) +
               QStringLiteral(".ini");
    }
    // Everything in the game's folder, by name.
    QStringList inFolder() const {
        return QDir(m_config.filePath(QStringLiteral("Slots_Brackmoor")))
            .entryList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot,
                       QDir::Name);
    }
    void removeFiles() {
        for (const char* app : {"brackmoor", "allslot"}) {
            QFile::remove(filePath(app));
            QDir(filePath(app)).removeRecursively();
        }
    }
    QTemporaryDir m_config;
};

void TestSettingsFiles::initTestCase() {
    // Before any store is made: the settings library fixes its folders at first use.
    QVERIFY(m_config.isValid());
    qputenv("XDG_CONFIG_HOME", m_config.path().toLocal8Bit());
    QDir().mkpath(m_config.path() + QStringLiteral("/Slots_Brackmoor"));
}

void TestSettingsFiles::init() {
    removeFiles();
}

void TestSettingsFiles::damagedFilesLoadByTheRulesAndACloseWritesThemWhole() {
    std::mt19937_64 rng(14);
    for (int round = 0; round < 150; ++round) {
        removeFiles();
        for (const bool allslot : {false, true}) {
            const int shape = int(rng() % 10);
            const QString path = filePath(allslot ? "allslot" : "brackmoor");
            if (shape == 0)
                continue; // no file at all
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(randomFile(rng, allslot));
        }
        // What the files say, read as text the way any INI reader sees them.
        std::map<std::string, QString> stored;
        for (const SlotNumberKey& k : numberKeys) {
            QSettings ini(filePath(k.allslot ? "allslot" : "brackmoor"), QSettings::IniFormat);
            const QVariant v = ini.value(QStringLiteral("player1/") + QLatin1String(k.key));
            stored[k.key] = v.typeId() == QMetaType::QStringList
                                ? v.toStringList().join(QLatin1Char(','))
                                : v.toString();
        }

        IniGame game;
        brackmoor& w = game.start();
        for (const SlotNumberKey& k : numberKeys) {
            long long expected = accepted(stored[k.key], k.bits).value_or(0);
            if (std::string(k.key) == "machinepay" && expected == 0)
                expected = 4;
            if (std::string(k.key) == "reelspeed" && expected < 1)
                expected = 1;
            QVERIFY2(valueOf(*game.mod, k.key) == expected,
                     qPrintable(QStringLiteral("round %1 %2: stored '%3', loaded %4")
                                    .arg(round)
                                    .arg(QLatin1String(k.key), stored[k.key])
                                    .arg(valueOf(*game.mod, k.key))));
        }
        // A little play on whatever was loaded, then the close.
        game.mod->reelspeed = 1;
        QTest::mouseClick(w.coinsin, Qt::LeftButton);
        QTest::mousePress(w.btnspin, Qt::LeftButton);
        QTest::mouseRelease(w.btnspin, Qt::LeftButton);
        game.clock.advance(5000);
        w.close();
        QVERIFY(w.hasClosed());
        QVERIFY2(
            game.boxes.shown().isEmpty() ||
                !game.boxes.shown().back().text.contains(QStringLiteral("could not be saved")),
            qPrintable(
                QStringLiteral("round %1: %2").arg(round).arg(game.boxes.shown().back().text)));

        IniSettingsStore again;
        DisplayMode display([] { return ScreenArea::allFree(QSize(1024, 768)); });
        Modbrackmoor reloaded(again, display);
        reloaded.load();
        for (const SlotNumberKey& k : numberKeys)
            QVERIFY2(valueOf(reloaded, k.key) == valueOf(*game.mod, k.key),
                     qPrintable(QStringLiteral("round %1: %2 came back as %3, saved %4")
                                    .arg(round)
                                    .arg(QLatin1String(k.key))
                                    .arg(valueOf(reloaded, k.key))
                                    .arg(valueOf(*game.mod, k.key))));
        QCOMPARE(reloaded.currentplayer, game.mod->currentplayer);
    }
}

void TestSettingsFiles::aSaveThatFailsIsTold() {
    // A directory where the file should be: nothing loads, nothing crashes, and the
    // close's save says it could not be kept.
    QVERIFY(QDir().mkpath(filePath("brackmoor")));
    {
        IniGame game;
        brackmoor& w = game.start();
        QCOMPARE(game.mod->bank, 0);
        QTest::mouseClick(w.coinsin, Qt::LeftButton);
        w.close();
        QVERIFY(w.hasClosed());
        QVERIFY(!game.boxes.shown().isEmpty());
        const MessageBoxRequest& box = game.boxes.shown().back();
        QVERIFY2(box.text.contains(QStringLiteral("could not be saved")), qPrintable(box.text));
        QVERIFY(box.text.contains(filePath("brackmoor")));
        QCOMPARE(box.icon, BoxIcon::Exclamation);
    }
    // Every rename refused: the close's save is told as failed, not taken for made.
    removeFiles();
    renameFails = [](int) { return true; };
    const auto renameAgain = qScopeGuard([] { renameFails = {}; });
    {
        IniGame game(&failingRename);
        brackmoor& w = game.start();
        const qsizetype before = game.boxes.shown().size();
        QTest::mouseClick(w.coinsin, Qt::LeftButton);
        w.close();
        QVERIFY(w.hasClosed());
        QCOMPARE(game.boxes.shown().size(), before + 1);
        const QString told = game.boxes.shown().back().text;
        QVERIFY2(told.contains(QStringLiteral("could not be saved")), qPrintable(told));
        QVERIFY(!QFile::exists(filePath("brackmoor")));
        QVERIFY(!QFile::exists(filePath("allslot")));
    }
    // The same through a store that refuses, with the timers stopped before the box.
    GameFixture f;
    brackmoor& w = f.start();
    f.settings.failFlushes(true);
    QTest::mouseClick(w.autoplayon, Qt::LeftButton);
    w.close();
    QVERIFY(!f.boxes.shown().isEmpty());
    QVERIFY(f.boxes.shown().back().text.contains(QStringLiteral("could not be saved")));
    for (GameTimer* timer : w.allTimers())
        QVERIFY(!timer->isEnabled());
}

void TestSettingsFiles::aRefusedWriteIsToldAsAFailedFlushIs() {
    // A plain file where the configuration folder should be (a read-only disk acts the
    // same): every write is refused, so the flush finds nothing to put on disk.
    const QString folder = m_config.path() + QStringLiteral("/Slots_Brackmoor");
    QVERIFY(QDir(folder).removeRecursively());
    const auto restore = qScopeGuard([&] {
        QFile::remove(folder);
        QDir().mkpath(folder);
    });
    {
        QFile plain(folder);
        QVERIFY(plain.open(QIODevice::WriteOnly));
    }
    const QString saveFailed = QStringLiteral("The game could not be saved.");
    const QString notStored = QStringLiteral("\rWhat changed since the last save is not stored.");
    const auto unwritten = [&](const char* application) {
        return QStringLiteral("\r") + filePath(application) +
               QStringLiteral(" could not be written.");
    };
    {
        IniGame game;
        brackmoor& w = game.start();
        // A first start: the full-screen hint, then the save of its notice.
        QCOMPARE(game.boxes.shown().size(), 2);
        QCOMPARE(game.boxes.shown()[1].text, saveFailed + unwritten("brackmoor") + notStored);
        QTest::mouseClick(w.coinsin, Qt::LeftButton);
        w.close();
        QCOMPARE(game.boxes.shown().size(), 3);
        QCOMPARE(game.boxes.shown()[2].text,
                 saveFailed + unwritten("brackmoor") + unwritten("allslot") + notStored);
        QCOMPARE(game.boxes.shown()[2].icon, BoxIcon::Exclamation);
    }
    // A store that refuses every write and flushes without a word: the box says no more
    // than it knows, at the autoplay notice's save and at the close's.
    GameFixture f;
    f.settings.failWrites(true);
    brackmoor& w = f.start();
    QVERIFY(f.boxes.shown().isEmpty());
    QTest::mouseClick(w.autoplayon, Qt::LeftButton);
    QCOMPARE(f.boxes.shown().size(), 2);
    QCOMPARE(f.boxes.shown()[1].text, saveFailed);
    // EXIT from the menu: the window is gone before the save, whose box still comes,
    // and the shut-down click was asked for first.
    bool hiddenAtTheBox = false;
    f.boxes.onShow = [&] { hiddenAtTheBox = w.isHidden(); };
    f.sound.clear();
    QTest::mouseMove(w.btnopenmenu);
    QVERIFY(!w.menupic->isHidden());
    QTest::mouseClick(w.xit, Qt::LeftButton);
    QVERIFY(w.hasClosed());
    QCOMPARE(f.boxes.shown().size(), 3);
    QCOMPARE(f.boxes.shown()[2].text, saveFailed);
    QVERIFY(hiddenAtTheBox);
    QCOMPARE(f.sound.clips().value(0), int(Clip::clicksound));
}

void TestSettingsFiles::aKillDuringSavesLeavesEachFileBeforeOrAfterASave() {
    // A process that saves the slot over and over, each save a state numbered n, is
    // killed after a random number of saves; each file must then hold one whole state,
    // the last one reported or the one being saved.
    std::mt19937_64 rng(6);
    long long last = 0;
    for (int kill = 0; kill < 40; ++kill) {
        QProcess saver;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), m_config.path());
        saver.setProcessEnvironment(env);
        saver.start(QStringLiteral(SAVEHAMMER_PATH), {});
        QVERIFY(saver.waitForStarted());
        const int saves = int(rng() % 30);
        QByteArray out;
        while (out.count('\n') < saves + 1 && saver.waitForReadyRead(10000))
            out += saver.readAllStandardOutput();
        ::kill(pid_t(saver.processId()), SIGKILL);
        QVERIFY(saver.waitForFinished(10000));
        out += saver.readAllStandardOutput();
        const QList<QByteArray> lines = out.trimmed().split('\n');
        QVERIFY(!lines.isEmpty());
        // The first line is the state the saver started from: whatever was on disk.
        QCOMPARE(lines.front().toLongLong(), last);
        const long long reported = lines.back().toLongLong();

        for (const char* app : {"brackmoor", "allslot"}) {
            QSettings ini(filePath(app), QSettings::IniFormat);
            QCOMPARE(ini.status(), QSettings::NoError);
            const bool allslot = QByteArray(app) == "allslot";
            const long long n =
                ini.value(QStringLiteral("player1/") + (allslot ? "grand" : "games")).toLongLong();
            QVERIFY2(n == reported || n == reported + 1,
                     qPrintable(QStringLiteral("%1: state %2, last reported %3")
                                    .arg(QLatin1String(app))
                                    .arg(n)
                                    .arg(reported)));
            // Every key of the file belongs to that one state.
            for (const SlotNumberKey& k : numberKeys)
                if (k.allslot == allslot)
                    QCOMPARE(
                        ini.value(QStringLiteral("player1/") + QLatin1String(k.key)).toLongLong(),
                        savedState(k, n));
            if (!allslot)
                last = n;
        }
    }
    // The next game on the folder clears whatever the killed saves left beside the files.
    IniSettingsStore next;
    next.setSoleUser(true);
    QVERIFY(next.write("brackmoor", "player1", "games", "1"));
    QVERIFY(next.write("allslot", "player1", "grand", "1"));
    QVERIFY(next.flush());
    QCOMPARE(inFolder(), (QStringList{"allslot.ini", "brackmoor.ini"}));
}

enum class LockStands {
    otherProgram,
    pipe,
    socket,
    linkToPipe,
    linkToDirectory,
    danglingLink,
    emptyDirectory,
    directoryWithContents
};
Q_DECLARE_METATYPE(LockStands)

void TestSettingsFiles::whatStandsAtASettingsLock_data() {
    QTest::addColumn<LockStands>("stands");
    QTest::addColumn<bool>("soleUser");
    QTest::addColumn<bool>("saves");
    // Where the game holds the folder, nobody else can be using a settings lock: whatever
    // stands there was left behind, and is cleared. A directory with contents may be a
    // person's, and is kept.
    QTest::newRow("held: a lock file") << LockStands::otherProgram << true << true;
    QTest::newRow("held: a pipe") << LockStands::pipe << true << true;
    QTest::newRow("held: a socket") << LockStands::socket << true << true;
    QTest::newRow("held: a link to a pipe") << LockStands::linkToPipe << true << true;
    QTest::newRow("held: a link to a directory with contents")
        << LockStands::linkToDirectory << true << true;
    QTest::newRow("held: a link to nothing") << LockStands::danglingLink << true << true;
    QTest::newRow("held: an empty directory") << LockStands::emptyDirectory << true << true;
    QTest::newRow("held: a directory with contents")
        << LockStands::directoryWithContents << true << false;
    // Where another game may use the folder, a lock is another's; the lock's try would
    // open a pipe to read its holder and wait for a writer for ever.
    QTest::newRow("shared: a lock another program keeps")
        << LockStands::otherProgram << false << false;
    QTest::newRow("shared: a pipe") << LockStands::pipe << false << false;
    QTest::newRow("shared: a socket") << LockStands::socket << false << false;
    QTest::newRow("shared: a link to a pipe") << LockStands::linkToPipe << false << false;
    QTest::newRow("shared: an empty directory") << LockStands::emptyDirectory << false << false;
}

// What stands at a settings lock is cleared and the save made, or the save fails within
// a bound and replaces neither file.
void TestSettingsFiles::whatStandsAtASettingsLock() {
    QFETCH(LockStands, stands);
    QFETCH(bool, soleUser);
    QFETCH(bool, saves);
    const QByteArray slotBefore = "[player1]\nbank=5\n";
    const QByteArray metersBefore = "[player1]\ngrand=1\n";
    writeBytes(filePath("brackmoor"), slotBefore);
    writeBytes(filePath("allslot"), metersBefore);
    const QString lockName = filePath("brackmoor") + QStringLiteral(".lock");
    // Where a link leads, outside the game's folder.
    const QString elsewhere = m_config.filePath(QStringLiteral("elsewhere"));
    const QString pipe = stands == LockStands::linkToPipe ? elsewhere : lockName;
    QLockFile other(lockName);
    switch (stands) {
    case LockStands::otherProgram:
        QVERIFY(other.tryLock());
        break;
    case LockStands::linkToPipe:
        QVERIFY(QFile::link(elsewhere, lockName));
        [[fallthrough]];
    case LockStands::pipe:
        QCOMPARE(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
        break;
    case LockStands::socket:
        QCOMPARE(::mknod(QFile::encodeName(lockName).constData(), S_IFSOCK | 0600, 0), 0);
        break;
    case LockStands::linkToDirectory:
        QVERIFY(QFile::link(elsewhere, lockName));
        QVERIFY(QDir().mkdir(elsewhere));
        writeBytes(elsewhere + QStringLiteral("/kept"), "a person's");
        break;
    case LockStands::danglingLink:
        QVERIFY(QFile::link(elsewhere, lockName));
        break;
    case LockStands::directoryWithContents:
        QVERIFY(QDir().mkdir(lockName));
        writeBytes(lockName + QStringLiteral("/kept"), "a person's");
        break;
    case LockStands::emptyDirectory:
        QVERIFY(QDir().mkdir(lockName));
        break;
    }
    const auto letGo = [&] {
        if (stands == LockStands::otherProgram)
            other.unlock();
        for (const QString& path : {lockName, elsewhere}) {
            if (QFileInfo(path).isDir() && !QFileInfo(path).isSymLink())
                QDir(path).removeRecursively();
            else
                QFile::remove(path);
        }
    };
    const auto cleanUp = qScopeGuard(letGo);

    IniSettingsStore store;
    store.setSoleUser(soleUser);
    QElapsedTimer timer;
    timer.start();
    bool flushed = false;
    {
        const Rescue rescue(3 * quicklyMs, [&] {
            freePipe(QFile::encodeName(pipe));
            letGo();
        });
        // A read takes no lock.
        QCOMPARE(store.read("brackmoor", "player1", "bank"), QString("5"));
        QVERIFY(store.write("brackmoor", "player1", "bank", "6"));
        QVERIFY(store.write("allslot", "player1", "grand", "7"));
        flushed = store.flush();
    }
    QVERIFY2(timer.elapsed() < quicklyMs, qPrintable(QString::number(timer.elapsed())));
    QCOMPARE(flushed, saves);
    QCOMPARE(store.read("brackmoor", "player1", "bank"), QString("6"));
    if (saves) {
        QVERIFY(bytesOf(filePath("brackmoor")).contains("bank=6"));
        QVERIFY(bytesOf(filePath("allslot")).contains("grand=7"));
        struct stat info {};
        QCOMPARE(::lstat(QFile::encodeName(lockName).constData(), &info), -1);
        // A link goes, not what it leads to.
        if (stands == LockStands::linkToPipe || stands == LockStands::linkToDirectory)
            QCOMPARE(::lstat(QFile::encodeName(elsewhere).constData(), &info), 0);
        if (stands == LockStands::linkToDirectory)
            QCOMPARE(bytesOf(elsewhere + QStringLiteral("/kept")), QByteArray("a person's"));
        return;
    }
    QCOMPARE(store.failure(), filePath("brackmoor") + QStringLiteral(" could not be written."));
    // Neither file replaced: the meters stay the slot's moment.
    QCOMPARE(bytesOf(filePath("brackmoor")), slotBefore);
    QCOMPARE(bytesOf(filePath("allslot")), metersBefore);
    // What stood in the lock's place is left as it was.
    QCOMPARE(QFileInfo(lockName).isSymLink(), stands == LockStands::linkToPipe);
    QCOMPARE(QFileInfo(lockName).isDir(),
             stands == LockStands::emptyDirectory || stands == LockStands::directoryWithContents);
    if (stands == LockStands::directoryWithContents)
        QCOMPARE(bytesOf(lockName + QStringLiteral("/kept")), QByteArray("a person's"));

    // Let go, the lock no longer stands in the way: the next save stores what the failed
    // one held, in both files.
    letGo();
    QVERIFY(store.flush());
    QVERIFY(bytesOf(filePath("brackmoor")).contains("bank=6"));
    QVERIFY(bytesOf(filePath("allslot")).contains("grand=7"));
}

void TestSettingsFiles::aFailedFlushWritesNothingMoreWhenTheStoreEnds_data() {
    QTest::addColumn<bool>("diskFull");
    QTest::newRow("a lock never let go") << false;
    QTest::newRow("a full disk") << true;
}

void TestSettingsFiles::aFailedFlushWritesNothingMoreWhenTheStoreEnds() {
    QFETCH(bool, diskFull);
    // A file of its own: what a failed sync held stays with the file's name in the
    // settings library for the rest of the process, and a later settings object opening
    // that name would store it.
    const QString path = filePath("unsaved");
    const QString lockName = path + QStringLiteral(".lock");
    writeBytes(path, "[player1]\nbank=5\n");
    const QByteArray before = bytesOf(path);
    const auto cleanUp = qScopeGuard([&] {
        QDir(lockName).removeRecursively();
        QFile::remove(path);
    });
    {
        IniSettingsStore store;
        store.setSoleUser(true);
        QVERIFY(store.write("unsaved", "player1", "bank", "6"));
        if (diskFull) {
            // No file may grow now, as on a full disk.
            QVERIFY(!flushUnderSizeLimit(store, 0));
        } else {
            // A directory with contents: even the folder's sole user leaves it.
            QVERIFY(QDir().mkdir(lockName));
            writeBytes(lockName + QStringLiteral("/kept"), "a person's");
            {
                const Rescue rescue(3 * quicklyMs,
                                    [&lockName] { QDir(lockName).removeRecursively(); });
                QVERIFY(!store.flush());
            }
            QVERIFY(QDir(lockName).removeRecursively());
        }
        QVERIFY(store.failure().contains(path));
        // The cause is gone while the failure is told: the box's own event loop runs.
        QCoreApplication::processEvents();
    }
    QCoreApplication::processEvents();
    QCOMPARE(bytesOf(path), before);
    QVERIFY(!QFile::exists(lockName));
}

// The slot's credit and the jackpot meters are one moment's: a process ended between
// the two replacements would otherwise leave one file before a spin and the other after
// it. And what the store writes is what the settings library itself writes, so that
// older and newer games read each other's files.
void TestSettingsFiles::bothFilesAreWrittenWholeBeforeEitherIsReplaced() {
    const QByteArray slotBefore = "[player1]\nbank=5\ncurrentplayer=Anne\n";
    const QByteArray metersBefore = "[player1]\ngrand=1\n";
    writeBytes(filePath("brackmoor"), slotBefore);
    writeBytes(filePath("allslot"), metersBefore);
    // The settings library's own file from the same start and the same writes.
    const QString reference = m_config.filePath(QStringLiteral("reference.ini"));
    writeBytes(reference, slotBefore);
    {
        QSettings library(reference, QSettings::IniFormat);
        library.setValue(QStringLiteral("player1/bank"), QStringLiteral("6"));
        library.setValue(QStringLiteral("player2/currentplayer"),
                         QString::fromUtf8("J\xc3\xb8rn;=,"));
    }

    renamesFolder = m_config.filePath(QStringLiteral("Slots_Brackmoor"));
    seenAtRenames.clear();
    IniSettingsStore store(&watchedRename);
    store.setSoleUser(true);
    QVERIFY(store.write("brackmoor", "player1", "bank", "6"));
    QVERIFY(
        store.write("brackmoor", "player2", "currentplayer", QString::fromUtf8("J\xc3\xb8rn;=,")));
    QVERIFY(store.write("allslot", "player1", "grand", "7"));
    QVERIFY(store.flush());

    const QByteArray slot = bytesOf(filePath("brackmoor"));
    const QByteArray meters = bytesOf(filePath("allslot"));
    QCOMPARE(slot, bytesOf(reference));
    QVERIFY(meters.contains("grand=7"));
    QCOMPARE(seenAtRenames.size(), std::size_t(2));
    // At the first rename both files are as they were, their settings locks held, and
    // both next contents lie whole beside them; the meters' file, replaced first, is
    // kept as it was under a second name until the slot's is replaced too.
    std::map<QString, QByteArray> first = seenAtRenames.front();
    QCOMPARE(first.at(QStringLiteral("brackmoor.ini")), slotBefore);
    QCOMPARE(first.at(QStringLiteral("allslot.ini")), metersBefore);
    for (const char* known :
         {"brackmoor.ini", "allslot.ini", "brackmoor.ini.lock", "allslot.ini.lock"})
        QCOMPARE(first.erase(QLatin1String(known)), std::size_t(1));
    QByteArrayList next;
    for (const auto& file : first)
        next << file.second;
    QByteArrayList made{meters, slot, metersBefore};
    std::sort(next.begin(), next.end());
    std::sort(made.begin(), made.end());
    QCOMPARE(next, made);
    // Nothing left beside them.
    QCOMPARE(inFolder(), (QStringList{"allslot.ini", "brackmoor.ini"}));
    // Read back as written, by the store and by the settings library.
    QCOMPARE(store.read("brackmoor", "player1", "bank"), QString("6"));
    IniSettingsStore later;
    QCOMPARE(later.read("brackmoor", "player2", "currentplayer"),
             QString::fromUtf8("J\xc3\xb8rn;=,"));
    QCOMPARE(later.read("brackmoor", "player1", "currentplayer"), QString("Anne"));
    QCOMPARE(later.read("allslot", "player1", "grand"), QString("7"));
}

enum class Unpreparable { slotTooLarge, metersTooLarge, slotIsADirectory };
Q_DECLARE_METATYPE(Unpreparable)

void TestSettingsFiles::aFileThatCannotBePreparedLeavesBothAsTheyWere_data() {
    QTest::addColumn<Unpreparable>("cause");
    // A disk with room for one file's next contents and not the other's.
    QTest::newRow("no room for the slot's file") << Unpreparable::slotTooLarge;
    QTest::newRow("no room for the meters' file") << Unpreparable::metersTooLarge;
    QTest::newRow("a directory in the slot's file's place") << Unpreparable::slotIsADirectory;
}

// The slot's credit and the jackpot meters stay one moment's when one of them cannot be
// saved: meters with two spins' growth beside a credit from before those spins would
// pay that growth again.
void TestSettingsFiles::aFileThatCannotBePreparedLeavesBothAsTheyWere() {
    QFETCH(Unpreparable, cause);
    QByteArray large = "[player6]\n";
    for (int key = 0; key < 200; ++key)
        large += "note" + QByteArray::number(key) + '=' + QByteArray(90, 'x') + '\n';
    const QByteArray slotBefore =
        cause == Unpreparable::slotTooLarge ? large + "[player1]\nbank=5\n" : "[player1]\nbank=5\n";
    const QByteArray metersBefore = cause == Unpreparable::metersTooLarge
                                        ? large + "[player1]\ngrand=1\n"
                                        : "[player1]\ngrand=1\n";
    if (cause == Unpreparable::slotIsADirectory)
        QVERIFY(QDir().mkdir(filePath("brackmoor")));
    else
        writeBytes(filePath("brackmoor"), slotBefore);
    writeBytes(filePath("allslot"), metersBefore);

    IniSettingsStore store;
    store.setSoleUser(true);
    QCOMPARE(store.write("brackmoor", "player1", "bank", "6"),
             cause != Unpreparable::slotIsADirectory);
    QVERIFY(store.write("allslot", "player1", "grand", "7"));
    // Room for the small file's next contents, not for the large one's.
    QVERIFY(!flushUnderSizeLimit(store, rlim_t(large.size() / 2)));
    QCOMPARE(store.failure(),
             filePath(cause == Unpreparable::metersTooLarge ? "allslot" : "brackmoor") +
                 QStringLiteral(" could not be written."));
    if (cause == Unpreparable::slotIsADirectory)
        QVERIFY(QFileInfo(filePath("brackmoor")).isDir());
    else
        QCOMPARE(bytesOf(filePath("brackmoor")), slotBefore);
    QCOMPARE(bytesOf(filePath("allslot")), metersBefore);
    // Nothing of the save left beside them.
    QCOMPARE(inFolder(), (QStringList{"allslot.ini", "brackmoor.ini"}));
    if (cause == Unpreparable::slotIsADirectory)
        return;
    // Room again: the next save stores both, as the failed one held them.
    QVERIFY(store.flush());
    QVERIFY(bytesOf(filePath("brackmoor")).contains("bank=6"));
    QVERIFY(bytesOf(filePath("allslot")).contains("grand=7"));
}

void TestSettingsFiles::aFailedRenameIsToldAndLeavesBothAsTheyWere_data() {
    QTest::addColumn<QVector<int>>("failing"); // the renames refused, counted from 1
    QTest::addColumn<bool>("filesBefore");
    QTest::addColumn<bool>("metersReplaced");
    // The meters' file is replaced first, then the slot's; a failed second rename gives
    // the meters' file back what it held, by a third.
    QTest::newRow("the first rename") << QVector<int>{1} << true << false;
    QTest::newRow("the second rename") << QVector<int>{2} << true << false;
    QTest::newRow("the second rename of a first save") << QVector<int>{2} << false << false;
    // Nothing is left to give the meters' file back by: the save is still told as failed.
    QTest::newRow("the second rename and the giving back") << QVector<int>{2, 3} << true << true;
}

void TestSettingsFiles::aFailedRenameIsToldAndLeavesBothAsTheyWere() {
    QFETCH(QVector<int>, failing);
    QFETCH(bool, filesBefore);
    QFETCH(bool, metersReplaced);
    const QByteArray slotBefore = "[player1]\nbank=5\n";
    const QByteArray metersBefore = "[player1]\ngrand=1\n";
    if (filesBefore) {
        writeBytes(filePath("brackmoor"), slotBefore);
        writeBytes(filePath("allslot"), metersBefore);
    }
    renameCalls = 0;
    renameFails = [failing](int call) { return failing.contains(call); };
    const auto renameAgain = qScopeGuard([] { renameFails = {}; });

    IniSettingsStore store(&failingRename);
    store.setSoleUser(true);
    QVERIFY(store.write("brackmoor", "player1", "bank", "6"));
    QVERIFY(store.write("allslot", "player1", "grand", "7"));
    QVERIFY(!store.flush());
    QCOMPARE(store.failure(), filePath(failing.front() == 1 ? "allslot" : "brackmoor") +
                                  QStringLiteral(" could not be written."));
    QCOMPARE(QFile::exists(filePath("brackmoor")), filesBefore);
    QCOMPARE(bytesOf(filePath("brackmoor")), filesBefore ? slotBefore : QByteArray());
    if (metersReplaced)
        QVERIFY(bytesOf(filePath("allslot")).contains("grand=7"));
    else
        QCOMPARE(bytesOf(filePath("allslot")), filesBefore ? metersBefore : QByteArray());
    QCOMPARE(QFile::exists(filePath("allslot")), filesBefore);
    // Nothing of the save left beside them.
    QCOMPARE(inFolder(),
             (filesBefore ? QStringList{"allslot.ini", "brackmoor.ini"} : QStringList{}));
    QCOMPARE(store.read("brackmoor", "player1", "bank"), QString("6"));

    // The renames work again: the next save stores both.
    renameFails = {};
    QVERIFY(store.flush());
    QVERIFY(bytesOf(filePath("brackmoor")).contains("bank=6"));
    QVERIFY(bytesOf(filePath("allslot")).contains("grand=7"));
}

// A process ended between writing a file's next contents and replacing the file with
// them leaves them beside it; the next game on the folder clears them, and only them: a
// person's own copies beside the files are kept, whatever they are called.
void TestSettingsFiles::whatAnUnfinishedSaveLeftIsClearedByTheSoleUser() {
    const QDir dir(m_config.filePath(QStringLiteral("Slots_Brackmoor")));
    // The names a save really makes beside the files, seen at its first rename, and
    // what the settings library's own rename, read-back and lock add to them.
    renamesFolder = dir.path();
    seenAtRenames.clear();
    writeBytes(filePath("brackmoor"), "[player1]\nbank=5\n");
    writeBytes(filePath("allslot"), "[player1]\ngrand=1\n");
    {
        IniSettingsStore store(&watchedRename);
        QVERIFY(store.write("brackmoor", "player1", "bank", "6"));
        QVERIFY(store.write("allslot", "player1", "grand", "7"));
        QVERIFY(store.flush());
    }
    QVERIFY(!seenAtRenames.empty());
    QStringList made;
    for (const auto& file : seenAtRenames.front())
        if (!file.first.endsWith(QStringLiteral(".ini")) &&
            !file.first.endsWith(QStringLiteral(".ini.lock")))
            made << file.first;
    QCOMPARE(made.size(), 3); // two files' next contents, the first file as it was
    removeFiles();
    QStringList left;
    for (const QString& name : std::as_const(made))
        left << name << name + QStringLiteral(".AbCdEf") << name + QStringLiteral(".lock");
    // A person's copies and notes, named the way people name them.
    QStringList others;
    for (const char* file : {"brackmoor.ini", "allslot.ini"})
        for (const char* own :
             {"backup", "before", "BACKUP", "Monday", "copyOf", "bak", "AbCdE1", "AbCdEfG"})
            for (const char* after : {"", ".lock", ".AbCdEf", ".bak"})
                others << QStringLiteral("%1.%2%3").arg(QLatin1String(file), QLatin1String(own),
                                                        QLatin1String(after));
    others << "brackmoor.iniXAbCdEf"
           << "unsaved.ini.AbCdEf"
           << QString(made.front()).replace(QStringLiteral(".ini."), "Xini.");
    for (const QString& name : left + others)
        writeBytes(dir.filePath(name), "[player1]\nbank=9\n");
    // Only plain files are the save's: a directory or a link with its name is not.
    const QString markedDirectory = made.at(1).chopped(6) + QStringLiteral("ZxCvBn");
    const QString markedLink = made.at(2).chopped(6) + QStringLiteral("LnKlnk");
    QVERIFY(dir.mkdir(markedDirectory));
    QVERIFY(QFile::link(dir.filePath(others.front()), dir.filePath(markedLink)));
    const auto cleanUp = qScopeGuard([&] {
        for (const QString& name :
             dir.entryList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot))
            if (!QFile::remove(dir.filePath(name)))
                dir.rmdir(name);
    });
    QStringList all = left + others;
    all << markedDirectory << markedLink;
    all.sort();

    // Another game may be in the middle of its save.
    IniSettingsStore shared;
    QCOMPARE(shared.read("brackmoor", "player1", "bank"), QString());
    QCOMPARE(shared.read("allslot", "player1", "grand"), QString());
    QCOMPARE(inFolder(), all);

    // The sole user: what it has read already, and what it reads from then on.
    IniSettingsStore sole;
    QCOMPARE(sole.read("brackmoor", "player1", "bank"), QString());
    sole.setSoleUser(true);
    QStringList slotCleared = all;
    for (const QString& name : std::as_const(left))
        if (name.startsWith(QStringLiteral("brackmoor.ini.")))
            slotCleared.removeAll(name);
    QVERIFY(slotCleared.size() < all.size());
    QCOMPARE(inFolder(), slotCleared);
    QCOMPARE(sole.read("allslot", "player1", "grand"), QString());
    QStringList kept = others;
    kept << markedDirectory << markedLink;
    kept.sort();
    QCOMPARE(inFolder(), kept);
}

enum class Stands { pipe, linkToPipe, device };
Q_DECLARE_METATYPE(Stands)

void TestSettingsFiles::whatIsNotAPlainFileReadsEmptyAndRefusesTheSave_data() {
    QTest::addColumn<QString>("place"); // in the configuration folder
    QTest::addColumn<Stands>("stands");
    QTest::addColumn<bool>("slotFile"); // whether it is the slot's file
    const QString slot = QStringLiteral("Slots_Brackmoor/brackmoor.ini");
    QTest::newRow("a pipe for the slot's file") << slot << Stands::pipe << true;
    QTest::newRow("a link to a pipe") << slot << Stands::linkToPipe << true;
    QTest::newRow("a device") << slot << Stands::device << true;
    QTest::newRow("a pipe for the organisation's file beside the folder")
        << QStringLiteral("Slots_Brackmoor.ini") << Stands::pipe << false;
    QTest::newRow("a pipe for running.ini")
        << QStringLiteral("Slots_Brackmoor/running.ini") << Stands::pipe << false;
}

void TestSettingsFiles::whatIsNotAPlainFileReadsEmptyAndRefusesTheSave() {
    QFETCH(QString, place);
    QFETCH(Stands, stands);
    QFETCH(bool, slotFile);
    const QString path = m_config.filePath(place);
    const QString pipe =
        stands == Stands::linkToPipe ? m_config.filePath(QStringLiteral("pipe")) : path;
    if (!slotFile)
        writeBytes(filePath("brackmoor"), "[player1]\nbank=5\n");
    const auto cleanUp = qScopeGuard([&] {
        QFile::remove(path);
        QFile::remove(pipe);
    });
    if (stands == Stands::device) {
        // A null device of the test's own: a store that took it for a file would replace
        // it, which must not happen to the system's.
        if (::mknod(QFile::encodeName(path).constData(), S_IFCHR | 0600, makedev(1, 3)) != 0)
            QSKIP("no device can be made here by this user");
    } else {
        QCOMPARE(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    }
    if (stands == Stands::linkToPipe)
        QVERIFY(QFile::link(pipe, path));

    QElapsedTimer timer;
    timer.start();
    bool written = false;
    bool flushed = false;
    QString bank;
    QString failure;
    {
        const Rescue rescue(2 * quicklyMs, [&pipe] { freePipe(QFile::encodeName(pipe)); });
        QCOMPARE(IniSettingsStore::folder(), m_config.filePath(QStringLiteral("Slots_Brackmoor")));
        IniSettingsStore store;
        bank = store.read("brackmoor", "player1", "bank");
        written = store.write("brackmoor", "player1", "bank", "6");
        flushed = store.flush();
        failure = store.failure();
    }
    QVERIFY2(timer.elapsed() < quicklyMs, qPrintable(QString::number(timer.elapsed())));
    QCOMPARE(bank, slotFile ? QString() : QString("5"));
    QCOMPARE(written, !slotFile);
    QCOMPARE(flushed, !slotFile);
    if (slotFile) {
        QCOMPARE(failure, filePath("brackmoor") + QStringLiteral(" could not be written."));
        // Left where it stands, not replaced by a file of the game's.
        const QFileInfo info(path);
        QVERIFY(!info.isFile());
        QCOMPARE(info.isSymLink(), stands == Stands::linkToPipe);
    } else {
        QVERIFY(bytesOf(filePath("brackmoor")).contains("bank=6"));
    }
}

QTEST_MAIN(TestSettingsFiles)
#include "test_settingsfiles.moc"
