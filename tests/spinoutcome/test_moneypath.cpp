// Every credit into or out of the player's credit: at and past the 32-bit limit,
// nothing half booked, nothing held cleared unless it was paid.
#include "spinoutcome/moneypath.h"

#include <QtTest>

#include <limits>

namespace {
// The largest credit an int32_t can hold; the rows below book up to it exactly and one credit past
// it.
constexpr int32_t creditMax = std::numeric_limits<int32_t>::max();
}

class TestMoneyPath : public QObject {
    Q_OBJECT
  private slots:
    void payInAndTakeOut();
    void settleClearsOnlyWhatWasPaid();
    void ledgerBalancesEveryPathAndCatchesABypass();
    void ledgerKeepsAHolderThatNamesNoAmountInBalance();
    void ledgerCountsOnlyItsOwnBank();
};

void TestMoneyPath::payInAndTakeOut() {
    using money::Booking;
    // One booking per row: direction (in pays in, otherwise takes out), starting credit, amount,
    // the expected result and the credit afterwards.
    struct Row {
        bool in;
        int32_t bank, amount;
        Booking booking;
        int32_t after;
    };
    // A refused booking leaves the credit untouched, zero is nothingDue, a negative amount is
    // refused. A negative credit can be paid into (-20 + 50 = 30) but not taken out of.
    const Row rows[] = {
        {true, 100, 50, Booking::booked, 150},
        {true, creditMax - 50, 50, Booking::booked, creditMax},
        {true, creditMax - 50, 51, Booking::refused, creditMax - 50},
        {true, creditMax, 1, Booking::refused, creditMax},
        {true, -20, 50, Booking::booked, 30},
        {true, 100, 0, Booking::nothingDue, 100},
        {true, 100, -5, Booking::refused, 100},
        {false, 100, 100, Booking::booked, 0},
        {false, creditMax, creditMax, Booking::booked, 0},
        {false, 100, 101, Booking::refused, 100},
        {false, 100, 0, Booking::nothingDue, 100},
        {false, 100, -5, Booking::refused, 100},
        {false, -10, 5, Booking::refused, -10},
    };
    for (const Row& row : rows) {
        int32_t bank = row.bank;
        const Booking booking =
            row.in ? money::payIn(bank, row.amount) : money::takeOut(bank, row.amount);
        QCOMPARE(int(booking), int(row.booking));
        QCOMPARE(bank, row.after);
    }
}

void TestMoneyPath::settleClearsOnlyWhatWasPaid() {
    struct Row {
        int32_t bank, held, bankAfter, heldAfter;
    };
    // Settling moves the whole held amount into the credit or none of it: creditMax - 249 + 250
    // would pass the limit by one, so both stay. Zero or negative held amounts are left as they
    // were.
    const Row rows[] = {
        {1000, 250, 1250, 0},
        {creditMax - 250, 250, creditMax, 0},
        {creditMax - 249, 250, creditMax - 249, 250},
        {1000, 0, 1000, 0},
        {1000, -3, 1000, -3},
    };
    for (const Row& row : rows) {
        int32_t bank = row.bank;
        int32_t held = row.held;
        money::settle(bank, held);
        QCOMPARE(bank, row.bankAfter);
        QCOMPARE(held, row.heldAfter);
    }
}

void TestMoneyPath::ledgerBalancesEveryPathAndCatchesABypass() {
    using money::Kind;
    int32_t bank = 1000;
    int32_t freeTotal = 0;
    int32_t atrisk = 0;
    bool panelShown = false;
    // The ledger takes 1000 as its opening figure and is told of two held amounts; the gamble
    // stake is given a condition read from panelShown, which is set true before anything is staked
    // into it.
    money::Ledger ledger(bank);
    ledger.holds("free-spin total", freeTotal);
    ledger.holds("gamble stake", atrisk, [&] { return panelShown; });
    QCOMPARE(ledger.opening(), 1000);

    {
        // Each BookAs tags the bookings made while it is in scope. Money in reaches 5300: the 5000
        // coin-in plus the 300 free-spin win, and settling adds nothing.
        const money::BookAs coin(Kind::coinIn);
        money::payIn(bank, 5000);
    }
    {
        const money::BookAs bet(Kind::bet);
        money::takeOut(bank, 25);
    }
    {
        const money::BookAs won(Kind::freeSpinWin);
        money::hold(freeTotal, 300);
    }
    QVERIFY(ledger.balanced());
    money::settle(bank, freeTotal); // a move: no new money
    QCOMPARE(ledger.moneyIn(), 5300);
    panelShown = true;
    money::stake(bank, atrisk, 300);
    {
        const money::BookAs won(Kind::gambleWin);
        money::hold(atrisk, 300);
    }
    QVERIFY(ledger.balanced());
    // The stake holds 600 by now (300 staked plus 300 won), so forfeiting it books one lost stake
    // of 600, for a total of 5975.
    money::forfeit(atrisk);
    QVERIFY(ledger.balanced());
    QCOMPARE(ledger.countOf(Kind::lostStake), 1);
    QCOMPARE(ledger.amountOf(Kind::lostStake), 600);
    QCOMPARE(ledger.money(), 1000 + 5000 - 25 + 300 + 300 - 600);

    // Refused bookings count nothing.
    money::takeOut(bank, bank + 1);
    money::payIn(bank, -1);
    QVERIFY(ledger.balanced());

    // A write that bypasses the path, to the credit or to a held amount, is seen.
    bank += 1;
    QVERIFY(!ledger.balanced());
    QVERIFY(ledger.statement().find("expected") != std::string::npos);
    ledger.reopen();
    QVERIFY(ledger.balanced());
    freeTotal = 50;
    QVERIFY(!ledger.balanced());
}

void TestMoneyPath::ledgerKeepsAHolderThatNamesNoAmountInBalance() {
    // A stake into an amount the books do not hold goes out, and comes back in when it
    // is settled: the books balance all the same.
    int32_t bank = 1000;
    int32_t stakeOnTheSide = 0;
    money::Ledger ledger(bank);
    // The 400 counts as money out; the 800 settled back counts as one collected booking, giving
    // 1400.
    money::stake(bank, stakeOnTheSide, 400);
    QCOMPARE(ledger.moneyOut(), 400);
    QVERIFY(ledger.balanced());
    stakeOnTheSide *= 2; // a win doubles it, outside the books
    money::settle(bank, stakeOnTheSide);
    QCOMPARE(ledger.countOf(money::Kind::collected), 1);
    QCOMPARE(bank, 1400);
    QVERIFY(ledger.balanced());
}

void TestMoneyPath::ledgerCountsOnlyItsOwnBank() {
    int32_t mine = 0;
    int32_t other = 0;
    money::Ledger ledger(mine);
    // A payment into another credit counts nothing in this ledger.
    money::payIn(other, 70);
    money::payIn(mine, 30);
    QCOMPARE(ledger.moneyIn(), 30);
    QCOMPARE(ledger.countOf(money::Kind::credited), 1);
    QVERIFY(ledger.balanced());
}

QTEST_APPLESS_MAIN(TestMoneyPath)
#include "test_moneypath.moc"
