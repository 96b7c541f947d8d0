// Valuing a draw: which hit sums pay, scatter pays, played and unplayed lines, lines
// that pay several symbols at once, and what the opening of the evaluation resets.
#include "spinfixture.h"

#include "shared/gamestate.h"
#include "shared/playerslot.h"
#include "spinoutcome/spinengine.h"

#include <QtTest>

#include <limits>

using namespace spinoutcome;

Q_DECLARE_METATYPE(Stops)

namespace {

GameState betOf(int lines, int coins) {
    GameState state;
    state.linesplayed = static_cast<std::int16_t>(lines);
    state.coinsperline = static_cast<std::int16_t>(coins);
    return state;
}

} // namespace

class TestValuing : public QObject {
    Q_OBJECT

  private slots:
    void onlyRunsFromReelOnePay_data();
    void onlyRunsFromReelOnePay();
    void unplayedLinesPayNothing();
    void scatterPays_data();
    void scatterPays();
    void wildRunsPayEverySymbol_data();
    void wildRunsPayEverySymbol();
    void largestPossibleWinFits();
    void openingResetsTheSpinsValues();
};

void TestValuing::onlyRunsFromReelOnePay_data() {
    QTest::addColumn<int>("sum");
    QTest::addColumn<int>("coins");
    QTest::addColumn<int>("spinwin");
    QTest::addColumn<int>("matchcount");
    // cannon on line 1: 5, 10, 50 coins for 3, 4, 5 of a kind.
    QTest::newRow("reels 1-2-3") << 21 << 1 << 5 << 3;
    QTest::newRow("reels 1-2-3-5") << 41 << 1 << 5 << 3;
    QTest::newRow("reels 1-2-3-4") << 31 << 1 << 10 << 4;
    QTest::newRow("all five") << 51 << 1 << 50 << 5;
    QTest::newRow("all five, 20 coins") << 51 << 20 << 1000 << 5;
    QTest::newRow("reels 1-2-4-5") << 45 << 1 << 0 << 0;
    QTest::newRow("reels 1-3-4-5") << 44 << 1 << 0 << 0;
    QTest::newRow("reels 2-3-4-5") << 43 << 1 << 0 << 0;
    QTest::newRow("reels 1-2") << 15 << 1 << 0 << 0;
    QTest::newRow("reel 1") << 8 << 1 << 0 << 0;
}

void TestValuing::onlyRunsFromReelOnePay() {
    QFETCH(int, sum);
    QFETCH(int, coins);
    QFETCH(int, spinwin);
    QFETCH(int, matchcount);
    OutcomeRecords records;
    records.cannonhits[1] = static_cast<std::int16_t>(sum);
    GameState state = betOf(1, coins);
    PlayerSlot slot;
    valueSpin(records, state, slot);
    QCOMPARE(state.spinwin, spinwin);
    QCOMPARE(int(records.matchcount[1]), matchcount);
    QCOMPARE(int(records.winline[1]), matchcount > 0 ? 1 : 0);
    QCOMPARE(int(state.countstep), matchcount > 0 ? 1 : 0);
}

void TestValuing::unplayedLinesPayNothing() {
    OutcomeRecords records;
    records.captainhits[25] = 51;
    records.captainhits[5] = 21;
    PlayerSlot slot;

    GameState oneLine = betOf(1, 1);
    valueSpin(records, oneLine, slot);
    QCOMPARE(oneLine.spinwin, 0);
    QCOMPARE(int(records.winline[25]), 0);
    QCOMPARE(int(records.currentline), 2);

    GameState fiveLines = betOf(5, 1);
    valueSpin(records, fiveLines, slot);
    QCOMPARE(fiveLines.spinwin, 300);
    QCOMPARE(int(records.winline[5]), 5);
    QCOMPARE(int(records.winline[25]), 0);
    QCOMPARE(int(records.currentline), 6);

    GameState allLines = betOf(25, 1);
    valueSpin(records, allLines, slot);
    QCOMPARE(allLines.spinwin, 1800);
    QCOMPARE(int(records.winline[25]), 25);
    QCOMPARE(int(records.currentline), 26);
}

void TestValuing::scatterPays_data() {
    QTest::addColumn<int>("scatters");
    QTest::addColumn<int>("lines");
    QTest::addColumn<int>("coins");
    QTest::addColumn<int>("spinwin");
    QTest::newRow("one") << 1 << 25 << 20 << 0;
    QTest::newRow("two at 1 x 1") << 2 << 1 << 1 << 1;
    QTest::newRow("three") << 3 << 25 << 1 << 125;
    QTest::newRow("four") << 4 << 10 << 2 << 200;
    QTest::newRow("five at 25 x 20") << 5 << 25 << 20 << 10000;
}

void TestValuing::scatterPays() {
    QFETCH(int, scatters);
    QFETCH(int, lines);
    QFETCH(int, coins);
    QFETCH(int, spinwin);
    OutcomeRecords records;
    records.scattercount = static_cast<std::int16_t>(scatters);
    GameState state = betOf(lines, coins);
    PlayerSlot slot;
    valueSpin(records, state, slot);
    QCOMPARE(state.spinwin, spinwin);
    QCOMPARE(int(state.countstep), spinwin > 0 ? 1 : 0);
    for (int line = 1; line <= 25; ++line)
        QCOMPARE(int(records.winline[static_cast<std::size_t>(line)]), 0);
}

void TestValuing::wildRunsPayEverySymbol_data() {
    QTest::addColumn<Stops>("stops");
    QTest::addColumn<int>("spinwin");
    QTest::addColumn<int>("matchcount");
    // Reels 1, 2, 3 at stops 3, 1, 10 show nothing but wilds. On line 1 (the middle
    // row) reel 4 at stop 6 shows a scatter, at stop 9 a wild, at stop 10 a wild and at
    // stop 1 a blackship; reel 5 at stop 8 a scatter, at 13 a wild, at 10 a treasuremap,
    // at 6 a cannon. The lone scatter in view pays nothing. matchcount keeps the count
    // of the cannon, the last symbol tested: 5 after four wilds and a cannon, although
    // the nine others paid four of a kind.
    QTest::newRow("wild x3, scatter") << Stops{3, 1, 10, 6, 1} << 465 << 3;
    QTest::newRow("wild x4, scatter") << Stops{3, 1, 10, 9, 8} << 960 << 4;
    QTest::newRow("wild x5") << Stops{3, 1, 10, 10, 13} << 2325 << 5;
    QTest::newRow("wild x3, blackship, treasuremap") << Stops{3, 1, 10, 1, 10} << 515 << 3;
    QTest::newRow("wild x4, cannon") << Stops{3, 1, 10, 9, 6} << 1000 << 5;
}

void TestValuing::wildRunsPayEverySymbol() {
    QFETCH(Stops, stops);
    QFETCH(int, spinwin);
    QFETCH(int, matchcount);
    OutcomeRecords records = recordsAt(stops);
    GameState state = betOf(1, 1);
    PlayerSlot slot;
    valueSpin(records, state, slot);
    QCOMPARE(state.spinwin, spinwin);
    QCOMPARE(int(records.matchcount[1]), matchcount);
    QCOMPARE(int(records.winline[1]), 1);
}

void TestValuing::largestPossibleWinFits() {
    // All fifteen cells wild, 25 lines, 20 coins: every line pays all ten symbols five
    // of a kind.
    OutcomeRecords records = recordsAt({3, 1, 10, 10, 13});
    GameState state = betOf(25, 20);
    PlayerSlot slot;
    valueSpin(records, state, slot);
    QCOMPARE(state.spinwin, 2325 * 20 * 25);
    QVERIFY(state.spinwin < std::numeric_limits<std::int32_t>::max() / 1000);
}

void TestValuing::openingResetsTheSpinsValues() {
    OutcomeRecords records;
    records.winline.fill(7);
    GameState paid = betOf(1, 1);
    paid.freespinwin = 300;
    paid.atrisk = 40;
    paid.spinwin = 99;
    paid.countstep = 12;
    PlayerSlot slot;
    slot.reelspeed = 0;
    valueSpin(records, paid, slot);
    QCOMPARE(paid.freespinwin, 0);
    QCOMPARE(paid.atrisk, 0);
    QCOMPARE(paid.spinwin, 0);
    QCOMPARE(int(paid.countstep), 12); // a spin without a win leaves the step alone
    QCOMPARE(int(slot.reelspeed), 1);
    for (int line = 1; line <= 25; ++line)
        QCOMPARE(int(records.winline[static_cast<std::size_t>(line)]), 0);

    GameState freeSpin = betOf(1, 1);
    freeSpin.freespinson = flagSet;
    freeSpin.freespinwin = 300;
    slot.reelspeed = 8;
    valueSpin(records, freeSpin, slot);
    QCOMPARE(freeSpin.freespinwin, 300);
    QCOMPARE(int(slot.reelspeed), 8);
}

QTEST_APPLESS_MAIN(TestValuing)
#include "test_valuing.moc"
