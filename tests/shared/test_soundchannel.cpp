// The sound channel on the game's own time: each request is laid on the timeline a
// fixed latency after it was asked, so an output that writes ahead still cuts each clip
// at its gap; an output that falls behind the game still lets each clip sound for as long
// as the game let it. One frame per millisecond, and clips of one value each, so the
// frames read as which clip sounded for how long.
#include "shared/soundchannel.h"

#include <QtTest>

#include <limits>
#include <vector>

namespace {

constexpr int rate = 1000;
constexpr int latencyMs = 60; // as far ahead as the output below ever writes

SoundChannel::Samples clip(int16_t value, std::size_t frames = 100) {
    return std::make_shared<const std::vector<int16_t>>(frames, value);
}

int64_t us(double ms) {
    return int64_t(ms * 1000);
}

// A request (clip 0 is a stop, -1 a clip that could not be read) asked at `atMs`, or,
// with `render` set, that many frames written by the output, the first standing for
// `atMs`.
struct Step {
    int clip = 0;
    double atMs = 0;
    bool looped = false;
    int render = 0;
};

Step play(int clipValue, double atMs, bool looped = false) {
    return {clipValue, atMs, looped, 0};
}
Step render(int frames, double fromMs) {
    return {0, fromMs, false, frames};
}

// What the output heard, as runs: "1x150 2x20 0x30".
QString runs(const std::vector<int16_t>& frames) {
    QStringList parts;
    std::size_t i = 0;
    while (i < frames.size()) {
        std::size_t j = i;
        while (j < frames.size() && frames[j] == frames[i])
            ++j;
        parts << QStringLiteral("%1x%2").arg(frames[i]).arg(j - i);
        i = j;
    }
    return parts.join(QLatin1Char(' '));
}

QString heard(SoundChannel& channel, const QVector<Step>& steps) {
    std::vector<int16_t> out;
    for (const Step& step : steps) {
        if (step.render > 0) {
            const std::size_t at = out.size();
            out.resize(at + std::size_t(step.render));
            channel.fill(out.data() + at, step.render, 1, us(step.atMs));
        } else if (step.clip == 0) {
            channel.stop(us(step.atMs));
        } else {
            channel.play(step.clip > 0 ? clip(int16_t(step.clip)) : nullptr, step.looped,
                         us(step.atMs));
        }
    }
    return runs(out);
}

} // namespace

Q_DECLARE_METATYPE(QVector<Step>)

class TestSoundChannel : public QObject {
    Q_OBJECT

  private slots:
    void eachClipSoundsForItsGap_data();
    void eachClipSoundsForItsGap();
    void aheadFollowsTheTimeline();
    void fillsEveryChannelAndThenSilence();
    void drainWaits_data();
    void drainWaits();
};

void TestSoundChannel::eachClipSoundsForItsGap_data() {
    QTest::addColumn<QVector<Step>>("steps");
    QTest::addColumn<QString>("expected");

    // The output keeps 60 ms written ahead of the moment, so a request finds up to 60 ms
    // written already; each is heard 60 ms after it was asked.
    QTest::newRow("a lone clip, whole, a fixed latency after it was asked")
        << QVector<Step>{play(1, 0), render(60, 0), render(100, 60), render(40, 160)}
        << "0x60 1x100 0x40";
    // Coin-in: the click asked for and stopped a tenth of a millisecond later, after the
    // output wrote ahead for the play.
    QTest::newRow("a clip stopped in the same instant")
        << QVector<Step>{play(1, 0), render(60, 0), play(0, 0.1), render(100, 60)} << "0x160";
    // The spin sound cut by the next after 45 ms, the output 60 ms ahead at every refill.
    QTest::newRow("a clip cut by the next after its gap")
        << QVector<Step>{play(1, 0), render(60, 0), render(40, 60), play(2, 45), render(200, 100)}
        << "0x60 1x45 2x100 0x95";
    QTest::newRow("a clip asked while the output writes ahead")
        << QVector<Step>{play(1, 0), render(60, 0), play(2, 30), render(140, 60)}
        << "0x60 1x30 2x100 0x10";
    QTest::newRow("silence between clips kept on time")
        << QVector<Step>{play(1, 0), play(2, 300), render(500, 0)} << "0x60 1x100 0x200 2x100 0x40";
    // The output takes no frame until after all three were asked for: the start-up
    // sound meeting a device not yet ready, then three quick presses of a button.
    QTest::newRow("slow to get ready")
        << QVector<Step>{play(1, 0), play(2, 60), play(3, 80), play(2, 100), render(300, 500)}
        << "1x60 2x20 3x20 2x100 0x100";
    QTest::newRow("late, then catching up part-way")
        << QVector<Step>{play(1, 0), render(30, 110), play(2, 80), render(100, 140)} << "1x80 2x50";
    QTest::newRow("a stop asked for meanwhile")
        << QVector<Step>{play(1, 0), play(0, 50), play(2, 90), render(200, 500)}
        << "1x50 2x100 0x50";
    QTest::newRow("a clip that cannot be read cuts like a stop")
        << QVector<Step>{play(1, 0), play(-1, 50), render(100, 500)} << "1x50 0x50";
    QTest::newRow("a clip ended before the next was asked")
        << QVector<Step>{play(1, 0), play(2, 300), render(250, 500)} << "1x100 2x100 0x50";
    QTest::newRow("a looped clip repeats until its gap")
        << QVector<Step>{play(1, 0, true), play(2, 250), render(400, 500)} << "1x250 2x100 0x50";
    QTest::newRow("asked out of order on the clock")
        << QVector<Step>{play(1, 100), play(2, 50), render(150, 500)} << "2x100 0x50";
}

void TestSoundChannel::eachClipSoundsForItsGap() {
    QFETCH(QVector<Step>, steps);
    QFETCH(QString, expected);
    SoundChannel channel(rate, us(latencyMs));
    QCOMPARE(heard(channel, steps), expected);
}

void TestSoundChannel::aheadFollowsTheTimeline() {
    SoundChannel channel(rate, us(latencyMs));
    using Ahead = std::pair<int64_t, int64_t>; // before the last request, to its end
    const auto ahead = [&channel](double atMs) {
        const SoundChannel::Ahead a = channel.ahead(us(atMs));
        return Ahead{a.beforeLast, a.left};
    };
    QCOMPARE(ahead(0), Ahead(0, 0));
    QVERIFY(!channel.playing());
    // On time: the latency before the clip, then the clip.
    channel.play(clip(1), false, 0);
    QVERIFY(channel.playing());
    QCOMPARE(ahead(20), Ahead(40, 140));
    // Behind: the clips asked meanwhile sound for their gaps, the first ending before it.
    channel.play(clip(2), false, us(150));
    channel.play(clip(3), false, us(170));
    QCOMPARE(ahead(500), Ahead(100 + 20, 100 + 20 + 100));
    std::vector<int16_t> out(60);
    channel.fill(out.data(), 60, 1, us(500));
    QCOMPARE(ahead(560), Ahead(40 + 20, 40 + 20 + 100));
    channel.play(clip(1), true, us(200));
    QCOMPARE(ahead(560).second, std::numeric_limits<int64_t>::max());
    channel.stop(us(210));
    QCOMPARE(ahead(560), Ahead(40 + 20 + 30 + 10, 40 + 20 + 30 + 10)); // a stop: nothing after
    out.resize(100);
    channel.fill(out.data(), 100, 1, us(560));
    QCOMPARE(ahead(660), Ahead(0, 0));
}

void TestSoundChannel::fillsEveryChannelAndThenSilence() {
    SoundChannel channel(rate);
    std::vector<int16_t> out(2 * 300, -1);
    channel.fill(out.data(), 300, 2, 0); // silence, on both channels
    QCOMPARE(runs(out), QStringLiteral("0x600"));
    channel.play(clip(1), false, 0);
    channel.play(clip(2, 30), false, us(50));
    channel.fill(out.data(), 300, 2, us(300));
    QCOMPARE(runs(out), QStringLiteral("1x100 2x60 0x440"));
    QVERIFY(!channel.playing());
}

void TestSoundChannel::drainWaits_data() {
    QTest::addColumn<int64_t>("toHearMs");
    QTest::addColumn<int64_t>("behindMs");
    QTest::addColumn<int64_t>("capMs");
    QTest::addColumn<int64_t>("expected");
    // The server holds 60 ms after the last frame; an output behind adds at most 1000 ms.
    const int64_t never = std::numeric_limits<int64_t>::max();
    QTest::newRow("nothing plays") << int64_t(0) << int64_t(0) << int64_t(100) << int64_t(0);
    QTest::newRow("the clip's own length")
        << int64_t(90) << int64_t(20) << int64_t(100) << int64_t(150);
    QTest::newRow("capped after the latency")
        << int64_t(500) << int64_t(80) << int64_t(100) << int64_t(240);
    QTest::newRow("behind, bounded")
        << int64_t(5000) << int64_t(4900) << int64_t(100) << int64_t(1160);
    QTest::newRow("a loop never ends") << never << int64_t(0) << int64_t(100) << int64_t(160);
    QTest::newRow("a negative cap waits only for what is ahead")
        << int64_t(300) << int64_t(50) << int64_t(-5) << int64_t(110);
}

void TestSoundChannel::drainWaits() {
    QFETCH(int64_t, toHearMs);
    QFETCH(int64_t, behindMs);
    QFETCH(int64_t, capMs);
    QFETCH(int64_t, expected);
    QCOMPARE(drainWaitMs(toHearMs, behindMs, capMs, 1000, 60), expected);
}

QTEST_GUILESS_MAIN(TestSoundChannel)
#include "test_soundchannel.moc"
