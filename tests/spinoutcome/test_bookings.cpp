// Bookings and the pay-out control, replayed spins, and what an accepted spin hands on:
// win tiers, free-spin awards and counters, the jackpot start and the meters.
#include "spinfixture.h"

#include "shared/gamestate.h"
#include "shared/playerslot.h"
#include "shared/random.h"
#include "spinoutcome/features.h"
#include "spinoutcome/spinengine.h"

#include <QtTest>

#include <limits>

using namespace spinoutcome;

namespace {

constexpr std::int32_t int32Max = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t int32Min = std::numeric_limits<std::int32_t>::min();

// Each test starts from this setup: 25 lines at 1 coin, so the bet is 25 credits. Bank, total,
// wager and games start at different values, so each booking shows up in its own field.
struct Table {
    GameState state;
    PlayerSlot slot;
    OutcomeRecords records;

    Table() {
        state.linesplayed = 25;
        state.coinsperline = 1;
        slot.machinepay = 4;
        slot.bank = 1000;
        slot.total = 300;
        slot.wager = 700;
        slot.games = 20;
    }
};

// Checks all four booking fields in one call. An accepted paid spin moves 25 from bank to wager,
// adds the win to total and counts one game.
void compareBookings(const PlayerSlot& slot, std::int32_t bank, std::int32_t total,
                     std::int32_t wager, std::int32_t games) {
    QCOMPARE(slot.bank, bank);
    QCOMPARE(slot.total, total);
    QCOMPARE(slot.wager, wager);
    QCOMPARE(slot.games, games);
}

} // namespace

class TestBookings : public QObject {
    Q_OBJECT

  private slots:
    void controlOfPaidSpins_data();
    void controlOfPaidSpins();
    void controlOfFreeSpins();
    void refusalUndoesBookingsThatWereSkipped();
    void scriptedSpinReplaysRefusalThenAcceptance();
    void refusedFreeSpinUsesUpNoFreeSpin();
    void winTiers_data();
    void winTiers();
    void firstAwardCountsTheTriggeringSpin_data();
    void firstAwardCountsTheTriggeringSpin();
    void retriggerAddsExactlyThePromisedSpins();
    void sixteenBitCountersStopAtTheirLimit();
    void jackpotTriggerStartState();
    void meterGrowth_data();
    void meterGrowth();
};

// The threshold is twice the bet. A win up to 50 stands whatever the draw, as the "twice the bet"
// row shows with draw 2. Above it, only draw 1 is accepted in these rows, for machinepay 4 as well
// as 2.
void TestBookings::controlOfPaidSpins_data() {
    QTest::addColumn<int>("spinwin");
    QTest::addColumn<int>("machinepay");
    QTest::addColumn<int>("draw");
    QTest::addColumn<bool>("accepted");
    // 25 lines x 1 coin: the threshold is 50 credits.
    QTest::newRow("no win") << 0 << 4 << 4 << true;
    QTest::newRow("twice the bet") << 50 << 4 << 2 << true;
    QTest::newRow("one credit more") << 51 << 4 << 2 << false;
    QTest::newRow("one credit more, draw 1") << 51 << 4 << 1 << true;
    QTest::newRow("Realistic refuses 4") << 5000 << 4 << 4 << false;
    QTest::newRow("Dream Machine accepts 1") << 5000 << 2 << 1 << true;
    QTest::newRow("Dream Machine refuses 2") << 5000 << 2 << 2 << false;
}

// bookSpin takes exactly one draw, in the range machinepay, even when nothing is won. On refusal
// every booking is left as it was, and spinwin and scattercount are zeroed.
void TestBookings::controlOfPaidSpins() {
    QFETCH(int, spinwin);
    QFETCH(int, machinepay);
    QFETCH(int, draw);
    QFETCH(bool, accepted);
    Table table;
    table.slot.machinepay = static_cast<std::int16_t>(machinepay);
    table.state.spinwin = spinwin;
    // A nonzero scattercount makes the refusal's clearing of the records visible.
    table.records.scattercount = 2;
    ScriptedRandom random{draw};

    const Settlement settlement = bookSpin(table.records, table.state, table.slot, random);

    QCOMPARE(random.ranges(), std::vector<int>{machinepay});
    QCOMPARE(settlement == Settlement::accepted, accepted);
    if (accepted) {
        compareBookings(table.slot, 1000 - 25, 300 + spinwin, 700 + 25, 21);
        QCOMPARE(table.state.spinwin, spinwin);
        QCOMPARE(int(table.records.scattercount), 2);
    } else {
        compareBookings(table.slot, 1000, 300, 700, 20);
        QCOMPARE(table.state.spinwin, 0);
        QCOMPARE(int(table.records.scattercount), 0);
    }
}

// A free spin books no bet and no game. Its win still joins total: 300 + 40 = 340. The second win
// of 125 is over the 50-credit threshold and is refused on draw 3, so total stays at 340.
void TestBookings::controlOfFreeSpins() {
    Table table;
    table.state.freespinson = flagSet;
    table.state.spinwin = 40;
    ScriptedRandom accept{3};
    QVERIFY(bookSpin(table.records, table.state, table.slot, accept) == Settlement::accepted);
    compareBookings(table.slot, 1000, 340, 700, 20); // no bet, no game, no credit

    table.state.spinwin = 125;
    ScriptedRandom refuse{3};
    QVERIFY(bookSpin(table.records, table.state, table.slot, refuse) == Settlement::refused);
    compareBookings(table.slot, 1000, 340, 700, 20);
}

void TestBookings::refusalUndoesBookingsThatWereSkipped() {
    // The bet cannot leave a bank at the bottom of the range, nor the win join a total
    // at the top: those bookings are skipped, and the refusal must not "undo" them.
    Table table;
    // Subtracting the bet of 25 from int32Min + 10 would fall below the range, so that booking is
    // skipped.
    table.slot.bank = int32Min + 10;
    // Adding the win of 100 to int32Max - 10 would pass the top of the range, so that booking is
    // also skipped.
    table.slot.total = int32Max - 10;
    table.state.spinwin = 100;
    ScriptedRandom random{2};
    QVERIFY(bookSpin(table.records, table.state, table.slot, random) == Settlement::refused);
    compareBookings(table.slot, int32Min + 10, int32Max - 10, 700, 20);
}

void TestBookings::scriptedSpinReplaysRefusalThenAcceptance() {
    // First draw: stops 3, 1, 10, 10, 13 fill the window with wilds, 25 x 2325 = 58125
    // credits, refused by the acceptance draw 2. Second draw: stops 1, 1, 1, 1, 1 pay
    // pistol on lines 3, 16, 19, 25 and treasuremap on lines 7 and 13: 50 credits, just
    // twice the bet, so it stands whatever the draw.
    Table table;
    table.state.countstep = 9;
    // Each round takes seven draws: two stops, a range-2 draw, three stops, then the acceptance
    // draw in range 4. The second round's acceptance draw of 4 stands because 50 credits is not
    // above the threshold.
    ScriptedRandom random{3, 1, 1, 10, 10, 13, 2, 1, 1, 2, 1, 1, 1, 4};

    // completeSpin redraws until a spin is accepted and returns how many spins were refused.
    const int refusals = completeSpin(table.records, table.state, table.slot, random);

    QCOMPARE(refusals, 1);
    // The script is used up exactly. A draw past its end would have marked it exhausted.
    QCOMPARE(random.remaining(), std::size_t{0});
    QVERIFY(!random.exhausted());
    QCOMPARE(random.ranges(),
             (std::vector<int>{22, 22, 2, 22, 22, 22, 4, 22, 22, 2, 22, 22, 22, 4}));
    compareBookings(table.slot, 1000 - 25, 300 + 50, 700 + 25, 21);
    QCOMPARE(table.state.spinwin, 50);
    // countstep was 9 before the spin and ends at 1.
    QCOMPARE(int(table.state.countstep), 1);
    for (int reel = 1; reel <= 5; ++reel)
        QCOMPARE(table.records.reeltop(reel), -1875);
    // The second round's range-2 draw was 2, and logomorph ends at 2. The first round's 1 leaves
    // no trace.
    QCOMPARE(int(table.records.logomorph), 2);
    QCOMPARE(int(table.records.specialcell[14]), 0); // nothing of the refused draw is left
    QCOMPARE(int(table.records.specialcell[3]), 3);
    const int winningLines[] = {3, 7, 13, 16, 19, 25};
    for (int line : winningLines) {
        QCOMPARE(int(table.records.winline[static_cast<std::size_t>(line)]), line);
        QCOMPARE(int(table.records.matchcount[static_cast<std::size_t>(line)]), 3);
    }
    QCOMPARE(int(table.records.winline[1]), 0);
}

void TestBookings::refusedFreeSpinUsesUpNoFreeSpin() {
    Table table;
    table.state.freespinson = flagSet;
    table.state.freespinsawarded = 11;
    table.state.freespinsplayed = 4;
    table.state.freespinwin = 70;
    // These are the same stops as the scripted replay. The first acceptance draw of 3 refuses the
    // 58125-credit spin. The second round's 50 credits stand.
    ScriptedRandom random{3, 1, 1, 10, 10, 13, 3, 1, 1, 2, 1, 1, 1, 3};

    QCOMPARE(completeSpin(table.records, table.state, table.slot, random), 1);
    // Only the accepted win of 50 reaches total. A free spin takes no bet and counts no game.
    compareBookings(table.slot, 1000, 350, 700, 20);
    // completeSpin leaves the free-spin counters alone. Only bookFreeSpin counts the spin: played
    // 4 becomes 5, the win becomes 70 + 50 = 120, and 11 - 5 = 6 spins are left.
    QCOMPARE(int(table.state.freespinsplayed), 4);
    QCOMPARE(table.state.freespinwin, 70);

    const FreeSpinBooking booking = bookFreeSpin(table.state, table.records.scattercount);
    QCOMPARE(int(table.state.freespinsplayed), 5);
    QCOMPARE(table.state.freespinwin, 120);
    QVERIFY(booking.nextSpinQueued);
    QCOMPARE(int(booking.spinsleft), 6);
    QVERIFY(!booking.featureEnds);
}

void TestBookings::winTiers_data() {
    QTest::addColumn<int>("spinwin");
    QTest::addColumn<int>("sound");
    // Each pair is a win and its sound, with both edges of every tier listed. Sound 3 recurs for
    // 22 to 30, 51 to 100 and 201 to 300. Any win above 750 gives 11.
    const int bounds[][2] = {{0, 0},    {1, 1},     {10, 1},    {11, 2},    {21, 2},
                             {22, 3},   {30, 3},    {31, 4},    {40, 4},    {41, 5},
                             {50, 5},   {51, 3},    {100, 3},   {101, 6},   {120, 6},
                             {121, 7},  {150, 7},   {151, 8},   {200, 8},   {201, 3},
                             {300, 3},  {301, 9},   {600, 9},   {601, 10},  {750, 10},
                             {751, 11}, {1000, 11}, {1001, 11}, {5000, 11}, {int32Max, 11}};
    for (const auto& bound : bounds)
        QTest::addRow("%d credits", bound[0]) << bound[0] << bound[1];
}

void TestBookings::winTiers() {
    QFETCH(int, spinwin);
    QFETCH(int, sound);
    QCOMPARE(winTierSound(spinwin), sound);
}

void TestBookings::firstAwardCountsTheTriggeringSpin_data() {
    QTest::addColumn<int>("scatters");
    QTest::addColumn<int>("awarded");
    // Three, four and five scatters award 11, 16 and 21 spins. The booking of the triggering spin
    // uses one of them, leaving 10, 15 and 20.
    QTest::newRow("three") << 3 << 11;
    QTest::newRow("four") << 4 << 16;
    QTest::newRow("five") << 5 << 21;
}

void TestBookings::firstAwardCountsTheTriggeringSpin() {
    QFETCH(int, scatters);
    QFETCH(int, awarded);
    const auto scattercount = static_cast<std::int16_t>(scatters);
    Table table;
    table.state.spinwin = 125;
    OutcomeRecords records;
    records.scattercount = scattercount;
    QVERIFY(startsFreeSpins(records));

    startFreeSpinTrigger(table.state, table.slot);
    // Whether this is a retrigger must be read before the flag is set on the next line. Here
    // freespinson starts at 0, so this is a first award.
    const bool retrigger = table.state.freespinson != 0;
    table.state.freespinson = flagSet;
    awardFreeSpins(table.state, scattercount, retrigger);
    QCOMPARE(int(table.state.freespinsawarded), awarded);
    QCOMPARE(int(table.slot.howmanyspins), 1);

    // Booking the triggering spin adds its 125 to freespinwin once. It neither queues another spin
    // nor ends the feature.
    FreeSpinBooking booking = bookFreeSpin(table.state, scattercount);
    QCOMPARE(table.state.freespinwin, 125); // once, from the trigger
    QVERIFY(!booking.nextSpinQueued);
    QVERIFY(!booking.featureEnds);

    // Every free spin without scatters counts down; the last one ends the feature.
    const int toCome = awarded - 1;
    // With 3 scatters, 10 spins follow. spinsleft runs 9 down to 0, and featureEnds is true only
    // on the tenth. freespinwin ends at 125 + 10 × 10 = 225.
    for (int spin = 1; spin <= toCome; ++spin) {
        table.state.spinwin = 10;
        booking = bookFreeSpin(table.state, 0);
        QVERIFY(booking.nextSpinQueued);
        QCOMPARE(int(booking.spinsleft), toCome - spin);
        QCOMPARE(booking.featureEnds, spin == toCome);
    }
    QCOMPARE(table.state.freespinwin, 125 + 10 * toCome);

    OutcomeRecords two;
    two.scattercount = 2;
    QVERIFY(!startsFreeSpins(two));
}

void TestBookings::retriggerAddsExactlyThePromisedSpins() {
    // A retrigger on the last of eleven awarded spins, by 3, 4 and 5 scatters.
    const int promised[] = {0, 0, 0, 10, 15, 20};
    for (std::int16_t scatters = 3; scatters <= 5; ++scatters) {
        GameState state;
        PlayerSlot slot;
        state.freespinson = flagSet;
        state.freespinsawarded = 11;
        state.freespinsplayed = 10;
        state.freespinwin = 200;
        state.spinwin = 150;

        startFreeSpinTrigger(state, slot);
        // The flag is already set, so this award is a retrigger.
        awardFreeSpins(state, scatters, state.freespinson != 0);
        const FreeSpinBooking booking = bookFreeSpin(state, scatters);

        QVERIFY(!booking.featureEnds);
        // The retriggering spin's 150 is added to the 200 already won.
        QCOMPARE(state.freespinwin, 350);
        // For example, with 3 scatters: 11 + 10 awarded, minus 11 played, leaves 10.
        QCOMPARE(state.freespinsawarded - state.freespinsplayed, promised[scatters]);
        // Playing exactly that many more spins ends the feature, not one later.
        for (int spin = 1; spin <= promised[scatters]; ++spin)
            QCOMPARE(bookFreeSpin(state, 0).featureEnds, spin == promised[scatters]);
    }
}

// Each addition that would pass a 16-bit or int32 limit is skipped, so the value keeps its old
// level rather than being clamped. freespinsawarded stays at 32760 because adding the award would
// exceed 32767.
void TestBookings::sixteenBitCountersStopAtTheirLimit() {
    GameState state;
    PlayerSlot slot;
    slot.howmanyspins = 32767;
    state.freespinsawarded = 32760;
    state.freespinsplayed = 32767;
    state.freespinwin = int32Max - 5;
    state.spinwin = 10;

    startFreeSpinTrigger(state, slot);
    awardFreeSpins(state, 3, false);
    bookFreeSpin(state, 0);

    QCOMPARE(int(slot.howmanyspins), 32767);
    QCOMPARE(int(state.freespinsawarded), 32760);
    QCOMPARE(int(state.freespinsplayed), 32767);
    QCOMPARE(state.freespinwin, int32Max - 5);
}

void TestBookings::jackpotTriggerStartState() {
    OutcomeRecords records;
    // Three flags start the jackpot; two do not.
    records.flagcount = 2;
    QVERIFY(!startsJackpot(records));
    records.flagcount = 3;
    QVERIFY(startsJackpot(records));

    JackpotRun run;
    run.jackpotlaps = 3;
    run.jackpotinterval = 700;
    run.jackpottarget = 9;
    run.jackpotslowing = 1;
    run.ballleft = 120;
    run.balltop = 240;
    // startJackpotRun takes one draw in range 16. The scripted 16 ends up in jackpotfield.
    ScriptedRandom random{16};
    startJackpotRun(run, random);
    QCOMPARE(random.ranges(), std::vector<int>{16});
    QCOMPARE(int(run.jackpotfield), 16);
    // Every other field of the run is reset to 0, whatever the previous run left.
    QCOMPARE(int(run.jackpotlaps), 0);
    QCOMPARE(int(run.jackpotinterval), 0);
    QCOMPARE(int(run.jackpottarget), 0);
    QCOMPARE(int(run.jackpotslowing), 0);
    QCOMPARE(int(run.ballleft), 0);
    QCOMPARE(int(run.balltop), 0);
}

void TestBookings::meterGrowth_data() {
    QTest::addColumn<QVector<int>>("before"); // grand, major, minor
    QTest::addColumn<QVector<int>>("after");
    // A meter below its floor of 2000000, 200000 or 2000 is raised to that floor. "One below"
    // shows it does not rise past it.
    QTest::newRow("fresh slot") << QVector<int>{0, 0, 0} << QVector<int>{2000000, 200000, 2000};
    QTest::newRow("at the floors")
        << QVector<int>{2000000, 200000, 2000} << QVector<int>{2000050, 200030, 2020};
    QTest::newRow("one below") << QVector<int>{1999999, 199999, 1999}
                               << QVector<int>{2000000, 200000, 2000};
    // Here each growth would pass int32Max, so each meter is left as it was.
    QTest::newRow("at the top") << QVector<int>{int32Max - 49, int32Max - 29, int32Max - 19}
                                << QVector<int>{int32Max - 49, int32Max - 29, int32Max - 19};
}

void TestBookings::meterGrowth() {
    QFETCH(QVector<int>, before);
    QFETCH(QVector<int>, after);
    PlayerSlot slot;
    slot.grand = before[0];
    slot.major = before[1];
    slot.minor = before[2];
    growJackpotMeters(slot);
    QCOMPARE(slot.grand, after[0]);
    QCOMPARE(slot.major, after[1]);
    QCOMPARE(slot.minor, after[2]);
}

// The tests need no QApplication object, so the appless main is enough.
QTEST_APPLESS_MAIN(TestBookings)
#include "test_bookings.moc"
