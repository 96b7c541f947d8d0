// The one sound channel. A clip plays asynchronously from memory; a new request cuts
// off the clip playing (after as long as the game let it play, when the output is
// behind); a looped clip repeats until the next request or a stop.
#pragma once

#include <QByteArray>
#include <QString>
#include <QVector>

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

// Plays on a thread of its own: the game blocks its own thread for up to three
// seconds in places (reel frames, free-spin pause, gamble reveal), and sound driven
// from the interface thread would fall silent for the whole of each pause. With no
// sound device the game runs silently.
class ThreadedSoundOutput final : public SoundOutput {
  public:
    ThreadedSoundOutput();
    ~ThreadedSoundOutput() override;

    void play(int clip, const QByteArray& wave, bool looped) override;
    void stop() override;
    void drain(int maxMs) override;

  private:
    class Worker;
    struct Thread;
    std::unique_ptr<Thread> m_thread;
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
