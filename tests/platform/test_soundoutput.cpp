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
// What a machine at a load of 50 may add to a bounded wait, before the waiting thread runs.
constexpr int slackMs = 300;

// The clock the output stamps its requests and gives its sink's waits on.
int64_t nowUs() {
    return soundClockUs();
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
    struct Write {
        int64_t at = 0;
        int64_t end = 0;
        int64_t writtenBefore = 0; // the end of what had been written before it
        int64_t heard = 0;         // the frame heard as it came
    };
    std::vector<Write> writes;
    int64_t writeEnd = 0; // the end of all written so far
    // A stream at rest tells where it stood when it went to rest, or when it was made:
    // a second ahead of where it stands by the time it is woken.
    bool staleAtRest = false;

    void goAway() {
        const std::lock_guard<std::mutex> lock(mutex);
        up = false;
        ++generation;
    }
    void comeBack() {
        const std::lock_guard<std::mutex> lock(mutex);
        up = true;
        tape.clear();
        writes.clear();
        writeEnd = 0;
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
    // The first write from the `from`th on that went back over frames written before it.
    std::optional<Write> rewriteFrom(std::size_t from) {
        const std::lock_guard<std::mutex> lock(mutex);
        for (std::size_t i = from; i < writes.size(); ++i)
            if (writes[i].at < writes[i].writtenBefore)
                return writes[i];
        return std::nullopt;
    }
    std::optional<Write> write(std::size_t index) {
        const std::lock_guard<std::mutex> lock(mutex);
        return index < writes.size() ? std::optional<Write>(writes[index]) : std::nullopt;
    }
    int64_t writtenTo() {
        const std::lock_guard<std::mutex> lock(mutex);
        return writeEnd;
    }
    std::size_t writesSoFar() {
        const std::lock_guard<std::mutex> lock(mutex);
        return writes.size();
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
        if (m_resting && m_server->staleAtRest)
            return {heard, heard + rate};
        return {heard, heard + rate * 3 / 1000};
    }
    void write(int64_t at, const int16_t* samples, int64_t frames) override {
        std::unique_lock<std::mutex> lock = held();
        if (m_server->generation != m_generation)
            return;
        // What is heard already, or about to be, is not written again.
        const int64_t writable = (nowUs() - m_server->heardOrigin) * rate / 1000000;
        m_server->writes.push_back({at, at + frames, m_server->writeEnd, writable});
        m_server->writeEnd = std::max(m_server->writeEnd, at + frames);
        for (int64_t i = std::max<int64_t>(0, writable - at); i < frames; ++i) {
            const auto frame = std::size_t(at + i);
            if (m_server->tape.size() <= frame)
                m_server->tape.resize(frame + 1);
            m_server->tape[frame] = samples[i];
        }
    }
    void rest() override {
        (void)held();
        m_resting = true;
    }
    void wake() override {
        (void)held();
        m_resting = false;
    }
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
    bool m_resting = true; // opened at rest, as a stream on the server is
};

SoundSinkOpener openerFor(const std::shared_ptr<Server>& server) {
    return [server](int, const std::atomic<bool>&) -> std::unique_ptr<SoundSink> {
        std::unique_lock<std::mutex> lock(server->mutex);
        ++server->opens;
        server->answered.wait(lock, [&server] { return server->answering; });
        if (!server->up)
            return nullptr;
        server->heardOrigin = nowUs();
        server->writes.clear();
        server->writeEnd = 0;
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
    void aDeviceIsWokenBeforeTheFirstSoundIsLaidOnIt();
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
    QTRY_COMPARE_WITH_TIMEOUT(threadsRunning(), m_threads, 5000);
}

void TestSoundOutput::aClipStoppedInItsOwnCallIsNotHeard() {
    auto server = std::make_shared<Server>();
    ThreadedSoundOutput output(openerFor(server), retryingEvery(1000));
    QTRY_COMPARE_WITH_TIMEOUT(server->tries(), 1, 5000);
    // Coin-in: the click and its stop in one call, which takes its time between them.
    output.play(click, artwork::waveResource(click), false);
    const int64_t until = nowUs() + 10000;
    while (nowUs() < until) {
    }
    output.stop();
    returnToTheEventLoop();
    QTest::qWait(150);
    QCOMPARE(server->lastSoundingFrame(), int64_t(-1)); // not heard, nor written ahead
    // The next call's click is heard.
    output.play(click, artwork::waveResource(click), false);
    returnToTheEventLoop();
    QTRY_VERIFY_WITH_TIMEOUT(server->soundingFrames() > 0, 5000);
}

namespace {

// Where a request and then a stop land, on the server's own count of frames, on an
// output that keeps a fifth of a second written ahead: each should go back over what was
// written ahead, which is told by the frames alone however late a busy machine let the
// sound thread come to it.
struct OverWrittenAhead {
    bool ran = false;
    int64_t due = 0;   // the frame heard when the request was asked, and the latency on
    int64_t start = 0; // its first frame heard, and the frame after its last
    int64_t end = 0;
    std::optional<Server::Write> started; // the writes that went back over what was written
    std::optional<Server::Write> stopped;
};

OverWrittenAhead requestAndStopOverWhatWasWrittenAhead() {
    OverWrittenAhead seen;
    auto server = std::make_shared<Server>();
    ThreadedSoundOutput output(openerFor(server), retryingEvery(1000));
    if (!QTest::qWaitFor([&server] { return server->tries() == 1; }, 5000))
        return seen;
    // A clip's first play decodes it on the sound thread: done once beforehand, silently.
    output.play(freespinmusic, artwork::waveResource(freespinmusic), true);
    output.stop();
    returnToTheEventLoop();
    // Written a fifth of a second ahead by now, however busy the machine.
    if (!QTest::qWaitFor(
            [&server] { return server->writtenTo() > server->frameHeardAt(nowUs()) + rate / 10; },
            5000))
        return seen;
    std::size_t before = server->writesSoFar();
    const int64_t askedUs = nowUs();
    output.play(freespinmusic, artwork::waveResource(freespinmusic), true);
    returnToTheEventLoop();
    if (!QTest::qWaitFor([&server] { return server->soundingFrames() > 0; }, 5000))
        return seen;
    seen.due = server->frameHeardAt(askedUs) + rate * 14 / 1000;
    seen.start = server->firstSoundingFrame();
    seen.started = server->rewriteFrom(before);
    if (!QTest::qWaitFor(
            [&server] { return server->writtenTo() > server->frameHeardAt(nowUs()) + rate / 10; },
            5000))
        return seen;
    before = server->writesSoFar();
    output.stop();
    returnToTheEventLoop();
    (void)QTest::qWaitFor([&server, before] { return server->rewriteFrom(before).has_value(); },
                          1000);
    seen.stopped = server->rewriteFrom(before);
    seen.end = server->lastSoundingFrame() + 1;
    seen.ran = true;
    return seen;
}

} // namespace

// A request still begins at its time, over the silence written there, and a stop cuts
// what was written ahead. A busy machine may hold the sound thread once past what was
// written ahead, when nothing is left to rewrite: three tries, where an output that
// waits for what it wrote ahead fails every one.
void TestSoundOutput::aRequestRewritesWhatWasWrittenAhead() {
    QString tries;
    for (int attempt = 0; attempt < 3; ++attempt) {
        const OverWrittenAhead seen = requestAndStopOverWhatWasWrittenAhead();
        QVERIFY(seen.ran);
        // Never before its time, whatever the machine does.
        QVERIFY2(seen.start >= seen.due,
                 qPrintable(QStringLiteral("%1 frames early").arg(seen.due - seen.start)));
        const bool startedInside = seen.started && seen.start >= seen.started->at &&
                                   seen.start < seen.started->writtenBefore;
        const bool stoppedInside =
            seen.stopped && seen.end >= seen.stopped->at && seen.end < seen.stopped->writtenBefore;
        tries += QStringLiteral(" began %1, stopped %2;")
                     .arg(startedInside ? "over what was written ahead" : "after it")
                     .arg(stoppedInside ? "within it" : "after it");
        if (startedInside && stoppedInside)
            return;
    }
    QFAIL(qPrintable(tries));
}

// The device is opened at rest and tells, until it is woken, where it stood then: the
// first sound is laid only once it is woken, at where it stands now.
void TestSoundOutput::aDeviceIsWokenBeforeTheFirstSoundIsLaidOnIt() {
    auto server = std::make_shared<Server>();
    server->staleAtRest = true;
    ThreadedSoundOutput output(openerFor(server), retryingEvery(1000));
    QTRY_COMPARE_WITH_TIMEOUT(server->tries(), 1, 5000);
    const std::size_t before = server->writesSoFar();
    output.play(click, artwork::waveResource(click), false);
    returnToTheEventLoop();
    QTRY_VERIFY_WITH_TIMEOUT(server->soundingFrames() > 0, 5000);
    // Counted from the frame heard as the sound thread first wrote after it came to the
    // request, so a sound thread that a busy machine holds adds nothing.
    const std::optional<Server::Write> first = server->write(before);
    QVERIFY(first);
    const int64_t ahead = server->firstSoundingFrame() - first->heard;
    QVERIFY2(ahead < rate / 2, qPrintable(QStringLiteral("%1 ms ahead").arg(ahead * 1000 / rate)));
}

void TestSoundOutput::aServerThatNeverAnswersHoldsNoWaitLong() {
    auto server = std::make_shared<Server>();
    ThreadedSoundOutput::Bounds bounds;
    bounds.answerMs = 100;
    bounds.shutDownMs = 150;
    auto output = std::make_unique<ThreadedSoundOutput>(openerFor(server), bounds);
    QTRY_COMPARE_WITH_TIMEOUT(server->tries(), 1, 5000);
    server->answer(false); // stopped: the sound thread is held at its next call
    output->play(click, artwork::waveResource(click), false);

    // Each wait within its bound, and what a busy machine adds to waking the waiting
    // thread: nothing near the drain's own second, nor the for ever of a held thread.
    QElapsedTimer took;
    took.start();
    output->drain(1000);
    QVERIFY2(took.elapsed() < bounds.answerMs + slackMs,
             qPrintable(QString::number(took.elapsed())));
    took.restart();
    output.reset();
    QVERIFY2(took.elapsed() < bounds.shutDownMs + slackMs,
             qPrintable(QString::number(took.elapsed())));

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
    QTRY_VERIFY_WITH_TIMEOUT(server->soundingFrames() > 0, 5000);

    server->goAway();
    const int triesBefore = server->tries();
    QElapsedTimer away;
    away.start();
    QTRY_VERIFY_WITH_TIMEOUT(server->tries() >= triesBefore + 30, 10000);
    output.play(click, artwork::waveResource(click), false); // while away: silence
    returnToTheEventLoop();
    QTest::qWait(50);
    // Tried on the retry's schedule, not in a spin.
    QVERIFY2(server->tries() - triesBefore <= away.elapsed() / 10 + 3,
             qPrintable(QString::number(server->tries() - triesBefore)));

    server->comeBack();
    QTRY_COMPARE_WITH_TIMEOUT(server->found(), 2, 5000);
    output.play(click, artwork::waveResource(click), false);
    returnToTheEventLoop();
    QTRY_VERIFY_WITH_TIMEOUT(server->soundingFrames() > 0, 5000);
    const int opened = server->tries();
    QTest::qWait(100); // open: no more tries
    QCOMPARE(server->tries(), opened);
}

void TestSoundOutput::withNoServerNothingWaits() {
    auto server = std::make_shared<Server>();
    server->up = false;
    const ThreadedSoundOutput::Bounds bounds = retryingEvery(50);
    ThreadedSoundOutput output(openerFor(server), bounds);
    QTRY_VERIFY_WITH_TIMEOUT(server->tries() > 0, 5000);
    output.play(click, artwork::waveResource(click), false);
    QElapsedTimer took;
    took.start();
    output.drain(1000); // nothing plays: not the clip's length, at most the wait for an answer
    QVERIFY2(took.elapsed() < bounds.answerMs + slackMs,
             qPrintable(QString::number(took.elapsed())));
    // Only the slow retry runs, and a request's own try: a busy machine makes fewer.
    const int tries = server->tries();
    took.restart();
    QTRY_VERIFY_WITH_TIMEOUT(server->tries() - tries >= 2, 5000);
    QTest::qWait(200);
    QVERIFY2(
        server->tries() - tries <= took.elapsed() / 50 + 3,
        qPrintable(QStringLiteral("%1 in %2 ms").arg(server->tries() - tries).arg(took.elapsed())));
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
        const int first = accepted(5000);
        QVERIFY(first >= 0);
        QElapsedTimer took;
        took.start();
        const int second = accepted(5000); // the first try given up, and the next made
        QVERIFY(second >= 0);
        QVERIFY2(took.elapsed() < 500 + bounds.retryMs + slackMs,
                 qPrintable(QString::number(took.elapsed())));
        output.play(click, artwork::waveResource(click), false);
        took.restart();
        output.drain(300);
        QVERIFY2(took.elapsed() < bounds.answerMs + slackMs,
                 qPrintable(QString::number(took.elapsed())));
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
