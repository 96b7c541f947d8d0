// The one sound channel. A clip plays asynchronously from memory; a new request cuts
// off the clip playing (after as long as the game let it play, when the output is
// behind); a looped clip repeats until the next request or a stop.
#pragma once

#include <QByteArray>
#include <QString>
#include <QVector>

#include <cstdint>
#include <functional>
#include <memory>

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

// The device the sound thread writes to: the system's default output through Qt
// Multimedia, or a test's own. Used on the sound thread alone, where any call may block
// for as long as the sound server does not answer.
class SoundSink {
  public:
    virtual ~SoundSink() = default;
    virtual int channels() const = 0; // samples per frame, fixed once open
    virtual int64_t framesFree() = 0; // frames it takes now without waiting
    // Frames written and not yet heard.
    virtual int64_t framesQueued() = 0;
    virtual void write(const int16_t* samples, int64_t frames) = 0;
    virtual void rest() = 0; // nothing to play for a while
    virtual void wake() = 0;
    // The server went away: the device takes nothing more and is opened afresh.
    virtual bool lost() = 0;
};

// Opens the device for frames at `rate`; none when there is no output to open now.
using SoundSinkOpener = std::function<std::unique_ptr<SoundSink>(int rate)>;

// Plays on a thread of its own: the game blocks its own thread for up to three
// seconds in places (reel frames, free-spin pause, gamble reveal), and sound driven
// from the interface thread would fall silent for the whole of each pause. The game's
// thread never waits on the sound thread for longer than a bound: a sound server that
// stopped answering holds that thread, never the game. With no sound device the game
// runs silently and the device is tried again now and then, so a server that starts or
// comes back later is heard.
class ThreadedSoundOutput final : public SoundOutput {
  public:
    struct Bounds {
        int answerMs = 200;   // the longest a drain waits to learn what is still to be heard
        int shutDownMs = 250; // the longest the end waits for the sound thread to close
        int retryMs = 2000;   // between tries to open a device that is missing or was lost
    };

    ThreadedSoundOutput(); // the system's default output
    explicit ThreadedSoundOutput(SoundSinkOpener openSink, Bounds bounds);
    ~ThreadedSoundOutput() override;

    void play(int clip, const QByteArray& wave, bool looped) override;
    void stop() override;
    void drain(int maxMs) override;

  private:
    class Worker;
    struct Thread;
    std::unique_ptr<Thread> m_thread;
    Bounds m_bounds;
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
