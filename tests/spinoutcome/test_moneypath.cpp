// Every credit into or out of the player's credit: at and past the 32-bit limit,
// nothing half booked, nothing held cleared unless it was paid.
#include "spinoutcome/moneypath.h"

#include <QtTest>

#include <limits>

namespace {
constexpr int32_t creditMax = std::numeric_limits<int32_t>::max();
}

class TestMoneyPath : public QObject {
    Q_OBJECT
  private slots:
    void payInAndTakeOut();
    void settleClearsOnlyWhatWasPaid();
};

void TestMoneyPath::payInAndTakeOut() {
    using money::Booking;
    struct Row {
        bool in;
        int32_t bank, amount;
        Booking booking;
        int32_t after;
    };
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

QTEST_APPLESS_MAIN(TestMoneyPath)
#include "test_moneypath.moc"
