// The sound output on a real PulseAudio server that the test starts itself, privately,
// with a null sink whose monitor the test records through the sound library: what the
// game's stream sends is what the test hears, on the server's own clock. Skipped where
// PulseAudio is not installed. Each check takes one to four seconds, most of them spent
// waiting for the recorder to hear the idle null sink as it plays.
#include "assets/artwork.h"
#include "platform/soundoutput.h"

#include <QDir>
#include <QEventLoop>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <pulse/context.h>
#include <pulse/introspect.h>
#include <pulse/stream.h>
#include <pulse/thread-mainloop.h>

#include <algorithm>
#include <cstring>
#include <mutex>
#include <optional>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <vector>

namespace {

constexpr int click = 130;         // a short clip compiled into the game
constexpr int freespinmusic = 127; // a long one
constexpr int rate = 44100;
// Far beyond what a busy machine adds to a sound, far below the second a request laid
// from a stale account of the sink waits.
constexpr int64_t promptMs = 400;

int64_t nowUs() {
    return soundClockUs();
}

bool answers(const QString& socketPath) {
    const QByteArray path = QFile::encodeName(socketPath);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (std::size_t(path.size()) >= sizeof address.sun_path)
        return false;
    std::memcpy(address.sun_path, path.constData(), std::size_t(path.size()));
    const int probe = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const bool connected =
        ::connect(probe, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    ::close(probe);
    return connected;
}

// A PulseAudio server of the test's own: its own home, runtime and configuration folders,
// one socket, one null sink, no modules loaded from the system's configuration.
class PulseServer {
  public:
    explicit PulseServer(const QString& folder) : m_folder(folder) {}
    ~PulseServer() { kill(); }

    QString socket() const { return m_folder + QStringLiteral("/native"); }

    bool start() {
        for (const char* sub : {"home", "runtime", "config"})
            QDir(m_folder).mkpath(QString::fromLatin1(sub));
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("HOME"), m_folder + QStringLiteral("/home"));
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_folder + QStringLiteral("/runtime"));
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), m_folder + QStringLiteral("/config"));
        env.remove(QStringLiteral("DISPLAY"));
        env.remove(QStringLiteral("PULSE_SERVER"));
        m_process.setProcessEnvironment(env);
        m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_process.setStandardOutputFile(QProcess::nullDevice());
        // As root too (as CI runs): a per-user server, not the system-wide one.
        m_process.start(
            QStringLiteral("pulseaudio"),
            {QStringLiteral("-n"), QStringLiteral("--daemonize=no"),
             QStringLiteral("--system=false"), QStringLiteral("--exit-idle-time=-1"),
             QStringLiteral("--use-pid-file=false"), QStringLiteral("--log-level=error"),
             QStringLiteral("--load=module-native-protocol-unix auth-anonymous=1 socket=") +
                 socket(),
             QStringLiteral("--load=module-null-sink sink_name=brackmoor_test "
                            "rate=44100 channels=2")});
        if (!m_process.waitForStarted(5000))
            return false;
        // Up when its socket takes a connection.
        return QTest::qWaitFor(
                   [this] {
                       if (m_process.state() != QProcess::Running)
                           return true;
                       return answers(socket());
                   },
                   5000) &&
               m_process.state() == QProcess::Running;
    }

    // At once, as a crash would: the socket is left behind for the next server to take.
    void kill() {
        if (m_process.state() == QProcess::NotRunning)
            return;
        m_process.kill();
        m_process.waitForFinished(5000);
    }

  private:
    QString m_folder;
    QProcess m_process;
};

// Records the null sink's monitor, stamping each piece with the moment it came: a frame
// the sink plays reaches the monitor as the sink plays it. Asks for no latency of its
// own, so the sink's latency is the one the game's stream leaves it.
class MonitorRecorder {
  public:
    ~MonitorRecorder() { close(); }

    bool open(const QString& socket) {
        m_loop = pa_threaded_mainloop_new();
        if (!m_loop || pa_threaded_mainloop_start(m_loop) < 0)
            return false;
        pa_threaded_mainloop_lock(m_loop);
        m_context = pa_context_new(pa_threaded_mainloop_get_api(m_loop), "recorder");
        const QByteArray server = "unix:" + QFile::encodeName(socket);
        const bool connecting =
            m_context &&
            pa_context_connect(m_context, server.constData(), PA_CONTEXT_NOAUTOSPAWN, nullptr) >= 0;
        pa_threaded_mainloop_unlock(m_loop);
        if (!connecting ||
            !until([this] { return pa_context_get_state(m_context) == PA_CONTEXT_READY; }))
            return false;

        pa_threaded_mainloop_lock(m_loop);
        const pa_sample_spec format{PA_SAMPLE_S16NE, rate, 1};
        m_stream = pa_stream_new(m_context, "monitor", &format, nullptr);
        pa_buffer_attr attributes{};
        attributes.maxlength = uint32_t(-1);
        attributes.fragsize = uint32_t(rate / 100 * int(sizeof(int16_t))); // every 10 ms
        pa_stream_set_read_callback(m_stream, &MonitorRecorder::readable, this);
        const bool recording = pa_stream_connect_record(m_stream, "brackmoor_test.monitor",
                                                        &attributes, PA_STREAM_NOFLAGS) >= 0;
        pa_threaded_mainloop_unlock(m_loop);
        // Running once the first frames come: a recorder that joins while a stream plays
        // comes late, so it is open before the game's stream is.
        return recording && until([this] { return framesSoFar() > rate / 10; });
    }

    void close() {
        if (!m_loop)
            return;
        pa_threaded_mainloop_stop(m_loop);
        if (m_stream) {
            pa_stream_disconnect(m_stream);
            pa_stream_unref(m_stream);
        }
        if (m_context) {
            pa_context_disconnect(m_context);
            pa_context_unref(m_context);
        }
        pa_threaded_mainloop_free(m_loop);
        m_loop = nullptr;
        m_stream = nullptr;
        m_context = nullptr;
    }

    // The playback streams on the sink (the game's, once it found the server), each
    // told as resting (corked) or not.
    std::optional<std::vector<bool>> playbackStreams() {
        std::vector<bool> resting;
        if (!answered(
                [](pa_context* context, void* data) {
                    return pa_context_get_sink_input_info_list(
                        context,
                        [](pa_context*, const pa_sink_input_info* info, int eol, void* reply) {
                            if (eol)
                                static_cast<Reply*>(reply)->done = true;
                            else if (info)
                                static_cast<std::vector<bool>*>(static_cast<Reply*>(reply)->value)
                                    ->push_back(info->corked != 0);
                        },
                        data);
                },
                &resting))
            return std::nullopt;
        return resting;
    }

    // How far ahead of the moment heard the sink has played.
    std::optional<int64_t> sinkLatencyUs() {
        pa_usec_t latency = 0;
        if (!answered(
                [](pa_context* context, void* data) {
                    return pa_context_get_sink_info_by_name(
                        context, "brackmoor_test",
                        [](pa_context*, const pa_sink_info* info, int eol, void* reply) {
                            if (eol)
                                static_cast<Reply*>(reply)->done = true;
                            else if (info)
                                *static_cast<pa_usec_t*>(static_cast<Reply*>(reply)->value) =
                                    info->latency;
                        },
                        data);
                },
                &latency))
            return std::nullopt;
        return int64_t(latency);
    }

    // The frames that came in at `sinceUs` or later.
    int64_t framesSince(int64_t sinceUs) {
        const std::lock_guard<std::mutex> lock(m_mutex);
        int64_t frames = 0;
        for (auto piece = m_pieces.rbegin(); piece != m_pieces.rend() && piece->cameUs >= sinceUs;
             ++piece)
            frames += piece->frames;
        return frames;
    }

    // When the first frame that is not silent came in after `sinceUs`; nothing when none
    // came within `withinMs` of it.
    std::optional<int64_t> firstSoundAfter(int64_t sinceUs, int withinMs) {
        std::optional<int64_t> heard;
        (void)QTest::qWaitFor(
            [&] {
                heard = firstSoundingPieceAfter(sinceUs);
                return heard.has_value();
            },
            withinMs);
        return heard;
    }

    // When the sink played the last frame that is not silent, of those after `sinceUs`:
    // reckoned on the sink's own count of frames from the piece that came least late
    // since `fromUs`, so that a recorder a busy machine holds adds nothing. From a moment
    // the recorder heard the sink as it played: an idle sink's monitor hands over some
    // frames ahead of their playing.
    std::optional<int64_t> lastSoundAfter(int64_t sinceUs, int64_t fromUs) {
        const std::lock_guard<std::mutex> lock(m_mutex);
        std::optional<int64_t> origin; // when frame 0 would have played
        std::optional<int64_t> last;
        for (const Piece& piece : m_pieces) {
            if (piece.cameUs < fromUs)
                continue;
            const int64_t playedFrom = piece.cameUs - piece.endFrame * 1000000 / rate;
            origin = origin ? std::min(*origin, playedFrom) : playedFrom;
            if (piece.lastSounding >= 0)
                last = piece.lastSounding;
        }
        if (!origin || !last)
            return std::nullopt;
        const int64_t playedUs = *origin + (*last + 1) * 1000000 / rate;
        return playedUs >= sinceUs ? std::optional<int64_t>(playedUs) : std::nullopt;
    }

  private:
    struct Piece {
        int64_t cameUs = 0;
        bool sounding = false;
        int64_t frames = 0;        // in it
        int64_t endFrame = 0;      // on the recorder's count
        int64_t lastSounding = -1; // the last frame in it not silent
    };

    static void readable(pa_stream* stream, size_t, void* self) {
        auto* recorder = static_cast<MonitorRecorder*>(self);
        const void* data = nullptr;
        size_t bytes = 0;
        while (pa_stream_readable_size(stream) > 0 && pa_stream_peek(stream, &data, &bytes) >= 0 &&
               bytes > 0) {
            const auto* samples = static_cast<const int16_t*>(data);
            const auto frames = int64_t(bytes / sizeof(int16_t));
            int64_t lastSounding = -1;
            if (samples) // a hole in the stream: silence
                for (int64_t i = frames; i > 0 && lastSounding < 0; --i)
                    if (samples[i - 1] != 0)
                        lastSounding = i - 1;
            {
                const std::lock_guard<std::mutex> lock(recorder->m_mutex);
                const int64_t from = recorder->m_frames;
                recorder->m_frames += frames;
                recorder->m_pieces.push_back({nowUs(), lastSounding >= 0, frames,
                                              recorder->m_frames,
                                              lastSounding >= 0 ? from + lastSounding : -1});
            }
            pa_stream_drop(stream);
        }
    }

    int64_t framesSoFar() {
        const std::lock_guard<std::mutex> lock(m_mutex);
        return m_frames;
    }

    std::optional<int64_t> firstSoundingPieceAfter(int64_t sinceUs) {
        const std::lock_guard<std::mutex> lock(m_mutex);
        for (const Piece& piece : m_pieces)
            if (piece.sounding && piece.cameUs >= sinceUs)
                return piece.cameUs;
        return std::nullopt;
    }

    struct Reply {
        void* value = nullptr;
        bool done = false;
    };

    // Asks the server and waits for its whole answer, within a bound.
    template <typename Ask> bool answered(Ask ask, void* value) {
        auto reply = std::make_shared<Reply>();
        reply->value = value;
        pa_threaded_mainloop_lock(m_loop);
        pa_operation* asked = ask(m_context, reply.get());
        pa_threaded_mainloop_unlock(m_loop);
        if (!asked)
            return false;
        const bool done = until([&reply, this] {
            pa_threaded_mainloop_lock(m_loop);
            const bool given = reply->done;
            pa_threaded_mainloop_unlock(m_loop);
            return given;
        });
        pa_threaded_mainloop_lock(m_loop);
        if (!done)
            pa_operation_cancel(asked); // its callback is never called after this
        pa_operation_unref(asked);
        pa_threaded_mainloop_unlock(m_loop);
        return done;
    }

    template <typename Ready> bool until(Ready ready) { return QTest::qWaitFor(ready, 5000); }

    pa_threaded_mainloop* m_loop = nullptr;
    pa_context* m_context = nullptr;
    pa_stream* m_stream = nullptr;
    std::mutex m_mutex;
    std::vector<Piece> m_pieces;
    int64_t m_frames = 0;
};

// The game's call made, back in the event loop, which hands the sound over.
void returnToTheEventLoop() {
    QEventLoop loop;
    QTimer::singleShot(1, &loop, &QEventLoop::quit);
    loop.exec();
}

// The moment asked, once the game's call has handed it over.
int64_t play(ThreadedSoundOutput& output, int clip, bool looped) {
    const int64_t asked = nowUs();
    output.play(clip, artwork::waveResource(clip), looped);
    returnToTheEventLoop();
    return asked;
}

} // namespace

class TestPulseSink : public QObject {
    Q_OBJECT

  private slots:
    void init();
    void cleanup();

    void theFirstSoundOnAFreshStreamComesWhenAsked();
    void theStartUpSoundOnAnIdleSinkComesWhenAsked();
    void aSoundAfterARestComesWhenAsked();
    void aStopCutsWhatWasWrittenAhead();
    void aServerKilledAndBackIsHeardPromptly();

  private:
    // Starts the private server (again, on the same socket) and records its sink.
    bool startServer();
    bool startOutput();
    std::optional<int64_t> waitUntilTheSinkIsFarAhead();
    bool waitForGameStream();
    bool waitForTheSinkToSettle();
    bool aClickIsHeardPromptly();

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<PulseServer> m_server;
    std::unique_ptr<MonitorRecorder> m_recorder;
    std::unique_ptr<ThreadedSoundOutput> m_output;
    int64_t m_settledUs = 0; // since when the recorder hears the sink as it plays
};

void TestPulseSink::init() {
    if (QStandardPaths::findExecutable(QStringLiteral("pulseaudio")).isEmpty())
        QSKIP("PulseAudio is not installed");
    // A short folder: a unix socket's path has room for a hundred bytes or so.
    m_dir = std::make_unique<QTemporaryDir>(QStringLiteral("/tmp/brackmoor-pulse-XXXXXX"));
    QVERIFY(m_dir->isValid());
    QVERIFY(startServer());
    qputenv("PULSE_SERVER", "unix:" + QFile::encodeName(m_server->socket()));
}

void TestPulseSink::cleanup() {
    m_output.reset();
    m_recorder.reset();
    m_server.reset();
    m_dir.reset();
}

bool TestPulseSink::startServer() {
    m_recorder.reset();
    if (!m_server)
        m_server = std::make_unique<PulseServer>(m_dir->path());
    if (!m_server->start())
        return false;
    m_recorder = std::make_unique<MonitorRecorder>();
    return m_recorder->open(m_server->socket());
}

bool TestPulseSink::waitForGameStream() {
    return QTest::qWaitFor(
        [this] {
            const auto streams = m_recorder->playbackStreams();
            return streams && streams->size() == 1;
        },
        3000);
}

// The recorder's first frames come as the idle null sink plays its next two seconds
// ahead, and the monitor hands it the first few hundred milliseconds of those at once,
// before they are played. What the server takes back of them as the game joins never
// reaches the recorder again, nor what the sink plays in their place: so the game is
// started once the sink has played past them, while it is still over a second ahead.
// How far ahead it is then; nothing when it never was so within three of its rounds.
std::optional<int64_t> TestPulseSink::waitUntilTheSinkIsFarAhead() {
    std::optional<int64_t> ahead;
    if (!QTest::qWaitFor(
            [&] {
                ahead = m_recorder->sinkLatencyUs();
                return ahead && *ahead >= 1000000 && *ahead <= 1500000;
            },
            6000))
        return std::nullopt;
    return ahead;
}

// The sink near what the game's stream asks for, and the recorder hearing it as it plays.
// A game that joins within a few hundred milliseconds of the idle sink's round (after a
// server restart it joins whenever its retry comes) has the server take back frames the
// monitor had already handed the recorder: what the sink plays in their place never
// reaches the recorder, which hears nothing until the sink has played past them.
bool TestPulseSink::waitForTheSinkToSettle() {
    if (!QTest::qWaitFor(
            [this] {
                const std::optional<int64_t> latency = m_recorder->sinkLatencyUs();
                return latency && *latency < 20000;
            },
            5000))
        return false;
    const int64_t settled = nowUs();
    if (!QTest::qWaitFor([&] { return m_recorder->framesSince(settled) > rate / 10; }, 3000))
        return false;
    m_settledUs = settled;
    return true;
}

// The game's output, made as the game makes it, once its stream is on the server.
bool TestPulseSink::startOutput() {
    if (!waitUntilTheSinkIsFarAhead())
        return false;
    m_output = std::make_unique<ThreadedSoundOutput>();
    return waitForGameStream() && waitForTheSinkToSettle();
}

// Within a bound a busy machine keeps, and a second's delay breaks.
bool TestPulseSink::aClickIsHeardPromptly() {
    const int64_t asked = play(*m_output, click, false);
    const std::optional<int64_t> heard = m_recorder->firstSoundAfter(asked, 3000);
    if (!heard) {
        qWarning("the click was not heard within 3 s");
        return false;
    }
    qInfo("the click heard %lld ms after it was asked",
          static_cast<long long>(*heard - asked) / 1000);
    return *heard - asked < promptMs * 1000;
}

// The game is silent for a while after it starts: its stream, made at rest, is woken
// and the sound laid where the sink plays now, not where it played when the stream was
// made (the idle null sink is over a second ahead then).
void TestPulseSink::theFirstSoundOnAFreshStreamComesWhenAsked() {
    QVERIFY(startOutput());
    QVERIFY(aClickIsHeardPromptly());
}

// The game's start-up sound comes a moment after its stream was made, on a sink nobody
// used before, which plays far ahead, as an idle null sink does: the sink keeps what it
// played as the stream joins, and takes back, as the stream is woken, no more than the
// latency the stream asks for. The sound comes as soon as any later one, not when the
// sink has played out what it ran ahead (a second or more later).
void TestPulseSink::theStartUpSoundOnAnIdleSinkComesWhenAsked() {
    const std::optional<int64_t> ahead = waitUntilTheSinkIsFarAhead();
    QVERIFY(ahead);
    m_output = std::make_unique<ThreadedSoundOutput>();
    QVERIFY(waitForGameStream());
    const int64_t asked = play(*m_output, click, false);
    const std::optional<int64_t> heard = m_recorder->firstSoundAfter(asked, 4000);
    QVERIFY(heard);
    qInfo("the sink %lld ms ahead as the game started; the click heard %lld ms after it was asked",
          static_cast<long long>(*ahead / 1000), static_cast<long long>((*heard - asked) / 1000));
    QVERIFY(*heard - asked < promptMs * 1000);
}

void TestPulseSink::aSoundAfterARestComesWhenAsked() {
    QVERIFY(startOutput());
    int64_t asked = play(*m_output, click, false);
    QVERIFY(m_recorder->firstSoundAfter(asked, 3000));
    // After a second of silence the stream rests.
    QVERIFY(QTest::qWaitFor(
        [this] {
            const auto streams = m_recorder->playbackStreams();
            return streams && streams->size() == 1 && streams->front();
        },
        3000));
    QVERIFY(aClickIsHeardPromptly());
}

// A fifth of a second is written ahead of the moment heard: a stop rewrites it, so the
// sound ends well before that would have run out (15 to 30 ms after the stop on an idle
// machine, under 100 at a load of 20; a stop written after what was written ahead, 185
// ms or more). A busy machine may hold the sound thread once past the slack: three tries.
void TestPulseSink::aStopCutsWhatWasWrittenAhead() {
    QVERIFY(startOutput());
    QString tries;
    for (int attempt = 0; attempt < 3; ++attempt) {
        const int64_t asked = play(*m_output, freespinmusic, true);
        QVERIFY(m_recorder->firstSoundAfter(asked, 3000));
        QTest::qWait(300);
        const int64_t stopped = nowUs();
        m_output->stop();
        returnToTheEventLoop();
        QTest::qWait(500);
        const std::optional<int64_t> last =
            m_recorder->lastSoundAfter(stopped, std::max(m_settledUs, stopped - 1000000));
        const int64_t sounded = last ? *last - stopped : 0;
        tries += QStringLiteral(" %1 ms;").arg(sounded / 1000);
        if (sounded < 150000) {
            qInfo("sounded on after the stop:%s", qPrintable(tries));
            return;
        }
    }
    QFAIL(qPrintable(QStringLiteral("sounded on after the stop:") + tries));
}

// Killed, as a crash would, and started again on the same socket: the game finds it on
// its retry, and a sound some seconds later is heard as soon as one before the crash.
void TestPulseSink::aServerKilledAndBackIsHeardPromptly() {
    QVERIFY(startOutput());
    int64_t asked = play(*m_output, click, false);
    QVERIFY(m_recorder->firstSoundAfter(asked, 3000));
    m_server->kill();
    QVERIFY(startServer());
    QVERIFY(waitForGameStream());
    QVERIFY(waitForTheSinkToSettle());
    QVERIFY(aClickIsHeardPromptly());
}

QTEST_GUILESS_MAIN(TestPulseSink)
#include "test_pulsesink.moc"
