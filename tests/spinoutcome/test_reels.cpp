// The reel model and the reel draw: strips, windows, cells, pay-line rows, hit sums and
// the wild, scatter and flag records.
#include "spinfixture.h"

#include "shared/random.h"
#include "spinoutcome/reelmodel.h"
#include "spinoutcome/spinengine.h"

#include <QtTest>

using namespace spinoutcome;

Q_DECLARE_METATYPE(Symbol)
Q_DECLARE_METATYPE(Stops)

class TestReels : public QObject {
    Q_OBJECT

  private slots:
    void stripsHoldTheirCopies_data();
    void stripsHoldTheirCopies();
    void everyStopShowsThreePositionsAndItsOffset();
    void cellNumbersSnakeThroughTheReels();
    void rowListsMatchTheLineTable();
    void hitSums_data();
    void hitSums();
    void lineStartingOnAScatterNeverReachesAPayingSum();
    void flagRecords_data();
    void flagRecords();
    void scattersAndWildsAreRecordedByCell();
    void drawsComeInTheWindowsOrder();
};

void TestReels::stripsHoldTheirCopies_data() {
    QTest::addColumn<Symbol>("symbol");
    QTest::addColumn<QVector<int>>("copies");
    QTest::newRow("cannon") << Symbol::cannon << QVector<int>{3, 3, 2, 1, 2};
    QTest::newRow("parrot") << Symbol::parrot << QVector<int>{1, 1, 1, 2, 2};
    QTest::newRow("treasuremap") << Symbol::treasuremap << QVector<int>{2, 2, 3, 4, 3};
    QTest::newRow("blackship") << Symbol::blackship << QVector<int>{2, 1, 2, 2, 1};
    QTest::newRow("tanflag") << Symbol::tanflag << QVector<int>{1, 2, 2, 3, 3};
    QTest::newRow("pistol") << Symbol::pistol << QVector<int>{2, 3, 2, 1, 1};
    QTest::newRow("shipcutlass") << Symbol::shipcutlass << QVector<int>{2, 1, 3, 2, 3};
    QTest::newRow("captain") << Symbol::captain << QVector<int>{1, 1, 1, 2, 2};
    QTest::newRow("coins") << Symbol::coins << QVector<int>{2, 2, 1, 2, 2};
    QTest::newRow("bandanaskull") << Symbol::bandanaskull << QVector<int>{2, 2, 1, 1, 1};
    QTest::newRow("wild") << Symbol::wild << QVector<int>{3, 3, 3, 3, 3};
    QTest::newRow("scatter") << Symbol::scatter << QVector<int>{1, 1, 2, 1, 1};
    QTest::newRow("jackpotflag") << Symbol::jackpotflag << QVector<int>{2, 2, 0, 0, 0};
    QTest::newRow("logotile") << Symbol::logotile << QVector<int>{0, 0, 1, 0, 0};
}

void TestReels::stripsHoldTheirCopies() {
    QFETCH(Symbol, symbol);
    QFETCH(QVector<int>, copies);
    for (int reel = 1; reel <= reelCount; ++reel) {
        int found = 0;
        for (int position = 1; position <= stripLength; ++position)
            found += stripSymbol(reel, position) == symbol ? 1 : 0;
        QCOMPARE(found, copies[reel - 1]);
    }
}

void TestReels::everyStopShowsThreePositionsAndItsOffset() {
    for (int reel = 1; reel <= reelCount; ++reel) {
        for (int stop = 1; stop <= stopCount; ++stop) {
            for (int row = 0; row < rowCount; ++row)
                QCOMPARE(windowSymbol(reel, stop, row), stripSymbol(reel, stop + row));
            OutcomeRecords records;
            ScriptedRandom random;
            if (reel == 3)
                random.push(1); // reel 3 draws logomorph first
            random.push(stop);
            QCOMPARE(drawReel(reel, records, random, 0), stop);
            QCOMPARE(records.reeltop(reel), -1875 * stop);
        }
    }
    QCOMPARE(displayOffset(22), -41250);

    const OutcomeRecords wilds = recordsAt({1, 1, 1, 1, 13});
    QCOMPARE(wilds.reeltop5, -24375);
    QCOMPARE(wilds.specialcell[13], 13);
    QCOMPARE(wilds.specialcell[14], 14);
    QCOMPARE(wilds.specialcell[15], 15);

    QCOMPARE(windowSymbol(3, 2, topRow), Symbol::treasuremap);
    QCOMPARE(windowSymbol(3, 2, middleRow), Symbol::pistol);
    QCOMPARE(windowSymbol(3, 2, bottomRow), Symbol::shipcutlass);
    QCOMPARE(recordsAt({1, 1, 2, 1, 1}).reeltop3, -3750);
}

void TestReels::cellNumbersSnakeThroughTheReels() {
    const int cells[3][5] = {{1, 6, 7, 12, 13}, {2, 5, 8, 11, 14}, {3, 4, 9, 10, 15}};
    for (int row = 0; row < rowCount; ++row) {
        for (int reel = 1; reel <= reelCount; ++reel) {
            const int cell = cells[row][reel - 1];
            QCOMPARE(cellNumber(reel, row), cell);
            QCOMPARE(reelOfCell(cell), reel);
            QCOMPARE(rowOfCell(cell), row);
        }
    }
}

void TestReels::rowListsMatchTheLineTable() {
    // The cells each pay line passes on reels 1 to 5, as the pay-line table lists them.
    const int lineCells[25][5] = {
        {2, 5, 8, 11, 14}, {1, 6, 7, 12, 13}, {3, 4, 9, 10, 15}, {1, 5, 9, 11, 13},
        {3, 5, 7, 11, 15}, {1, 6, 8, 12, 13}, {3, 4, 8, 10, 15}, {2, 6, 7, 12, 14},
        {2, 4, 9, 10, 14}, {2, 5, 7, 11, 14}, {2, 5, 9, 11, 14}, {1, 5, 8, 11, 13},
        {3, 5, 8, 11, 15}, {1, 5, 7, 11, 13}, {2, 6, 8, 12, 14}, {3, 5, 9, 11, 15},
        {2, 4, 8, 10, 14}, {1, 4, 7, 10, 13}, {3, 6, 9, 12, 15}, {2, 6, 9, 12, 14},
        {2, 4, 7, 10, 14}, {2, 6, 8, 10, 14}, {2, 4, 8, 12, 14}, {1, 6, 7, 11, 15},
        {3, 4, 9, 11, 13},
    };
    for (int line = 1; line <= lineCount; ++line) {
        for (int reel = 1; reel <= reelCount; ++reel)
            QCOMPARE(lineCell(line, reel), lineCells[line - 1][reel - 1]);
    }
    // Each reel's three lists hold every line exactly once, ascending, padded with 0.
    for (int reel = 1; reel <= reelCount; ++reel) {
        int listed = 0;
        for (const RowList& list : rowLists[static_cast<std::size_t>(reel - 1)]) {
            int previous = 0;
            bool padding = false;
            for (std::int16_t line : list) {
                if (line == 0) {
                    padding = true;
                    continue;
                }
                QVERIFY(!padding);
                QVERIFY(line > previous);
                previous = line;
                ++listed;
            }
        }
        QCOMPARE(listed, lineCount);
    }
}

void TestReels::hitSums_data() {
    QTest::addColumn<Stops>("stops");
    QTest::addColumn<int>("line");
    QTest::addColumn<Symbol>("symbol");
    QTest::addColumn<int>("sum");
    // Line 1 is the middle row. Reel 1 at stop 2 shows the wild in its middle row,
    // reels 2 and 3 at stops 5 and 13 show the cannon there, reels 4 and 5 at stop 1
    // show neither.
    QTest::newRow("wild then two cannons") << Stops{2, 5, 13, 1, 1} << 1 << Symbol::cannon << 21;
    QTest::newRow("the wild alone counts for parrot")
        << Stops{2, 5, 13, 1, 1} << 1 << Symbol::parrot << 8;
    // Wilds in the middle rows of reels 1 to 3, scatters in those of reels 4 and 5.
    for (int symbol = 0; symbol < lineSymbolCount; ++symbol) {
        QTest::addRow("three wilds, then scatters: symbol %d", symbol)
            << Stops{2, 1, 10, 6, 8} << 1 << static_cast<Symbol>(symbol) << 21;
    }
    // Line 2 is the top row: cannon on reels 1, 2, 3 and 5, parrot on reel 4.
    QTest::newRow("cannon missing on reel 4") << Stops{2, 6, 14, 4, 7} << 2 << Symbol::cannon << 41;
    QTest::newRow("parrot on reel 4 only") << Stops{2, 6, 14, 4, 7} << 2 << Symbol::parrot << 10;
}

void TestReels::hitSums() {
    QFETCH(Stops, stops);
    QFETCH(int, line);
    QFETCH(Symbol, symbol);
    QFETCH(int, sum);
    QCOMPARE(int(recordsAt(stops).hits(symbol)[static_cast<std::size_t>(line)]), sum);
}

void TestReels::lineStartingOnAScatterNeverReachesAPayingSum() {
    // Reel 1 at stop 11 shows the scatter in its middle row, on line 1. Whatever the
    // other reels show, no hit sum on line 1 can pay.
    for (int s2 = 1; s2 <= stopCount; ++s2) {
        for (int s3 = 1; s3 <= stopCount; ++s3) {
            for (int s4 = 1; s4 <= stopCount; s4 += 3) {
                for (int s5 = 1; s5 <= stopCount; s5 += 3) {
                    const OutcomeRecords records = recordsAt({11, s2, s3, s4, s5});
                    for (int symbol = 0; symbol < lineSymbolCount; ++symbol) {
                        const int sum = records.hits(static_cast<Symbol>(symbol))[1];
                        QVERIFY(sum < 44 && sum != 21 && sum != 31 && sum != 41);
                    }
                }
            }
        }
    }
}

void TestReels::flagRecords_data() {
    QTest::addColumn<Stops>("stops");
    QTest::addColumn<int>("logomorph");
    QTest::addColumn<int>("freespinson");
    QTest::addColumn<QVector<int>>("flagcell"); // reels 1 to 5
    QTest::addColumn<int>("flagcount");
    // Reel 1 stop 6: flag in the bottom row; stop 8: top row. Reel 2 stop 14: flag at
    // the bottom (cell 4). Reel 3 stops 4, 5, 6: the logo in cells 9, 8, 7.
    QTest::newRow("reel 1 bottom")
        << Stops{6, 1, 1, 1, 1} << 2 << 0 << QVector<int>{3, 0, 0, 0, 0} << 1;
    QTest::newRow("reel 1 top") << Stops{8, 1, 1, 1, 1} << 2 << 0 << QVector<int>{1, 0, 0, 0, 0}
                                << 1;
    QTest::newRow("logo counts with 1")
        << Stops{1, 1, 4, 1, 1} << 1 << 0 << QVector<int>{0, 0, 9, 0, 0} << 1;
    QTest::newRow("logo not with 2")
        << Stops{1, 1, 5, 1, 1} << 2 << 0 << QVector<int>{0, 0, 8, 0, 0} << 0;
    QTest::newRow("logo in free spins")
        << Stops{1, 1, 6, 1, 1} << 1 << -1 << QVector<int>{0, 0, 7, 0, 0} << 0;
    QTest::newRow("three flags") << Stops{6, 14, 6, 1, 1} << 1 << 0 << QVector<int>{3, 4, 7, 0, 0}
                                 << 3;
    QTest::newRow("logo crossed out")
        << Stops{6, 14, 6, 1, 1} << 2 << 0 << QVector<int>{3, 4, 7, 0, 0} << 2;
    QTest::newRow("flags in free spins")
        << Stops{6, 14, 6, 1, 1} << 1 << -1 << QVector<int>{3, 4, 7, 0, 0} << 0;
}

void TestReels::flagRecords() {
    QFETCH(Stops, stops);
    QFETCH(int, logomorph);
    QFETCH(int, freespinson);
    QFETCH(QVector<int>, flagcell);
    QFETCH(int, flagcount);
    const OutcomeRecords records = recordsAt(stops, static_cast<std::int16_t>(logomorph),
                                             static_cast<std::int16_t>(freespinson));
    for (int reel = 1; reel <= reelCount; ++reel)
        QCOMPARE(int(records.flagcell[static_cast<std::size_t>(reel)]), flagcell[reel - 1]);
    QCOMPARE(int(records.flagcount), flagcount);
}

void TestReels::scattersAndWildsAreRecordedByCell() {
    // A scatter on every reel: top of reels 1, 2, 3 and 5, bottom of reel 4.
    const OutcomeRecords scatters = recordsAt({12, 9, 1, 5, 9});
    QCOMPARE(int(scatters.scattercount), 5);
    const int cells[] = {0, 1, 6, 7, 10, 13};
    for (int reel = 1; reel <= reelCount; ++reel)
        QCOMPARE(int(scatters.scattercell[static_cast<std::size_t>(reel)]), cells[reel]);

    // Reel 2 at stop 1 shows three wilds, in cells 6, 5 and 4 from the top.
    const OutcomeRecords wilds = recordsAt({1, 1, 1, 1, 1});
    QCOMPARE(int(wilds.specialcell[4]), 4);
    QCOMPARE(int(wilds.specialcell[5]), 5);
    QCOMPARE(int(wilds.specialcell[6]), 6);
    QCOMPARE(int(recordsAt({1, 4, 1, 1, 1}).specialcell[6]), 0);

    // A new spin's reset wipes them; the display offsets stay where the reels stopped.
    OutcomeRecords again = scatters;
    resetOutcome(again);
    QCOMPARE(int(again.scattercount), 0);
    QCOMPARE(int(again.scattercell[4]), 0);
    QCOMPARE(int(again.tanflaghits[2]), 0);
    QCOMPARE(again.reeltop4, -1875 * 5);
}

void TestReels::drawsComeInTheWindowsOrder() {
    ScriptedRandom random{3, 1, 2, 10, 10, 13};
    OutcomeRecords records;
    resetOutcome(records);
    const int expectedStops[] = {3, 1, 10, 10, 13};
    for (int reel = 1; reel <= reelCount; ++reel)
        QCOMPARE(drawReel(reel, records, random, 0), expectedStops[reel - 1]);
    QCOMPARE(random.ranges(), (std::vector<int>{22, 22, 2, 22, 22, 22}));
    // logomorph is drawn although the logo is out of view.
    QCOMPARE(int(records.logomorph), 2);
    QCOMPARE(int(records.flagcell[3]), 0);
    QCOMPARE(drawReel(6, records, random, 0), 0);
}

QTEST_APPLESS_MAIN(TestReels)
#include "test_reels.moc"
