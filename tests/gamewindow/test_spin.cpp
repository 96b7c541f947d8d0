// One spin end to end, through the window's own procedures on the virtual clock: the
// spin routine, the reel draw and evaluation, the count-up, autoplay, the free-spin
// feature, and the guards that keep a spin from being entered twice.
#include "../support/playhelpers.h"

#include "jackpot/jackpotfeature.h"
#include "shared/credit.h"
#include "shared/fonts.h"

#include <QtTest>

#include <cmath>
#include <utility>

namespace {

const QString goodLuck = QStringLiteral("               Good Luck");
const QString noWin = QStringLiteral("         No Win");

const Stops& bigWinStops() {
    static const Stops s = findStops([](const Stops& x) { return x.spinwin > 50 && plain(x); });
    return s;
}
// No line won besides the scatters: winning lines would pause the game at each tick and
// make the banner's and the idle clock's ticks come late.
const Stops& triggerStops(int skip = 0) {
    const auto trigger = [](const Stops& x) {
        return x.scattercount == 3 && x.flagcount < 3 && x.linesWon == 0;
    };
    static const Stops first = findStops(trigger);
    static const Stops second = findStops(trigger, 25, 1, 1);
    return skip == 0 ? first : second;
}

// The WINNER PAID box of the background art: its left edge and the divider line
// between the credits and the dollars, in layout pixels.
constexpr int winnerPaidLeft = 462;
constexpr int winnerPaidDivider = 535;

// The columns of the credits meter's yellow in its row of a shot of the window (the
// box's gold border and the brown divider are no yellow); -1 and -1 when none.
std::pair<int, int> yellowColumns(const QImage& shot, const QRect& row) {
    int first = -1, last = -1;
    for (int y = row.top(); y <= row.bottom(); ++y) {
        for (int x = row.left(); x <= row.right(); ++x) {
            const QRgb p = shot.pixel(x, y);
            if (qRed(p) > 100 && std::abs(qRed(p) - qGreen(p)) < 24 && qBlue(p) < qRed(p) / 2) {
                first = first < 0 ? x : std::min(first, x);
                last = std::max(last, x);
            }
        }
    }
    return {first, last};
}

struct Game : PlayFixture {
    explicit Game(int32_t bank = 5000, bool soundOn = true, int winroll = 1) {
        storeSlot(bank, soundOn, winroll);
        startQuietly();
    }
    int32_t bank() const { return mod->bank; }
    // The win meter after each count-up tick. The ticks come late while winning lines
    // blink (each line tick pauses the game), so they are read at the tick itself.
    QStringList winMeterTicks(int maxTicks = 100) {
        QStringList shown;
        brackmoor& w = *window;
        w.setTick(w.Timerwincounter, [&] {
            w.Timerwincounter_Timer();
            shown << w.LABWIN->caption();
        });
        for (int i = 0; i < maxTicks && w.Timerwincounter->isEnabled(); ++i)
            clock.advance(50);
        w.setTick(w.Timerwincounter, [&w] { w.Timerwincounter_Timer(); });
        return shown;
    }
    // A whole free-spin feature may take longer than the usual wait.
    bool runUntil(const std::function<bool()>& done, int maxSeconds = 600) {
        return PlayFixture::runUntil(done, maxSeconds);
    }
};

} // namespace

class TestSpin : public QObject {
    Q_OBJECT

  private slots:
    void paidWinFromPressToLastCountUpTick();
    void paidSpinWithoutAWin();
    void winSoundByTier_data();
    void winSoundByTier();
    void winCaptionsStayClearOfTheDivider_data();
    void winCaptionsStayClearOfTheDivider();
    void aSpinLastsWhatItsFramesPausesAddUpTo_data();
    void aSpinLastsWhatItsFramesPausesAddUpTo();
    void autoplayWinOffersNoGamble();
    void refusedDrawIsNeverShownOrBooked();
    void noCreditRefusal_data();
    void noCreditRefusal();
    void betEqualToCreditSpins();
    void keyboardSpinsOnlyWhenItMay();
    void countUp_data();
    void countUp();
    void countUpTickThatRanASpinEndsThere();
    void freeSpinFeatureWithRetrigger_data();
    void freeSpinFeatureWithRetrigger();
    void nestedInputChangesNeitherSpinNorMoney_data();
    void nestedInputChangesNeitherSpinNorMoney();
    void closeInsideASpinWaitsForItsEnd();
    void betAndLinesCycles();
    void coinInAddsCreditAndStopsSound();
    void autoplayNoticeShowsOnce();
    void idleClockCountsAndStops();
    void jackpotTriggerHandsOverToTheFeature();
};

void TestSpin::paidWinFromPressToLastCountUpTick() {
    Game g;
    brackmoor& w = g.w();
    script(g, fiftyStops());
    w.btnspin_MouseDown();
    w.btnspin_MouseUp();
    QVERIFY(!w.btnspin->isHidden());
    QVERIFY(!g.random.exhausted());
    QCOMPARE(g.random.remaining(), std::size_t(0));

    QCOMPARE(g.bank(), 5000 - 25 + 50);
    QCOMPARE(g.mod->wager, 25);
    QCOMPARE(g.mod->total, 50);
    QCOMPARE(g.mod->games, 1);
    QCOMPARE(w.spinwin, 50);
    for (int r = 1; r <= 5; ++r)
        QCOMPARE(w.reelStrip(r)->Top(), -1875 * fiftyStops().stop[std::size_t(r)]);
    // The spin's start wrote the meters; the credit shows the bet taken until the
    // count-up has shown the win.
    QCOMPARE(w.LABWIN->caption(), goodLuck);
    QCOMPARE(w.lblwin->caption(), QString(" "));
    QCOMPARE(w.lbllast->caption(), QString("25"));
    QCOMPARE(w.panelbank->caption(), QString("4975"));
    // Sounds in order: spin, five reel stops, the win tier of 50 credits.
    QVector<int> expected{int(Clip::spinsound)};
    for (int r = 0; r < 5; ++r)
        expected << int(Clip::reelstopsound);
    expected << int(Clip::winsound5);
    QCOMPARE(g.sound.clips(), expected);
    // The hand-over.
    QVERIFY(w.tmrtick->isEnabled());
    QVERIFY(w.Timer4->isEnabled());
    QVERIFY(w.tmrlineflash->isEnabled());
    QVERIFY(w.Timerwincounter->isEnabled());
    QVERIFY(!w.Timerscatters->isEnabled());
    QVERIFY(isOwnEnabled(w.doublebutton));
    QVERIFY(isOwnEnabled(w.btnspin));
    QVERIFY(isOwnEnabled(w.btnoptions));
    QVERIFY(isOwnEnabled(w.autoplayon));
    QVERIFY(w.KeyPreview);
    QCOMPARE(w.autospindelay, int16_t(15));
    QCOMPARE(w.spacepresses, int16_t(0));
    QVERIFY(g.mod->flashphase > 1);
    for (int n = 1; n <= 26; ++n)
        QVERIFY(!isOwnEnabled(w.lin[n]));
    // The meters grew from zero to their floors.
    QCOMPARE(g.mod->grand, 2000000);
    QCOMPARE(g.mod->major, 200000);
    QCOMPARE(g.mod->minor, 2000);

    QCOMPARE(g.winMeterTicks(), QStringList({"1", "11", "21", "31", "41", "50"}));
    QCOMPARE(w.lblwin->caption(), QString("$ 0.5"));
    QCOMPARE(w.panelbank->caption(), QString("5025"));
    QCOMPARE(w.Lblcredit->caption(), QString("$ 50.25"));
    QVERIFY(!w.Timerwincounter->isEnabled());
    QCOMPARE(w.wincounted, 0);
    // The idle clock writes the jackpot meters.
    g.clock.advance(100);
    QCOMPARE(w.lblgrand->caption(), QString("$ 20000"));
}

void TestSpin::paidSpinWithoutAWin() {
    Game g;
    brackmoor& w = g.w();
    script(g, noWinStops());
    w.btnstartall_Click();
    QCOMPARE(g.bank(), 4975);
    QCOMPARE(w.LABWIN->caption(), noWin);
    QCOMPARE(w.lblwin->caption(), QString(""));
    QVERIFY(!w.Timerwincounter->isEnabled());
    QVERIFY(!isOwnEnabled(w.doublebutton));
    QVERIFY(!w.Timer4->isEnabled());
    QCOMPARE(g.sound.clips().last(), int(Clip::reelstopsound)); // no tier sound
}

void TestSpin::winSoundByTier_data() {
    QTest::addColumn<int>("least");
    QTest::addColumn<int>("most");
    QTest::addColumn<int>("clip");
    // One row per clip: winsound3 serves three ranges, and one of them stands for all.
    QTest::newRow("1 to 10 credits") << 1 << 10 << int(Clip::winsound1);
    QTest::newRow("11 to 21 credits") << 11 << 21 << int(Clip::winsound2);
    QTest::newRow("22 to 30 credits") << 22 << 30 << int(Clip::winsound3);
    QTest::newRow("31 to 40 credits") << 31 << 40 << int(Clip::winsound4);
    QTest::newRow("41 to 50 credits") << 41 << 50 << int(Clip::winsound5);
    QTest::newRow("101 to 120 credits") << 101 << 120 << int(Clip::winsound6);
    QTest::newRow("121 to 150 credits") << 121 << 150 << int(Clip::winsound7);
    QTest::newRow("151 to 200 credits") << 151 << 200 << int(Clip::winsound8);
    QTest::newRow("301 to 600 credits") << 301 << 600 << int(Clip::winsound9);
    QTest::newRow("601 to 750 credits") << 601 << 750 << int(Clip::winsound10);
    QTest::newRow("751 credits and more") << 751 << 100000 << int(Clip::winsound11);
}

// The tier's sound right after the last reel stops, for a spin won by a real click.
void TestSpin::winSoundByTier() {
    QFETCH(int, least);
    QFETCH(int, most);
    QFETCH(int, clip);
    const Stops stops = findStops([&](const Stops& x) {
        return x.spinwin >= least && x.spinwin <= most && x.scattercount == 0 && plain(x);
    });
    QVERIFY(stops.spinwin >= least);
    Game g;
    brackmoor& w = g.w();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    script(g, stops);
    QTest::mouseClick(w.windowHandle(), Qt::LeftButton, {},
                      w.btnspin->mapTo(&w, w.btnspin->rect().center()));
    QCOMPARE(g.mod->games, 1);
    QCOMPARE(w.spinwin, stops.spinwin);
    const QVector<int> clips = g.sound.clips();
    const int lastStop = int(clips.lastIndexOf(int(Clip::reelstopsound)));
    QVERIFY(lastStop > 0);
    QCOMPARE(clips.mid(lastStop + 1), QVector<int>({clip}));
}

void TestSpin::winCaptionsStayClearOfTheDivider_data() {
    QTest::addColumn<double>("scale");
    QTest::newRow("1:1") << 1.0;
    QTest::newRow("Large Size on 1920 x 1080") << 1.8;
}

// "Good Luck" at a paid spin's start and "No Win" at its end lie whole inside the
// WINNER PAID box, left of its divider, their leading blanks giving way where needed.
void TestSpin::winCaptionsStayClearOfTheDivider() {
    QFETCH(double, scale);
    Game g;
    brackmoor& w = g.w();
    w.canvas->setScale(scale);
    QImage goodLuckShot;
    script(g, noWinStops());
    postWhen(
        g.clock, [&] { return w.LABWIN->caption() == goodLuck; },
        [&] { goodLuckShot = w.canvas->grab().toImage(); });
    w.btnspin_MouseDown();
    w.btnspin_MouseUp();
    QCOMPARE(w.LABWIN->caption(), noWin);
    const QImage noWinShot = w.canvas->grab().toImage();
    QVERIFY(!goodLuckShot.isNull());

    const QFontMetrics metrics(gameFont(w.LABWIN->fontSpec(), scale));
    const int boxLeft = int(std::lround(winnerPaidLeft * scale));
    const int divider = int(std::lround(winnerPaidDivider * scale));
    const QRect row(boxLeft, w.LABWIN->y(), divider + int(std::lround(60 * scale)) - boxLeft,
                    w.LABWIN->height());
    for (const auto& [shot, words] : {std::pair{goodLuckShot, QStringLiteral("Good Luck")},
                                      std::pair{noWinShot, QStringLiteral("No Win")}}) {
        const auto [first, last] = yellowColumns(shot, row);
        QVERIFY2(first > boxLeft, qPrintable(words));
        QVERIFY2(last < divider - 1, qPrintable(QStringLiteral("%1 ends at %2, the divider at %3")
                                                    .arg(words)
                                                    .arg(last)
                                                    .arg(divider)));
        // Whole: as wide as the words themselves, none of them cut off.
        QVERIFY2(last - first + 1 >= metrics.horizontalAdvance(words) - metrics.height() / 4,
                 qPrintable(words));
    }
}

void TestSpin::aSpinLastsWhatItsFramesPausesAddUpTo_data() {
    QTest::addColumn<int>("speed");
    QTest::addColumn<int>("nominal"); // ms: the frames' pauses added up
    QTest::newRow("speed 1") << 1 << 169 * 2;
    QTest::newRow("speed 2") << 2 << 181 * 4;
    QTest::newRow("speed 4") << 4 << 211 * 7;
    QTest::newRow("speed 8") << 8 << 269 * 12;
    QTest::newRow("speed 10") << 10 << 229 * 15;
}

// Painting each frame (0.5 to 0.8 ms on a quiet machine) and the sleeps' late waking come
// out of the frames' pauses: pressed on SPIN, a spin without a win ends when the pauses
// say, late only by the last sleep's waking.
void TestSpin::aSpinLastsWhatItsFramesPausesAddUpTo() {
    QFETCH(int, speed);
    QFETCH(int, nominal);
    Game g;
    brackmoor& w = g.w();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    g.mod->reelspeed = int16_t(speed);
    g.clock.setPaintTime(800);
    g.clock.setOversleep(180);
    script(g, noWinStops());
    const qint64 pressed = g.clock.nowMicroseconds();
    QTest::mouseClick(w.windowHandle(), Qt::LeftButton, {},
                      w.btnspin->mapTo(&w, w.btnspin->rect().center()));
    QCOMPARE(g.mod->games, 1);
    for (int r = 1; r <= 5; ++r)
        QCOMPARE(w.reelStrip(r)->Top(), -1875 * noWinStops().stop[std::size_t(r)]);
    QCOMPARE(g.clock.nowMicroseconds() - pressed, qint64(nominal) * 1000 + 180);
}

void TestSpin::autoplayWinOffersNoGamble() {
    Game g;
    brackmoor& w = g.w();
    script(g, fiftyStops());
    w.autoplayon_MouseDown(); // switching on spins at once
    w.autoplayon_MouseUp();
    QCOMPARE(w.autoplay, int16_t(10));
    QCOMPARE(g.bank(), 5025);
    QVERIFY(!isOwnEnabled(w.doublebutton));
    QVERIFY(!isOwnEnabled(w.btnspin)); // under autoplay they stay locked
    QVERIFY(!isOwnEnabled(w.coinsin));
    QVERIFY(!isOwnEnabled(w.payline));
    QVERIFY(w.tmrautospin->isEnabled());
    // The next autoplay spin starts once 15 idle ticks have passed, at an autoplay tick.
    script(g, noWinStops());
    g.clock.advance(1500);
    QCOMPARE(g.mod->games, 1);
    g.clock.advance(900);
    QCOMPARE(g.mod->games, 2);
    QCOMPARE(g.bank(), 5000);
    // Off again: the buttons come back.
    w.autoplayon_MouseDown();
    QCOMPARE(w.autoplay, int16_t(0));
    QVERIFY(!w.tmrautospin->isEnabled());
    QVERIFY(isOwnEnabled(w.btnspin));
    QVERIFY(isOwnEnabled(w.coinsin));
}

void TestSpin::refusedDrawIsNeverShownOrBooked() {
    Game g;
    brackmoor& w = g.w();
    for (int r = 1; r <= 5; ++r)
        w.reelStrip(r)->setTop(-1875 * 7);
    script(g, bigWinStops(), 2); // a big win, and the control's draw is not 1: refused
    script(g, noWinStops(), 4);  // the redraw wins nothing: accepted whatever the draw
    w.btnstartall_Click();
    QCOMPARE(g.random.remaining(), std::size_t(0));
    QCOMPARE(g.bank(), 4975);
    QCOMPARE(g.mod->games, 1);
    QCOMPARE(g.mod->wager, 25);
    QCOMPARE(g.mod->total, 0);
    QCOMPARE(w.spinwin, 0);
    for (int r = 1; r <= 5; ++r)
        QCOMPARE(w.reelStrip(r)->Top(), -1875 * noWinStops().stop[std::size_t(r)]);
    // One animation only: the refused draw made no sound.
    QCOMPARE(g.sound.clips().count(int(Clip::reelstopsound)), 5);
    // The draws came in the engine's order, twice.
    const std::vector<int> ranges = {22, 22, 2, 22, 22, 22, 4, 22, 22, 2, 22, 22, 22, 4};
    QCOMPARE(g.random.ranges(), ranges);
}

void TestSpin::noCreditRefusal_data() {
    QTest::addColumn<bool>("mouse");
    QTest::newRow("spin button") << true;
    QTest::newRow("hidden start button") << false;
}

void TestSpin::noCreditRefusal() {
    QFETCH(bool, mouse);
    Game g(24);
    brackmoor& w = g.w();
    w.autoplay = 10;
    if (mouse)
        w.btnspin_MouseDown();
    else
        w.btnstartall_Click();
    QVERIFY(!w.pannomoney->isHidden());
    QCOMPARE(g.sound.clips(), QVector<int>({int(Clip::spinsound), int(Clip::nomoneysound)}));
    QCOMPARE(w.autoplay, int16_t(0));
    QCOMPARE(g.bank(), 24);
    QCOMPARE(g.mod->games, 0);
    QCOMPARE(isOwnEnabled(w.btnspin), mouse);
    QCOMPARE(isOwnEnabled(w.autoplayon), !mouse);
    QVERIFY(isOwnEnabled(w.coinsin));
    QVERIFY(isOwnEnabled(w.payline));
    QVERIFY(g.random.ranges().empty());
    // A coin-in hides the panel.
    w.coinsin_MouseDown();
    QVERIFY(w.pannomoney->isHidden());
    QCOMPARE(g.bank(), 5024);
}

void TestSpin::betEqualToCreditSpins() {
    Game g(25);
    script(g, noWinStops());
    g.w().btnstartall_Click();
    QCOMPARE(g.bank(), 0);
    QCOMPARE(g.mod->games, 1);
    QVERIFY(g.w().pannomoney->isHidden());
}

void TestSpin::keyboardSpinsOnlyWhenItMay() {
    Game g;
    brackmoor& w = g.w();
    // A letter first: it counts as the one key, so the space after it is ignored.
    int16_t key = 'a';
    w.Form_KeyPress(key);
    QVERIFY(isOwnEnabled(w.autoplayon));
    key = 32;
    w.Form_KeyPress(key);
    QCOMPARE(g.mod->games, 0);
    // A spin started otherwise clears the count; then space spins.
    script(g, noWinStops());
    w.btnstartall_Click();
    script(g, noWinStops());
    key = 32;
    w.Form_KeyPress(key);
    QCOMPARE(g.mod->games, 2);
    QCOMPARE(w.spacepresses, int16_t(0));
    // With the bar hidden the key is swallowed but counted.
    w.panfreespin->hide();
    key = 32;
    w.Form_KeyPress(key);
    QCOMPARE(key, int16_t(0));
    QCOMPARE(g.mod->games, 2);
    QCOMPARE(w.spacepresses, int16_t(1));
    // Any key with too little credit shows the panel.
    g.mod->bank = 3;
    key = 'x';
    w.Form_KeyPress(key);
    QVERIFY(!w.pannomoney->isHidden());
}

void TestSpin::countUp_data() {
    QTest::addColumn<int>("win");
    QTest::addColumn<int>("winroll");
    QTest::addColumn<QStringList>("shown");
    QTest::newRow("50") << 50 << 1 << QStringList{"1", "11", "21", "31", "41", "50"};
    QTest::newRow("150") << 150 << 1 << QStringList{"1",  "11", "21", "31",  "41",  "51", "61",
                                                    "71", "81", "91", "101", "121", "150"};
    QTest::newRow("500") << 500 << 1 << QStringList{"1",   "11",  "21",  "31",  "41",  "51",  "61",
                                                    "71",  "81",  "91",  "101", "121", "151", "191",
                                                    "231", "281", "331", "411", "491", "500"};
    QTest::newRow("1001") << 1001 << 1
                          << QStringList{"1",   "11",  "21",  "31",  "41",  "51",  "61",  "71",
                                         "81",  "91",  "101", "121", "151", "191", "231", "281",
                                         "331", "411", "491", "551", "611", "711", "861", "1001"};
    QTest::newRow("1") << 1 << 1 << QStringList{"1"};
    QTest::newRow("off") << 1234 << 0 << QStringList{"1234"};
}

void TestSpin::countUp() {
    QFETCH(int, win);
    QFETCH(int, winroll);
    QFETCH(QStringList, shown);
    Game g(7000, false, winroll);
    brackmoor& w = g.w();
    w.spinwin = win;
    w.countstep = 1;
    const QString creditBefore = w.panelbank->caption();
    g.mod->bank = 7000 + win; // the evaluation credited the win already
    w.Timerwincounter->setEnabled(true);
    QStringList ticks;
    QStringList credit;
    for (int i = 0; i < 100 && w.Timerwincounter->isEnabled(); ++i) {
        g.clock.advance(50);
        ticks << w.LABWIN->caption();
        credit << w.panelbank->caption();
    }
    QCOMPARE(ticks, shown);
    QCOMPARE(w.lblwin->caption(), dollarForm(win));
    // The credit meters change only with the last tick.
    for (int i = 0; i + 1 < credit.size(); ++i)
        QCOMPARE(credit[i], creditBefore);
    QCOMPARE(credit.last(), QString::number(7000 + win));
}

// Under autoplay the next spin can start in the yield at the top of a count-up tick
// for the last win. The losing spin's "No Win" must stand, not the old count's end.
void TestSpin::countUpTickThatRanASpinEndsThere() {
    Game g(5000, false, 1);
    brackmoor& w = g.w();
    script(g, fiftyStops());
    w.autoplayon_MouseDown(); // switching on spins at once
    w.autoplayon_MouseUp();
    QVERIFY(w.Timerwincounter->isEnabled());
    g.clock.advance(50);
    QVERIFY(w.Timerwincounter->isEnabled()); // the count of 50 is under way
    QVERIFY(w.LABWIN->caption().toInt() < 50);

    script(g, noWinStops());
    bool spun = false;
    w.setTick(w.Timerwincounter, [&] {
        if (!spun) {
            spun = true;
            g.clock.post([&w] { w.btnstartall_Click(); }); // as the autoplay tick would
        }
        w.Timerwincounter_Timer();
    });
    g.clock.advance(50);
    QVERIFY(spun);
    QCOMPARE(g.mod->games, 2);
    QCOMPARE(g.bank(), 5000);
    QCOMPARE(w.LABWIN->caption(), noWin);
    QCOMPARE(w.lblwin->caption(), QString());
    QVERIFY(!w.Timerwincounter->isEnabled());
    g.clock.advance(1000);
    QCOMPARE(w.LABWIN->caption(), noWin);
    QCOMPARE(w.panelbank->caption(), QStringLiteral("5000"));
}

void TestSpin::freeSpinFeatureWithRetrigger_data() {
    QTest::addColumn<bool>("autoplay");
    QTest::newRow("player takes the win") << false;
    QTest::newRow("autoplay") << true;
}

void TestSpin::freeSpinFeatureWithRetrigger() {
    QFETCH(bool, autoplay);
    Game g;
    brackmoor& w = g.w();
    const Stops& trigger = triggerStops();
    const Stops& retrigger = triggerStops(1);
    script(g, trigger);
    // Ten free spins; the third retriggers and adds ten more.
    for (int i = 1; i <= 20; ++i)
        script(g, i == 3 ? retrigger : noWinStops());

    if (autoplay)
        w.autoplayon_MouseDown();
    else
        w.btnspin_MouseDown();
    QCOMPARE(w.freespinson, int16_t(-1));
    QCOMPARE(w.freespinsawarded, int16_t(11));
    QCOMPARE(w.freespinsplayed, int16_t(1));
    QCOMPARE(w.freespinwin, trigger.spinwin);
    QCOMPARE(g.bank(), 4975); // the triggering win waits for the take-win
    QCOMPARE(g.mod->howmanyspins, int16_t(1));
    QCOMPARE(g.mod->grand, 0); // a spin that starts free spins grows no meter
    QVERIFY(w.panfreespin->isHidden());
    QVERIFY(w.lbllast->isHidden());
    QVERIFY(!w.ctlfrees1->isHidden());
    QCOMPARE(w.ctlfrees1->Left(), 2050); // the slide ends at 2000 drawing units
    QVERIFY(!w.KeyPreview);
    QVERIFY(!isOwnEnabled(w.btnoptions));
    QVERIFY(!w.tmrautospin->isEnabled());
    QCOMPARE(w.LABWIN->caption(), QString::number(trigger.spinwin));
    const QVector<int> clips = g.sound.clips();
    QCOMPARE(clips.count(int(Clip::freespinsound)), 2);
    QCOMPARE(g.sound.requests().last(),
             (RecordingSoundOutput::Request{int(Clip::freespinmusic), true}));

    // Two seconds of blinking, then the remaining banner shows ten.
    g.clock.advance(2000);
    QVERIFY(w.ctlfrees1->isHidden());
    QVERIFY(!w.ctrlfreesleft1->isHidden());
    QCOMPARE(w.spinsleft->caption(), QString("10"));
    // The first free spin waits for 25 idle ticks.
    QCOMPARE(g.mod->games, 1);
    g.clock.advance(600);
    QCOMPARE(w.freespinsplayed, int16_t(2));
    QCOMPARE(w.spinsleft->caption(), QString("9"));
    QCOMPARE(g.mod->games, 1); // free spins book no game

    QVERIFY(g.runUntil([&] { return w.freespinson == 0; }));
    QCOMPARE(w.freespinsawarded, autoplay ? int16_t(0) : int16_t(21));
    QCOMPARE(g.random.remaining(), std::size_t(0));
    QVERIFY(!g.random.exhausted());
    const int32_t total = trigger.spinwin + retrigger.spinwin;
    QCOMPARE(g.mod->howmanyspins, int16_t(2));
    QCOMPARE(g.sound.clips().count(int(Clip::freespinmusic)), 1); // never restarted
    QCOMPARE(g.sound.clips().count(int(Clip::freespinsound)), 2); // a retrigger is silent

    if (!autoplay) {
        QVERIFY(!w.freespinscompleted1->isHidden());
        QVERIFY(!w.takewin->isHidden());
        QVERIFY(w.panfreespin->isHidden());
        QCOMPARE(w.LABWIN->caption(), QString::number(total));
        QCOMPARE(g.bank(), 4975);
        w.takewin_Click();
    }
    QCOMPARE(g.bank(), 4975 + total);
    QCOMPARE(w.carriedwin, total);
    QCOMPARE(w.freespinwin, 0);
    QCOMPARE(w.freespinsawarded, int16_t(0));
    QCOMPARE(w.freespinsplayed, int16_t(0));
    QVERIFY(!w.panfreespin->isHidden());
    QVERIFY(!w.lbllast->isHidden());
    QVERIFY(w.takewin->isHidden());
    QVERIFY(w.freespinscompleted1->isHidden());
    QCOMPARE(isOwnEnabled(w.doublebutton), !autoplay);
    QCOMPARE(isOwnEnabled(w.btnoptions), !autoplay);
    QCOMPARE(w.tmrautospin->isEnabled(), autoplay);
    // The feature's total reached the credit once; nothing more comes of it.
    g.clock.advance(autoplay ? 1000 : 5000);
    QCOMPARE(g.bank(), 4975 + total);
}

void TestSpin::nestedInputChangesNeitherSpinNorMoney_data() {
    QTest::addColumn<int>("input");
    QTest::newRow("space during a mouse spin") << 0;
    QTest::newRow("autoplay switched on") << 1;
    QTest::newRow("bet pressed") << 2;
    QTest::newRow("lines pressed") << 3;
    QTest::newRow("autoplay switched off") << 4;
}

void TestSpin::nestedInputChangesNeitherSpinNorMoney() {
    QFETCH(int, input);
    Game g;
    brackmoor& w = g.w();
    if (input == 4) {
        w.autoplaytoggle = 1; // autoplay on
        w.autoplay = 10;
        w.tmrautospin->setEnabled(true);
    }
    script(g, fiftyStops());
    // The input comes once the spin has locked its buttons.
    postWhen(
        g.clock, [&] { return !isOwnEnabled(w.btnoptions); },
        [&] {
            int16_t key = 32;
            switch (input) {
            case 0:
                w.Form_KeyPress(key);
                break;
            case 1:
                w.autoplayon_MouseDown();
                break;
            case 2:
                w.btnbet_MouseDown();
                break;
            case 3:
                w.payline_MouseDown();
                break;
            case 4:
                w.autoplayon_MouseDown();
                // Switching off mid-spin must not open the way to the options window.
                QVERIFY(!isOwnEnabled(w.btnoptions));
                break;
            }
        });
    w.btnspin_MouseDown();
    QCOMPARE(g.random.ranges().size(), std::size_t(7)); // one draw, one evaluation
    QCOMPARE(g.bank(), 5000 - 25 + 50);
    QCOMPARE(g.mod->games, 1);
    QCOMPARE(g.mod->wager, 25);
    QCOMPARE(w.coinsperline, int16_t(1));
    QCOMPARE(w.linesplayed, int16_t(25));
    if (input == 1)
        QCOMPARE(w.autoplay, int16_t(10)); // on from the next spin
    if (input == 4) {
        QCOMPARE(w.autoplay, int16_t(0));
        QVERIFY(isOwnEnabled(w.btnoptions)); // back with the spin's end
        QVERIFY(isOwnEnabled(w.btnspin));
    }
}

void TestSpin::closeInsideASpinWaitsForItsEnd() {
    Game g;
    brackmoor& w = g.w();
    script(g, fiftyStops());
    g.clock.post([&] { w.xit_Click(); });
    w.btnspin_MouseDown();
    QCOMPARE(g.programEnds, 1);
    QCOMPARE(g.stored("bank"), QString::number(5000 - 25 + 50));
    QCOMPARE(g.stored("games"), QString("1"));
}

void TestSpin::betAndLinesCycles() {
    Game g;
    brackmoor& w = g.w();
    QStringList coins, lines;
    for (int i = 0; i < 6; ++i) {
        w.btnbet_MouseDown();
        w.btnbet_MouseUp();
        coins << w.lblbet->caption();
    }
    QCOMPARE(coins, QStringList({"2", "3", "5", "10", "20", "1"}));
    for (int i = 0; i < 6; ++i) {
        w.payline_MouseDown();
        w.payline_MouseUp();
        lines << w.lbllines->caption();
    }
    QCOMPARE(lines, QStringList({"1", "5", "10", "15", "25", "1"}));
    QCOMPARE(g.sound.clips().mid(0, 6),
             QVector<int>({int(Clip::steptone2), int(Clip::steptone3), int(Clip::steptone4),
                           int(Clip::steptone5), int(Clip::steptone6), int(Clip::steptone1)}));
    // 1 coin on 1 line; then 20 coins on 5 lines.
    QCOMPARE(w.lbllast->caption(), QString("1"));
    QCOMPARE(w.lbltotallast->caption(), QString("$ 0.01"));
    for (int i = 0; i < 5; ++i)
        w.btnbet_MouseDown();
    w.payline_MouseDown();
    QCOMPARE(w.lbllast->caption(), QString("100"));
    QCOMPARE(w.lbltotallast->caption(), QString("$ 1"));
    for (int n = 1; n <= 5; ++n)
        QCOMPARE(w.lin[n]->picture().key(), QString("linepics/%1").arg(n));
    for (int n = 6; n <= 25; ++n)
        QCOMPARE(w.lin[n]->picture().key(), QString("linepics/%1").arg(n + 25));
    QCOMPARE(w.lin[26]->picture().key(), QString("linepics/1"));
    QCOMPARE(g.mod->flashphase, int16_t(16));
    // A paid spin now bets 100 and values five lines.
    script(g, noWinStops());
    w.btnstartall_Click();
    QCOMPARE(g.bank(), 4900);
}

void TestSpin::coinInAddsCreditAndStopsSound() {
    Game g(2147483000, false);
    brackmoor& w = g.w();
    w.coinsin_MouseDown();
    QCOMPARE(g.sound.requests(), (QVector<RecordingSoundOutput::Request>{{0, false}}));
    QCOMPARE(g.bank(), 2147483000); // beyond the 32-bit range: skipped
    QCOMPARE(g.mod->amountinvested, 5000);
    QCOMPARE(g.clock.pauses(), std::vector<int>({200}));
    QVERIFY(w.coinsin->isHidden());
    w.coinsin_MouseUp();
    QVERIFY(!w.coinsin->isHidden());
    w.freespinson = -1;
    w.coinsin_MouseDown(); // nothing at all during free spins
    QCOMPARE(g.mod->amountinvested, 5000);
}

void TestSpin::autoplayNoticeShowsOnce() {
    GameFixture f;
    f.store("bank", "5000");
    brackmoor& w = f.start();
    script(f, noWinStops());
    w.autoplayon_MouseDown();
    QCOMPARE(f.boxes.shown().size(), 1);
    QCOMPARE(f.boxes.shown()[0].text,
             QString(" ..............PLEASE READ.................\r"
                     " When you use this function all other Functions are\r"
                     "   unavailable to you until you turn the Autoplay OFF \r"
                     " To turn Autoplay OFF Click on the Auto On/Off button.\r"
                     "  \r"
                     "  This message will not appear again"));
    QCOMPARE(f.settings.read("brackmoor", "notice", "autoplay"), QString("-1"));
    QCOMPARE(f.mod->games, 1);
    w.autoplayon_MouseDown(); // off
    script(f, noWinStops());
    w.autoplayon_MouseDown(); // on again: no notice
    QCOMPARE(f.boxes.shown().size(), 1);
}

void TestSpin::idleClockCountsAndStops() {
    Game g;
    brackmoor& w = g.w();
    w.tmrtick->setEnabled(true);
    QVector<int> bells;
    for (int i = 0; i < 52; ++i) {
        g.clock.advance(100);
        bells << w.bellticks;
    }
    QCOMPARE(bells.mid(48, 4), QVector<int>({49, 50, 1, 2}));
    w.idleticks = 32766;
    g.clock.advance(300);
    QCOMPARE(w.idleticks, int16_t(32767));
    // KeyPreview comes back, except while the gamble panel is open.
    w.KeyPreview = false;
    w.pandouble->show();
    g.clock.advance(100);
    QVERIFY(!w.KeyPreview);
    w.pandouble->hide();
    g.clock.advance(100);
    QVERIFY(w.KeyPreview);
}

void TestSpin::jackpotTriggerHandsOverToTheFeature() {
    Game g;
    brackmoor& w = g.w();
    // Flags on reels 1 and 2 and the logo counting on reel 3.
    const Stops flags = findStops(
        [](const Stops& s) { return recordsWithLogo(s).flagcount == 3 && s.scattercount < 3; });
    const std::vector<int> draws = flags.draws(1, 1);
    for (int d : draws)
        g.random.push(d);
    g.random.push(9); // the ball's start field
    g.random.push(2); // where it stops: BET X 10
    bool locked = false;
    postWhen(
        g.clock, [&] { return w.tmrbell->isEnabled(); },
        [&] { locked = !isOwnEnabled(w.btnoptions) && !isOwnEnabled(w.btnopenmenu); });
    w.jackpot->jackpotball21->show(); // left over from an earlier show
    w.btnstartall_Click();
    QVERIFY(locked);
    QVERIFY(w.lock.jackpotRunning());
    QVERIFY(!isOwnEnabled(w.btnoptions)); // the flag phase keeps options closed
    QVERIFY(w.jackpot->jackpotball21->isHidden());
    QCOMPARE(w.jackpotrun.jackpotfield, int16_t(9));
    QCOMPARE(w.flagcount, int16_t(0));
    QCOMPARE(g.mod->grand, 2000000); // the spin still grows the meters
    QVERIFY(w.panfreespin->isHidden());
    const int32_t bank = g.bank();
    QVERIFY(g.runUntil([&] { return !w.lock.jackpotRunning(); }, 30));
    QCOMPARE(g.bank(), bank + 250);
    QVERIFY(isOwnEnabled(w.btnoptions));
    QVERIFY(isOwnEnabled(w.btnopenmenu));
    QVERIFY(!w.panfreespin->isHidden());
}

QTEST_MAIN(TestSpin)
#include "test_spin.moc"
