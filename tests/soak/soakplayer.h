// A random player for the whole game: seeded, it clicks and releases at the places of
// the window's controls (shown or not, enabled or not), presses keys, lets virtual time
// run from a millisecond to a minute, closes the window and starts the game again from
// the same store, and after every step checks that no credit was made, lost or left
// stranded. The same seed and number of events replay a run exactly.
//
// A feature joins the soak in three places: a row in addTodaysRows() for each control
// of its own that the generic rows ("any control", "side window click") reach too
// seldom; a reach count in observe(); and, for an amount it holds for the player
// outside `bank`, a `mod.ledger.holds(...)` of its own in the game itself, booked with
// money::hold, money::stake and money::forfeit, so the books see it.
#pragma once

#include "../support/gamefixture.h"

#include <QPointer>
#include <QString>

#include <array>
#include <atomic>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <random>
#include <string>
#include <thread>
#include <vector>

// The game's random source, counting its draws by range: a range stands for what is
// drawn (22 a reel stop, 16 the jackpot ball's start, 4 a card, ...).
class CountingRandom final : public RandomSource {
  public:
    explicit CountingRandom(std::uint64_t seed) : m_draws(seed) {}
    int draw(int n) override {
        ++m_byRange[n];
        return m_draws.draw(n);
    }
    const std::map<int, long long>& byRange() const { return m_byRange; }

  private:
    SeededRandom m_draws;
    std::map<int, long long> m_byRange;
};

class SoakPlayer {
  public:
    struct Options {
        std::uint64_t seed = 1;
        long long events = 100000;
        int realSecondsPerEvent = 60;         // a step taking longer is a hang
        std::vector<std::string> skippedRows; // rows left out by name
    };

    // One kind of player action, picked with `weight` among all rows.
    struct EventRow {
        const char* name;
        int weight;
        std::function<void(SoakPlayer&)> act;
    };

    explicit SoakPlayer(const Options& options);
    ~SoakPlayer();

    // Plays the events; true when every check held. A failure has been printed.
    bool run();
    void printReport() const;

    // Feature helpers add their own rows (the gamble's buttons, the options window,
    // menu pointer moves, the pay-line view's markers) and their reach counters.
    void addRow(EventRow row) { m_rows.push_back(std::move(row)); }
    void count(const std::string& what, long long n = 1) { m_reached[what] += n; }

    // ---- actions the rows are made of ----
    // Presses and releases the mouse at the centre of `control` (where it is whether or
    // not it shows), on whatever the window has there, as the window system would.
    void clickAt(const QWidget* control);
    void clickPoint(QPoint windowPoint);
    // The same on another window (a side window), at a point of that window.
    void clickOn(QWidget* top, QPoint at);
    void movePointer(QPoint windowPoint);
    // One of the other windows shown (options, about, pay table), or none.
    QWidget* sideWindow();
    bool sideWindowShown() const;
    void keyClick(Qt::Key key, const QString& text);
    // Lets virtual time run by up to `milliseconds`, checking the books as it goes.
    void wait(qint64 milliseconds);
    // A random span from 1 ms to a minute, short spans far more often.
    qint64 randomSpan();
    // Runs `input` at the `yields`-th yield or idle moment from now.
    void atYield(int yields, std::function<void()> input);
    void closeAndRestart();

    brackmoor& window() { return *m_fixture.window; }
    Modbrackmoor& slot() { return *m_fixture.mod; }
    std::mt19937_64& rng() { return m_rng; }
    int below(int n) { return std::uniform_int_distribution<int>(0, n - 1)(m_rng); }

  private:
    void addTodaysRows();
    void start();
    void step(const EventRow& row);
    void observe();
    void afterClose();
    void addBooks();
    void check(bool holds, const std::string& what);
    void fail(const std::string& what);
    void log(const std::string& line);
    std::string lastEvents() const;
    void watchForHangs();

    Options m_options;
    std::mt19937_64 m_rng;
    CountingRandom m_draws;
    GameFixture m_fixture;
    std::vector<EventRow> m_rows;
    int m_totalWeight = 0;

    long long m_event = 0;
    bool m_failed = false;
    std::map<std::string, long long> m_reached;
    std::map<std::string, long long> m_rowsRun;

    // What was seen at the last observation, to count what the game reached.
    int16_t m_lastHowmanyspins = 0;
    bool m_wasInFreeSpins = false;
    bool m_wasJackpot = false;
    bool m_wasTakeWin = false;
    bool m_wasNoMoney = false;
    bool m_wasGamble = false;
    bool m_wasPaylineView = false;
    bool m_wasMenu = false;
    bool m_wasSideWindow = false;
    std::string m_lastSlot;
    int32_t m_lastAtrisk = 0;
    int32_t m_bankAtGamble = 0;
    std::array<int16_t, 3> m_lastWon{};
    int32_t m_lastGamesSeen = 0;
    int32_t m_lastGames = 0;
    long long m_maxVirtualPerEvent = 0;
    qint64 m_requestedWait = 0;
    std::array<long long, money::kindCount> m_bookedAmounts{};
    std::array<long long, money::kindCount> m_bookedCounts{};
    qint64 m_virtualStart = 0;

    // The last events, kept for the report of a failure or a hang.
    mutable std::mutex m_logMutex;
    std::deque<std::string> m_log;

    std::atomic<long long> m_progress{0};
    std::atomic<bool> m_done{false};
    std::thread m_watchdog;
};
