// The threaded sound output on the real sound thread, over a sound server of the test's
// own that is no kinder than a real one: a stream it lost stays lost, a try to reach it
// while it is away fails, what the device already heard cannot be written again, and a
// server that stopped answering holds whoever calls it. And the real opener, against a
// socket that takes the connection and never answers. These run in real time, each for
// about a second at most.
#include "assets/artwork.h"
#include "platform/soundoutput.h"

#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

constexpr int click = 130;         // a short clip compiled into the game
constexpr int freespinmusic = 127; // a long one
constexpr int rate = 44100;

int64_t nowUs() {
    using namespace std::chrono;
    return duration_cast<microseconds>(steady_clock::now().time_since_epoch()).count();
}

// The server, shared with the sound thread, which may outlive a test's output.
struct Server {
    std::mutex mutex;
    std::condition_variable answered;
    bool up = true;
    bool answering = true;     // false: every call into it waits until it answers again
    int generation = 0;        // a stream of an earlier one is lost for good
    int opens = 0;             // tries to reach it
    int opened = 0;            // of which found it
    int64_t heardOrigin = 0;   // steady-clock µs at which frame 0 of the open stream is heard
    std::vector<int16_t> tape; // every frame of the open stream as it stands

    void goAway() {
        const std::lock_guard<std::mutex> lock(mutex);
        up = false;
        ++generation;
    }
    void comeBack() {
        const std::lock_guard<std::mutex> lock(mutex);
        up = true;
        tape.clear();
    }
    void answer(bool on) {
        const std::lock_guard<std::mutex> lock(mutex);
        answering = on;
        answered.notify_all();
    }
    int tries() {
        const std::lock_guard<std::mutex> lock(mutex);
        return opens;
    }
    int found() {
        const std::lock_guard<std::mutex> lock(mutex);
        return opened;
    }
    // Frames heard so far that were not silent.
    int64_t soundingFrames() {
        const std::lock_guard<std::mutex> lock(mutex);
        const auto heard = std::size_t(
            std::clamp<int64_t>((nowUs() - heardOrigin) * rate / 1000000, 0, int64_t(tape.size())));
        return std::count_if(tape.begin(), tape.begin() + heard, [](int16_t s) { return s != 0; });
    }
    int64_t lastSoundingFrame() {
        const std::lock_guard<std::mutex> lock(mutex);
        for (std::size_t i = tape.size(); i > 0; --i)
            if (tape[i - 1] != 0)
                return int64_t(i - 1);
        return -1;
    }
    int64_t firstSoundingFrame() {
        const std::lock_guard<std::mutex> lock(mutex);
        for (std::size_t i = 0; i < tape.size(); ++i)
            if (tape[i] != 0)
                return int64_t(i);
        return -1;
    }
    int64_t frameHeardAt(int64_t us) {
        const std::lock_guard<std::mutex> lock(mutex);
        return (us - heardOrigin) * rate / 1000000;
    }
};

class ServerSink final : public SoundSink {
  public:
    ServerSink(std::shared_ptr<Server> server, int generation)
        : m_server(std::move(server)), m_generation(generation) {}

    int channels() const override { return 1; }
    // The frames are heard from the moment the stream opened, resting or not: a real
    // server's clock goes on, and this one's writes must keep up with it.
    Position position() override {
        std::unique_lock<std::mutex> lock = held();
        const int64_t heard = (nowUs() - m_server->heardOrigin) * rate / 1000000;
        return {heard, heard + rate * 3 / 1000};
    }
    void write(int64_t at, const int16_t* samples, int64_t frames) override {
        std::unique_lock<std::mutex> lock = held();
        if (m_server->generation != m_generation)
            return;
        // What is heard already, or about to be, is not written again.
        const int64_t writable = (nowUs() - m_server->heardOrigin) * rate / 1000000;
        for (int64_t i = std::max<int64_t>(0, writable - at); i < frames; ++i) {
            const auto frame = std::size_t(at + i);
            if (m_server->tape.size() <= frame)
                m_server->tape.resize(frame + 1);
            m_server->tape[frame] = samples[i];
        }
    }
    void rest() override { (void)held(); }
    void wake() override { (void)held(); }
    bool lost() override {
        std::unique_lock<std::mutex> lock = held();
        return m_server->generation != m_generation;
    }
    void wait(int64_t untilUs, int wakeFd) override {
        (void)held();
        pollfd one{wakeFd, POLLIN, 0};
        const int64_t left = untilUs - nowUs();
        if (left > 0)
            ::poll(&one, 1, int((left + 999) / 1000));
    }

  private:
    std::unique_lock<std::mutex> held() {
        std::unique_lock<std::mutex> lock(m_server->mutex);
        m_server->answered.wait(lock, [this] { return m_server->answering; });
        return lock;
    }

    std::shared_ptr<Server> m_server;
    int m_generation;
};

SoundSinkOpener openerFor(const std::shared_ptr<Server>& server) {
    return [server](int, const std::atomic<bool>&) -> std::unique_ptr<SoundSink> {
        std::unique_lock<std::mutex> lock(server->mutex);
        ++server->opens;
        server->answered.wait(lock, [&server] { return server->answering; });
        if (!server->up)
            return nullptr;
        server->heardOrigin = nowUs();
        ++server->opened;
        return std::make_unique<ServerSink>(server, server->generation);
    };
}

ThreadedSoundOutput::Bounds retryingEvery(int ms) {
    ThreadedSoundOutput::Bounds bounds;
    bounds.retryMs = ms;
    return bounds;
}

// The game's call made, back in the event loop, which waits for the next event.
void returnToTheEventLoop() {
    QEventLoop loop;
    QTimer::singleShot(1, &loop, &QEventLoop::quit);
    loop.exec();
}

int threadsRunning() {
    return int(QDir(QStringLiteral("/proc/self/task"))
                   .entryList(QDir::Dirs | QDir::NoDotAndDotDot)
                   .size());
}

} // namespace

class TestSoundOutput : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase() { m_threads = threadsRunning(); }
    void cleanup();

    void aClipStoppedInItsOwnCallIsNotHeard();
    void aRequestRewritesWhatWasWrittenAhead();
    void aServerThatNeverAnswersHoldsNoWaitLong();
    void aServerAwayForLongIsHeardWhenItComesBack();
    void withNoServerNothingWaits();
    void theServerIsFoundAsTheSoundLibraryFindsIt();

  private:
    int m_threads = 0;
};

// Every sound thread has ended by the end of each test: one left running would skip the
// sanitizers' reports at the end of the run.
void TestSoundOutput::cleanup() {
    QTRY_COMPARE_WITH_TIMEOUT(threadsRunning(), m_threads, 2000);
}

void TestSoundOutput::aClipStoppedInItsOwnCallIsNotHeard() {
    auto server = std::make_shared<Server>();
    ThreadedSoundOutput output(openerFor(server), retryingEvery(1000));
    QTRY_COMPARE_WITH_TIMEOUT(server->tries(), 1, 1000);
    // Coin-in: the click and its stop in one call, which takes its time between them.
    output.play(click, artwork::waveResource(click), false);
    const int64_t until = nowUs() + 10000;
    while (nowUs() < until) {
    }
    output.stop();
    returnToTheEventLoop();
    QTest::qWait(150);
    QCOMPARE(server->soundingFrames(), int64_t(0));
    // The next call's click is heard.
    output.play(click, artwork::waveResource(click), false);
    returnToTheEventLoop();
    QTRY_VERIFY_WITH_TIMEOUT(server->soundingFrames() > 0, 1000);
}

namespace {

// How late a request begins and how long a stop leaves sounding, each counted from the
// moment it was asked, on an output that keeps a fifth of a second written ahead.
struct Lateness {
    int64_t startMs = 0;
    int64_t stopMs = 0;
};

Lateness latenessOverWhatWasWrittenAhead() {
    auto server = std::make_shared<Server>();
    ThreadedSoundOutput output(openerFor(server), retryingEvery(1000));
    if (!QTest::qWaitFor([&server] { return server->tries() == 1; }, 1000))
        return {-1, -1};
    // A clip's first play decodes it on the sound thread: done once beforehand, silently.
    output.play(freespinmusic, artwork::waveResource(freespinmusic), true);
    output.stop();
    returnToTheEventLoop();
    QTest::qWait(100);
    const int64_t askedUs = nowUs();
    output.play(freespinmusic, artwork::waveResource(freespinmusic), true);
    returnToTheEventLoop();
    if (!QTest::qWaitFor([&server] { return server->soundingFrames() > 0; }, 1000))
        return {-1, -1};
    Lateness late;
    late.startMs = (server->firstSoundingFrame() - server->frameHeardAt(askedUs)) * 1000 / rate;
    QTest::qWait(100);
    if (server->lastSoundingFrame() <= server->frameHeardAt(nowUs()) + rate / 10)
        return {-1, -1}; // nothing written ahead to rewrite
    const int64_t stoppedUs = nowUs();
    output.stop();
    returnToTheEventLoop();
    QTest::qWait(100);
    late.stopMs = (server->lastSoundingFrame() - server->frameHeardAt(stoppedUs)) * 1000 / rate;
    return late;
}

} // namespace

// A request still begins within the latency, over what was written there, and a stop
// cuts what was written ahead. A busy machine may hold the sound thread once for longer
// than the slack: three tries, where an output that waits for what it wrote ahead fails
// every one by the whole fifth of a second.
void TestSoundOutput::aRequestRewritesWhatWasWrittenAhead() {
    QString tries;
    for (int attempt = 0; attempt < 3; ++attempt) {
        const Lateness late = latenessOverWhatWasWrittenAhead();
        tries += QStringLiteral(" start %1 ms, stop %2 ms;").arg(late.startMs).arg(late.stopMs);
        if (late.startMs >= 14 && late.startMs < 15 + 100 && late.stopMs >= 0 &&
            late.stopMs < 15 + 100)
            return;
    }
    QFAIL(qPrintable(tries));
}

void TestSoundOutput::aServerThatNeverAnswersHoldsNoWaitLong() {
    auto server = std::make_shared<Server>();
    ThreadedSoundOutput::Bounds bounds;
    bounds.answerMs = 100;
    bounds.shutDownMs = 150;
    auto output = std::make_unique<ThreadedSoundOutput>(openerFor(server), bounds);
    QTRY_COMPARE_WITH_TIMEOUT(server->tries(), 1, 1000);
    server->answer(false); // stopped: the sound thread is held at its next call
    output->play(click, artwork::waveResource(click), false);

    QElapsedTimer took;
    took.start();
    output->drain(300);
    QVERIFY2(took.elapsed() < 100 + 150, qPrintable(QString::number(took.elapsed())));
    took.restart();
    output.reset();
    QVERIFY2(took.elapsed() < 150 + 150, qPrintable(QString::number(took.elapsed())));

    // Left behind, the thread ends by itself once the server answers (the cleanup sees it).
    server->answer(true);
}

// The server goes away while a clip plays and stays away across many tries (Qt's own
// engine gave up after two), then comes back on the same address: heard again.
void TestSoundOutput::aServerAwayForLongIsHeardWhenItComesBack() {
    auto server = std::make_shared<Server>();
    ThreadedSoundOutput output(openerFor(server), retryingEvery(10));
    output.play(freespinmusic, artwork::waveResource(freespinmusic), true);
    returnToTheEventLoop();
    QTRY_VERIFY_WITH_TIMEOUT(server->soundingFrames() > 0, 1000);

    server->goAway();
    const int triesBefore = server->tries();
    QElapsedTimer away;
    away.start();
    QTRY_VERIFY_WITH_TIMEOUT(server->tries() >= triesBefore + 30, 3000);
    output.play(click, artwork::waveResource(click), false); // while away: silence
    returnToTheEventLoop();
    QTest::qWait(50);
    // Tried on the retry's schedule, not in a spin.
    QVERIFY2(server->tries() - triesBefore <= away.elapsed() / 10 + 3,
             qPrintable(QString::number(server->tries() - triesBefore)));

    server->comeBack();
    QTRY_COMPARE_WITH_TIMEOUT(server->found(), 2, 1000);
    output.play(click, artwork::waveResource(click), false);
    returnToTheEventLoop();
    QTRY_VERIFY_WITH_TIMEOUT(server->soundingFrames() > 0, 1000);
    const int opened = server->tries();
    QTest::qWait(100); // open: no more tries
    QCOMPARE(server->tries(), opened);
}

void TestSoundOutput::withNoServerNothingWaits() {
    auto server = std::make_shared<Server>();
    server->up = false;
    ThreadedSoundOutput output(openerFor(server), retryingEvery(50));
    QTRY_VERIFY_WITH_TIMEOUT(server->tries() > 0, 1000);
    output.play(click, artwork::waveResource(click), false);
    QElapsedTimer took;
    took.start();
    output.drain(1000);
    QVERIFY2(took.elapsed() < 150, qPrintable(QString::number(took.elapsed())));
    // Only the slow retry runs, and a request's own try.
    const int tries = server->tries();
    QTest::qWait(300);
    QVERIFY2(server->tries() - tries >= 2 && server->tries() - tries <= 8,
             qPrintable(QString::number(server->tries() - tries)));
}

// No server at any of the usual places; only a client.conf names one, a socket that takes
// the connection and never answers. The sound library's own search finds it, each try
// is given up within its bound, and the next comes on the retry's schedule.
void TestSoundOutput::theServerIsFoundAsTheSoundLibraryFindsIt() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QByteArray socketPath = QFile::encodeName(dir.filePath(QStringLiteral("elsewhere")));
    const int listener = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, socketPath.constData(), std::size_t(socketPath.size()));
    QVERIFY(::bind(listener, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0);
    QVERIFY(::listen(listener, 8) == 0);
    QFile conf(dir.filePath(QStringLiteral("client.conf")));
    QVERIFY(conf.open(QIODevice::WriteOnly));
    conf.write("default-server = unix:" + socketPath + "\nautospawn = no\n");
    conf.close();
    QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("runtime")));
    const QByteArray keep[] = {"PULSE_SERVER",    "PULSE_RUNTIME_PATH", "DISPLAY",           "HOME",
                               "XDG_RUNTIME_DIR", "XDG_CONFIG_HOME",    "PULSE_CLIENTCONFIG"};
    QHash<QByteArray, QByteArray> saved;
    for (const QByteArray& name : keep)
        saved.insert(name, qgetenv(name.constData()));
    qunsetenv("PULSE_SERVER");
    qunsetenv("PULSE_RUNTIME_PATH");
    qunsetenv("DISPLAY");
    qputenv("HOME", QFile::encodeName(dir.path()));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(dir.path()));
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(dir.filePath(QStringLiteral("runtime"))));
    qputenv("PULSE_CLIENTCONFIG", QFile::encodeName(conf.fileName()));

    const auto accepted = [listener](int ms) {
        pollfd one{listener, POLLIN, 0};
        if (::poll(&one, 1, ms) != 1)
            return -1;
        return ::accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
    };
    ThreadedSoundOutput::Bounds bounds;
    bounds.retryMs = 100;
    bounds.answerMs = 100;
    bounds.shutDownMs = 150;
    {
        ThreadedSoundOutput output(soundServerOpener(), bounds);
        const int first = accepted(1000);
        QVERIFY(first >= 0);
        QElapsedTimer took;
        took.start();
        const int second = accepted(2000); // the first try given up, and the next made
        QVERIFY(second >= 0);
        QVERIFY2(took.elapsed() < 500 + 100 + 200, qPrintable(QString::number(took.elapsed())));
        output.play(click, artwork::waveResource(click), false);
        took.restart();
        output.drain(300);
        QVERIFY2(took.elapsed() < 100 + 50, qPrintable(QString::number(took.elapsed())));
        took.restart();
        ::close(first);
        ::close(second);
    }
    ::close(listener);
    for (auto it = saved.cbegin(); it != saved.cend(); ++it) {
        if (it.value().isNull())
            qunsetenv(it.key().constData());
        else
            qputenv(it.key().constData(), it.value());
    }
}

QTEST_GUILESS_MAIN(TestSoundOutput)
#include "test_soundoutput.moc"
