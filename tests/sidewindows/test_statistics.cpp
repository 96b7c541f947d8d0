// The statistics texts of a slot, to the blank, for both writers.
#include "shared/playerslot.h"
#include "sidewindows/statistics.h"

#include <QtTest>

#include <limits>

using statistics::Writer;

namespace {

// One table row: the writer to test, the slot it reads, and every text line it should produce,
// checked as a whole list so spacing and trailing blanks count.
struct Case {
    const char* name;
    Writer writer;
    PlayerSlot slot;
    QStringList expected; // the name line, then the ten lines
};

// Builds a slot from only the fields the writers read; the spin and jackpot counts default to zero
// and the name to "bob", which the expected lines show upper-cased as "BOB".
PlayerSlot slotWith(int32_t games, int32_t wager, int32_t total, int32_t bank, int32_t jackpotbank,
                    int32_t invested, int16_t spins = 0, int16_t grand = 0, int16_t major = 0,
                    int16_t minor = 0, std::string name = "bob") {
    PlayerSlot s;
    s.games = games;
    s.wager = wager;
    s.total = total;
    s.bank = bank;
    s.jackpotbank = jackpotbank;
    s.amountinvested = invested;
    s.howmanyspins = spins;
    s.grandwon = grand;
    s.majorwon = major;
    s.minorwon = minor;
    s.currentplayer = std::move(name);
    return s;
}

} // namespace

class TestStatistics : public QObject {
    Q_OBJECT
  private slots:
    void linesToTheBlank();
};

// Every expected Winning/Losing value matches bank minus jackpotbank minus invested; for example,
// the second played row gives 9000 - 2000 - 5000 = 2000. Every Returned To Player value is the
// integer part of total won over total wagered times 100, so 950 of 1000 gives 95.
void TestStatistics::linesToTheBlank() {
    // Three terms of this size give -big - big - big = -6442450941 in the last row, a sum that
    // only fits if the writer works wider than 32 bits.
    const int32_t big = std::numeric_limits<int32_t>::max();
    // The two no-game rows show the writers differ even for the same empty slot: the opening
    // writer pads captions such as "Games Played" with six spaces and the slot-choice writer with
    // ten.
    const Case cases[] = {
        {"opening, no game yet: captions only, coins put in",
         Writer::opening,
         slotWith(0, 0, 0, 5000, 0, 5000),
         {"Current Player    BOB", "Games Played      ", "Total Wagered     ", "Total Won      ",
          "Winning/Losing     ", "Returned To Player     ", "Total Invested      ",
          "Freespins Won     ", "Grand Jackpots Won     ", "Major jackpots Won     ",
          "Minor Jackpots Won     "}},
        {"slot choice, no game yet",
         Writer::slotChoice,
         slotWith(0, 0, 0, 0, 0, 0, 0, 0, 0, 0, ""),
         {"Current Player    ", "Games Played          ", "Total Wagered         ",
          "Total Won          ", "Winning/Losing      ", "Returned To Player ",
          "Total Invested     ", "Freespins Won     ", "Grand Jackpots Won     ",
          "Major jackpots Won     ", "Minor Jackpots Won     "}},
        {"opening, played: returned 95, winning/losing -2000",
         Writer::opening,
         slotWith(40, 1000, 950, 3000, 0, 5000, 2, 3, 1, 4),
         {"Current Player    BOB", "Games Played            40", "Total Wagered           1000",
          "Total Won                   950", "Winning/Losing -2000", "Returned To Player     % 95",
          "Total Invested             5000", "Freespins Won            2",
          "Grand Jackpots Won     3", "Major jackpots Won     1", "Minor Jackpots Won     4"}},
        {"slot choice, played: returned 250, a jackpot sum",
         Writer::slotChoice,
         slotWith(7, 1000, 2500, 9000, 2000, 5000, 1, 0, 2, 0),
         {"Current Player   BOB", "Games Played            7", "Total Wagered           1000",
          "Total Won                   2500", "Winning/Losing 2000", "Returned To Player     % 250",
          "Total Invested             5000", "Freespins Won     1", "Grand Jackpots Won     0",
          "Major jackpots Won     2", "Minor Jackpots Won     0"}},
        {"returned 0",
         Writer::opening,
         slotWith(1, 100, 0, 0, 0, 100),
         {"Current Player    BOB", "Games Played            1", "Total Wagered           100",
          "Total Won                   0", "Winning/Losing -100", "Returned To Player     % 0",
          "Total Invested             100", "Freespins Won            0",
          "Grand Jackpots Won     0", "Major jackpots Won     0", "Minor Jackpots Won     0"}},
        // 29 / 100 is just below 0.29 in double precision: times 100 it is just below 29.
        {"returned 29 of 100 shows its integer part, 28",
         Writer::slotChoice,
         slotWith(5, 100, 29, 29, 0, 100),
         {"Current Player   BOB", "Games Played            5", "Total Wagered           100",
          "Total Won                   29", "Winning/Losing -71", "Returned To Player     % 28",
          "Total Invested             100", "Freespins Won     0", "Grand Jackpots Won     0",
          "Major jackpots Won     0", "Minor Jackpots Won     0"}},
        {"nothing wagered yet games counted: returned shows its caption alone",
         Writer::slotChoice,
         slotWith(3, 0, 0, 0, 0, 0),
         {"Current Player   BOB", "Games Played            3", "Total Wagered           0",
          "Total Won                   0", "Winning/Losing 0", "Returned To Player     % ",
          "Total Invested             0", "Freespins Won     0", "Grand Jackpots Won     0",
          "Major jackpots Won     0", "Minor Jackpots Won     0"}},
        {"winning/losing beyond 32 bits still shows",
         Writer::opening,
         slotWith(1, 1, 0, -big, big, big),
         {"Current Player    BOB", "Games Played            1", "Total Wagered           1",
          "Total Won                   0", "Winning/Losing -6442450941",
          "Returned To Player     % 0", "Total Invested             2147483647",
          "Freespins Won            0", "Grand Jackpots Won     0", "Major jackpots Won     0",
          "Minor Jackpots Won     0"}},
    };
    // Each row is checked on its own, and QVERIFY2 stops at the first row that fails, reporting
    // that row's name.
    for (const Case& c : cases) {
        const statistics::Panel panel = statistics::texts(c.slot, c.writer);
        // The name line comes first, so the flattened list lines up index by index with
        // Case::expected.
        QStringList shown{panel.nameLine};
        for (const QString& line : panel.lines)
            shown << line;
        // On a mismatch, each differing line is warned about before the check fails. value(i)
        // yields an empty string where the expected list is shorter. Lines only in the expected
        // list get no warning, but the check below still fails.
        if (shown != c.expected) {
            for (int i = 0; i < shown.size(); ++i)
                if (shown[i] != c.expected.value(i))
                    qWarning() << c.name << "line" << i << shown[i] << "!=" << c.expected.value(i);
        }
        QVERIFY2(shown == c.expected, c.name);
    }
    // A fresh slot with only a name set, because the name-entry line is shown to read nothing
    // else.
    PlayerSlot named;
    named.currentplayer = "Bob & [*]";
    // The name is upper-cased while '&', brackets and '*' pass through unchanged, after a caption
    // with two spaces rather than the three or four of the panel writers.
    QCOMPARE(statistics::nameEntryLine(named), QString("Current Player  BOB & [*]"));
}

// Builds a main with a QCoreApplication only, so the test runs without a display.
QTEST_GUILESS_MAIN(TestStatistics)
#include "test_statistics.moc"
