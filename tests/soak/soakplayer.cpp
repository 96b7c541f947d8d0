/*
 * Drives the game through a seeded random player and checks its money and its stored slot after
 * every step. run picks weighted rows built in addTodaysRows, and each row acts through synthetic
 * mouse and key events or lets the fixture's virtual clock run. observe then checks the ledger and
 * counts the states the game reached by comparing with the m_was and m_last fields. A close is
 * caught in observe and handed to afterClose, which checks the stored slot and the stopped timers
 * before start brings the game up again from the same store. A watchdog thread watches m_progress
 * and ends the process when the main thread stops moving.
 */
#include "soakplayer.h"

#include "shared/controls.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QMouseEvent>
#include <QTest>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <sstream>

namespace {

// Virtual milliseconds in a minute: the upper end of randomSpan and the unit of runawayLimit.
constexpr qint64 minute = 60 * 1000;
// Time observed in steps no longer than this, so what a wait passes through is seen.
constexpr qint64 observeEvery = 500;
// Pauses and ticks inside one step beyond what was asked for: more is a runaway.
constexpr qint64 runawayLimit = 30 * minute;
// Number of event lines log keeps; older ones are dropped, so a failure or hang report shows at
// most this many.
constexpr std::size_t keptEvents = 40;

// The stored slot, key by key, as a save writes it.
struct SlotKey {
    // The key's name inside the slot's section.
    const char* key;
    // The stored file the key lives in: the per-slot keys under "brackmoor", the jackpot amounts
    // under "allslot".
    const char* application;
    // The text the game's current state reads as for this key, compared against what the store
    // holds.
    std::function<QString(const Modbrackmoor&)> value;
};

// Wraps a numeric slot field as its decimal text, read from the game's Modbrackmoor object, so
// every numeric key is compared as the same string the store holds.
template <typename T> std::function<QString(const Modbrackmoor&)> number(T PlayerSlot::*v) {
    return [v](const Modbrackmoor& m) { return QString::number(m.*v); };
}

// Built once on the first call; afterClose pairs its before snapshot with this order by position,
// so the order must stay fixed.
const std::vector<SlotKey>& slotKeys() {
    static const std::vector<SlotKey> keys = {
        {"sizescreen", "brackmoor", number(&PlayerSlot::sizescreen)},
        {"howmanyspins", "brackmoor", number(&PlayerSlot::howmanyspins)},
        {"soundonoff", "brackmoor", number(&PlayerSlot::soundonoff)},
        {"machinepay", "brackmoor", number(&PlayerSlot::machinepay)},
        {"winroll", "brackmoor", number(&PlayerSlot::winroll)},
        {"reelspeed", "brackmoor", number(&PlayerSlot::reelspeed)},
        {"amountinvested", "brackmoor", number(&PlayerSlot::amountinvested)},
        {"wager", "brackmoor", number(&PlayerSlot::wager)},
        {"total", "brackmoor", number(&PlayerSlot::total)},
        {"bank", "brackmoor", number(&PlayerSlot::bank)},
        {"games", "brackmoor", number(&PlayerSlot::games)},
        {"currentplayer", "brackmoor",
         [](const Modbrackmoor& m) { return QString::fromStdString(m.currentplayer); }},
        {"grandwon", "brackmoor", number(&PlayerSlot::grandwon)},
        {"majorwon", "brackmoor", number(&PlayerSlot::majorwon)},
        {"minorwon", "brackmoor", number(&PlayerSlot::minorwon)},
        {"jackpotbank", "brackmoor", number(&PlayerSlot::jackpotbank)},
        {"grand", "allslot", number(&PlayerSlot::grand)},
        {"major", "allslot", number(&PlayerSlot::major)},
        {"minor", "allslot", number(&PlayerSlot::minor)},
    };
    return keys;
}

using ControlOf = QWidget* (*)(brackmoor&);

// Turns Qt strings into std::string for the check and fail messages.
std::string text(const QString& s) {
    return s.toStdString();
}

} // namespace

// m_draws is seeded from the same seed through a fixed multiply and add, so the game's draws and
// the player's choices are separate streams that both replay with the seed. The fixture gets
// m_draws' address; m_draws is declared before m_fixture, so it is already built when the fixture
// takes it.
SoakPlayer::SoakPlayer(const Options& options)
    : m_options(options), m_rng(options.seed), m_draws(options.seed * 0x9E3779B97F4A7C15ULL + 1),
      m_fixture(QSize(1024, 768), &m_draws) {
    // The slot the run starts from: a credit from nothing to plenty, and the settings a
    // player may have chosen.
    const int16_t machinepay[] = {2, 3, 4};
    const int16_t reelspeed[] = {1, 2, 4, 8, 10};
    // One run in three starts with no credit, the others with 0 to 199999. The below calls draw
    // from m_rng in this fixed order, so a seed always yields the same starting store.
    m_fixture.store("bank", QString::number(below(3) == 0 ? 0 : below(200000)));
    m_fixture.store("machinepay", QString::number(machinepay[below(3)]));
    m_fixture.store("reelspeed", QString::number(reelspeed[below(5)]));
    m_fixture.store("winroll", QString::number(below(2)));
    m_fixture.store("soundonoff", below(2) ? QStringLiteral("-1") : QStringLiteral("0"));
    // The rows are added after the store is filled; feature helpers may add more through addRow
    // before run sums the weights.
    addTodaysRows();
}

// Stops the watchdog when run did not get to; after run has joined, joinable is false and nothing
// more waits here.
SoakPlayer::~SoakPlayer() {
    m_done = true;
    if (m_watchdog.joinable())
        m_watchdog.join();
}

// The player's actions of today's game. Each feature adds its own rows beside these.
void SoakPlayer::addTodaysRows() {
    // Wraps a ControlOf into a row that clicks the centre of that control, looked up in the
    // current window at each step so it follows the window after a restart.
    const auto click = [](const char* name, int weight, ControlOf control) {
        return EventRow{name, weight, [control](SoakPlayer& p) { p.clickAt(control(p.window())); }};
    };
    addRow(click("coin-in", 6, [](brackmoor& w) -> QWidget* { return w.coinsin; }));
    addRow(click("bet", 5, [](brackmoor& w) -> QWidget* { return w.btnbet; }));
    addRow(click("lines", 5, [](brackmoor& w) -> QWidget* { return w.payline; }));
    addRow(click("spin (mouse)", 20, [](brackmoor& w) -> QWidget* { return w.btnspin; }));
    addRow(click("autoplay", 4, [](brackmoor& w) -> QWidget* { return w.autoplayon; }));
    addRow(click("take-win", 6, [](brackmoor& w) -> QWidget* { return w.takewin; }));
    addRow({"spin (space)", 15,
            [](SoakPlayer& p) { p.keyClick(Qt::Key_Space, QStringLiteral(" ")); }});
    addRow({"other key", 3, [](SoakPlayer& p) {
                static const std::pair<Qt::Key, const char*> keys[] = {
                    {Qt::Key_A, "a"},    {Qt::Key_Return, "\r"}, {Qt::Key_Escape, "\x1b"},
                    {Qt::Key_Tab, "\t"}, {Qt::Key_1, "1"},       {Qt::Key_F1, ""},
                    {Qt::Key_Left, ""},  {Qt::Key_Enter, "\r"},
                };
                // F1 and Left carry no text, the others the character the key types.
                const auto& k = keys[p.below(int(std::size(keys)))];
                p.keyClick(k.first, QString::fromLatin1(k.second));
            }});
    addRow({"click anywhere", 5, [](SoakPlayer& p) {
                const QSize size = p.window().size();
                p.clickPoint(QPoint(p.below(size.width()), p.below(size.height())));
            }});
    // The heaviest row, 40 of the weights, letting timers, spins and count-ups run between
    // actions.
    addRow({"wait", 40, [](SoakPlayer& p) { p.wait(p.randomSpan()); }});

    // The features' controls, by name where the main window has them, so each is
    // pressed often whether or not its feature answers it yet.
    addRow(click("gamble", 4, [](brackmoor& w) -> QWidget* { return w.doublebutton; }));
    addRow(click("options", 2, [](brackmoor& w) -> QWidget* { return w.btnoptions; }));
    // The menu opens on a pointer moved over its button, and an item is often chosen
    // straight away, before a move elsewhere closes it.
    addRow({"menu", 8, [](SoakPlayer& p) {
                brackmoor& w = p.window();
                // The pointer goes to the button's centre in window coordinates; the move alone
                // opens the menu, no click is sent.
                p.movePointer(w.btnopenmenu->mapTo(&w, w.btnopenmenu->rect().center()));
                QWidget* items[] = {w.viewpaylines, w.mnuviewpaytable, w.about, w.xit};
                // Two times in three an item is clicked at once. The exit item, last of the four,
                // is only in reach when below(8) is 0, so it gets 1 in 8 times 1 in 4, or 1 in 32,
                // of those clicks.
                if (p.below(3) != 0)
                    p.clickAt(items[p.below(p.below(8) == 0 ? 4 : 3)]);
            }});
    addRow(click("menu: pay lines", 2, [](brackmoor& w) -> QWidget* { return w.viewpaylines; }));
    addRow(click("menu: pay table", 1, [](brackmoor& w) -> QWidget* { return w.mnuviewpaytable; }));
    addRow(click("menu: about", 1, [](brackmoor& w) -> QWidget* { return w.about; }));
    addRow(click("menu: exit", 1, [](brackmoor& w) -> QWidget* { return w.xit; }));
    addRow(click("return to game", 2, [](brackmoor& w) -> QWidget* { return w.Btnreturn2game; }));
    // below(26) gives 0 to 25, so the markers clicked are lin[1] to lin[26].
    addRow({"pay-line marker", 3,
            [](SoakPlayer& p) { p.clickAt(p.window().lin[std::size_t(1 + p.below(26))]); }});
    // The gamble panel's own buttons (the bets, the collect), whatever they are.
    addRow({"gamble panel click", 8, [](SoakPlayer& p) {
                // Every widget under the gamble panel, at any depth, shown or not.
                const QList<QWidget*> all = p.window().pandouble->findChildren<QWidget*>();
                if (!all.isEmpty())
                    p.clickAt(all[p.below(int(all.size()))]);
            }});
    // Any control at all, by its place: the gamble panel's bets, the jackpot board,
    // whatever a feature adds to the window.
    addRow({"any control", 6, [](SoakPlayer& p) {
                // The window's whole widget tree, so a control a feature adds is reached without a
                // row of its own.
                const QList<QWidget*> all = p.window().findChildren<QWidget*>();
                if (!all.isEmpty())
                    p.clickAt(all[p.below(int(all.size()))]);
            }});
    addRow({"pointer move", 4, [](SoakPlayer& p) {
                const QSize size = p.window().size();
                p.movePointer(QPoint(p.below(size.width()), p.below(size.height())));
            }});
    // The side windows (options, about, pay table), found as the other windows shown.
    addRow({"side window click", 8, [](SoakPlayer& p) {
                QWidget* side = p.sideWindow();
                if (!side)
                    return;
                QList<QWidget*> all = side->findChildren<QWidget*>();
                // The side window itself is a target too, so clicks also land on its background.
                all.push_back(side);
                QWidget* target = all[p.below(int(all.size()))];
                // The point is the target's centre in side-window coordinates; clickOn sends it to
                // whatever the side window shows there, which may be a child lying over the
                // target.
                p.clickOn(side, target->mapTo(side, target->rect().center()));
            }});
    addRow({"side window key", 2, [](SoakPlayer& p) {
                QWidget* side = p.sideWindow();
                if (!side)
                    return;
                static const std::pair<Qt::Key, const char*> keys[] = {
                    {Qt::Key_Escape, "\x1b"}, {Qt::Key_Return, "\r"}, {Qt::Key_Tab, "\t"},
                    {Qt::Key_Space, " "},     {Qt::Key_B, "b"},       {Qt::Key_Backspace, "\b"}};
                const auto& k = keys[p.below(int(std::size(keys)))];
                // Keys go to the side window's focused widget, or to the window itself when
                // nothing in it has focus.
                QWidget* target = side->focusWidget() ? side->focusWidget() : side;
                QTest::sendKeyEvent(QTest::Press, target, k.first, QString::fromLatin1(k.second),
                                    Qt::NoModifier);
                QTest::sendKeyEvent(QTest::Release, target, k.first, QString::fromLatin1(k.second),
                                    Qt::NoModifier);
            }});
    // The next question box is answered yes (a delete, a change), not by its default.
    addRow({"answer yes", 2, [](SoakPlayer& p) { p.m_fixture.boxes.push(BoxAnswer::Yes); }});
    // The close goes through the window's own close; the observe at the end of the step sees
    // hasClosed and runs afterClose, which restarts the game.
    addRow({"close, start again", 1, [](SoakPlayer& p) { p.closeAndRestart(); }});
    addRow({"close inside a spin", 1, [](SoakPlayer& p) {
                // Starts a spin and asks for the close at one of its yields.
                QPointer<brackmoor> w = &p.window();
                p.atYield(p.below(20), [w] {
                    if (w)
                        w->close();
                });
                // The space key starts the spin whose yields the close counts.
                p.keyClick(Qt::Key_Space, QStringLiteral(" "));
                p.wait(p.randomSpan());
            }});
    addRow({"click at a yield", 6, [](SoakPlayer& p) {
                // A click the window system queued while the game was busy: it lands at
                // one of the yields of whatever runs next (a spin of autoplay or of the
                // free spins, a count-up, a coin-in).
                static const ControlOf controls[] = {
                    [](brackmoor& w) -> QWidget* { return w.coinsin; },
                    [](brackmoor& w) -> QWidget* { return w.btnbet; },
                    [](brackmoor& w) -> QWidget* { return w.payline; },
                    [](brackmoor& w) -> QWidget* { return w.btnspin; },
                    [](brackmoor& w) -> QWidget* { return w.autoplayon; },
                    [](brackmoor& w) -> QWidget* { return w.takewin; },
                };
                QPointer<brackmoor> w = &p.window();
                const ControlOf control = controls[p.below(int(std::size(controls)))];
                // The player is captured by reference; the second test skips the click when a
                // restart has put another window in place since it was queued.
                p.atYield(p.below(20), [w, control, &p] {
                    if (w && w == &p.window())
                        p.clickAt(control(*w));
                });
                p.wait(p.randomSpan());
            }});
}

// Each posted call either runs input or posts itself again with one less left, so input runs on
// the (yields+1)-th call: for yields 2 the calls run with 2, 1, then 0, and only the last one runs
// input.
void SoakPlayer::atYield(int yields, std::function<void()> input) {
    // Input posted while posted input runs waits for the next yield, so each repost
    // lets one more yield go by.
    auto later = std::make_shared<std::function<void(int)>>();
    VirtualClock& clock = m_fixture.clock;
    // The function holds itself only weakly, so it never keeps itself alive; each posted closure
    // carries the strong reference that does, until it runs.
    std::weak_ptr<std::function<void(int)>> self = later;
    *later = [&clock, self, input = std::move(input)](int left) {
        if (left <= 0) {
            input();
            return;
        }
        if (auto again = self.lock())
            clock.post([again, left] { (*again)(left - 1); });
    };
    // The first post holds later, the only strong reference once this method returns.
    clock.post([later, yields] { (*later)(yields); });
}

qint64 SoakPlayer::randomSpan() {
    // Log-uniform from 1 ms to a minute.
    const double exponent =
        std::uniform_real_distribution<double>(0.0, std::log(double(minute)))(m_rng);
    // The exponent is uniform over 0 to ln 60000, so each tenfold band is equally likely: 1 to 10
    // ms as often as 1 to 10 s, and half the spans are under about 245 ms. max keeps the result at
    // least 1 ms.
    return std::max<qint64>(1, qint64(std::exp(exponent)));
}

void SoakPlayer::clickAt(const QWidget* control) {
    // A control the window lacks is a no-op; otherwise its centre, mapped to window coordinates,
    // is clicked whether or not the control shows.
    if (!control)
        return;
    clickPoint(control->mapTo(&window(), control->rect().center()));
}

void SoakPlayer::clickPoint(QPoint at) {
    clickOn(&window(), at);
}

bool SoakPlayer::sideWindowShown() const {
    // Any visible top-level widget other than the game window counts as a side window.
    for (QWidget* top : QApplication::topLevelWidgets())
        if (top != m_fixture.window.get() && top->isVisible())
            return true;
    return false;
}

QWidget* SoakPlayer::sideWindow() {
    std::vector<QWidget*> shown;
    for (QWidget* top : QApplication::topLevelWidgets())
        if (top != &window() && top->isVisible())
            shown.push_back(top);
    if (shown.empty())
        return nullptr;
    // Stable order, so a replay picks the same window.
    std::sort(shown.begin(), shown.end(), [](QWidget* a, QWidget* b) {
        return a->objectName() + a->windowTitle() < b->objectName() + b->windowTitle();
    });
    // The pick still draws from m_rng, after the sort, so the draw order stays the same on replay.
    return shown[std::size_t(below(int(shown.size())))];
}

void SoakPlayer::movePointer(QPoint at) {
    // childAt gives the deepest child at that point; a point over nothing falls back to the window
    // itself.
    QWidget* target = window().childAt(at);
    if (!target)
        target = &window();
    const QPoint local = target->mapFrom(&window(), at);
    QMouseEvent move(QEvent::MouseMove, local, target->mapToGlobal(local), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    // sendEvent delivers at once, outside the event loop, so any handler runs inside this call.
    QApplication::sendEvent(target, &move);
}

void SoakPlayer::clickOn(QWidget* top, QPoint at) {
    // Whatever the window shows at that point gets the press, and the release with it,
    // as the window system grabs the mouse for the widget pressed.
    QWidget* target = top->childAt(at);
    if (!target)
        target = top;
    // QPointer guards the release: if the press closes or deletes the widget, the release is
    // skipped instead of sent to a destroyed widget.
    QPointer<QWidget> pressed = target;
    const QPoint local = target->mapFrom(top, at);
    QTest::mousePress(target, Qt::LeftButton, Qt::NoModifier, local);
    if (pressed)
        QTest::mouseRelease(pressed, Qt::LeftButton, Qt::NoModifier, local);
}

void SoakPlayer::keyClick(Qt::Key key, const QString& keyText) {
    // Keys go where the game window's focus is, else to the window itself.
    QWidget* target = window().focusWidget();
    if (!target)
        target = &window();
    QTest::sendKeyEvent(QTest::Press, target, key, keyText, Qt::NoModifier);
    QTest::sendKeyEvent(QTest::Release, target, key, keyText, Qt::NoModifier);
}

void SoakPlayer::wait(qint64 milliseconds) {
    // Recorded before the loop, so step subtracts the whole request even when the loop stops
    // early.
    m_requestedWait += milliseconds;
    // Stops at a failure or once the window has closed, leaving the rest of the wait unused.
    while (milliseconds > 0 && !m_failed && !window().hasClosed()) {
        // A wait of 1200 ms runs as 500, 500 and 200, with an observe after each chunk.
        const qint64 chunk = std::min(milliseconds, observeEvery);
        m_fixture.clock.advance(chunk);
        milliseconds -= chunk;
        // Each chunk counts as progress for the watchdog, so a long virtual wait is not taken for
        // a hang.
        ++m_progress;
        observe();
    }
}

void SoakPlayer::closeAndRestart() {
    window().close();
    // observe sees the close and runs afterClose, which checks the store and restarts the game.
    observe();
}

void SoakPlayer::start() {
    m_fixture.start();
    // Writes made while starting are dropped, so afterClose only sees the writes that came after.
    m_fixture.settings.clearWrites();
    // Baselines come from the freshly loaded slot, so the first observe after a start counts only
    // what changes from here, not what the start loaded.
    m_lastHowmanyspins = slot().howmanyspins;
    m_lastGames = slot().games;
    m_lastSlot = slot().playerslot;
    m_lastWon = {slot().grandwon, slot().majorwon, slot().minorwon};
    m_lastGamesSeen = slot().games;
    m_wasGamble = false;
    // After a start the credit shown is the one stored.
    check(window().panelbank->caption() == m_fixture.stored("bank") ||
              (m_fixture.stored("bank").isEmpty() && window().panelbank->caption() == "0"),
          "the credit shown after the start (" + text(window().panelbank->caption()) +
              ") is the stored credit (" + text(m_fixture.stored("bank")) + ")");
    check(slot().ledger.balanced(), "the books balance at the start");
}

void SoakPlayer::addBooks() {
    // Adds this session's ledger totals per kind into the run's totals; called at each close and
    // once at the end of a run that did not fail, and printed by printReport.
    for (int k = 0; k < money::kindCount; ++k) {
        m_bookedAmounts[std::size_t(k)] += slot().ledger.amountOf(money::Kind(k));
        m_bookedCounts[std::size_t(k)] += slot().ledger.countOf(money::Kind(k));
    }
}

void SoakPlayer::afterClose() {
    count("closes");
    Modbrackmoor& m = slot();
    check(m.ledger.balanced(), "the books balance after the close");
    check(m.ledger.held() == 0, "nothing is left held after the close");
    check(m_fixture.programEnds > 0, "the close ends the program");
    // The stored slot is the state at the save, and stays so.
    const QString section = Modbrackmoor::sectionOf(m.playerslot);
    const auto compareStored = [&](const char* when) {
        for (const SlotKey& k : slotKeys()) {
            const QString stored = m_fixture.settings.read(QLatin1String(k.application), section,
                                                           QLatin1String(k.key));
            check(stored == k.value(m), std::string("stored ") + k.key + " (" + text(stored) +
                                            ") equals the game's " + text(k.value(m)) + " " + when);
        }
    };
    compareStored("at the close");
    // The game's values at the close, in slotKeys order, compared by position after the wait
    // below.
    std::vector<QString> before;
    for (const SlotKey& k : slotKeys())
        before.push_back(k.value(m));
    // Cleared so the writes check below sees only what is written after the close.
    m_fixture.settings.clearWrites();

    // A random span of virtual time passes; a timer still running would fire in it.
    m_fixture.clock.advance(randomSpan());
    static const char* const timerNames[] = {
        "tmrshowbuttons",   "tmrtick", "tmrautospin",   "Timerwincounter",
        "Timerrespin",      "Timer4",  "tmrfrees",      "tmrshowjackpot",
        "tmrdecidejackpot", "tmrbell", "Timerscatters", "tmrlineflash"};
    const auto timers = window().allTimers();
    // timers and timerNames are paired by position.
    for (std::size_t t = 0; t < timers.size(); ++t)
        check(!timers[t]->isEnabled(),
              std::string("no timer runs after the close: ") + timerNames[t]);
    std::size_t i = 0;
    for (const SlotKey& k : slotKeys())
        check(k.value(m) == before[i++], std::string(k.key) + " does not change after the close");
    check(m_fixture.settings.writes().isEmpty(), "nothing is written after the close");
    compareStored("after the close");
    // Booked before start, so the closed session's totals are kept in the run's totals.
    addBooks();
    // The fixture's records of pauses, sounds and boxes are cleared so the next session starts
    // with empty ones.
    m_fixture.clock.clearPauses();
    m_fixture.sound.clear();
    m_fixture.boxes.clear();
    start();
}

void SoakPlayer::observe() {
    // After the first failure nothing more is checked, so the report names the first broken rule.
    if (m_failed)
        return;
    brackmoor& w = window();
    Modbrackmoor& m = slot();
    if (!m.ledger.balanced())
        fail("the books do not balance\n" + m.ledger.statement());
    // A closed window is checked and restarted instead of counted.
    if (w.hasClosed()) {
        afterClose();
        return;
    }

    // A rise of games from 12 to 15 between two observations counts 3 paid spins.
    if (m.games > m_lastGames)
        count("paid spins", m.games - m_lastGames);
    m_lastGames = m.games;
    // Any change of howmanyspins counts a feature start, or a retrigger when free spins were
    // already on at the last observation.
    if (m.howmanyspins != m_lastHowmanyspins) {
        count(m_wasInFreeSpins ? "free-spin retriggers" : "free-spin features");
        m_lastHowmanyspins = m.howmanyspins;
    }
    // freespinson at -1 is taken as free spins running.
    m_wasInFreeSpins = w.freespinson == -1;
    const bool jackpot = w.lock.jackpotRunning();
    if (jackpot && !m_wasJackpot)
        count("jackpot feature seen running");
    m_wasJackpot = jackpot;
    const bool takeWin = w.lock.takeWinWaiting();
    if (takeWin && !m_wasTakeWin)
        count("take-win offered");
    m_wasTakeWin = takeWin;
    const bool noMoney = !w.pannomoney->isHidden();
    if (noMoney && !m_wasNoMoney)
        count("no-credit refusals");
    m_wasNoMoney = noMoney;
    if (w.autoplay == 10)
        count("observations in autoplay");
    const auto seen = [this](bool now, bool& before, const char* what) {
        if (now && !before)
            count(what);
        before = now;
    };
    // The gamble: a stake that grows while the panel shows is a won bet; a panel that
    // closes with the credit no higher than at its opening is a lost one.
    const bool gamble = w.lock.gamblePanelOpen();
    // At risk going from 50 to 100 while the panel stays open counts one won bet.
    if (gamble && m_wasGamble && w.atrisk > m_lastAtrisk)
        count("gamble bets won");
    // A panel opened with bank 1000 that closes with 1100 counts a collect; one that closes with
    // 1000 or less counts a loss.
    if (!gamble && m_wasGamble)
        count(m.bank > m_bankAtGamble ? "gamble collects" : "gamble losses");
    if (gamble && !m_wasGamble)
        m_bankAtGamble = m.bank;
    m_lastAtrisk = w.atrisk;
    seen(gamble, m_wasGamble, "gamble panel shown");
    // Jackpots by kind, from the slot's own counts.
    const std::array<int16_t, 3> won{m.grandwon, m.majorwon, m.minorwon};
    static const char* const jackpotNames[] = {"grand jackpots", "major jackpots",
                                               "minor jackpots"};
    for (std::size_t j = 0; j < won.size(); ++j) {
        // Counted only when the slot is unchanged, so switching to a slot with higher counts is
        // not taken for a win.
        if (m.playerslot == m_lastSlot && won[j] > m_lastWon[j])
            count(jackpotNames[j], won[j] - m_lastWon[j]);
        m_lastWon[j] = won[j];
    }
    // A delete is taken as games falling to 0 from above, with nothing invested, on the same slot.
    if (m.playerslot == m_lastSlot && m.games == 0 && m_lastGamesSeen > 0 && m.amountinvested == 0)
        count("slot deletes");
    m_lastGamesSeen = m.games;
    seen(w.lock.paylineViewOpen(), m_wasPaylineView, "pay-line view shown");
    seen(!w.menupic->isHidden(), m_wasMenu, "menu shown");
    seen(sideWindowShown(), m_wasSideWindow, "side window shown");
    // Tested last, after the jackpot and delete tests have used the old m_lastSlot.
    if (m.playerslot != m_lastSlot) {
        count("slot changes");
        m_lastSlot = m.playerslot;
    }
}

void SoakPlayer::step(const EventRow& row) {
    ++m_rowsRun[row.name];
    const qint64 before = m_fixture.clock.now();
    m_requestedWait = 0;
    {
        // The line is logged before the action, so a hang's report ends with the row that hung.
        std::ostringstream line;
        line << "#" << m_event << " " << row.name << "  (t=" << before << " ms, bank "
             << slot().bank << ", autoplay " << window().autoplay << ", free spins "
             << window().freespinson << ")";
        log(line.str());
    }
    row.act(*this);
    if (!m_failed)
        observe();
    // A row that asks for 1200 ms while the clock moves 1500 ms gives 300 ms extra; only time
    // beyond the requested waits counts against runawayLimit.
    const qint64 extra = m_fixture.clock.now() - before - m_requestedWait;
    m_maxVirtualPerEvent = std::max<long long>(m_maxVirtualPerEvent, extra);
    check(extra <= runawayLimit, "virtual time runs on by itself (" + std::to_string(extra) +
                                     " ms beyond the waits in one step: a timer storm)");
    // These fixture records are cleared only past these sizes, so they cannot grow without end
    // over a long run.
    if (m_fixture.clock.pauses().size() > 100000)
        m_fixture.clock.clearPauses();
    if (m_fixture.sound.requests().size() > 100000)
        m_fixture.sound.clear();
    if (m_fixture.boxes.shown().size() > 1000)
        m_fixture.boxes.clear();
}

bool SoakPlayer::run() {
    // Every row with a skipped name is removed before the weights are summed, so a skipped row is
    // never picked.
    for (const std::string& name : m_options.skippedRows)
        m_rows.erase(std::remove_if(m_rows.begin(), m_rows.end(),
                                    [&](const EventRow& row) { return name == row.name; }),
                     m_rows.end());
    for (const EventRow& row : m_rows)
        m_totalWeight += row.weight;
    // The watchdog starts before start, so a hang inside the first start is caught too.
    m_watchdog = std::thread([this] { watchForHangs(); });
    start();
    // The report's virtual hours count from after the first start.
    m_virtualStart = m_fixture.clock.now();
    for (m_event = 0; m_event < m_options.events && !m_failed; ++m_event) {
        // With rows weighing 6, 5 and 5 and a pick of 8: 8 is not below 6, pick becomes 2, which
        // is below 5, so the second row runs.
        int pick = below(m_totalWeight);
        const EventRow* row = &m_rows.front();
        for (const EventRow& r : m_rows) {
            if (pick < r.weight) {
                row = &r;
                break;
            }
            pick -= r.weight;
        }
        step(*row);
        // The event itself counts as progress for the watchdog, even when the row let no time
        // pass.
        ++m_progress;
    }
    if (!m_failed)
        addBooks();
    // The watchdog sees m_done within about 200 ms, so the join does not wait long.
    m_done = true;
    m_watchdog.join();
    return !m_failed;
}

void SoakPlayer::check(bool holds, const std::string& what) {
    // Only the first failure reaches fail.
    if (!holds && !m_failed)
        fail(what);
}

void SoakPlayer::fail(const std::string& what) {
    if (m_failed)
        return;
    m_failed = true;
    // m_event counts from 0, so a failure at event 41 replays 42 events.
    std::fprintf(stderr,
                 "\nSOAK FAILED at event %lld: %s\nreplay: --seed %llu --events %lld\nlast "
                 "events:\n%s\n",
                 m_event, what.c_str(), static_cast<unsigned long long>(m_options.seed),
                 m_event + 1, lastEvents().c_str());
}

void SoakPlayer::log(const std::string& line) {
    // Guarded because the watchdog thread reads the log through lastEvents.
    const std::lock_guard<std::mutex> guard(m_logMutex);
    m_log.push_back(line);
    if (m_log.size() > keptEvents)
        m_log.pop_front();
}

std::string SoakPlayer::lastEvents() const {
    const std::lock_guard<std::mutex> guard(m_logMutex);
    std::string all;
    for (const std::string& line : m_log)
        all += "  " + line + "\n";
    return all;
}

// A procedure that never returns, or a storm of ticks that never lets the step end,
// stops the run with the events that led there.
void SoakPlayer::watchForHangs() {
    using namespace std::chrono;
    long long seen = m_progress;
    auto since = steady_clock::now();
    while (!m_done) {
        std::this_thread::sleep_for(milliseconds(200));
        const long long now = m_progress;
        if (now != seen) {
            seen = now;
            since = steady_clock::now();
        } else if (steady_clock::now() - since > seconds(m_options.realSecondsPerEvent)) {
            std::fprintf(stderr,
                         "\nSOAK HANG: no progress for %d s\nreplay: --seed %llu --events "
                         "%lld\nlast events:\n%s\n",
                         m_options.realSecondsPerEvent,
                         static_cast<unsigned long long>(m_options.seed), m_event + 1,
                         lastEvents().c_str());
            // std::_Exit ends without flushing stdio or running destructors, so stderr is flushed
            // by hand first; the process exits with status 3.
            std::fflush(stderr);
            std::_Exit(3);
        }
    }
}

void SoakPlayer::printReport() const {
    // A virtual hour is 3.6e6 ms: 7.2e6 ms of clock gives 2.0 hours.
    const double virtualHours = double(m_fixture.clock.now() - m_virtualStart) / 3.6e6;
    std::printf(
        "seed %llu: %lld events, %.1f virtual hours, longest step %.1f s beyond its waits\n",
        static_cast<unsigned long long>(m_options.seed), m_event, virtualHours,
        double(m_maxVirtualPerEvent) / 1000.0);
    std::printf("events by kind:\n");
    for (const auto& [name, n] : m_rowsRun)
        std::printf("  %-28s %lld\n", name.c_str(), n);
    std::printf("reached:\n");
    for (const auto& [name, n] : m_reached)
        std::printf("  %-28s %lld\n", name.c_str(), n);
    std::printf("bookings:\n");
    for (int k = 0; k < money::kindCount; ++k)
        if (m_bookedCounts[std::size_t(k)] != 0)
            std::printf("  %-28s %lld, %lld credits\n", money::nameOf(money::Kind(k)),
                        m_bookedCounts[std::size_t(k)], m_bookedAmounts[std::size_t(k)]);
    std::printf(
        "draws by range (22 reel stop, 2 logo, 2-4 pay-out control, 16 jackpot ball, 4 card):\n");
    // Each range drawn from and how many draws it had, from CountingRandom's map, in ascending
    // range order.
    for (const auto& [range, n] : m_draws.byRange())
        std::printf("  1..%-25d %lld\n", range, n);
}
