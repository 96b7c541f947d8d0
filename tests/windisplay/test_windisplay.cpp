// The win displays and the pay-line view on the seam alone, on the virtual clock.
#include "../support/featurefixture.h"

#include "gamecore/linedisplay.h"
#include "windisplay/paylinetable.h"
#include "windisplay/windisplay.h"

#include <QtTest>

#include <array>
#include <cmath>
#include <vector>

namespace {

// Wires the three timers a win display owns to its handlers, counting line-display ticks so a test
// can step exactly one.
struct Fixture : FeatureFixture {
    Fixture() {
        setTick(tmrlineflash, [this] {
            ++lineTicks;
            wd.tmrlineflash_Timer();
        });
        setTick(Timer4, [this] { wd.Timer4_Timer(); });
        setTick(Timerscatters, [this] { wd.Timerscatters_Timer(); });
        // Shown as the game shows its window, so the controls' own flags are live.
        window.show();
        // All 25 lines played and sound on; -1 is the game's true, as the store's "-1" is.
        linesplayed = 25;
        mod.soundonoff = -1;
        // What a spin leaves for the display's first tick.
        currentline = 26;
        mod.flashphase = 27;
    }
    // Marks `line` as won with a run of `run` matching symbols.
    void win(int line, int run) {
        winline[std::size_t(line)] = int16_t(line);
        matchcount[std::size_t(line)] = int16_t(run);
    }
    // Runs the line display's next tick (and whatever is due with it).
    void lineTick() {
        // Advancing by 0 first runs anything already due; then 1 ms steps go on until the next
        // line tick, for at most a second.
        const int before = lineTicks;
        for (int ms = 0; ms < 1000 && lineTicks == before; ++ms)
            clock.advance(ms == 0 ? 0 : 1);
        // The loop stops on the first change, so reaching here with no tick fails. A failed
        // QVERIFY returns from this helper only, and the calling test goes on.
        QVERIFY(lineTicks == before + 1);
    }
    // isHidden reads the widget's own flag, so these work whatever the parent window shows.
    bool segmentShown(int i) const { return !Lineflash[std::size_t(i)]->isHidden(); }
    bool markerShown(int m) const { return !lin[std::size_t(m)]->isHidden(); }
    bool cellShown(int x) const { return !flasher[std::size_t(x)]->isHidden(); }
    // Counts how many of the six segment shapes are shown.
    int shownSegments() const {
        int shown = 0;
        for (int i = 1; i <= 6; ++i)
            shown += segmentShown(i);
        return shown;
    }
    // Segment i holds segment s of line n, in twips, in n's colour.
    bool holds(int i, int n, int s) const {
        // Shape i is compared with segment s of line n converted to twips, with exact double
        // equality and the line's colour as the border.
        const LineShape* shape = Lineflash[std::size_t(i)];
        const paylines::TwipsLine t = paylines::lineEndsInTwips(
            paylines::drawings[std::size_t(n)].segments[std::size_t(s - 1)]);
        const paylines::Rgb rgb = paylines::rgbOf(paylines::drawings[std::size_t(n)].colour);
        return shape->X1() == t.x1 && shape->Y1() == t.y1 && shape->X2() == t.x2 &&
               shape->Y2() == t.y2 && shape->borderColor() == QColor(rgb.red, rgb.green, rgb.blue);
    }

    // Built after the fixture's bases, so `seam` and every control it reaches already exist.
    WinDisplay wd{seam};
    int lineTicks = 0;
};

} // namespace

class TestWinDisplay : public QObject {
    Q_OBJECT
  private slots:
    void drawwinlineWritesItsLineAndNoOther();
    void everyLineLiesWhereItIsDrawn();
    void markersStandInTheirColumns();
    void aNumberThatIsNoLineDrawsNothing();
    void runOfThreeWithAWildBlinksAndAnimates();
    void firstPassAfterADisplayStoppedMidLine_data();
    void firstPassAfterADisplayStoppedMidLine();
    void onePausePerTickAndNoneWhenNothingIsWon();
    void linesLoweredLeavesNoStrokeOfTheStandingLine_data();
    void linesLoweredLeavesNoStrokeOfTheStandingLine();
    void endLineDisplayTakesDownTheStandingLine();
    void scatterFramesRunOnTheirCells();
    void viewEntryAndReturn_data();
    void viewEntryAndReturn();
    void viewIsRefused_data();
    void viewIsRefused();
    void viewEntryTwiceAndSilentWithSoundOff();
    void hoverDrawsTheMarkersLine();
    void returnResumesTheDisplayWhereItStopped();
    void nothingRunsOnAfterTheClose();
};

void TestWinDisplay::drawwinlineWritesItsLineAndNoOther() {
    Fixture d;
    // Line 14 at phase 0: six segments placed, all hidden, its marker shown.
    auto cells = d.wd.drawwinline(14, 0);
    QCOMPARE(cells, (std::array<int16_t, 5>{1, 5, 7, 11, 13}));
    for (int i = 1; i <= 6; ++i)
        QVERIFY(d.holds(i, 14, i));
    QCOMPARE(d.shownSegments(), 0);
    QVERIFY(d.markerShown(14));
    // Line 4 at phase 1: two segments shown, the four it leaves are off.
    cells = d.wd.drawwinline(4, 1);
    QCOMPARE(cells, (std::array<int16_t, 5>{1, 5, 9, 11, 13}));
    QVERIFY(d.holds(1, 4, 1) && d.holds(2, 4, 2));
    QVERIFY(d.segmentShown(1) && d.segmentShown(2));
    QCOMPARE(d.shownSegments(), 2);
    // Phase 1 is the inverse: the segments are shown and the marker is hidden.
    QVERIFY(!d.markerShown(4));
    // Line 1's two markers go together; a phase of -1 shows segment and markers.
    d.wd.drawwinline(1, 1);
    QVERIFY(!d.markerShown(1) && !d.markerShown(26));
    QCOMPARE(d.shownSegments(), 1);
    d.wd.drawwinline(1, 0);
    QVERIFY(d.markerShown(1) && d.markerShown(26));
    QCOMPARE(d.shownSegments(), 0);
    d.wd.drawwinline(1, -1);
    QVERIFY(d.markerShown(1) && d.markerShown(26) && d.segmentShown(1));
    // 10 pixels wide at 1:1.
    QCOMPARE(d.Lineflash[1]->borderWidth(), 10);
}

void TestWinDisplay::everyLineLiesWhereItIsDrawn() {
    // Every line's colour and segment ends in drawing units, copied by hand from the
    // drawing of the 25 lines; some segments run from their right-hand end.
    struct Line {
        int n;
        QColor colour; // red, green, blue
        std::vector<std::array<float, 4>> segments;
    };
    const QColor purple(192, 0, 192);
    // clang-format off
    const Line lines[] = {
        {1, {0, 255, 255}, {{870, 3825, 11160, 3825}}},
        {2, {0, 255, 0}, {{870, 1920, 11160, 1920}}},
        {3, {255, 192, 192}, {{870, 5750, 11160, 5750}}},
        {4, purple, {{6000, 5750, 870, 870}, {6000, 5750, 11160, 870}}},
        {5, {0, 0, 255}, {{6000, 1920, 870, 6690}, {6000, 1920, 11160, 6690}}},
        {6, {192, 64, 0}, {{720, 1450, 4000, 1450}, {4000, 1450, 6000, 3850}, {6000, 3850, 8000, 1450},
                           {8000, 1450, 11160, 1450}}},
        {7, {255, 0, 0}, {{870, 6200, 4000, 6200}, {4000, 6200, 6000, 3850}, {6000, 3850, 8000, 6200},
                          {8000, 6200, 11160, 6200}}},
        {8, {192, 192, 255}, {{870, 3000, 2000, 3000}, {2000, 3000, 4000, 1920}, {4000, 1920, 8000, 1920},
                              {8000, 1920, 9600, 3000}, {9600, 3000, 11160, 3000}}},
        {9, {0, 0, 192}, {{870, 4600, 2000, 4600}, {2000, 4600, 4000, 5750}, {4000, 5750, 8000, 5750},
                          {8000, 5750, 9600, 4600}, {9600, 4600, 11160, 4600}}},
        {10, {255, 224, 192}, {{870, 3350, 4000, 3350}, {4000, 3350, 6000, 1920}, {6000, 1920, 8000, 3350},
                               {8000, 3350, 11160, 3350}}},
        {11, {255, 0, 255}, {{870, 4300, 4000, 4300}, {4000, 4300, 6000, 5750}, {6000, 5750, 8000, 4300},
                             {8000, 4300, 11160, 4300}}},
        {12, {0, 128, 128}, {{870, 2200, 2000, 2200}, {2000, 2200, 4000, 3350}, {4000, 3350, 8000, 3350},
                             {8000, 3350, 9600, 2200}, {9600, 2200, 11160, 2200}}},
        {13, {192, 192, 0}, {{870, 5450, 2000, 5450}, {2000, 5450, 4000, 4300}, {4000, 4300, 8000, 4300},
                             {8000, 4300, 9600, 5450}, {9600, 5450, 11160, 5450}}},
        {14, {255, 192, 255}, {{870, 1420, 2000, 1420}, {2000, 1420, 4000, 3825}, {4000, 3825, 6000, 1860},
                               {6000, 1860, 8000, 3825}, {8000, 3825, 10100, 1420}, {11160, 1420, 10100, 1420}}},
        {15, {128, 64, 64}, {{870, 3825, 2000, 3825}, {2000, 3825, 4000, 1860}, {4000, 1860, 6000, 3825},
                             {6000, 3825, 8000, 1860}, {8000, 1860, 10100, 3825}, {10100, 3825, 11160, 2520}}},
        {16, {128, 0, 0}, {{870, 5750, 2000, 5750}, {4000, 3825, 2000, 5750}, {4000, 3825, 6000, 5750},
                           {6000, 5750, 8000, 3825}, {8000, 3825, 10100, 5750}, {10100, 5750, 11160, 5750}}},
        {17, {0, 192, 192}, {{870, 3825, 2000, 3825}, {2000, 3825, 4000, 5750}, {4000, 5750, 6000, 3825},
                             {6000, 3825, 8000, 5750}, {8000, 5750, 10100, 3825}, {10100, 3825, 11160, 5070}}},
        {18, {255, 128, 0}, {{870, 1920, 2000, 1920}, {2000, 1920, 4000, 5750}, {4000, 5750, 6000, 1860},
                             {6000, 1860, 8000, 5750}, {8000, 5750, 10100, 1920}, {10100, 1920, 11160, 1920}}},
        {19, {255, 255, 0}, {{870, 6200, 2000, 6200}, {2000, 6200, 4000, 1860}, {4000, 1860, 6000, 5750},
                             {6000, 5750, 8000, 1860}, {8000, 1860, 10100, 6200}, {10100, 6200, 11160, 6200}}},
        {20, purple, {{870, 4300, 2000, 4300}, {2000, 4300, 4000, 1860}, {4000, 1860, 6000, 5750},
                      {6000, 5750, 8000, 1860}, {8000, 1860, 10100, 4300}, {10100, 4300, 11160, 4300}}},
        {21, purple, {{870, 3350, 2000, 3350}, {2000, 3350, 4000, 5750}, {4000, 5750, 6000, 1890},
                      {6000, 1890, 8000, 5750}, {8000, 5750, 10100, 3350}, {10100, 3350, 11160, 3350}}},
        {22, purple, {{870, 3000, 2000, 3000}, {2000, 3000, 4000, 1890}, {4000, 1890, 8000, 5750},
                      {8000, 5750, 10100, 3000}, {10100, 3000, 11160, 3000}}},
        {23, purple, {{870, 4600, 2000, 4600}, {2000, 4600, 4000, 5755}, {4000, 5750, 8000, 1890},
                      {8000, 1890, 10100, 4600}, {10100, 4600, 11160, 4600}}},
        {24, purple, {{870, 1920, 6000, 1920}, {6000, 1890, 11160, 6500}}},
        {25, purple, {{870, 5750, 6000, 5750}, {6000, 5750, 11160, 1100}}},
    };
    // clang-format on
    Fixture d;
    // Drawn at phase 1 so every segment the line uses is visible; exactly that many shapes must be
    // shown.
    for (const Line& line : lines) {
        d.wd.drawwinline(line.n, 1);
        const int k = int(line.segments.size());
        QCOMPARE(d.shownSegments(), k);
        for (int i = 1; i <= k; ++i) {
            const LineShape* shape = d.Lineflash[std::size_t(i)];
            const auto& s = line.segments[std::size_t(i - 1)];
            // One drawing unit across is 1.025 twips, one down a twip.
            const std::array<double, 4> twips{1.025 * s[0], s[1], 1.025 * s[2], s[3]};
            const std::array<double, 4> placed{shape->X1(), shape->Y1(), shape->X2(), shape->Y2()};
            // A tolerance of 1e-6, because the across-scaling by 1.025 is done in floating point.
            for (int e = 0; e < 4; ++e)
                QVERIFY2(std::abs(placed[std::size_t(e)] - twips[std::size_t(e)]) < 1e-6,
                         qPrintable(QStringLiteral("line %1, segment %2: %3 for %4")
                                        .arg(line.n)
                                        .arg(i)
                                        .arg(placed[std::size_t(e)])
                                        .arg(twips[std::size_t(e)])));
            QCOMPARE(shape->borderColor(), line.colour);
        }
    }
}

void TestWinDisplay::markersStandInTheirColumns() {
    // Row by row from the top, the markers of the left and of the right column; 26 is
    // line 1's right-hand marker.
    const int tops[13] = {765,  1215, 1650, 2085, 2535, 2970, 3405,
                          3855, 4290, 4725, 5175, 5610, 6045};
    // The left column holds markers 1 to 13 and the right column 14 to 26, each order written out
    // row by row.
    const int left[13] = {4, 6, 2, 12, 8, 10, 1, 11, 9, 13, 3, 7, 5};
    const int right[13] = {25, 14, 18, 15, 22, 21, 26, 20, 23, 17, 16, 19, 24};
    Fixture d;
    QSet<int> placed;
    for (int row = 0; row < 13; ++row)
        for (const auto& [column, m] : {std::pair{525, left[row]}, std::pair{11115, right[row]}}) {
            const Image* marker = d.lin[std::size_t(m)];
            const QString where = QStringLiteral("lin(%1)").arg(m);
            QVERIFY2(marker->Left() == column && marker->Top() == tops[row], qPrintable(where));
            QVERIFY2(marker->Width() == 390 && marker->Height() == 405, qPrintable(where));
            // At 1:1, 15 twips to a pixel.
            QVERIFY2(marker->geometry() == QRect(column / 15, tops[row] / 15, 26, 27),
                     qPrintable(where));
            placed << m;
        }
    // All 26 markers were placed, each exactly once.
    QCOMPARE(placed.size(), 26);
}

void TestWinDisplay::aNumberThatIsNoLineDrawsNothing() {
    Fixture d;
    d.wd.drawwinline(14, 1);
    for (int n : {0, 26, -1, 32767}) {
        QCOMPARE(d.wd.drawwinline(n, 0), (std::array<int16_t, 5>{}));
        QCOMPARE(d.shownSegments(), 6);
        QVERIFY(!d.markerShown(14));
    }
    // A won line whose record holds no line number: no stroke, no cell.
    Fixture e;
    // Entry 3 is marked won with 30, which is no line, so six ticks must draw nothing, show no
    // cell and mark no cell to animate.
    e.winline[3] = 30;
    e.matchcount[3] = 3;
    e.specialcell[0] = 0;
    e.tmrlineflash->setEnabled(true);
    for (int t = 0; t < 6; ++t) {
        e.lineTick();
        QCOMPARE(e.shownSegments(), 0);
        for (int x = 1; x <= 15; ++x)
            QVERIFY(!e.cellShown(x));
        QCOMPARE(e.animatecell, spinoutcome::OutcomeRecords::CellArray{});
    }
}

void TestWinDisplay::runOfThreeWithAWildBlinksAndAnimates() {
    Fixture d;
    d.win(1, 3);
    d.specialcell[5] = 5;   // the wild inside the run
    d.specialcell[11] = 11; // a wild on reel 4, outside the run of three
    d.tmrlineflash->setEnabled(true);
    d.Timer4->setEnabled(true);
    const int phases[] = {0, 1, 0, 1, 0, 1, 0, 1, 0, 0, 1, 0};
    // Cells 2 and 8 blink with the segment, while the wild on cell 5 stays shown and is marked to
    // animate. The wild on cell 11 lies past the run and is never shown or marked.
    for (int phase : phases) {
        d.lineTick();
        QCOMPARE(d.segmentShown(1), phase == 1);
        QCOMPARE(d.markerShown(1), phase == 0);
        QCOMPARE(d.markerShown(26), phase == 0);
        QCOMPARE(d.cellShown(2), phase == 1);
        QCOMPARE(d.cellShown(8), phase == 1);
        QVERIFY(d.cellShown(5));
        QCOMPARE(d.animatecell[5], int16_t(1));
        QVERIFY(!d.cellShown(11));
        QCOMPARE(d.animatecell[11], int16_t(0));
    }
    // The wild frames run on cell 5 alone, 18 then 1, through the line ticks.
    d.tmrlineflash->setEnabled(false);
    QVector<int> frames;
    for (int t = 0; t < 20; ++t) {
        d.clock.advance(100);
        frames << d.animframe;
        // Cell 5 shows frame animframe of the wild images on every step.
        QCOMPARE(d.flasher[5]->picture(), d.ImageList2.ListImages(d.animframe));
        QVERIFY(d.cellShown(5));
    }
    // The frames climb to 18 and wrap back to 1, and no frame above 18 occurs.
    const auto at18 = frames.indexOf(18);
    QVERIFY(at18 >= 0 && at18 + 1 < frames.size());
    QCOMPARE(frames[at18 + 1], 1);
    QCOMPARE(*std::max_element(frames.begin(), frames.end()), 18);
    QVERIFY(!d.cellShown(11));
}

void TestWinDisplay::firstPassAfterADisplayStoppedMidLine_data() {
    // A spin stops the display wherever it stands: at start-up, or any tick into a line.
    QTest::addColumn<int>("ticksLeft");
    // Six starts, from no tick spent up to all five ticks of a line spent.
    for (int ticks = 0; ticks <= 5; ++ticks)
        QTest::addRow("stopped after tick %d", ticks) << ticks;
}

void TestWinDisplay::firstPassAfterADisplayStoppedMidLine() {
    QFETCH(int, ticksLeft);
    Fixture d;
    d.flashticks = int16_t(ticksLeft);
    d.win(1, 3);
    d.win(7, 3);
    d.tmrlineflash->setEnabled(true);
    // Line 1 gets its five ticks, first drawn on the second; then line 7.
    const QVector<QPair<int, int>> expected{{1, 0}, {1, 1}, {1, 0}, {1, 1}, {1, 0},
                                            {7, 1}, {7, 0}, {7, 1}, {7, 0}, {7, 0}};
    QVector<QPair<int, int>> seen;
    for (int t = 0; t < expected.size(); ++t) {
        d.lineTick();
        const int line = d.holds(1, 1, 1) ? 1 : (d.holds(1, 7, 1) ? 7 : 0);
        seen << qMakePair(line, int(d.segmentShown(1)));
        // A line's marker is shown exactly when its segment is not.
        QCOMPARE(d.markerShown(line), !d.segmentShown(1));
    }
    QCOMPARE(seen, expected);
}

void TestWinDisplay::onePausePerTickAndNoneWhenNothingIsWon() {
    Fixture d;
    d.win(7, 3);
    d.tmrlineflash->setEnabled(true);
    for (int t = 0; t < 7; ++t)
        d.lineTick();
    // Seven ticks make seven pauses of 100 ms each, and the clock ends at 800 ms, not 100 ms per
    // tick plus the pauses.
    QCOMPARE(d.clock.pauses(), std::vector<int>(7, 100));
    QCOMPARE(d.clock.now(), qint64(800)); // a tick each 100 ms, each blocking 100 ms

    // A scatter-only win: the first tick stops the display, draws and waits nothing.
    Fixture s;
    // No line is won, so the first tick turns the line timer off without pausing or drawing, and
    // all 26 markers stay shown.
    s.tmrlineflash->setEnabled(true);
    s.lineTick();
    QVERIFY(!s.tmrlineflash->isEnabled());
    QVERIFY(s.clock.pauses().empty());
    QCOMPARE(s.shownSegments(), 0);
    for (int m = 1; m <= 26; ++m)
        QVERIFY(s.markerShown(m));
}

void TestWinDisplay::linesLoweredLeavesNoStrokeOfTheStandingLine_data() {
    QTest::addColumn<int>("lowered");
    QTest::addColumn<bool>("displayGoesOn");
    QTest::newRow("to 5, line 3 kept") << 5 << true;
    QTest::newRow("to 1, none kept") << 1 << false;
}

void TestWinDisplay::linesLoweredLeavesNoStrokeOfTheStandingLine() {
    QFETCH(int, lowered);
    QFETCH(bool, displayGoesOn);
    Fixture d;
    d.win(3, 3);
    d.win(14, 4);
    d.tmrlineflash->setEnabled(true);
    for (int t = 0; t < 6; ++t) // line 3 five ticks, then line 14 at phase 1
        d.lineTick();
    QCOMPARE(d.currentline, int16_t(14));
    QCOMPARE(d.shownSegments(), 6);
    QVERIFY(!d.markerShown(14));
    QVERIFY(d.cellShown(1) && d.cellShown(5) && d.cellShown(7) && d.cellShown(11));

    // The lines button: fewer lines, the cell boxes hidden, its loop counter left at 16.
    d.linesplayed = int16_t(lowered);
    for (int x = 1; x <= 15; ++x)
        d.flasher[std::size_t(x)]->hide();
    d.mod.flashphase = 16;
    d.lineTick();
    QCOMPARE(d.tmrlineflash->isEnabled(), displayGoesOn);
    QCOMPARE(d.shownSegments(), 0);
    QVERIFY(d.markerShown(14));
    if (displayGoesOn) {
        QCOMPARE(d.currentline, int16_t(3));
        d.lineTick();
        QCOMPARE(d.shownSegments(), 1); // line 3 alone at phase 1
        QVERIFY(d.holds(1, 3, 1));
        QVERIFY(!d.markerShown(3) && d.markerShown(14));
    }
}

void TestWinDisplay::endLineDisplayTakesDownTheStandingLine() {
    Fixture d;
    d.win(1, 3);
    d.specialcell[5] = 5;
    d.tmrlineflash->setEnabled(true);
    d.lineTick();
    d.lineTick(); // line 1 at phase 1
    QVERIFY(!d.markerShown(1) && d.cellShown(2));
    endLineDisplay(d.seam);
    QVERIFY(!d.tmrlineflash->isEnabled());
    QCOMPARE(d.shownSegments(), 0);
    QVERIFY(d.markerShown(1) && d.markerShown(26));
    QVERIFY(!d.cellShown(2) && !d.cellShown(8));
    QVERIFY(d.cellShown(5)); // the wild stays with its animation
    QCOMPARE(standingLine(d), 0);
}

void TestWinDisplay::scatterFramesRunOnTheirCells() {
    Fixture d;
    // scattercell is indexed by reel: cell 5 sits on reel 2 and cell 10 on reel 4, while 3 is no
    // cell of reel 5 and must never be shown.
    d.scattercell[2] = 5;
    d.scattercell[4] = 10;
    d.scattercell[5] = 3; // not one of reel 5's cells
    d.Timerscatters->setEnabled(true);
    // Scatter frames step every 100 ms and run 1 to 13: 1300 ms shows 13, 1400 wraps to 1, and
    // 2700 is one wrap later, again 1.
    const QList<QPair<int, int>> frameAt = {{100, 1}, {200, 2}, {1300, 13}, {1400, 1}, {2700, 1}};
    for (const auto& [ms, frame] : frameAt) {
        // Advances by the difference so each check lands exactly on its time.
        d.clock.advance(ms - d.clock.now());
        QCOMPARE(d.scatterframe, int16_t(frame));
        for (int x : {5, 10}) {
            QVERIFY(d.cellShown(x));
            QCOMPARE(d.flasher[std::size_t(x)]->picture(), d.ImageList1.ListImages(frame));
        }
        QVERIFY(!d.cellShown(3));
    }
}

namespace {
// Everything the view changes, as a player would read it off the screen.
struct ViewState {
    // Sixteen flags, all bool, compared byte by byte and printed one character per field in
    // declaration order.
    bool takewin, segments, bar, reels, windows, cells, markersShown, markersEnabled, returnBar,
        menu, keyPreview, tmrlineflash, tmrautospin, Timerscatters, Timer4, viewHeld;
};
ViewState read(const Fixture& d) {
    // The reels and windows count as shown only when all five are; the cells and segments count
    // when any one is. The markers count as shown or enabled only when all 26 are.
    bool reels = true, windows = true, cells = false, shown = true, enabled = true,
         segments = false;
    for (int r = 1; r <= 5; ++r) {
        reels = reels && !d.reelStrip(r)->isHidden();
        windows = windows && !d.reelWindow(r)->isHidden();
    }
    for (int x = 1; x <= 15; ++x)
        cells = cells || d.cellShown(x);
    for (int m = 1; m <= 26; ++m) {
        shown = shown && d.markerShown(m);
        enabled = enabled && isOwnEnabled(d.lin[std::size_t(m)]);
    }
    for (int i = 1; i <= 6; ++i)
        segments = segments || d.segmentShown(i);
    return {!d.takewin->isHidden(),
            segments,
            !d.panfreespin->isHidden(),
            reels,
            windows,
            cells,
            shown,
            enabled,
            !d.Btnreturn2game->isHidden(),
            !d.menupic->isHidden(),
            d.KeyPreview,
            d.tmrlineflash->isEnabled(),
            d.tmrautospin->isEnabled(),
            d.Timerscatters->isEnabled(),
            d.Timer4->isEnabled(),
            d.lock.paylineViewOpen()};
}
bool operator==(const ViewState& a, const ViewState& b) {
    // Valid only while ViewState holds nothing but bools.
    return std::memcmp(&a, &b, sizeof a) == 0;
}
// QCOMPARE prints a mismatch through this overload; the string is allocated with qstrdup, which
// QtTest frees with delete[].
char* toString(const ViewState& s) {
    const bool* f = &s.takewin;
    QByteArray text;
    for (std::size_t i = 0; i < sizeof s; ++i)
        text += f[i] ? '1' : '0';
    return qstrdup(text.constData());
}

// A game between spins, lines blinking, scatters animating, the menu open.
void inPlay(Fixture& d, int16_t autoplay) {
    d.autoplay = autoplay;
    d.win(7, 3);
    d.tmrlineflash->setEnabled(true);
    d.lineTick();
    d.lineTick(); // line 7 at phase 1: its marker hidden, segments and cells shown
    d.Timer4->setEnabled(true);
    d.Timerscatters->setEnabled(true);
    d.tmrautospin->setEnabled(autoplay > 0);
    for (int n = 1; n <= 26; ++n)
        d.lin[std::size_t(n)]->setEnabled(false);
    d.menupic->show();
    // The sounds of setting up are forgotten, so only the view's own click is counted.
    d.sound.clear();
}
} // namespace

void TestWinDisplay::viewEntryAndReturn_data() {
    QTest::addColumn<int>("autoplay");
    QTest::newRow("autoplay off") << 0;
    QTest::newRow("autoplay on") << 10;
}

void TestWinDisplay::viewEntryAndReturn() {
    QFETCH(int, autoplay);
    Fixture d;
    inPlay(d, int16_t(autoplay));
    // Entering the view hides the game, the strokes, the cells and the menu, stops every timer but
    // Timer4, enables the markers, shows the return button and holds the view lock, with one menu
    // click sound.
    d.wd.viewpaylines_Click();
    // takewin segs bar reels windows cells markers(shown, enabled) return menu keys
    // line auto scatters Timer4 held
    const ViewState inView{false, false, false, false, false, false, true, true,
                           true,  false, false, false, false, false, true, true};
    QCOMPARE(read(d), inView);
    QCOMPARE(d.sound.clips(), QVector<int>{int(Clip::menuclicksound)});
    QVERIFY(!d.lock.mayStartSpin());

    // Returning restores the reels and the bar, turns the line display back on, and turns autospin
    // back on only when autoplay is positive. The scatter timer stays off and the markers are
    // disabled again.
    d.wd.Btnreturn2game_Click();
    const ViewState back{false, false, true, true, true,         false, true, false,
                         false, false, true, true, autoplay > 0, false, true, false};
    QCOMPARE(read(d), back);
    // While the view is open no spin may start; after the return one may.
    QVERIFY(d.lock.mayStartSpin());
}

void TestWinDisplay::viewIsRefused_data() {
    QTest::addColumn<int>("why");
    QTest::newRow("free spins") << 0;
    QTest::newRow("take-win waits") << 1;
    QTest::newRow("spin runs") << 2;
    QTest::newRow("jackpot runs") << 3;
    QTest::newRow("gamble panel shown") << 4;
}

void TestWinDisplay::viewIsRefused() {
    QFETCH(int, why);
    Fixture d;
    inPlay(d, 0);
    // Five causes that refuse the view: free spins on, the take-win button waiting, a spin
    // running, the jackpot running, or the gamble panel shown.
    switch (why) {
    case 0:
        d.freespinson = -1;
        break;
    case 1:
        d.takewin->show();
        break;
    case 2:
        d.lock.hold(PlayLock::Hold::spin, true);
        break;
    case 3:
        d.lock.hold(PlayLock::Hold::jackpot, true);
        break;
    case 4:
        d.pandouble->show();
        break;
    }
    const ViewState before = read(d);
    const qint64 now = d.clock.now();
    d.wd.viewpaylines_Click();
    // A refusal changes nothing a player could see: no click sound and not even a yield of the
    // clock.
    QCOMPARE(read(d), before);
    QVERIFY(d.sound.clips().isEmpty());
    QCOMPARE(d.clock.now(), now); // not even a yield
}

void TestWinDisplay::viewEntryTwiceAndSilentWithSoundOff() {
    Fixture d;
    inPlay(d, 0);
    d.mod.soundonoff = 0;
    // With sound off, entering the view makes no click.
    d.wd.viewpaylines_Click();
    QVERIFY(d.sound.clips().isEmpty());
    d.mod.soundonoff = -1;
    d.menupic->show();
    const ViewState first = read(d);
    // A second entry while the view is open makes its click and hides the menu again, but changes
    // nothing else.
    d.wd.viewpaylines_Click();
    QCOMPARE(d.sound.clips(), QVector<int>{int(Clip::menuclicksound)});
    QVERIFY(d.menupic->isHidden());
    ViewState second = read(d);
    second.menu = true;
    QCOMPARE(second, first);
}

void TestWinDisplay::hoverDrawsTheMarkersLine() {
    Fixture d;
    d.wd.viewpaylines_Click();
    d.wd.lin_MouseMove(14);
    QCOMPARE(d.shownSegments(), 6);
    for (int i = 1; i <= 6; ++i)
        QVERIFY(d.holds(i, 14, i));
    d.wd.lin_MouseMove(26);
    QCOMPARE(d.shownSegments(), 1);
    QVERIFY(d.holds(1, 1, 1));
    d.wd.lin_MouseMove(20);
    d.wd.lin_MouseMove(1);
    QCOMPARE(d.shownSegments(), 1);
    QVERIFY(d.holds(1, 1, 1));
    for (int m = 1; m <= 26; ++m)
        QVERIFY(d.markerShown(m)); // the hover leaves the markers alone
    for (int m : {0, 27, -5}) {
        d.wd.lin_MouseMove(m);
        QCOMPARE(d.shownSegments(), 1);
        QVERIFY(d.holds(1, 1, 1));
    }
    // The return takes the hovered line down.
    d.wd.Btnreturn2game_Click();
    QCOMPARE(d.shownSegments(), 0);
}

void TestWinDisplay::returnResumesTheDisplayWhereItStopped() {
    Fixture d;
    d.win(7, 3);
    d.win(9, 3);
    d.tmrlineflash->setEnabled(true);
    for (int t = 0; t < 3; ++t)
        d.lineTick(); // line 7, third tick
    d.wd.viewpaylines_Click();
    d.clock.advance(2000);
    QCOMPARE(d.currentline, int16_t(7));
    QCOMPARE(d.flashticks, int16_t(3));
    d.wd.Btnreturn2game_Click();
    const int expected[] = {1, 0, 1}; // ticks 4 and 5 of line 7, then line 9
    const int lines[] = {7, 7, 9};
    for (int t = 0; t < 3; ++t) {
        d.lineTick();
        QCOMPARE(d.currentline, int16_t(lines[t]));
        QCOMPARE(d.mod.flashphase, int16_t(expected[t]));
    }
}

// A click queued before the close's save lands after it: the return must not switch the
// line display or the autoplay clock back on, and no tick may draw.
void TestWinDisplay::nothingRunsOnAfterTheClose() {
    Fixture d;
    d.win(7, 3);
    d.autoplay = 10;
    d.wd.viewpaylines_Click();
    // The close holds the lock and its save has stopped every timer before the queued return
    // arrives.
    d.lock.hold(PlayLock::Hold::close, true);
    for (GameTimer* timer : d.allTimers())
        timer->setEnabled(false);
    d.wd.Btnreturn2game_Click();
    QVERIFY(!d.tmrlineflash->isEnabled());
    QVERIFY(!d.tmrautospin->isEnabled());
    // A tick that still arrives after the close must draw nothing.
    d.wd.tmrlineflash_Timer();
    QCOMPARE(d.shownSegments(), 0);
}

// Makes a QApplication, which the fixture's widgets need.
QTEST_MAIN(TestWinDisplay)
#include "test_windisplay.moc"
