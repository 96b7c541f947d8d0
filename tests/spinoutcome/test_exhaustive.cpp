// Every one of the 22^5 stop combinations, valued by the engine at 25 lines and 1 coin,
// against a figure worked out here from scratch: the strips as letters, the lines as
// rows, the pays as the longest run from reel 1. Nothing of the engine's own tables or
// hit sums is used for the expected figure.
#include "shared/gamestate.h"
#include "shared/playerslot.h"
#include "spinoutcome/spinengine.h"

#include <QtTest>

#include <array>
#include <cstring>
#include <vector>

using namespace spinoutcome;

namespace {

// T tanflag, C captain, B bandanaskull, O coins, K blackship, M treasuremap, P parrot,
// L pistol, X shipcutlass, N cannon, W wild, S scatter, F jackpotflag, G logotile.
const char* const strips[5] = {
    "KNWWWNTFLOMSNOLBFKPXBCMX", "WWWLMNLOSTKLNBPFXBFNCOMT", "SMLXKGTXOWWWXNLSCBMTNPKM",
    "TKOPMOSTKWWWMPXMNCBMTLXC", "MXPLKTNCSTMOWWWXTBCOPNMX",
};
const char* const letters = "TCBOKMPLXNWSFG";
constexpr int letterCount = 14;

struct Pay {
    char letter;
    int three, four, five;
};
const Pay pays[] = {
    {'C', 300, 600, 1500}, {'K', 50, 100, 300}, {'B', 30, 75, 125}, {'T', 20, 50, 75},
    {'X', 20, 50, 75},     {'O', 15, 25, 50},   {'P', 10, 25, 50},  {'L', 10, 15, 50},
    {'M', 5, 10, 50},      {'N', 5, 10, 50},
};

// Rows of lines 1 to 25 on reels 1 to 5: t top, m middle, b bottom.
const char* const lineRows[25] = {
    "mmmmm", "ttttt", "bbbbb", "tmbmt", "bmtmb", "ttmtt", "bbmbb", "mtttm", "mbbbm",
    "mmtmm", "mmbmm", "tmmmt", "bmmmb", "tmtmt", "mtmtm", "bmbmb", "mbmbm", "tbtbt",
    "btbtb", "mtbtm", "mbtbm", "mtmbm", "mbmtm", "tttmb", "bbbmt",
};

int letterIndex(char letter) {
    return static_cast<int>(std::strchr(letters, letter) - letters);
}

int rowIndex(char row) {
    return row == 't' ? 0 : (row == 'm' ? 1 : 2);
}

// Coins per coin that one line pays when its cells show these five letters.
int linePayOf(const char cells[5]) {
    int total = 0;
    for (const Pay& pay : pays) {
        int run = 0;
        while (run < 5 && (cells[run] == pay.letter || cells[run] == 'W'))
            ++run;
        total += run == 3 ? pay.three : run == 4 ? pay.four : run == 5 ? pay.five : 0;
    }
    return total;
}

} // namespace

class TestExhaustive : public QObject {
    Q_OBJECT

  private slots:
    void everyStopCombinationPaysWhatTheStripsSay();
};

void TestExhaustive::everyStopCombinationPaysWhatTheStripsSay() {
    // What a line pays, for every five letters it can show.
    constexpr int tuples = letterCount * letterCount * letterCount * letterCount * letterCount;
    std::vector<int> payOfTuple(tuples);
    for (int index = 0; index < tuples; ++index) {
        char cells[5];
        int rest = index;
        for (int reel = 4; reel >= 0; --reel) {
            cells[reel] = letters[rest % letterCount];
            rest /= letterCount;
        }
        payOfTuple[static_cast<std::size_t>(index)] = linePayOf(cells);
    }
    // The letter of each line's cell, and whether a scatter is in view, per reel and stop.
    int cellLetter[5][22][25];
    int scatterInView[5][22];
    for (int reel = 0; reel < 5; ++reel) {
        for (int stop = 1; stop <= 22; ++stop) {
            scatterInView[reel][stop - 1] = 0;
            for (int row = 0; row < 3; ++row)
                scatterInView[reel][stop - 1] |= strips[reel][stop - 1 + row] == 'S' ? 1 : 0;
            for (int line = 0; line < 25; ++line) {
                const int row = rowIndex(lineRows[line][reel]);
                cellLetter[reel][stop - 1][line] = letterIndex(strips[reel][stop - 1 + row]);
            }
        }
    }
    const int scatterPay[6] = {0, 0, 25, 125, 250, 500}; // at a total bet of 25

    GameState state;
    state.linesplayed = 25;
    state.coinsperline = 1;
    PlayerSlot slot;
    OutcomeRecords records;

    long long combinations = 0;
    long long expectedSum = 0;
    long long winningCombinations = 0;
    int allWild = 0;
    int allAtStopOne = 0;
    std::array<int, 25> partial3{};
    for (int s1 = 1; s1 <= 22; ++s1) {
        for (int s2 = 1; s2 <= 22; ++s2) {
            for (int s3 = 1; s3 <= 22; ++s3) {
                for (int line = 0; line < 25; ++line) {
                    partial3[static_cast<std::size_t>(line)] =
                        (cellLetter[0][s1 - 1][line] * letterCount + cellLetter[1][s2 - 1][line]) *
                            letterCount +
                        cellLetter[2][s3 - 1][line];
                }
                const int scatters3 =
                    scatterInView[0][s1 - 1] + scatterInView[1][s2 - 1] + scatterInView[2][s3 - 1];
                for (int s4 = 1; s4 <= 22; ++s4) {
                    for (int s5 = 1; s5 <= 22; ++s5) {
                        int expected = scatterPay[scatters3 + scatterInView[3][s4 - 1] +
                                                  scatterInView[4][s5 - 1]];
                        for (int line = 0; line < 25; ++line) {
                            const int index =
                                (partial3[static_cast<std::size_t>(line)] * letterCount +
                                 cellLetter[3][s4 - 1][line]) *
                                    letterCount +
                                cellLetter[4][s5 - 1][line];
                            expected += payOfTuple[static_cast<std::size_t>(index)];
                        }

                        resetOutcome(records);
                        recordReelStop(1, s1, records, 0);
                        recordReelStop(2, s2, records, 0);
                        recordReelStop(3, s3, records, 0);
                        recordReelStop(4, s4, records, 0);
                        recordReelStop(5, s5, records, 0);
                        valueSpin(records, state, slot);

                        if (state.spinwin != expected) {
                            QFAIL(qPrintable(QStringLiteral("stops %1 %2 %3 %4 %5: engine %6, "
                                                            "expected %7")
                                                 .arg(s1)
                                                 .arg(s2)
                                                 .arg(s3)
                                                 .arg(s4)
                                                 .arg(s5)
                                                 .arg(state.spinwin)
                                                 .arg(expected)));
                        }
                        if (s1 == 3 && s2 == 1 && s3 == 10 && s4 == 10 && s5 == 13)
                            allWild = expected;
                        if (s1 == 1 && s2 == 1 && s3 == 1 && s4 == 1 && s5 == 1)
                            allAtStopOne = expected;
                        ++combinations;
                        expectedSum += expected;
                        winningCombinations += expected > 0 ? 1 : 0;
                    }
                }
            }
        }
    }
    QCOMPARE(combinations, 5153632LL);
    // Worked out by hand: fifteen wilds pay 25 x 2325; all reels at stop 1 pay pistol on
    // four lines and treasuremap on two.
    QCOMPARE(allWild, 58125);
    QCOMPARE(allAtStopOne, 50);
    // The figure is not trivially zero or constant: some spins win and some do not.
    QVERIFY(winningCombinations > 0 && winningCombinations < combinations);
    qInfo("total paid over all combinations: %lld credits; winning combinations: %lld", expectedSum,
          winningCombinations);
}

QTEST_APPLESS_MAIN(TestExhaustive)
#include "test_exhaustive.moc"
