// The way out of the game and the spin's hand-over, on the virtual clock: a close
// asked for inside a yield, or with input still pending when the close yields, saves
// the game as it stands and nothing runs after the save; each step of the hand-over
// that a later feature leans on, pinned by a row that fails when the step is dropped.
#include "../support/playhelpers.h"

#include "gamble/cardholder.h"
#include "gamble/gamble.h"
#include "platform/wave.h"
#include "shared/credit.h"

#include <QtTest>

#include <cmath>

namespace {

const Stops& triggerStops() {
    static const Stops s =
        findStops([](const Stops& x) { return x.scattercount == 3 && x.flagcount < 3; });
    return s;
}
const Stops& twoScatterStops() {
    static const Stops s =
        findStops([](const Stops& x) { return x.scattercount == 2 && x.flagcount < 3; });
    return s;
}

// The logo in view on reel 3 and no jackpot, whether or not the logo counts.
const Stops& logoStops() {
    static const Stops s = findStops([](const Stops& x) {
        const auto r = recordsWithLogo(x);
        return r.flagcell[3] >= 7 && r.flagcell[3] <= 9 && r.flagcount < 3 && x.scattercount < 2;
    });
    return s;
}
// Flags on reels 1 and 2 with the logo counting on reel 3.
const Stops& jackpotStops() {
    static const Stops s = findStops(
        [](const Stops& x) { return recordsWithLogo(x).flagcount == 3 && x.scattercount < 2; });
    return s;
}

struct Game : PlayFixture {
    explicit Game(int32_t bank = 5000, bool soundOn = false, int winroll = 1) {
        storeSlot(bank, soundOn, winroll);
        startQuietly();
    }

    // What a close must keep: the slot's money and statistics, and the game state
    // that any later step would change.
    QStringList state() {
        const Modbrackmoor& m = *mod;
        const brackmoor& g = *window;
        return {QStringLiteral("bank=%1").arg(m.bank),
                QStringLiteral("games=%1").arg(m.games),
                QStringLiteral("wager=%1").arg(m.wager),
                QStringLiteral("total=%1").arg(m.total),
                QStringLiteral("amountinvested=%1").arg(m.amountinvested),
                QStringLiteral("grand=%1").arg(m.grand),
                QStringLiteral("freespinwin=%1").arg(g.freespinwin),
                QStringLiteral("freespinsplayed=%1").arg(g.freespinsplayed),
                QStringLiteral("idleticks=%1").arg(g.idleticks),
                QStringLiteral("autoplay=%1").arg(g.autoplay),
                QStringLiteral("draws=%1").arg(random.ranges().size())};
    }
    QStringList savedSlot() {
        QStringList saved;
        for (const char* key : {"bank", "games", "wager", "total", "amountinvested"})
            saved << QStringLiteral("%1=%2").arg(QLatin1String(key), stored(key));
        saved << QStringLiteral("grand=%1").arg(stored("grand", "allslot"));
        return saved;
    }
    // A 50 won and gambled on red: the stake at risk, the card drawn next.
    void gambleOnRed(int card) {
        script(*this, fiftyStops());
        window->btnstartall_Click();
        window->gamble->doublebutton_MouseDown();
        window->gamble->doublebutton_MouseUp();
        random.push(card);
        window->gamble->betred_Click();
    }
    int runningTimers() {
        int on = 0;
        for (GameTimer* t : window->allTimers())
            on += t->isEnabled() ? 1 : 0;
        return on;
    }
};

} // namespace

class TestClosePath : public QObject {
    Q_OBJECT

  private slots:
    void closeSavesTheGameAsItStands_data();
    void closeSavesTheGameAsItStands();
    void closeLetsTheClickBeHeard();
    void closeFreesTheFolderOnceSaved();
    void forcedEndSettlesAndSaves();
    void forcedEndInsideASpinPaysItsWinOnce_data();
    void forcedEndInsideASpinPaysItsWinOnce();
    void noSpinUnderThePaylineView();
    void freeSpinRunsWithoutCredit();
    void keysThroughTheWindow();
    void pressedLookLostToTheAutoplayNotice();
    void handOver_data();
    void handOver();
};

// ---- the close -------------------------------------------------------------------

enum class CloseCase {
    refusedSpin,
    respinYield,
    countUpYield,
    wonReveal,
    lostReveal,
    lossPause,
    spacePending,
    spinPending,
    coinPending,
    autoplayPending
};
Q_DECLARE_METATYPE(CloseCase)

void TestClosePath::closeSavesTheGameAsItStands_data() {
    QTest::addColumn<CloseCase>("when");
    QTest::newRow("inside a spin refused for lack of credit") << CloseCase::refusedSpin;
    QTest::newRow("inside the next-free-spin tick's yield") << CloseCase::respinYield;
    QTest::newRow("inside the free-spin count-up's yield") << CloseCase::countUpYield;
    QTest::newRow("space pending in the shut-down yield") << CloseCase::spacePending;
    QTest::newRow("SPIN pending in the shut-down yield") << CloseCase::spinPending;
    QTest::newRow("coin-in pending in the shut-down yield") << CloseCase::coinPending;
    QTest::newRow("AUTO pending in the shut-down yield") << CloseCase::autoplayPending;
    QTest::newRow("in a won card's reveal") << CloseCase::wonReveal;
    QTest::newRow("in a lost card's reveal") << CloseCase::lostReveal;
    QTest::newRow("in the loss pause") << CloseCase::lossPause;
}

void TestClosePath::closeSavesTheGameAsItStands() {
    QFETCH(CloseCase, when);
    // Sound on: a sound asked for after the save would be recorded.
    Game g(when == CloseCase::refusedSpin ? 24 : 5000, true);
    brackmoor& w = g.w();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QStringList atSave;
    qsizetype soundsAtSave = 0;
    std::size_t pausesAtSave = 0;
    // The last thing before the save, after every feature has settled.
    w.closeSettlements.push_back([&] {
        atSave = g.state();
        soundsAtSave = g.sound.requests().size();
        pausesAtSave = g.clock.pauses().size();
    });
    const auto closeRequest = [&w] { w.close(); };
    const auto inReveal = [&w] { return w.gamble->piccardholder->revealFrame() != 0; };

    switch (when) {
    case CloseCase::refusedSpin:
        // The refusal's yield takes the close; it waits for the refusal to end.
        g.clock.post(closeRequest);
        w.btnstartall_Click();
        QVERIFY(!w.pannomoney->isHidden());
        break;
    case CloseCase::respinYield:
    case CloseCase::countUpYield:
        script(g, triggerStops());
        for (int i = 0; i < 10; ++i)
            script(g, noWinStops());
        w.btnstartall_Click();
        QCOMPARE(w.freespinson, int16_t(-1));
        w.idleticks = 25; // the next free spin is due
        g.clock.post(closeRequest);
        if (when == CloseCase::respinYield)
            w.Timerrespin_Timer();
        else
            w.Timerwincounter_Timer();
        break;
    case CloseCase::spacePending:
        g.clock.post([&w] { QTest::keyClick(&w, Qt::Key_Space); });
        w.close();
        break;
    case CloseCase::spinPending:
        g.clock.post([&w] { QTest::mouseClick(w.btnspin, Qt::LeftButton); });
        w.close();
        break;
    case CloseCase::coinPending:
        g.clock.post([&w] { QTest::mouseClick(w.coinsin, Qt::LeftButton); });
        w.close();
        break;
    case CloseCase::autoplayPending:
        g.clock.post([&w] { QTest::mouseClick(w.autoplayon, Qt::LeftButton); });
        w.close();
        break;
    case CloseCase::wonReveal:
    case CloseCase::lostReveal:
        postWhen(g.clock, inReveal, closeRequest);
        g.gambleOnRed(when == CloseCase::wonReveal ? 1 : 2);
        break;
    case CloseCase::lossPause:
        // The pause's own yield, once the loss shows.
        postWhen(
            g.clock, [&w] { return w.gamble->risklab->caption() == QLatin1String("    No Win  "); },
            closeRequest);
        g.gambleOnRed(2);
        break;
    }

    QCOMPARE(g.programEnds, 1);
    QVERIFY(!atSave.isEmpty());
    QCOMPARE(g.savedSlot(), atSave.mid(0, 6));
    QCOMPARE(g.state(), atSave);
    QCOMPARE(g.runningTimers(), 0);
    g.clock.advance(10000);
    QCOMPARE(g.state(), atSave);
    QCOMPARE(g.programEnds, 1);
    // Nothing sounds or holds the ended game up after the save.
    QCOMPARE(g.sound.requests().size(), soundsAtSave);
    QCOMPARE(g.clock.pauses().size(), pausesAtSave);
    if (when >= CloseCase::wonReveal && when <= CloseCase::lossPause) {
        // The card decided the bet at its draw: 50 won and staked, then doubled or lost.
        const bool won = when == CloseCase::wonReveal;
        QCOMPARE(g.stored("bank"), QString::number(won ? 5075 : 4975));
        QCOMPARE(g.stored("total"), QString::number(won ? 100 : 0));
        // No banner slid in after the reveal.
        if (when != CloseCase::lossPause)
            QVERIFY(w.gamble->gamblewin->isHidden() && w.gamble->gamblelose->isHidden());
    }
    if (when == CloseCase::respinYield || when == CloseCase::countUpYield) {
        // The feature's total was settled into the credit, and no free spin followed.
        QCOMPARE(g.mod->bank, 4975 + triggerStops().spinwin);
        QCOMPARE(g.random.remaining(), std::size_t(70));
    }
    if (when == CloseCase::refusedSpin || when >= CloseCase::spacePending)
        QCOMPARE(g.mod->games, 0);
}

void TestClosePath::closeLetsTheClickBeHeard() {
    Game g; // sound off: the click sounds all the same
    brackmoor& w = g.w();
    w.xit_Click();
    QCOMPARE(g.sound.clips(), QVector<int>({int(Clip::clicksound)}));
    // The close waits for the click's whole length, and for no longer.
    const auto click = decodeWave(w.sounds.buffer(Clip::clicksound));
    QVERIFY(click);
    const int length = int(std::ceil(click->seconds() * 1000.0));
    QVERIFY(length >= 90 && length <= 110);
    QCOMPARE(g.sound.drains(), QVector<int>({length}));
    QCOMPARE(g.programEnds, 1);
}

void TestClosePath::closeFreesTheFolderOnceSaved() {
    Game g;
    const int flushesBefore = g.settings.flushes();
    g.w().xit_Click();
    // Once, after the save's last flush and before the click's wait and the end: a new
    // start meanwhile finds the folder free.
    QCOMPARE(g.closeSaves.size(), 1);
    QVERIFY(g.closeSaves[0].flushes > flushesBefore);
    QCOMPARE(g.closeSaves[0].flushes, g.settings.flushes());
    QCOMPARE(g.closeSaves[0].drains, 0);
    QCOMPARE(g.closeSaves[0].programEnds, 0);
    QCOMPARE(g.programEnds, 1);
    // Nothing after it, whoever asks: the folder may be a new game's by then.
    g.settings.clearWrites();
    g.mod->save(Modbrackmoor::SaveOrder::OptionsClose);
    g.mod->markNoticeShown(Modbrackmoor::Notice::autoplay);
    QVERIFY(g.settings.writes().isEmpty());
    QCOMPARE(g.settings.flushes(), g.closeSaves[0].flushes);
}

void TestClosePath::forcedEndSettlesAndSaves() {
    Game g(1000);
    brackmoor& w = g.w();
    // A free-spin total not yet taken when the display connection breaks.
    w.freespinson = -1;
    w.freespinwin = 250;
    g.settings.clearWrites();
    w.saveBeforeForcedEnd();
    QCOMPARE(g.stored("bank"), QString("1250"));
    QCOMPARE(w.freespinwin, 0);
    QVERIFY(w.hasClosed());
    // Nothing of the window, the sound or the clock: the toolkit is ending the process.
    QVERIFY(g.sound.requests().isEmpty());
    QCOMPARE(g.programEnds, 0);
    // Once only, whatever comes after.
    const auto writes = g.settings.writes().size();
    w.saveBeforeForcedEnd();
    w.Form_QueryUnload();
    QCOMPARE(g.settings.writes().size(), writes);
}

enum class SpinMoment { beforeDraw, inReels, afterPayment, inFreeSpinAward, inFreeSpinReels };
Q_DECLARE_METATYPE(SpinMoment)

void TestClosePath::forcedEndInsideASpinPaysItsWinOnce_data() {
    QTest::addColumn<SpinMoment>("moment");
    QTest::newRow("before the draw") << SpinMoment::beforeDraw;
    QTest::newRow("in the reels, drawn, not paid") << SpinMoment::inReels;
    QTest::newRow("after the payment") << SpinMoment::afterPayment;
    QTest::newRow("in the award of free spins") << SpinMoment::inFreeSpinAward;
    QTest::newRow("in a free spin's reels") << SpinMoment::inFreeSpinReels;
}

void TestClosePath::forcedEndInsideASpinPaysItsWinOnce() {
    QFETCH(SpinMoment, moment);
    Game g(1000);
    brackmoor& w = g.w();
    w.coinsin_MouseDown();
    w.coinsin_MouseUp();
    QCOMPARE(g.mod->bank, 6000);
    const auto forcedEnd = [&w] { w.saveBeforeForcedEnd(); };
    // The spin's win is in `total` once its draw is booked.
    const auto drawBooked = [&g, &w](int32_t total) {
        return [&g, &w, total] { return w.spinRunning() && g.mod->total == total; };
    };

    switch (moment) {
    case SpinMoment::beforeDraw:
        postWhen(
            g.clock, [&w] { return w.spinRunning(); }, forcedEnd);
        script(g, fiftyStops());
        w.btnstartall_Click();
        break;
    case SpinMoment::inReels:
        postWhen(g.clock, drawBooked(50), forcedEnd);
        script(g, fiftyStops());
        w.btnstartall_Click();
        break;
    case SpinMoment::afterPayment:
        script(g, fiftyStops());
        w.btnstartall_Click();
        QCOMPARE(g.mod->bank, 6025);
        forcedEnd();
        break;
    case SpinMoment::inFreeSpinAward:
        // The award's first yield, before its pause and banner: the trigger spin's win
        // is held in the free-spin total from here on.
        postWhen(
            g.clock, [&w] { return w.spinRunning() && w.freespinwin > 0; }, forcedEnd);
        script(g, triggerStops());
        w.btnstartall_Click();
        break;
    case SpinMoment::inFreeSpinReels: {
        script(g, triggerStops());
        script(g, fiftyStops());
        w.btnstartall_Click();
        QCOMPARE(w.freespinson, int16_t(-1));
        postWhen(g.clock, drawBooked(triggerStops().spinwin + 50), forcedEnd);
        QVERIFY(g.runUntil([&w] { return w.hasClosed(); }));
        break;
    }
    }

    QVERIFY(w.hasClosed());
    const auto saved = [&g](const char* key) { return g.stored(key).toLongLong(); };
    const long long expected = 1000 + saved("amountinvested") - saved("wager") + saved("total");
    QCOMPARE(saved("bank"), expected);
    QCOMPARE(saved("amountinvested"), 5000LL);
    QCOMPARE(saved("total"),
             moment == SpinMoment::beforeDraw        ? 0LL
             : moment == SpinMoment::inFreeSpinReels ? (long long)(triggerStops().spinwin + 50)
             : moment == SpinMoment::inFreeSpinAward ? (long long)triggerStops().spinwin
                                                     : 50LL);
    // The rest of a drawn spin, run out here as the toolkit would not, pays nothing again.
    if (moment != SpinMoment::beforeDraw)
        QCOMPARE((long long)g.mod->bank, expected);
    QVERIFY(g.mod->ledger.balanced());
}

void TestClosePath::noSpinUnderThePaylineView() {
    Game g;
    brackmoor& w = g.w();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    for (int i = 0; i < 30; ++i)
        script(g, noWinStops());
    QTest::mouseClick(w.autoplayon, Qt::LeftButton);
    QCOMPARE(w.autoplay, int16_t(10));
    QVERIFY(g.runUntil([&g] { return g.mod->games == 2; }));
    w.menupic->show();
    QTest::mouseClick(w.viewpaylines, Qt::LeftButton);
    QVERIFY(!w.Btnreturn2game->isHidden());

    // VIEW PAYLINES again, the return bar's click taken in the entry's first yield.
    bool returned = false;
    g.clock.post([&] {
        QTest::mouseClick(w.Btnreturn2game, Qt::LeftButton);
        returned = true;
    });
    w.menupic->show();
    QTest::mouseClick(w.viewpaylines, Qt::LeftButton);
    QVERIFY(returned);
    QVERIFY(w.menupic->isHidden());

    // The view stays left, and autoplay spins on with the reels in sight.
    const int32_t gamesBefore = g.mod->games;
    int spinsUnderTheView = 0;
    for (int i = 0; i < 100; ++i) {
        const int32_t games = g.mod->games;
        g.clock.advance(100);
        if (g.mod->games != games && (!w.Btnreturn2game->isHidden() || w.reelStrip(1)->isHidden()))
            ++spinsUnderTheView;
    }
    QCOMPARE(spinsUnderTheView, 0);
    QVERIFY(w.Btnreturn2game->isHidden());
    QVERIFY(!w.reelStrip(1)->isHidden());
    QVERIFY(!w.lock.paylineViewOpen());
    QVERIFY(g.mod->games > gamesBefore);
}

// ---- free spins and keys -------------------------------------------------------------

void TestClosePath::freeSpinRunsWithoutCredit() {
    Game g(25, true); // the triggering spin's bet leaves nothing
    brackmoor& w = g.w();
    script(g, triggerStops());
    script(g, fiftyStops());
    w.btnstartall_Click();
    QCOMPARE(g.mod->bank, 0);
    QCOMPARE(w.freespinsplayed, int16_t(1));
    const QString winShown = w.LABWIN->caption();
    const QString creditShown = w.panelbank->caption();
    g.sound.clear();
    bool metersKept = false;
    // The free spin's start leaves the meters alone: seen at its first yield.
    postWhen(
        g.clock, [&] { return w.spinRunning(); },
        [&] {
            metersKept = w.LABWIN->caption() == winShown && w.panelbank->caption() == creditShown;
        });
    QVERIFY(g.runUntil([&] { return w.freespinsplayed == 2; }));
    QVERIFY(metersKept);
    QCOMPARE(g.mod->bank, 0);
    QCOMPARE(g.mod->games, 1);
    QCOMPARE(w.freespinwin, triggerStops().spinwin + 50);
    QVERIFY(w.pannomoney->isHidden());
    QVERIFY(!g.sound.clips().contains(int(Clip::spinsound)));
    QVERIFY(!g.sound.clips().contains(int(Clip::nomoneysound)));
}

void TestClosePath::keysThroughTheWindow() {
    Game g;
    brackmoor& w = g.w();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    // Space spins only while the window sees keys first.
    w.KeyPreview = false;
    QTest::keyClick(&w, Qt::Key_Space);
    QCOMPARE(g.mod->games, 0);
    QCOMPARE(w.spacepresses, int16_t(0));
    w.KeyPreview = true;
    script(g, noWinStops());
    QTest::keyClick(&w, Qt::Key_Space);
    QCOMPARE(g.mod->games, 1);
    QCOMPARE(g.mod->bank, 4975);

    // AUTO pressed inside a space-bar spin switches autoplay on for later spins; the
    // spin under way and its money stay as they are.
    script(g, fiftyStops());
    const std::size_t drawsBefore = g.random.ranges().size();
    postWhen(
        g.clock, [&] { return w.spinRunning(); },
        [&] { QTest::mouseClick(w.autoplayon, Qt::LeftButton); });
    QTest::keyClick(&w, Qt::Key_Space);
    QCOMPARE(g.random.ranges().size(), drawsBefore + 7); // one draw, one evaluation
    QCOMPARE(g.mod->games, 2);
    QCOMPARE(g.mod->wager, 50);
    QCOMPARE(g.mod->bank, 4975 - 25 + 50);
    QCOMPARE(w.spinwin, 50);
    QCOMPARE(w.autoplay, int16_t(10));
    QVERIFY(!g.random.exhausted());
}

void TestClosePath::pressedLookLostToTheAutoplayNotice() {
    GameFixture f; // the autoplay notice not yet seen
    f.store("bank", "5000");
    brackmoor& w = f.start();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    script(f, noWinStops());
    QTest::mouseClick(w.btnspin, Qt::LeftButton);
    QCOMPARE(f.mod->games, 1);
    QApplication::processEvents();
    QVERIFY(w.autoplayon->paintedShown());

    // The press hides the button; the notice takes the release, and the pressed look
    // is on screen when the box closes.
    bool pressedOnScreen = false;
    f.boxes.onShow = [&] {
        QApplication::processEvents();
        pressedOnScreen = !w.autoplayon->paintedShown();
    };
    script(f, noWinStops());
    QTest::mousePress(w.autoplayon, Qt::LeftButton);
    QCOMPARE(f.boxes.shown().size(), 1);
    QVERIFY(pressedOnScreen);
    QCOMPARE(w.autoplay, int16_t(10));
    // The restorer's next tick brings the raised look back while autoplay runs.
    f.clock.advance(200);
    QVERIFY(!w.autoplayon->isHidden());
    QApplication::processEvents();
    QVERIFY(w.autoplayon->paintedShown());
}

// ---- the spin's hand-over ----------------------------------------------------------------

enum class Step {
    resetClearsCells,
    logoCounts,
    logoCrossed,
    twoScatters,
    freeSpinSilent,
    jackpotTrigger,
    takeWinCountUp,
    takeWinShownAtOnce
};
Q_DECLARE_METATYPE(Step)

void TestClosePath::handOver_data() {
    QTest::addColumn<Step>("step");
    QTest::newRow("spin-start reset: cells hidden and blank, line 1's markers shown")
        << Step::resetClearsCells;
    QTest::newRow("logo cell, logomorph 1: the flag") << Step::logoCounts;
    QTest::newRow("logo cell, logomorph 2: the crossed flag") << Step::logoCrossed;
    QTest::newRow("two scatters start the scatter display") << Step::twoScatters;
    QTest::newRow("no win-tier sound in a free spin") << Step::freeSpinSilent;
    QTest::newRow("jackpot trigger stops the displays and pauses") << Step::jackpotTrigger;
    QTest::newRow("take-win under autoplay counts up the feature total") << Step::takeWinCountUp;
    QTest::newRow("take-win under autoplay, count-up off") << Step::takeWinShownAtOnce;
}

void TestClosePath::handOver() {
    QFETCH(Step, step);
    Game g(5000, true, step == Step::takeWinShownAtOnce ? 0 : 1);
    brackmoor& w = g.w();

    switch (step) {
    case Step::resetClearsCells: {
        // What the last spin left: cells showing pictures, line 1's markers blinked off.
        for (int cell = 1; cell <= 15; ++cell) {
            w.flasher[cell]->setPicture(w.morphing.ListImages(1));
            w.flasher[cell]->show();
        }
        w.lin[1]->hide();
        w.lin[26]->hide();
        bool cleared = false;
        g.clock.post([&] { // the reset's first yield
            cleared = w.lin[1]->isVisibleTo(&w) && w.lin[26]->isVisibleTo(&w);
            for (int cell = 1; cell <= 15; ++cell)
                cleared = cleared && w.flasher[cell]->isHidden() &&
                          w.flasher[cell]->picture() == w.ImageList2.ListImages(19);
        });
        script(g, noWinStops());
        w.btnstartall_Click();
        QVERIFY(cleared);
        break;
    }
    case Step::logoCounts:
    case Step::logoCrossed: {
        const int logomorph = step == Step::logoCounts ? 1 : 2;
        script(g, logoStops(), 1, logomorph);
        w.btnstartall_Click();
        const int cell = w.flagcell[3];
        QCOMPARE(cell, recordsWithLogo(logoStops()).flagcell[3]);
        QVERIFY(!w.flasher[cell]->isHidden());
        QCOMPARE(w.flasher[cell]->picture(), w.morphing.ListImages(logomorph == 1 ? 1 : 11));
        break;
    }
    case Step::twoScatters:
        script(g, twoScatterStops());
        w.btnstartall_Click();
        QVERIFY(w.Timerscatters->isEnabled());
        QCOMPARE(w.freespinson, int16_t(0));
        break;
    case Step::freeSpinSilent: {
        script(g, triggerStops());
        script(g, fiftyStops());
        w.btnstartall_Click();
        g.sound.clear();
        QVERIFY(g.runUntil([&] { return w.freespinsplayed == 2; }));
        QCOMPARE(w.spinwin, 50);
        // The looped music plays on: a tier sound would cut it off.
        QVERIFY(g.sound.requests().isEmpty());
        break;
    }
    case Step::jackpotTrigger: {
        // A count-up of the last win still runs, and autoplay's clock.
        w.Timerwincounter->setEnabled(true);
        w.autoplay = 10;
        w.tmrautospin->setEnabled(true);
        script(g, jackpotStops(), 1, 1);
        g.random.push(5); // the ball's start field
        std::size_t pausesBefore = 0;
        QStringList runningAfter;
        // In the trigger's own yield the displays are still running...
        postWhen(
            g.clock, [&] { return w.spinRunning() && w.flagcount == 0 && w.tmrtick->isEnabled(); },
            [&] {
                w.tmrlineflash->setEnabled(true);
                w.Timer4->setEnabled(true);
                pausesBefore = g.clock.pauses().size();
                // ...and at the evaluation's next yield, with the bell rung, they are not.
                postWhen(
                    g.clock, [&] { return w.tmrbell->isEnabled(); },
                    [&] {
                        const std::pair<const char*, GameTimer*> timers[] = {
                            {"tmrlineflash", w.tmrlineflash.get()},
                            {"Timer4", w.Timer4.get()},
                            {"tmrautospin", w.tmrautospin.get()},
                            {"Timerwincounter", w.Timerwincounter.get()}};
                        for (const auto& [name, timer] : timers)
                            if (timer->isEnabled())
                                runningAfter << name;
                    });
            });
        w.btnstartall_Click();
        QVERIFY(pausesBefore > 0);
        QCOMPARE(runningAfter, QStringList());
        const std::vector<int> pauses(g.clock.pauses().begin() + long(pausesBefore),
                                      g.clock.pauses().end());
        QCOMPARE(pauses.front(), 200);
        QCOMPARE(w.jackpotrun.jackpotfield, int16_t(5));
        break;
    }
    case Step::takeWinCountUp:
    case Step::takeWinShownAtOnce: {
        // The last free spin wins 50: the count-up must show the whole feature total.
        script(g, triggerStops());
        for (int i = 1; i <= 10; ++i)
            script(g, i == 10 ? fiftyStops() : noWinStops());
        for (int i = 0; i < 5; ++i)
            script(g, noWinStops()); // autoplay goes on afterwards
        w.autoplayon_MouseDown();
        QVERIFY(g.runUntil([&] { return w.freespinson == 0 && w.freespinsawarded == 0; }));
        const int32_t total = triggerStops().spinwin + 50;
        QCOMPARE(w.carriedwin, total);
        QStringList shown;
        for (int i = 0; i < 100 && w.Timerwincounter->isEnabled(); ++i) {
            g.clock.advance(50);
            shown << w.LABWIN->caption();
        }
        QVERIFY(!w.Timerwincounter->isEnabled());
        QCOMPARE(shown.last(), QString::number(total));
        QCOMPARE(w.lblwin->caption(), dollarForm(total));
        if (step == Step::takeWinShownAtOnce)
            QCOMPARE(shown.size(), 1);
        else
            QCOMPARE(shown.first(), QString("1"));
        QCOMPARE(g.mod->bank, 4975 + total);
        break;
    }
    }
}

QTEST_MAIN(TestClosePath)
#include "test_closepath.moc"
