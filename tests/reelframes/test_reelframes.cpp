// The reel animation frame by frame: how long each speed runs, where every strip is at
// the turning points of the animation, where it ends, and which stop sounds fall where.
#include "gamewindow/reelframes.h"

#include <QtTest>

#include <array>
#include <cstdint>
#include <random>

using namespace reelframes;

namespace {

using Tops = std::array<std::int32_t, 6>;

Spin spinTo(const std::array<int, 5>& stops, std::int16_t reelspeed) {
    Spin spin;
    for (std::size_t reel = 1; reel <= 5; ++reel)
        spin.reeltop[reel] = -1875 * stops[reel - 1];
    spin.reelspeed = reelspeed;
    return spin;
}

// A spin whose five targets all differ, so a strip moved to another reel's Top shows.
Spin spreadSpin(std::int16_t reelspeed) {
    return spinTo({3, 17, 9, 22, 1}, reelspeed);
}

// Where every strip stands after the first `frames` frames, from strips left at 0.
Tops replay(const Plan& plan, int frames) {
    Tops tops{};
    for (int i = 0; i < frames; ++i)
        for (const StripMove& move : plan.frames[static_cast<std::size_t>(i)])
            tops[static_cast<std::size_t>(move.reel)] = move.top;
    return tops;
}

std::int32_t topOf(const Plan& plan, int frame, int reel) {
    const StripMove* move = plan.frames[static_cast<std::size_t>(frame)].find(reel);
    return move ? move->top : std::numeric_limits<std::int32_t>::min();
}

// The reels a frame moves, in order, e.g. "2345".
QString reelsMoved(const Frame& frame) {
    QString reels;
    for (const StripMove& move : frame)
        reels += QString::number(move.reel);
    return reels;
}

// "after:sound" pairs, sound 0 the click and k scattersound k.
QString soundsOf(const Plan& plan) {
    QStringList cues;
    for (const SoundCue& cue : plan.sounds)
        cues << QStringLiteral("%1:%2").arg(cue.afterFrames).arg(static_cast<int>(cue.sound));
    return cues.join(QLatin1Char(' '));
}

// The shape of the animation at each speed.
void addSpeedRows() {
    QTest::addColumn<int>("speed");
    QTest::addColumn<int>("framesPerPass");
    QTest::addColumn<int>("stopPhaseFrames");
    QTest::addColumn<int>("remainder"); // how far a pass's last frame falls short
    QTest::addColumn<int>("pause");
    QTest::addColumn<int>("frames");
    QTest::newRow("speed 1") << 1 << 3 << 30 << 300 << 2 << 169;
    QTest::newRow("speed 2") << 2 << 5 << 30 << 50 << 4 << 181;
    QTest::newRow("speed 4") << 4 << 6 << 36 << 50 << 7 << 211;
    QTest::newRow("speed 8") << 8 << 7 << 49 << 450 << 12 << 269;
    QTest::newRow("speed 10") << 10 << 11 << 33 << 50 << 15 << 229;
}

} // namespace

class TestReelFrames : public QObject {
    Q_OBJECT

  private slots:
    void framesAndPauses_data() { addSpeedRows(); }
    void framesAndPauses();
    void stripsEndOnTheirTargets_data();
    void stripsEndOnTheirTargets();
    void firstPhaseScrollsAllStripsTogether_data() { addSpeedRows(); }
    void firstPhaseScrollsAllStripsTogether();
    void stopPhasesLeadEachReelIntoItsSettle_data() { addSpeedRows(); }
    void stopPhasesLeadEachReelIntoItsSettle();
    void settleTakesThirtyFramesThenRests_data() { addSpeedRows(); }
    void settleTakesThirtyFramesThenRests();
    void lastSettleClimbsSixHundred();
    void stopSounds_data();
    void stopSounds();
    void soundsFallAtTheEndOfEachPhase();
    void unknownSpeedRunsAsSpeedOne_data();
    void unknownSpeedRunsAsSpeedOne();
};

void TestReelFrames::framesAndPauses() {
    QFETCH(int, speed);
    QFETCH(int, pause);
    QFETCH(int, frames);
    const Plan result = plan(spreadSpin(static_cast<std::int16_t>(speed)));
    QCOMPARE(int(result.frames.size()), frames);
    for (const Frame& frame : result.frames)
        QCOMPARE(frame.pause, pause);
}

void TestReelFrames::stripsEndOnTheirTargets_data() {
    QTest::addColumn<int>("speed");
    QTest::addColumn<QVector<int>>("stops");
    for (const int speed : {1, 2, 4, 8, 10}) {
        const QByteArray name = "speed " + QByteArray::number(speed);
        QTest::newRow(name + ", all stop 1") << speed << QVector<int>{1, 1, 1, 1, 1};
        QTest::newRow(name + ", all stop 22") << speed << QVector<int>{22, 22, 22, 22, 22};
        QTest::newRow(name + ", mixed ends") << speed << QVector<int>{22, 1, 22, 1, 22};
        std::mt19937 draws(static_cast<unsigned>(speed));
        std::uniform_int_distribution<int> stop(1, 22);
        for (int i = 0; i < 4; ++i) {
            QVector<int> stops;
            for (int reel = 0; reel < 5; ++reel)
                stops << stop(draws);
            QTest::newRow(name + ", random " + QByteArray::number(i)) << speed << stops;
        }
    }
}

void TestReelFrames::stripsEndOnTheirTargets() {
    QFETCH(int, speed);
    QFETCH(QVector<int>, stops);
    const Spin spin = spinTo({stops[0], stops[1], stops[2], stops[3], stops[4]},
                             static_cast<std::int16_t>(speed));
    const Plan result = plan(spin);
    const Tops end = replay(result, int(result.frames.size()));
    for (std::size_t reel = 1; reel <= 5; ++reel)
        QCOMPARE(end[reel], spin.reeltop[reel]);
    // No strip ever leaves the band its picture can fill.
    for (const Frame& frame : result.frames)
        for (const StripMove& move : frame) {
            QVERIFY2(move.top >= -45300 && move.top <= 1055, qPrintable(QString::number(move.top)));
        }
}

void TestReelFrames::firstPhaseScrollsAllStripsTogether() {
    QFETCH(int, speed);
    QFETCH(int, framesPerPass);
    QFETCH(int, remainder);
    const Spin spin = spreadSpin(static_cast<std::int16_t>(speed));
    const std::int32_t target = spin.reeltop[1];
    const Plan result = plan(spin);
    const int step = (4050 - remainder) / (framesPerPass - 1);
    for (int frame = 0; frame < 6 * framesPerPass; ++frame) {
        const Frame& f = result.frames[static_cast<std::size_t>(frame)];
        QCOMPARE(reelsMoved(f), QStringLiteral("12345"));
        const std::int32_t expected = target - 4050 + (frame % framesPerPass) * step;
        for (const StripMove& move : f)
            QCOMPARE(move.top, expected);
    }
    QCOMPARE(topOf(result, 6 * framesPerPass - 1, 1), target - remainder);
}

// At the last frame of each stop phase, and in the frame after it, where the reel
// that is about to settle stands.
void TestReelFrames::stopPhasesLeadEachReelIntoItsSettle() {
    QFETCH(int, framesPerPass);
    QFETCH(int, stopPhaseFrames);
    QFETCH(int, remainder);
    QFETCH(int, speed);
    const Spin spin = spreadSpin(static_cast<std::int16_t>(speed));
    const Plan result = plan(spin);
    const auto T = [&spin](int reel) { return spin.reeltop[static_cast<std::size_t>(reel)]; };
    const int firstPhase = 6 * framesPerPass;
    const auto lastOfPhase = [&](int k) { return firstPhase + k * stopPhaseFrames - 1; };

    // Reels 2 and 3 end their last pass 600 below the target, less the remainder, and
    // roll on into a settle that starts 580 below.
    QCOMPARE(topOf(result, lastOfPhase(1), 2), T(2) + 600 - remainder);
    QCOMPARE(topOf(result, lastOfPhase(1) + 1, 2), T(2) + 580);
    QCOMPARE(topOf(result, lastOfPhase(2), 3), T(3) + 600 - remainder);
    QCOMPARE(topOf(result, lastOfPhase(2) + 1, 3), T(3) + 580);
    // Reel 4 ends above its target and drops to 580 below it.
    QCOMPARE(topOf(result, lastOfPhase(3), 4), T(4) - remainder);
    QCOMPARE(topOf(result, lastOfPhase(3) + 1, 4), T(4) + 580);
    // Reel 5 ends 2980 below, less the remainder, and jumps up to 600 below.
    QCOMPARE(topOf(result, lastOfPhase(4), 5), T(5) + 2980 - remainder);
    QCOMPARE(topOf(result, lastOfPhase(4) + 1, 5), T(5) + 600);

    // The reels after the one coming to rest scroll with it, at its Top without the lead.
    QCOMPARE(topOf(result, lastOfPhase(1), 3), T(2) - remainder);
    QCOMPARE(topOf(result, lastOfPhase(1), 5), T(2) - remainder);
    QCOMPARE(topOf(result, lastOfPhase(2), 4), T(3) - remainder);
    QCOMPARE(topOf(result, lastOfPhase(3), 5), T(4) - remainder);
    // ... from a pass that starts 4050 short of the scrolling reel's target.
    QCOMPARE(topOf(result, firstPhase, 3), T(2) - 4050);
    QCOMPARE(topOf(result, firstPhase, 2), T(2) - 4050 + 600);
    QCOMPARE(topOf(result, lastOfPhase(3) + 1, 5), T(5) - 4050 + 2980);
}

void TestReelFrames::settleTakesThirtyFramesThenRests() {
    QFETCH(int, speed);
    QFETCH(int, framesPerPass);
    QFETCH(int, stopPhaseFrames);
    const Spin spin = spreadSpin(static_cast<std::int16_t>(speed));
    const Plan result = plan(spin);
    const int firstPhase = 6 * framesPerPass;
    for (int k = 1; k <= 4; ++k) {
        const std::int32_t target = spin.reeltop[static_cast<std::size_t>(k)];
        const int start = firstPhase + (k - 1) * stopPhaseFrames;
        QString after;
        for (int reel = k + 1; reel <= 5; ++reel)
            after += QString::number(reel);
        for (int i = 0; i < stopPhaseFrames; ++i) {
            const Frame& frame = result.frames[static_cast<std::size_t>(start + i)];
            if (i < 30) {
                QCOMPARE(reelsMoved(frame), QString::number(k) + after);
                QCOMPARE(frame.moves[0].top, target + 580 - 20 * i);
            } else {
                QCOMPARE(reelsMoved(frame), after); // at rest: no longer moved
            }
        }
        // At speeds 1 and 2 the settle ends on the phase's last frame.
        const bool endsOnLastFrame = speed == 1 || speed == 2;
        QCOMPARE(topOf(result, start + stopPhaseFrames - 1, k) == target, endsOnLastFrame);
        QCOMPARE(replay(result, start + stopPhaseFrames)[static_cast<std::size_t>(k)], target);
    }
}

void TestReelFrames::lastSettleClimbsSixHundred() {
    const Spin spin = spreadSpin(8);
    const Plan result = plan(spin);
    const int first = int(result.frames.size()) - 31;
    for (int i = 0; i < 31; ++i) {
        const Frame& frame = result.frames[static_cast<std::size_t>(first + i)];
        QCOMPARE(reelsMoved(frame), QStringLiteral("5"));
        QCOMPARE(frame.moves[0].top, spin.reeltop[5] + 600 - 20 * i);
    }
}

void TestReelFrames::stopSounds_data() {
    QTest::addColumn<QVector<int>>("scattercells");
    QTest::addColumn<int>("scattercount");
    QTest::addColumn<int>("soundonoff");
    QTest::addColumn<int>("freespinson");
    QTest::addColumn<QString>("sounds"); // at speed 1: reels rest after 18, 48, 78, 108, 138
    const QString clicks = QStringLiteral("18:0 48:0 78:0 108:0 138:0");
    QTest::newRow("no scatter") << QVector<int>{0, 0, 0, 0, 0} << 0 << -1 << 0 << clicks;
    QTest::newRow("reel 1 alone: chime, no click") << QVector<int>{2, 0, 0, 0, 0} << 1 << -1 << 0
                                                   << QStringLiteral("18:1 48:0 78:0 108:0 138:0");
    QTest::newRow("reel 5 alone: click only")
        << QVector<int>{0, 0, 0, 0, 14} << 1 << -1 << 0 << clicks;
    QTest::newRow("reel 4 alone: click only")
        << QVector<int>{0, 0, 0, 11, 0} << 1 << -1 << 0 << clicks;
    QTest::newRow("reel 3 alone chimes") << QVector<int>{0, 0, 8, 0, 0} << 1 << -1 << 0
                                         << QStringLiteral("18:0 48:0 78:0 78:3 108:0 138:0");
    QTest::newRow("reels 2 and 5") << QVector<int>{0, 5, 0, 0, 13} << 2 << -1 << 0
                                   << QStringLiteral("18:0 48:0 48:2 78:0 108:0 138:0 138:5");
    QTest::newRow("reels 4 and 5") << QVector<int>{0, 0, 0, 12, 15} << 2 << -1 << 0
                                   << QStringLiteral("18:0 48:0 78:0 108:0 108:4 138:0 138:5");
    QTest::newRow("reels 1, 3, 4") << QVector<int>{1, 0, 7, 10, 0} << 3 << -1 << 0
                                   << QStringLiteral("18:1 48:0 78:0 78:3 108:0 108:4 138:0");
    QTest::newRow("sound off") << QVector<int>{1, 5, 7, 10, 13} << 5 << 0 << 0 << QString();
    QTest::newRow("free spin") << QVector<int>{1, 5, 7, 10, 13} << 5 << -1 << -1 << QString();
    QTest::newRow("free spin, no scatter")
        << QVector<int>{0, 0, 0, 0, 0} << 0 << -1 << -1 << QString();
}

void TestReelFrames::stopSounds() {
    QFETCH(QVector<int>, scattercells);
    QFETCH(int, scattercount);
    QFETCH(int, soundonoff);
    QFETCH(int, freespinson);
    QFETCH(QString, sounds);
    Spin spin = spreadSpin(1);
    for (std::size_t reel = 1; reel <= 5; ++reel)
        spin.scattercell[reel] = static_cast<std::int16_t>(scattercells[int(reel) - 1]);
    spin.scattercount = static_cast<std::int16_t>(scattercount);
    spin.soundonoff = static_cast<std::int16_t>(soundonoff);
    spin.freespinson = static_cast<std::int16_t>(freespinson);
    QCOMPARE(soundsOf(plan(spin)), sounds);
}

// Each sound follows the frame that brought its reel to rest: the end of the first
// phase for reel 1, the end of the stop phase reel k settled in for reel k + 1.
void TestReelFrames::soundsFallAtTheEndOfEachPhase() {
    Spin spin = spreadSpin(8);
    spin.scattercell[2] = 4;
    spin.scattercount = 1;
    QCOMPARE(soundsOf(plan(spin)), QStringLiteral("42:0 91:0 91:2 140:0 189:0 238:0"));
    spin.reelspeed = 10;
    QCOMPARE(soundsOf(plan(spin)), QStringLiteral("66:0 99:0 99:2 132:0 165:0 198:0"));
}

void TestReelFrames::unknownSpeedRunsAsSpeedOne_data() {
    QTest::addColumn<int>("speed");
    QTest::newRow("0") << 0;
    QTest::newRow("3") << 3;
    QTest::newRow("99") << 99;
    QTest::newRow("-1") << -1;
}

void TestReelFrames::unknownSpeedRunsAsSpeedOne() {
    QFETCH(int, speed);
    Spin spin = spreadSpin(static_cast<std::int16_t>(speed));
    spin.scattercell[1] = 3;
    spin.scattercount = 1;
    const Plan odd = plan(spin);
    spin.reelspeed = 1;
    const Plan fastest = plan(spin);
    QCOMPARE(int(odd.frames.size()), 169);
    QCOMPARE(odd.frames.size(), fastest.frames.size());
    for (std::size_t i = 0; i < odd.frames.size(); ++i) {
        QCOMPARE(odd.frames[i].pause, 2);
        QCOMPARE(reelsMoved(odd.frames[i]), reelsMoved(fastest.frames[i]));
        for (int m = 0; m < odd.frames[i].moveCount; ++m)
            QCOMPARE(odd.frames[i].moves[std::size_t(m)].top,
                     fastest.frames[i].moves[std::size_t(m)].top);
    }
    QCOMPARE(soundsOf(odd), soundsOf(fastest));
}

QTEST_APPLESS_MAIN(TestReelFrames)
#include "test_reelframes.moc"
