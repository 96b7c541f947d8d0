// The threaded sound output over a device of the test's own, on the real sound thread:
// the game's thread never waits on a device that does not answer for longer than its
// bounds, a device that was missing or lost is opened again, and with none nothing waits.
// These run in real time, each for well under a second.
#include "assets/artwork.h"
#include "shared/soundoutput.h"

#include <QElapsedTimer>
#include <QtTest>

#include <atomic>
#include <condition_variable>
#include <mutex>

namespace {

constexpr int click = 130; // a short clip compiled into the game

// What the devices saw, shared with the sound thread, which may outlive a test's output.
struct Bench {
    std::atomic<int> opens{0};      // tries to open a device
    std::atomic<int> missingFor{0}; // tries that find none, from the first
    std::atomic<bool> lose{false};  // the open device's server goes away
    std::atomic<int64_t> soundingFrames{0};
    std::atomic<bool> closed{false};
    std::atomic<bool> waking{false};

    // A device whose wake never returns until released: a server that stopped answering.
    bool stuck = false;
    std::mutex mutex;
    std::condition_variable releasedSignal;
    bool released = false;

    void release() {
        const std::lock_guard<std::mutex> lock(mutex);
        released = true;
        releasedSignal.notify_all();
    }
};

class BenchSink final : public SoundSink {
  public:
    explicit BenchSink(std::shared_ptr<Bench> bench) : m_bench(std::move(bench)) {}
    ~BenchSink() override { m_bench->closed = true; }

    int channels() const override { return 1; }
    int64_t framesFree() override { return 441; } // a refill's worth, heard at once
    int64_t framesQueued() override { return 0; }
    void write(const int16_t* samples, int64_t frames) override {
        for (int64_t i = 0; i < frames; ++i)
            m_bench->soundingFrames += samples[i] != 0 ? 1 : 0;
    }
    void rest() override {}
    void wake() override {
        m_bench->waking = true;
        std::unique_lock<std::mutex> lock(m_bench->mutex);
        m_bench->releasedSignal.wait(lock, [this] { return !m_bench->stuck || m_bench->released; });
    }
    bool lost() override { return m_bench->lose.exchange(false); }

  private:
    std::shared_ptr<Bench> m_bench;
};

ThreadedSoundOutput::Bounds retryingEvery(int ms) {
    ThreadedSoundOutput::Bounds bounds;
    bounds.retryMs = ms;
    return bounds;
}

SoundSinkOpener openerFor(const std::shared_ptr<Bench>& bench) {
    return [bench](int) -> std::unique_ptr<SoundSink> {
        if (bench->opens++ < bench->missingFor)
            return nullptr;
        return std::make_unique<BenchSink>(bench);
    };
}

} // namespace

class TestSoundOutput : public QObject {
    Q_OBJECT

  private slots:
    void aDeviceThatNeverAnswersHoldsNoWaitLong();
    void aDeviceMissingOrLostIsOpenedAgain();
    void withNoDeviceNothingWaits();
};

void TestSoundOutput::aDeviceThatNeverAnswersHoldsNoWaitLong() {
    auto bench = std::make_shared<Bench>();
    bench->stuck = true;
    ThreadedSoundOutput::Bounds bounds;
    bounds.answerMs = 100;
    bounds.shutDownMs = 150;
    auto output = std::make_unique<ThreadedSoundOutput>(openerFor(bench), bounds);
    QTRY_VERIFY_WITH_TIMEOUT(bench->waking, 1000); // the sound thread is held from here on
    output->play(click, artwork::waveResource(click), false);

    QElapsedTimer took;
    took.start();
    output->drain(300);
    QVERIFY2(took.elapsed() < 100 + 150, qPrintable(QString::number(took.elapsed())));
    took.restart();
    output.reset();
    QVERIFY2(took.elapsed() < 150 + 150, qPrintable(QString::number(took.elapsed())));

    // Left behind, the thread closes the device by itself once the server answers.
    QVERIFY(!bench->closed);
    bench->release();
    QTRY_VERIFY_WITH_TIMEOUT(bench->closed, 1000);
}

void TestSoundOutput::aDeviceMissingOrLostIsOpenedAgain() {
    auto bench = std::make_shared<Bench>();
    bench->missingFor = 2;
    ThreadedSoundOutput output(openerFor(bench), retryingEvery(30));
    QTRY_COMPARE_WITH_TIMEOUT(bench->opens.load(), 3, 1000);
    QTest::qWait(100); // open: no more tries
    QCOMPARE(bench->opens.load(), 3);
    output.play(click, artwork::waveResource(click), false);
    QTRY_VERIFY_WITH_TIMEOUT(bench->soundingFrames > 0, 1000);

    bench->lose = true;
    QTRY_VERIFY_WITH_TIMEOUT(bench->closed, 1000);
    QTRY_COMPARE_WITH_TIMEOUT(bench->opens.load(), 4, 1000);
    bench->soundingFrames = 0;
    output.play(click, artwork::waveResource(click), false);
    QTRY_VERIFY_WITH_TIMEOUT(bench->soundingFrames > 0, 1000);
}

void TestSoundOutput::withNoDeviceNothingWaits() {
    auto bench = std::make_shared<Bench>();
    bench->missingFor = 1000;
    ThreadedSoundOutput output(openerFor(bench), retryingEvery(50));
    QTRY_VERIFY_WITH_TIMEOUT(bench->opens > 0, 1000);
    output.play(click, artwork::waveResource(click), false);
    QElapsedTimer took;
    took.start();
    output.drain(1000);
    QVERIFY2(took.elapsed() < 150, qPrintable(QString::number(took.elapsed())));
    // Only the slow retry runs.
    const int opens = bench->opens;
    QTest::qWait(300);
    QVERIFY2(bench->opens - opens >= 2 && bench->opens - opens <= 7,
             qPrintable(QString::number(bench->opens - opens)));
}

QTEST_GUILESS_MAIN(TestSoundOutput)
#include "test_soundoutput.moc"
