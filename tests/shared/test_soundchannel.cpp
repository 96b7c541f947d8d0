// The sound channel on the game's own time: an output that falls behind the game still
// lets each clip sound for as long as the game let it, and one that keeps up cuts at
// once. One frame per millisecond, and clips of one value each, so the frames read as
// which clip sounded for how long.
#include "shared/soundchannel.h"

#include <QtTest>

#include <limits>
#include <vector>

namespace {

constexpr int rate = 1000;

SoundChannel::Samples clip(int16_t value, std::size_t frames = 100) {
    return std::make_shared<const std::vector<int16_t>>(frames, value);
}

// A request (clip 0 is a stop, -1 a clip that could not be read) or, with `render`
// set, that many frames taken by the output.
struct Step {
    int clip = 0;
    int askedAtMs = 0;
    bool looped = false;
    int render = 0;
};

Step play(int clipValue, int atMs, bool looped = false) {
    return {clipValue, atMs, looped, 0};
}
Step render(int frames) {
    return {0, 0, false, frames};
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
            channel.fill(out.data() + at, step.render, 1);
        } else if (step.clip == 0) {
            channel.stop(int64_t(step.askedAtMs) * 1000);
        } else {
            channel.play(step.clip > 0 ? clip(int16_t(step.clip)) : nullptr, step.looped,
                         int64_t(step.askedAtMs) * 1000);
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
    void framesLeftFollowTheTimeline();
    void fillsEveryChannelAndThenSilence();
};

void TestSoundChannel::eachClipSoundsForItsGap_data() {
    QTest::addColumn<QVector<Step>>("steps");
    QTest::addColumn<QString>("expected");

    // The output keeps up: a request cuts the clip at once, wherever its frames got.
    QTest::newRow("on time") << QVector<Step>{play(1, 0), render(40), play(2, 40), render(150)}
                             << "1x40 2x100 0x50";
    QTest::newRow("output ahead of the game")
        << QVector<Step>{play(1, 0), render(60), play(2, 30), render(140)} << "1x60 2x100 0x40";
    // The output takes no frame until after all three were asked for: the start-up
    // sound meeting a device not yet ready, then three quick presses of a button.
    QTest::newRow("slow to get ready")
        << QVector<Step>{play(1, 0), play(2, 60), play(3, 80), play(2, 100), render(300)}
        << "1x60 2x20 3x20 2x100 0x100";
    QTest::newRow("late, then catching up part-way")
        << QVector<Step>{play(1, 0), render(30), play(2, 80), render(100)} << "1x80 2x50";
    QTest::newRow("a stop asked for meanwhile")
        << QVector<Step>{play(1, 0), play(0, 50), play(2, 90), render(200)} << "1x50 2x100 0x50";
    QTest::newRow("a clip that cannot be read cuts like a stop")
        << QVector<Step>{play(1, 0), play(-1, 50), render(100)} << "1x50 0x50";
    QTest::newRow("a clip ended before the next was asked")
        << QVector<Step>{play(1, 0), play(2, 300), render(250)} << "1x100 2x100 0x50";
    QTest::newRow("a looped clip repeats until its gap")
        << QVector<Step>{play(1, 0, true), play(2, 250), render(400)} << "1x250 2x100 0x50";
    QTest::newRow("asked out of order on the clock")
        << QVector<Step>{play(1, 100), play(2, 50), render(150)} << "2x100 0x50";
}

void TestSoundChannel::eachClipSoundsForItsGap() {
    QFETCH(QVector<Step>, steps);
    QFETCH(QString, expected);
    SoundChannel channel(rate);
    QCOMPARE(heard(channel, steps), expected);
}

void TestSoundChannel::framesLeftFollowTheTimeline() {
    SoundChannel channel(rate);
    QCOMPARE(channel.framesLeft(), int64_t(0));
    QVERIFY(!channel.playing());
    channel.play(clip(1), false, 0);
    channel.play(clip(2), false, 150'000);
    channel.play(clip(3), false, 170'000);
    QVERIFY(channel.playing());
    QCOMPARE(channel.framesLeft(), int64_t(100 + 20 + 100)); // the first clip ends before its gap
    QCOMPARE(channel.framesBehind(), int64_t(100 + 20));
    std::vector<int16_t> out(60);
    channel.fill(out.data(), 60, 1);
    QCOMPARE(channel.framesLeft(), int64_t(40 + 20 + 100));
    channel.play(clip(1), true, 200'000);
    QCOMPARE(channel.framesLeft(), std::numeric_limits<int64_t>::max());
    channel.stop(210'000);
    QCOMPARE(channel.framesLeft(), int64_t(40 + 20 + 30 + 10));
    QCOMPARE(channel.framesBehind(), channel.framesLeft()); // a stop leaves nothing to hear
    out.resize(100);
    channel.fill(out.data(), 100, 1);
    QCOMPARE(channel.framesLeft(), int64_t(0));
    QCOMPARE(channel.framesBehind(), int64_t(0));
}

void TestSoundChannel::fillsEveryChannelAndThenSilence() {
    SoundChannel channel(rate);
    std::vector<int16_t> out(2 * 300, -1);
    channel.fill(out.data(), 300, 2); // silence, on both channels
    QCOMPARE(runs(out), QStringLiteral("0x600"));
    channel.play(clip(1), false, 0);
    channel.play(clip(2, 30), false, 50'000);
    channel.fill(out.data(), 300, 2);
    QCOMPARE(runs(out), QStringLiteral("1x100 2x60 0x440"));
    QVERIFY(!channel.playing());
}

QTEST_GUILESS_MAIN(TestSoundChannel)
#include "test_soundchannel.moc"
