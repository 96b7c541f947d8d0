// The gamble's rules alone: which bet wins on which ace and what it pays, the history
// strip's ring, and how a stake moves between the credit, the amount at risk and the
// statistic of credits won.
#include "gamble/gamblerules.h"

#include <QtTest>

#include <limits>

using namespace gamble;

namespace {
constexpr int32_t creditMax = std::numeric_limits<int32_t>::max();
}

class TestGambleRules : public QObject {
    Q_OBJECT

  private slots:
    void everyBetOnEveryCard();
    void historyRingTurnsAfterTheFifthDraw();
    void stakeIsWhatTheCreditHolds();
    void betIsTakenOnlyWhenItsWinCanBePaid();
    void stakeBookMovesMoneyOnce();
};

void TestGambleRules::everyBetOnEveryCard() {
    struct Row {
        Bet bet;
        std::array<bool, 5> winsOn; // [card]
        int16_t multiplier;
        Clip winSound;
    };
    const Row rows[] = {
        {Bet::black, {false, false, true, false, true}, 2, Clip::winsound3},
        {Bet::red, {false, true, false, true, false}, 2, Clip::winsound4},
        {Bet::hearts, {false, true, false, false, false}, 4, Clip::winsound3},
        {Bet::clubs, {false, false, true, false, false}, 4, Clip::winsound3},
        {Bet::diamonds, {false, false, false, true, false}, 4, Clip::winsound8},
        {Bet::spades, {false, false, false, false, true}, 4, Clip::winsound5},
    };
    for (const Row& row : rows) {
        QCOMPARE(member(row.bet).bet, row.bet);
        QCOMPARE(member(row.bet).multiplier, row.multiplier);
        QCOMPARE(member(row.bet).winSound, row.winSound);
        for (int card = 1; card <= 4; ++card)
            QCOMPARE(wins(row.bet, card), row.winsOn[std::size_t(card)]);
    }
    // suitbet(Index) bets on card code Index.
    for (int card = 1; card <= 4; ++card) {
        QVERIFY(wins(suitBet(card), card));
        QCOMPARE(suitIcon(card), card + 5);
    }
}

void TestGambleRules::historyRingTurnsAfterTheFifthDraw() {
    int16_t count = 0;
    QList<int16_t> counts;
    for (int draw = 0; draw < 13; ++draw)
        counts << (count = nextHistoryCount(count));
    QCOMPARE(counts, (QList<int16_t>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 6, 7, 8}));

    for (int16_t k = 1; k <= 5; ++k) {
        const HistoryStep step = historyStep(k);
        QVERIFY(!step.moves);
        QCOMPARE(step.newCard, int(k));
    }
    // The places' buttons for 6 .. 10, and the button taking the new card (place 5).
    const std::array<std::array<int, 5>, 5> ring = {
        {{2, 3, 4, 5, 1}, {3, 4, 5, 1, 2}, {4, 5, 1, 2, 3}, {5, 1, 2, 3, 4}, {1, 2, 3, 4, 5}}};
    for (int16_t k = 6; k <= 10; ++k) {
        const HistoryStep step = historyStep(k);
        QVERIFY(step.moves);
        for (int p = 1; p <= 5; ++p)
            QCOMPARE(step.atPlace[std::size_t(p)], ring[std::size_t(k - 6)][std::size_t(p - 1)]);
        QCOMPARE(step.newCard, ring[std::size_t(k - 6)][4]);
    }
    for (int16_t outside : {int16_t(0), int16_t(11), int16_t(-1)})
        QCOMPARE(historyStep(outside).newCard, 0);
}

void TestGambleRules::stakeIsWhatTheCreditHolds() {
    struct Row {
        int32_t spinwin, carriedwin, bank, stake;
    };
    const Row rows[] = {
        {250, 0, 10000, 250},
        {30, 1200, 5000, 1200}, // a carried free-spin total, whatever the last free spin won
        {0, 0, 5000, 0},        // nothing to gamble: the panel opens on 0
        {250, 0, 100, 0},       // the credit no longer holds the win: nothing is staked
        {-5, 0, 100, 0},
    };
    for (const Row& row : rows)
        QCOMPARE(stakeFor(row.spinwin, row.carriedwin, row.bank), row.stake);
}

void TestGambleRules::betIsTakenOnlyWhenItsWinCanBePaid() {
    struct Row {
        int32_t bank, atrisk;
        int16_t multiplier;
        bool taken;
    };
    const Row rows[] = {
        {9750, 250, 2, true},
        {0, creditMax / 2, 2, true},
        {0, creditMax / 2 + 1, 2, false}, // the doubled amount leaves the range
        {2, creditMax / 2, 2, false},     // the credit with it would
        {0, creditMax / 4, 4, true},
        {0, creditMax / 4 + 1, 4, false},
        {creditMax - 2000, 1000, 2, true},
        {creditMax - 1999, 1000, 2, false},
        {5000, 0, 4, true},
    };
    for (const Row& row : rows)
        QCOMPARE(mayBet(row.bank, row.atrisk, row.multiplier), row.taken);
}

void TestGambleRules::stakeBookMovesMoneyOnce() {
    // Two colour wins on 250, then the collect.
    int32_t bank = 10000, atrisk = 250, total = 700;
    StakeBook book;
    QVERIFY(book.open(bank, atrisk));
    QCOMPARE(bank, 9750);
    book.win(atrisk, 2);
    book.win(atrisk, 2);
    QVERIFY(book.collect(bank, atrisk, total));
    QCOMPARE(bank, 10750);
    QCOMPARE(atrisk, 1000); // the meters show what was collected
    QCOMPARE(total, 1450);
    QVERIFY(!book.isOpen());
    // A second booking of the same gamble moves the credit but never the statistic again.
    book.settleAtClose(bank, atrisk, total);
    QCOMPARE(total, 1450);

    // A loss: nothing left at risk, the statistic loses the stake; a close after it pays
    // nothing back.
    bank = 10000, atrisk = 250, total = 700;
    StakeBook lost;
    QVERIFY(lost.open(bank, atrisk));
    lost.win(atrisk, 4);
    lost.lose(atrisk, total);
    QCOMPARE(atrisk, 0);
    QCOMPARE(total, 450);
    lost.settleAtClose(bank, atrisk, total);
    QCOMPARE(bank, 9750);
    QCOMPARE(total, 450);

    // A close with the gamble open books it as a collect, and clears what it paid.
    bank = 10000, atrisk = 250, total = 700;
    StakeBook closed;
    QVERIFY(closed.open(bank, atrisk));
    closed.win(atrisk, 2);
    closed.settleAtClose(bank, atrisk, total);
    QCOMPARE(bank, 10250);
    QCOMPARE(atrisk, 0);
    QCOMPARE(total, 950);

    // The credit cannot give what it does not hold, nor take what would leave its range.
    bank = 100, atrisk = 250, total = 0;
    StakeBook refused;
    QVERIFY(!refused.open(bank, atrisk));
    QVERIFY(!refused.isOpen());
    QCOMPARE(bank, 100);
    bank = 1000;
    QVERIFY(refused.open(bank, atrisk));
    bank = creditMax;
    QVERIFY(!refused.collect(bank, atrisk, total));
    QVERIFY(refused.isOpen());
    QCOMPARE(total, 0);
    refused.settleAtClose(bank, atrisk, total);
    QCOMPARE(atrisk, 250); // held, not lost
}

QTEST_MAIN(TestGambleRules)
#include "test_gamblerules.moc"
