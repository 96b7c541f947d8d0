// The pay-line drawing table and the line cursor, alone: no window, no timer.
#include "windisplay/linecursor.h"
#include "windisplay/paylinetable.h"

#include <QtTest>

#include <cmath>

using paylines::drawings;

// Tests the pay-line table and the cursor as plain functions on plain data, so they run without a
// QApplication and without any clock.
class TestPaylines : public QObject {
    Q_OBJECT
  private slots:
    void cellsAreThePaidRows();
    void segmentCountsAndColours();
    void segmentsJoinExceptWhereDrawnApart();
    void endsBecomeTwipsAcrossOnly();
    void markersAndLines();
    void blinkOfOneLine();
    void blinkOfTwoLines();
    void noWonLineStopsAndKeepsTheCounters();
    void cursorFromAnyStart_data();
    void cursorFromAnyStart();
    void linesLoweredMovesToAWonLineStillPlayed();
    void aWinlineOutsideTheLinesIsNeverRead();
};

void TestPaylines::cellsAreThePaidRows() {
    // The cells of every line as the display must blink them, written out by hand from
    // the rows (T, M, B) and the snaking cell numbers.
    const int expected[26][5] = {
        {},
        {2, 5, 8, 11, 14},
        {1, 6, 7, 12, 13},
        {3, 4, 9, 10, 15},
        {1, 5, 9, 11, 13},
        {3, 5, 7, 11, 15},
        {1, 6, 8, 12, 13},
        {3, 4, 8, 10, 15},
        {2, 6, 7, 12, 14},
        {2, 4, 9, 10, 14},
        {2, 5, 7, 11, 14},
        {2, 5, 9, 11, 14},
        {1, 5, 8, 11, 13},
        {3, 5, 8, 11, 15},
        {1, 5, 7, 11, 13},
        {2, 6, 8, 12, 14},
        {3, 5, 9, 11, 15},
        {2, 4, 8, 10, 14},
        {1, 4, 7, 10, 13},
        {3, 6, 9, 12, 15},
        {2, 6, 9, 12, 14},
        {2, 4, 7, 10, 14},
        {2, 6, 8, 10, 14},
        {2, 4, 8, 12, 14},
        {1, 6, 7, 11, 15},
        {3, 4, 9, 11, 13},
    };
    // Every one of the 25 lines is checked position by position against the hand-written cells,
    // and the failing line's number is named in the message.
    for (int n = 1; n <= 25; ++n) {
        const auto cells = paylines::lineCells(n);
        for (int r = 0; r < 5; ++r)
            QVERIFY2(cells[std::size_t(r)] == expected[n][r],
                     qPrintable(QString("line %1").arg(n)));
    }
    // Numbers outside 1 to 25, including 0, a negative value and the int16 maximum, must give an
    // all-zero array rather than read past the table.
    for (int n : {0, -1, 26, 32767})
        QCOMPARE(paylines::lineCells(n), (std::array<std::int16_t, 5>{}));
}

void TestPaylines::segmentCountsAndColours() {
    // Index 0 is a placeholder, so a line's number indexes its colour directly; the values are in
    // the table's BBGGRR order.
    const std::uint32_t colours[26] = {
        0,        0xFFFF00, 0x00FF00, 0xC0C0FF, 0xC000C0, 0xFF0000, 0x0040C0, 0x0000FF, 0xFFC0C0,
        0xC00000, 0xC0E0FF, 0xFF00FF, 0x808000, 0x00C0C0, 0xFFC0FF, 0x404080, 0x000080, 0xC0C000,
        0x0080FF, 0x00FFFF, 0xC000C0, 0xC000C0, 0xC000C0, 0xC000C0, 0xC000C0, 0xC000C0};
    // Segment counts per line, again with a placeholder at index 0; the highest count is 6,
    // matching the six segment shapes the display owns.
    const int counts[26] = {0, 1, 1, 1, 2, 2, 4, 4, 5, 5, 4, 4, 5,
                            5, 6, 6, 6, 6, 6, 6, 6, 6, 5, 5, 2, 2};
    for (int n = 1; n <= 25; ++n) {
        QCOMPARE(drawings[std::size_t(n)].colour, colours[n]);
        QCOMPARE(drawings[std::size_t(n)].segmentCount, counts[n]);
    }
    // BBGGRR: line 3 is light red, line 6 dark orange.
    const paylines::Rgb lightRed = paylines::rgbOf(drawings[3].colour);
    QCOMPARE((std::array<int, 3>{lightRed.red, lightRed.green, lightRed.blue}),
             (std::array<int, 3>{255, 192, 192}));
    const paylines::Rgb orange = paylines::rgbOf(drawings[6].colour);
    QCOMPARE((std::array<int, 3>{orange.red, orange.green, orange.blue}),
             (std::array<int, 3>{192, 64, 0}));
}

void TestPaylines::segmentsJoinExceptWhereDrawnApart() {
    // Exact float equality: segments that meet must share an identical end point, with no
    // tolerance.
    const auto same = [](paylines::Point a, paylines::Point b) { return a.x == b.x && a.y == b.y; };
    for (int n = 1; n <= 25; ++n) {
        const paylines::LineDrawing& line = drawings[std::size_t(n)];
        for (int i = 1; i < line.segmentCount; ++i) {
            const paylines::Segment& a = line.segments[std::size_t(i - 1)];
            const paylines::Segment& b = line.segments[std::size_t(i)];
            // A segment may be stored from either end, so any pairing of the two ends counts as a
            // join.
            const bool joined = same(a.to, b.from) || same(a.to, b.to) || same(a.from, b.from) ||
                                same(a.from, b.to);
            const bool drawnApart = (n == 23 || n == 24) && i == (n == 23 ? 2 : 1);
            QVERIFY2(joined != drawnApart,
                     qPrintable(QString("line %1, segments %2 and %3").arg(n).arg(i).arg(i + 1)));
        }
        // Outer ends lie in the marker columns: x 870 (line 6: 720) and 11160.
        float left = 1e9f, right = 0;
        for (int i = 0; i < line.segmentCount; ++i)
            for (paylines::Point p :
                 {line.segments[std::size_t(i)].from, line.segments[std::size_t(i)].to}) {
                left = std::min(left, p.x);
                right = std::max(right, p.x);
            }
        QCOMPARE(left, n == 6 ? 720.f : 870.f);
        QCOMPARE(right, 11160.f);
    }
    QCOMPARE(drawings[23].segments[1].to.y, 5755.f);
    QCOMPARE(drawings[23].segments[2].from.y, 5750.f);
    QCOMPARE(drawings[24].segments[0].to.y, 1920.f);
    QCOMPARE(drawings[24].segments[1].from.y, 1890.f);
}

void TestPaylines::endsBecomeTwipsAcrossOnly() {
    // Only x is scaled: 870 × 1.025 = 891.75 and 11160 × 1.025 = 11439, while y 3825 stays 3825.
    const paylines::TwipsLine line1 = paylines::lineEndsInTwips(drawings[1].segments[0]);
    QCOMPARE(line1.x1, 891.75);
    QCOMPARE(line1.x2, 11439.0);
    QCOMPARE(line1.y1, 3825.0);
    QCOMPARE(line1.y2, 3825.0);
    const paylines::TwipsLine line6 = paylines::lineEndsInTwips(drawings[6].segments[0]);
    QCOMPARE(line6.x1, 738.0);
    // Every bend lies inside a reel window (1025 .. 2900, 3039 .. 4914, ... twips).
    const double windows[5][2] = {
        {1025, 2900}, {3039, 4914}, {5094, 6969}, {7124, 8999}, {9164, 11039}};
    // The bend columns scaled by 1.025, for example 9600 → 9840 and 10100 → 10352.5, must each
    // fall strictly inside one of the reel windows.
    for (float x : {2000.f, 4000.f, 6000.f, 8000.f, 9600.f, 10100.f}) {
        // A zero-length segment at x is enough, since only its first end is read.
        const double t = paylines::lineEndsInTwips({{x, 0}, {x, 0}}).x1;
        bool inside = false;
        for (const auto& w : windows)
            inside = inside || (t > w[0] && t < w[1]);
        QVERIFY2(inside, qPrintable(QString::number(x)));
    }
}

void TestPaylines::markersAndLines() {
    QCOMPARE(paylines::lineOfMarker(26), 1);
    QCOMPARE(paylines::lineOfMarker(1), 1);
    QCOMPARE(paylines::lineOfMarker(25), 25);
    for (int m : {0, -1, 27})
        QCOMPARE(paylines::lineOfMarker(m), 0);
    QCOMPARE(paylines::markersOf(1), (std::array<int, 2>{1, 26}));
    QCOMPARE(paylines::markersOf(14), (std::array<int, 2>{14, 0}));
    // 26 is a marker number, not a line number, so markersOf gives no marker for it; a 0 in the
    // pair means the line has no second marker.
    QCOMPARE(paylines::markersOf(26), (std::array<int, 2>{0, 0}));
}

namespace {
// Phases of `ticks` ticks, each with the line shown, from the state a spin leaves.
QVector<QPair<int, int>> run(const linecursor::WinLines& winline, int ticks, int linesplayed = 25) {
    // The counters as a spin leaves them: the cursor one past the last played line, no ticks
    // counted and the phase at 27. The fields are ordered currentline, flashticks, flashphase.
    linecursor::Counters c{std::int16_t(linesplayed + 1), 0, 27};
    QVector<QPair<int, int>> shown;
    for (int i = 0; i < ticks; ++i) {
        // Each call advances the counters in place and reports the line and phase to show for that
        // tick.
        const linecursor::Tick t = linecursor::advance(c, winline, linesplayed);
        shown << qMakePair(int(t.line), int(t.phase));
    }
    return shown;
}
// A line counts as won when its winline entry holds its own number; all other entries stay 0.
linecursor::WinLines won(std::initializer_list<int> lines) {
    linecursor::WinLines w{};
    for (int n : lines)
        w[std::size_t(n)] = std::int16_t(n);
    return w;
}
QVector<QPair<int, int>> onLine(int line, std::initializer_list<int> phases) {
    QVector<QPair<int, int>> v;
    for (int p : phases)
        v << qMakePair(line, p);
    return v;
}
} // namespace

void TestPaylines::blinkOfOneLine() {
    // Each line holds five ticks. The first pass after a spin runs 0 1 0 1 0, and later passes run
    // 1 0 1 0 0, which gives this 15-tick sequence for one line.
    QCOMPARE(run(won({7}), 15), onLine(7, {0, 1, 0, 1, 0, 1, 0, 1, 0, 0, 1, 0, 1, 0, 0}));
}

void TestPaylines::blinkOfTwoLines() {
    // Two won lines take turns, five ticks each, and each line's second pass switches to the later
    // pattern.
    QCOMPARE(run(won({3, 7}), 20), onLine(3, {0, 1, 0, 1, 0}) + onLine(7, {1, 0, 1, 0, 0}) +
                                       onLine(3, {1, 0, 1, 0, 0}) + onLine(7, {1, 0, 1, 0, 0}));
}

void TestPaylines::noWonLineStopsAndKeepsTheCounters() {
    // Line 7 won, but only 5 lines are played.
    linecursor::Counters c{14, 3, 1};
    const linecursor::Tick t = linecursor::advance(c, won({7}), 5);
    QVERIFY(t.stop);
    // A stopping tick leaves all three counters exactly as they were.
    QCOMPARE(c.currentline, std::int16_t(14));
    QCOMPARE(c.flashticks, std::int16_t(3));
    QCOMPARE(c.flashphase, std::int16_t(1));
    QVERIFY(linecursor::advance(c, won({}), 25).stop);
}

void TestPaylines::cursorFromAnyStart_data() {
    QTest::addColumn<int>("currentline");
    QTest::addColumn<int>("flashticks");
    QTest::addColumn<int>("flashphase");
    QTest::addColumn<int>("line");
    QTest::addColumn<int>("phase");
    QTest::addColumn<int>("ticksAfter");
    // A refused no-credit press used to put the cursor to 0: it moves on by rule b.
    QTest::newRow("cursor 0") << 0 << 2 << 0 << 9 << 1 << 1;
    QTest::newRow("below 0") << -40 << 2 << 0 << 9 << 1 << 1;
    QTest::newRow("lines button left 16") << 9 << 2 << 16 << 9 << 0 << 3;
    QTest::newRow("fifth tick") << 9 << 4 << 0 << 9 << 0 << 5;
    QTest::newRow("sixth moves on") << 9 << 5 << 0 << 12 << 1 << 1;
    QTest::newRow("past the last wraps") << 12 << 5 << 1 << 9 << 0 << 1;
    QTest::newRow("phase at its limit") << 9 << 1 << 32767 << 9 << 0 << 2;
}

void TestPaylines::cursorFromAnyStart() {
    QFETCH(int, currentline);
    QFETCH(int, flashticks);
    QFETCH(int, flashphase);
    linecursor::Counters c{std::int16_t(currentline), std::int16_t(flashticks),
                           std::int16_t(flashphase)};
    const linecursor::Tick t = linecursor::advance(c, won({9, 12}), 25);
    QTEST(int(t.line), "line");
    QTEST(int(t.phase), "phase");
    QTEST(int(c.flashticks), "ticksAfter");
    // After any tick the cursor stands on the line just shown.
    QCOMPARE(int(c.currentline), int(t.line));
}

void TestPaylines::linesLoweredMovesToAWonLineStillPlayed() {
    linecursor::Counters c{14, 2, 1}; // line 14 standing at phase 1
    const linecursor::Tick t = linecursor::advance(c, won({3, 14}), 5);
    QCOMPARE(t.line, std::int16_t(3));
    QCOMPARE(c.flashticks, std::int16_t(1));
}

void TestPaylines::aWinlineOutsideTheLinesIsNeverRead() {
    // More lines than exist: only 1 .. 25 are looked at.
    linecursor::Counters c{26, 0, 27};
    const linecursor::Tick t = linecursor::advance(c, won({25}), 30);
    QCOMPARE(t.line, std::int16_t(25));
    QCOMPARE(linecursor::wonLines(won({25}), 30), 1);
}

// No QApplication is made, since nothing here is a widget.
QTEST_APPLESS_MAIN(TestPaylines)
#include "test_paylines.moc"
