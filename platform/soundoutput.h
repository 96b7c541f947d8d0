// The one sound channel. A clip plays asynchronously from memory; a new request cuts
// off the clip playing (after as long as the game let it play, when the output is
// behind); a looped clip repeats until the next request or a stop.
#pragma once

#include <QByteArray>
#include <QString>
#include <QVector>

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class SoundOutput {
  public:
    virtual ~SoundOutput() = default;
    // `clip` identifies the clip (its resource number), so a decoded copy can be kept.
    virtual void play(int clip, const QByteArray& wave, bool looped) = 0;
    virtual void stop() = 0;
    // Blocks until the last clip asked for has been heard to its end, never much longer
    // than `maxMs` (an output behind the game and the sound server's own latency add
    // a bounded while); returns at once when nothing plays. For a last sound before the end.
    virtual void drain(int maxMs) = 0;
};

// The steady clock, in microseconds, that a sink's waits and the requests' moments are on.
int64_t soundClockUs();

// The device the sound thread writes to: a stream on the sound server, or a test's own.
// Used on the sound thread alone. Frames are counted on the device's own count from its
// opening; a frame written and not yet heard can be written again.
class SoundSink {
  public:
    virtual ~SoundSink() = default;
    virtual int channels() const = 0; // samples per frame, fixed once open

    struct Position {
        int64_t heard = 0;    // the frame heard now
        int64_t writable = 0; // the first frame a write still reaches in time
    };
    virtual Position position() = 0;
    // Writes at frame `at`, over whatever was written there before.
    virtual void write(int64_t at, const int16_t* samples, int64_t frames) = 0;
    virtual void rest() = 0; // nothing to play for a while
    virtual void wake() = 0;
    // The server went away: the device takes nothing more and is opened afresh.
    virtual bool lost() = 0;
    // Sleeps until `untilUs` on the steady clock, or until `wakeFd` can be read (the
    // game asked for something), seeing to the server's messages meanwhile.
    virtual void wait(int64_t untilUs, int wakeFd) = 0;
};

// Opens the device for frames at `rate`; none when there is no output to open now. A
// try that takes long gives up by itself, and as soon as it can once `quitting` is set.
using SoundSinkOpener =
    std::function<std::unique_ptr<SoundSink>(int rate, const std::atomic<bool>& quitting)>;

// The sound server the sound library finds, exactly as it finds it (PULSE_SERVER, a
// client.conf's default-server, the X root window, the user's socket, the system-wide
// one), with no server started for the game; each try given up within half a second.
SoundSinkOpener soundServerOpener();

// Plays on a thread of its own: the game blocks its own thread for up to three
// seconds in places (reel frames, free-spin pause, gamble reveal), and sound driven
// from the interface thread would fall silent for the whole of each pause. The game's
// thread never waits on the sound thread for longer than a bound. With no sound server
// the game runs silently and the server is looked for again now and then, for as long
// as the game runs, so a server that starts or comes back later is heard.
//
// The requests the game makes in one call (one event handled, with no return to the
// event loop between them) act as one: they are handed to the sound thread together,
// stamped with one time, when the game's thread goes back to its event loop or blocks
// (a pause, a yield, a drain). A click stopped in the call that played it is not heard.
class ThreadedSoundOutput final : public SoundOutput {
  public:
    struct Bounds {
        int answerMs = 200;   // the longest a drain waits to learn what is still to be heard
        int shutDownMs = 250; // the longest the end waits for the sound thread to close
        int retryMs = 1000;   // between tries to open a device that is missing or was lost
    };

    ThreadedSoundOutput(); // the sound server the sound library finds
    ThreadedSoundOutput(SoundSinkOpener openSink, Bounds bounds);
    ~ThreadedSoundOutput() override;

    void play(int clip, const QByteArray& wave, bool looped) override;
    void stop() override;
    void drain(int maxMs) override;

    // Hands what the game asked for on this thread to the sound threads now: the game's
    // thread is about to block.
    static void handOverAll();

  private:
    struct Request {
        int clip = 0; // 0 for a stop
        QByteArray wave;
        bool looped = false;
    };
    struct Batch {
        int64_t askedAtUs = 0;
        std::vector<Request> requests;
    };
    class Worker;
    struct Shared;
    class HandOverPoints;

    void gather(Request request);
    void handOver();

    std::shared_ptr<Shared> m_shared;
    std::unique_ptr<HandOverPoints> m_handOverPoints;
    Bounds m_bounds;
    Batch m_batch;
};

// Tests' sound bank output: remembers every request in order.
class RecordingSoundOutput final : public SoundOutput {
  public:
    struct Request {
        int clip = 0; // 0 for a stop
        bool looped = false;
        bool operator==(const Request& other) const {
            return clip == other.clip && looped == other.looped;
        }
    };

    void play(int clip, const QByteArray&, bool looped) override {
        m_requests.push_back({clip, looped});
    }
    void stop() override { m_requests.push_back({0, false}); }
    // Takes no time: the wait is only recorded.
    void drain(int maxMs) override { m_drains.push_back(maxMs); }
    const QVector<int>& drains() const { return m_drains; }

    const QVector<Request>& requests() const { return m_requests; }
    QVector<int> clips() const {
        QVector<int> ids;
        for (const Request& r : m_requests)
            ids.push_back(r.clip);
        return ids;
    }
    void clear() {
        m_requests.clear();
        m_drains.clear();
    }

  private:
    QVector<Request> m_requests;
    QVector<int> m_drains;
};
