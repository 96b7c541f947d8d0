// The sound channel at the game's own rate, 44,100 frames a second, where a tenth of a
// millisecond is four frames: each request is laid on the output's count of frames the
// latency after the game asked, or at the first frame the output can still write when
// it came to the request later; a clip cut by the next sounds exactly its gap. Clips of
// one value each, so the frames read as which clip sounded for how long.
#include "platform/soundchannel.h"

#include <QtTest>

#include <limits>
#include <vector>

namespace {

constexpr int rate = 44100;
constexpr int latencyMs = 15; // the output's own
constexpr double aheadMs = 5; // past the frame heard, the first the output can still write

int64_t frames(double ms) {
    return int64_t(ms * rate / 1000);
}

int64_t us(double ms) {
    return int64_t(ms * 1000);
}

SoundChannel::Samples clip(int16_t value, double ms = 100) {
    return std::make_shared<const std::vector<int16_t>>(std::size_t(frames(ms)), value);
}

// A request (clip 0 is a stop, -1 a clip that could not be read, 9 a clip 300 ms long)
// asked at `askedMs`, that the output came to at `cameMs`. Requests of one call share
// their `askedMs`.
struct Ask {
    int clip = 0;
    double askedMs = 0;
    double cameMs = 0;
    bool looped = false;
};

// The output heard frame 0 at 0 ms and keeps time with the game's clock.
SoundChannel::Moment momentAt(double ms) {
    return {us(ms), frames(ms), frames(ms + aheadMs)};
}

// What was heard, as runs in milliseconds to a tenth: "0x15.0 1x100.0".
QString runs(const std::vector<int16_t>& out) {
    QStringList parts;
    std::size_t i = 0;
    while (i < out.size()) {
        std::size_t j = i;
        while (j < out.size() && out[j] == out[i])
            ++j;
        parts << QStringLiteral("%1x%2").arg(out[i]).arg(double(j - i) * 1000 / rate, 0, 'f', 1);
        i = j;
    }
    return parts.join(QLatin1Char(' '));
}

void ask(SoundChannel& channel, const Ask& a) {
    SoundChannel::Samples samples;
    if (a.clip == 9)
        samples = clip(9, 300);
    else if (a.clip > 0)
        samples = clip(int16_t(a.clip));
    channel.request(samples, a.looped, us(a.askedMs), momentAt(a.cameMs));
}

QString heard(const QVector<Ask>& asks, double untilMs) {
    SoundChannel channel(rate, us(latencyMs));
    for (const Ask& a : asks)
        ask(channel, a);
    std::vector<int16_t> out(std::size_t(frames(untilMs)));
    channel.render(out.data(), 0, frames(untilMs), 1);
    return runs(out);
}

} // namespace

Q_DECLARE_METATYPE(QVector<Ask>)

class TestSoundChannel : public QObject {
    Q_OBJECT

  private slots:
    void eachClipSoundsForItsGap_data();
    void eachClipSoundsForItsGap();
    void renderedAgainFromAnyFrame();
    void endFollowsTheTimeline();
    void fillsEveryChannel();
    void drainWaits_data();
    void drainWaits();
};

void TestSoundChannel::eachClipSoundsForItsGap_data() {
    QTest::addColumn<QVector<Ask>>("asks");
    QTest::addColumn<double>("untilMs");
    QTest::addColumn<QString>("expected");

    QTest::newRow("a lone clip, whole, the latency after it was asked")
        << QVector<Ask>{{1, 0, 2}} << 200.0 << "0x15.0 1x100.0 0x85.0";
    // Coin-in: the click asked for and stopped in one call; that call took 10 ms.
    QTest::newRow("a clip stopped in the call that asked for it")
        << QVector<Ask>{{1, 0, 12}, {0, 0, 12}} << 200.0 << "0x200.0";
    QTest::newRow("a stop asked after its clip began")
        << QVector<Ask>{{1, 0, 2}, {0, 30, 33}} << 200.0 << "0x15.0 1x30.0 0x155.0";
    // The spin sound cut by the next after 45 ms; the output came to the second 7 ms
    // after it was asked.
    QTest::newRow("a clip cut by the next after 45 ms")
        << QVector<Ask>{{9, 0, 2}, {2, 45, 52}} << 200.0 << "0x15.0 9x45.0 2x100.0 0x40.0";
    QTest::newRow("a clip cut by the next after a tenth of a millisecond")
        << QVector<Ask>{{9, 0, 2}, {2, 0.1, 2}} << 200.0 << "0x15.0 9x0.1 2x100.0 0x84.9";
    QTest::newRow("came to late: heard at the first frame it can still be written")
        << QVector<Ask>{{1, 0, 40}} << 200.0 << "0x45.0 1x100.0 0x55.0";
    // A sound thread held up: four requests reach it at once, the start-up sound and
    // three quick presses; each still sounds for as long as the game let it.
    QTest::newRow("held up, then every request at once")
        << QVector<Ask>{{1, 0, 200}, {2, 60, 200}, {3, 80, 200}, {2, 100, 200}} << 500.0
        << "0x205.0 1x60.0 2x20.0 3x20.0 2x100.0 0x95.0";
    QTest::newRow("late, then catching up on the silence after")
        << QVector<Ask>{{1, 0, 100}, {2, 80, 120}, {3, 400, 402}} << 550.0
        << "0x105.0 1x80.0 2x100.0 0x130.0 3x100.0 0x35.0";
    QTest::newRow("a clip that cannot be read cuts like a stop")
        << QVector<Ask>{{1, 0, 2}, {-1, 50, 52}} << 200.0 << "0x15.0 1x50.0 0x135.0";
    QTest::newRow("silence between clips kept") << QVector<Ask>{{1, 0, 2}, {2, 300, 302}} << 500.0
                                                << "0x15.0 1x100.0 0x200.0 2x100.0 0x85.0";
    QTest::newRow("a looped clip repeats until its gap")
        << QVector<Ask>{{1, 0, 2, true}, {2, 250, 252}} << 400.0 << "0x15.0 1x250.0 2x100.0 0x35.0";
}

void TestSoundChannel::eachClipSoundsForItsGap() {
    QFETCH(QVector<Ask>, asks);
    QFETCH(double, untilMs);
    QFETCH(QString, expected);
    QCOMPARE(heard(asks, untilMs), expected);
}

// The output writes ahead and writes again from the first frame a request changes: what
// it renders then is what a fresh render of the whole timeline gives.
void TestSoundChannel::renderedAgainFromAnyFrame() {
    SoundChannel channel(rate, us(latencyMs));
    std::vector<int16_t> tape(std::size_t(frames(300)));
    const int64_t first = channel.request(clip(1, 200), false, 0, momentAt(1));
    QVERIFY(qAbs(first - frames(latencyMs)) <= 1);
    channel.render(tape.data(), 0, frames(300), 1); // all of it written ahead
    const int64_t stop = channel.request(nullptr, false, us(60), momentAt(62));
    QVERIFY(qAbs(stop - frames(latencyMs + 60)) <= 1);
    channel.render(tape.data() + stop, stop, frames(300) - stop, 1);
    QCOMPARE(runs(tape), QStringLiteral("0x15.0 1x60.0 0x225.0"));
    channel.forget(frames(100)); // the clip is heard: only the stop is left
    std::vector<int16_t> again(tape.size(), -1);
    channel.render(again.data() + frames(100), frames(100), frames(200), 1);
    QCOMPARE(runs(std::vector<int16_t>(again.begin() + frames(100), again.end())),
             QStringLiteral("0x200.0"));
}

void TestSoundChannel::endFollowsTheTimeline() {
    SoundChannel channel(rate, us(latencyMs));
    QCOMPARE(channel.end(), int64_t(0));
    channel.request(clip(1), false, 0, momentAt(1));
    QVERIFY(qAbs(channel.end() - frames(latencyMs + 100)) <= 1);
    QVERIFY(qAbs(channel.lastStart() - frames(latencyMs)) <= 1);
    channel.request(clip(2), true, us(50), momentAt(51));
    QCOMPARE(channel.end(), std::numeric_limits<int64_t>::max());
    channel.request(nullptr, false, us(80), momentAt(81));
    QVERIFY(qAbs(channel.end() - frames(latencyMs + 80)) <= 1);
    QCOMPARE(channel.lastStart(), channel.end());
}

void TestSoundChannel::fillsEveryChannel() {
    SoundChannel channel(rate, us(latencyMs));
    channel.request(clip(1), false, 0, momentAt(0));
    std::vector<int16_t> out(std::size_t(2 * frames(200)), -1);
    channel.render(out.data(), 0, frames(200), 2);
    QCOMPARE(runs(out), QStringLiteral("0x30.0 1x200.0 0x170.0")); // twice the frames
}

void TestSoundChannel::drainWaits_data() {
    QTest::addColumn<int64_t>("toHearMs");
    QTest::addColumn<int64_t>("behindMs");
    QTest::addColumn<int64_t>("capMs");
    QTest::addColumn<int64_t>("expected");
    // The server holds 20 ms after the frame it says is heard; an output behind adds at
    // most 1000 ms.
    const int64_t never = std::numeric_limits<int64_t>::max();
    QTest::newRow("nothing plays") << int64_t(0) << int64_t(0) << int64_t(100) << int64_t(0);
    QTest::newRow("the clip's own length")
        << int64_t(90) << int64_t(20) << int64_t(100) << int64_t(110);
    QTest::newRow("capped after the wait for its start")
        << int64_t(500) << int64_t(80) << int64_t(100) << int64_t(200);
    QTest::newRow("behind, bounded")
        << int64_t(5000) << int64_t(4900) << int64_t(100) << int64_t(1120);
    QTest::newRow("a loop never ends") << never << int64_t(0) << int64_t(100) << int64_t(120);
    QTest::newRow("a negative cap waits only for what is ahead")
        << int64_t(300) << int64_t(50) << int64_t(-5) << int64_t(70);
}

void TestSoundChannel::drainWaits() {
    QFETCH(int64_t, toHearMs);
    QFETCH(int64_t, behindMs);
    QFETCH(int64_t, capMs);
    QFETCH(int64_t, expected);
    QCOMPARE(drainWaitMs(toHearMs, behindMs, capMs, 1000, 20), expected);
}

QTEST_GUILESS_MAIN(TestSoundChannel)
#include "test_soundchannel.moc"
