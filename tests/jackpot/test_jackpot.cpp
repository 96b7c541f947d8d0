// The jackpot feature: the flag phase, the ball run, the prize show and its payment.
// The ball and the prizes are driven on the seam alone; the flag phase, the give-back,
// the close and the guards on the whole window, from a real trigger spin.
#include "../support/featurefixture.h"
#include "../support/playhelpers.h"

#include "assets/artwork.h"
#include "jackpot/jackpotfeature.h"
#include "shared/credit.h"
#include "spinoutcome/spinengine.h"

#include <QtTest>

#include <array>
#include <functional>
#include <map>
#include <vector>

namespace {

constexpr int bellClip = int(Clip::bellsound);
constexpr int runClip = int(Clip::winsound10);
constexpr int prizeClip = int(Clip::prizesound);

// The ball's place on each field, in twips inside the board.
constexpr std::array<std::pair<int, int>, 17> place = {{{0, 0},
                                                        {-50, -120},
                                                        {1700, -120},
                                                        {3300, -120},
                                                        {5050, -120},
                                                        {6700, -120},
                                                        {8350, -120},
                                                        {8350, 1300},
                                                        {8350, 2650},
                                                        {8350, 4050},
                                                        {6700, 4050},
                                                        {5050, 4050},
                                                        {3300, 4050},
                                                        {1700, 4050},
                                                        {-50, 4050},
                                                        {-50, 2650},
                                                        {-50, 1300}}};

int count(const RecordingSoundOutput& sound, int clip, qsizetype from = 0) {
    int n = 0;
    const auto& requests = sound.requests();
    for (qsizetype i = from; i < requests.size(); ++i)
        n += requests[i].clip == clip ? 1 : 0;
    return n;
}

// ---- on the seam -----------------------------------------------------------------------

// The feature alone, at a total bet of 125, the meters as a first paid spin from the
// floors leaves them.
struct Board : FeatureFixture {
    Board() {
        setTick(tmrbell, [this] { feature.tmrbell_Timer(); });
        setTick(tmrdecidejackpot, [this] { feature.tmrdecidejackpot_Timer(); });
        setTick(tmrshowjackpot, [this] { feature.tmrshowjackpot_Timer(); });
        coinsperline = 5;
        linesplayed = 25;
        mod.soundonoff = -1;
        mod.bank = 10000;
        mod.ledger.reopen(); // the books open on the credit the slot was loaded with
        mod.grand = 2000050;
        mod.major = 200030;
        mod.minor = 2020;
        panfreespin->hide();
        btnoptions->setEnabled(false);
        btnopenmenu->setEnabled(false);
    }

    // The feature as the trigger leaves it, its flag phase due to end at its first tick.
    void begin(int start, int target) {
        jackpotrun = {};
        jackpotrun.jackpotfield = int16_t(start);
        mod.jackpotprize = 0;
        lock.hold(PlayLock::Hold::jackpot, true);
        random.push(target);
        bellticks = 50;
        tmrbell->setEnabled(true);
    }

    bool runToEnd() {
        for (int i = 0; i < 1000 && lock.jackpotRunning(); ++i)
            clock.advance(100);
        return !lock.jackpotRunning();
    }

    JackpotFeature feature{seam};
};

// ---- on the window -------------------------------------------------------------------

// A paid spin's draw showing two flags and the logo counting as the third.
struct FlagDraw {
    std::array<int, 6> stop{};
    int32_t spinwin = 0;
    int16_t scattercount = 0;
    std::vector<int> draws() const { return {stop[1], stop[2], 1, stop[3], stop[4], stop[5], 1}; }
};

FlagDraw findFlagDraw(const std::function<bool(const FlagDraw&)>& wanted, int16_t coins = 1) {
    using namespace spinoutcome;
    for (int a = 1; a <= 22; ++a)
        for (int b = 1; b <= 22; ++b)
            for (int c = 1; c <= 22; ++c) {
                OutcomeRecords first;
                resetOutcome(first);
                first.logomorph = 1;
                recordReelStop(1, a, first, 0);
                recordReelStop(2, b, first, 0);
                recordReelStop(3, c, first, 0);
                if (first.flagcount < 3)
                    continue;
                for (int d = 1; d <= 22; ++d)
                    for (int e = 1; e <= 22; ++e) {
                        OutcomeRecords r = first;
                        recordReelStop(4, d, r, 0);
                        recordReelStop(5, e, r, 0);
                        GameState state;
                        state.linesplayed = 25;
                        state.coinsperline = coins;
                        PlayerSlot slot;
                        slot.reelspeed = 1;
                        valueSpin(r, state, slot);
                        const FlagDraw draw{{0, a, b, c, d, e}, state.spinwin, r.scattercount};
                        if (wanted(draw))
                            return draw;
                    }
            }
    return {};
}

const FlagDraw& quietTrigger() {
    static const FlagDraw d =
        findFlagDraw([](const FlagDraw& x) { return x.spinwin == 0 && x.scattercount < 2; });
    return d;
}
// Three flags never leave a line that wins: a trigger spin wins only on two scatters.
const FlagDraw& twoScatterTrigger(int16_t coins = 1) {
    static const FlagDraw one =
        findFlagDraw([](const FlagDraw& x) { return x.scattercount == 2; }, 1);
    static const FlagDraw five =
        findFlagDraw([](const FlagDraw& x) { return x.scattercount == 2; }, 5);
    return coins == 5 ? five : one;
}
struct Game : PlayFixture {
    explicit Game(int32_t bank = 100000, bool soundOn = true) {
        storeSlot(bank, soundOn, 1);
        store("grand", "2000000", "allslot");
        store("major", "200000", "allslot");
        store("minor", "2000", "allslot");
        startQuietly();
    }

    // Scripts a trigger spin, the ball's start field and the drawn target.
    void script(const FlagDraw& trigger, int start, int target) {
        for (int d : trigger.draws())
            random.push(d);
        random.push(start);
        random.push(target);
    }
    void betFive() {
        for (int i = 0; i < 3; ++i)
            window->btnbet_MouseDown();
        QCOMPARE(window->coinsperline, int16_t(5));
    }
    bool inShow() { return window->tmrshowjackpot->isEnabled(); }
    bool featureRunning() { return window->lock.jackpotRunning(); }
};

} // namespace

class TestJackpot : public QObject {
    Q_OBJECT

  private slots:
    void boardAndPrizeLabel();
    void ballRun_data();
    void ballRun();
    void prizes_data();
    void prizes();
    void showCountersRunOnFromShowToShow();
    void flagPhase_data();
    void flagPhase();
    void showAndGiveBack_data();
    void showAndGiveBack();
    void closeSettlesThePrizeOnce_data();
    void closeSettlesThePrizeOnce();
    void nothingBreaksIn();
};

void TestJackpot::boardAndPrizeLabel() {
    Board f;
    QCOMPARE(f.jackpotframe->picture(), Picture(QStringLiteral("jackpot/board")));
    const std::pair<Image*, QRect> looks[] = {{f.feature.jackpotball11, {0, 0, 1695, 1815}},
                                              {f.feature.jackpotball21, {0, 0, 1815, 1815}},
                                              {f.feature.jackpotball31, {0, 0, 1695, 1815}},
                                              {f.feature.jackpotpicture, {1800, 2600, 6645, 855}}};
    for (const auto& [look, place] : looks) {
        QCOMPARE(QRect(look->Left(), look->Top(), look->Width(), look->Height()), place);
        QVERIFY(look->isHidden());
        QCOMPARE(look->parentWidget(), f.jackpotframe);
    }
    QCOMPARE(f.feature.jackpotball31->picture(), Picture(QStringLiteral("jackpot/ball3")));

    Label* label = f.feature.lbljackpotwon;
    QCOMPARE(QRect(label->Left(), label->Top(), label->Width(), label->Height()),
             QRect(1920, 2520, 6255, 855));
    QVERIFY(label->isHidden());
    QCOMPARE(label->foreColor(), QColor(0, 0, 192));
    QCOMPARE(label->fontSpec().family, QStringLiteral("Comic Sans MS"));
    QCOMPARE(label->fontSpec().points, 27.75);
    QVERIFY(label->fontSpec().bold && label->fontSpec().italic);
    // Its face is carried in the executable, not taken from whatever the system has.
    artwork::registerFonts();
    QVERIFY(QFile::exists(QStringLiteral(":/fonts/ComicNeue-BoldItalic.otf")));
    const QFontInfo face(gameFont(label->fontSpec(), 1.0));
    QCOMPARE(face.family(), QStringLiteral("Comic Neue"));
    QVERIFY(face.bold());
    QVERIFY(face.italic());
}

void TestJackpot::ballRun_data() {
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("target");
    QTest::addColumn<bool>("soundOn");
    QTest::newRow("from 16 to 1") << 16 << 1 << true;
    QTest::newRow("from 1 to 16") << 1 << 16 << true;
    QTest::newRow("from 9 to 8, sound off") << 9 << 8 << false;
    QTest::newRow("from 4 to 13") << 4 << 13 << true;
}

void TestJackpot::ballRun() {
    QFETCH(int, start);
    QFETCH(int, target);
    QFETCH(bool, soundOn);
    Board f;
    f.mod.soundonoff = soundOn ? -1 : 0;
    QVector<std::pair<int, int>> places;
    qint64 stoppedAt = -1;
    f.setTick(f.tmrdecidejackpot, [&] {
        f.feature.tmrdecidejackpot_Timer();
        places << std::pair{f.feature.jackpotball11->Left(), f.feature.jackpotball11->Top()};
        QVERIFY(!f.feature.jackpotball11->isHidden());
        if (stoppedAt < 0 && f.tmrshowjackpot->isEnabled())
            stoppedAt = f.clock.now();
    });
    f.begin(start, target);
    f.clock.advance(100);
    QVERIFY(!f.jackpotframe->isHidden());
    const qint64 boardAt = f.clock.now();
    f.sound.clear();
    f.clock.advance(20000);

    // Fields s + 1 to 16, a full lap, then the slowing lap from field 1 to the target.
    QVector<std::pair<int, int>> expected;
    for (int field = start == 16 ? 1 : start + 1; field <= 16; ++field)
        expected << place[std::size_t(field)];
    const int steady = int(expected.size()) + (start == 16 ? 0 : 16);
    if (start != 16)
        for (int field = 1; field <= 16; ++field)
            expected << place[std::size_t(field)];
    for (int field = 1; field <= target; ++field)
        expected << place[std::size_t(field)];
    QCOMPARE(places, expected);
    QCOMPARE(stoppedAt - boardAt, 100 * (steady + 1) + 50 * target * (target - 1));
    QCOMPARE(f.jackpotrun.jackpottarget, int16_t(target));
    QCOMPARE(f.random.ranges().back(), 16);

    // The run sound starts again at every tick until the stop silences it.
    const int ticks = int(expected.size());
    QVector<RecordingSoundOutput::Request> sounds;
    if (soundOn) {
        for (int i = 0; i < ticks; ++i)
            sounds << RecordingSoundOutput::Request{runClip, true};
        sounds << RecordingSoundOutput::Request{0, false}
               << RecordingSoundOutput::Request{prizeClip, false};
    } else {
        sounds << RecordingSoundOutput::Request{0, false}; // the stop, sound on or off
    }
    QCOMPARE(f.sound.requests(), sounds);
}

void TestJackpot::prizes_data() {
    QTest::addColumn<int>("field");
    QTest::addColumn<int>("coins");
    QTest::addColumn<int>("minorBefore");
    QTest::addColumn<int32_t>("prize");
    QTest::addColumn<QString>("shown");       // the label's text, or the banner's first frame
    QTest::addColumn<QVector<int>>("won");    // grandwon, majorwon, minorwon
    QTest::addColumn<QVector<int>>("meters"); // grand, major, minor after the show
    const QVector<int> none{0, 0, 0};
    const QVector<int> kept{2000050, 200030, 2020};
    const QString x10 = QStringLiteral("BET X 10  = 1250");
    const QString x20 = QStringLiteral("BET X 20  = 2500");
    const QString x30 = QStringLiteral("BET X 30  = 3750");
    struct Row {
        int field;
        int32_t prize;
        QString shown;
        QVector<int> won, meters;
    };
    const Row rows[] = {
        {1, 2500, x20, none, kept},
        {2, 1250, x10, none, kept},
        {3, 2500, x20, none, kept},
        {4, 2000050, "jackpotwin/9", {1, 0, 0}, {2000000, 200030, 2020}},
        {5, 1250, x10, none, kept},
        {6, 2020, "jackpotwin/1", {0, 0, 1}, {2000050, 200030, 2000}},
        {7, 1250, x10, none, kept},
        {8, 3750, x30, none, kept},
        {9, 2500, x20, none, kept},
        {10, 1250, x10, none, kept},
        {11, 2020, "jackpotwin/1", {0, 0, 1}, {2000050, 200030, 2000}},
        {12, 1250, x10, none, kept},
        {13, 200030, "jackpotwin/5", {0, 1, 0}, {2000050, 200000, 2020}},
        {14, 1250, x10, none, kept},
        {15, 2500, x20, none, kept},
        {16, 3750, x30, none, kept},
    };
    for (const Row& r : rows)
        QTest::addRow("field %d", r.field)
            << r.field << 5 << 2020 << r.prize << r.shown << r.won << r.meters;
    // A BET prize of the minor's amount is still a BET prize.
    QTest::newRow("BET X 10 equal to the minor")
        << 2 << 10 << 2500 << int32_t(2500) << QStringLiteral("BET X 10  = 2500") << none
        << QVector<int>{2000050, 200030, 2500};
}

void TestJackpot::prizes() {
    QFETCH(int, field);
    QFETCH(int, coins);
    QFETCH(int, minorBefore);
    QFETCH(int32_t, prize);
    QFETCH(QString, shown);
    QFETCH(QVector<int>, won);
    QFETCH(QVector<int>, meters);
    Board f;
    f.coinsperline = int16_t(coins);
    f.mod.minor = minorBefore;
    QStringList texts;
    QString firstBanner;
    int showTicks = 0;
    f.setTick(f.tmrshowjackpot, [&] {
        f.feature.tmrshowjackpot_Timer();
        ++showTicks;
        if (f.lock.jackpotRunning()) {
            texts << f.LABWIN->caption() + "|" + f.lblwin->caption();
            if (!f.feature.lbljackpotwon->isHidden())
                texts << f.feature.lbljackpotwon->caption();
            if (firstBanner.isEmpty() && !f.feature.jackpotpicture->isHidden())
                firstBanner = f.feature.jackpotpicture->picture().key();
        }
    });
    f.begin(16, field);
    QVERIFY(f.runToEnd());
    QCOMPARE(f.mod.jackpotprize, prize);
    QCOMPARE(showTicks, 60);
    const bool jackpot = shown.startsWith("jackpotwin");
    QCOMPARE(jackpot ? firstBanner : texts.value(1), shown);
    QCOMPARE(texts.value(0), QString::number(prize) + "|" + dollarForm(prize));
    QCOMPARE(QVector<int>({f.mod.grandwon, f.mod.majorwon, f.mod.minorwon}), won);
    QCOMPARE(f.mod.bank, 10000 + prize);
    // The books tell a prize from a coin-in only by the kind it was booked as.
    const money::Ledger& books = f.mod.ledger;
    QCOMPARE(books.countOf(money::Kind::jackpotPrize), 1LL);
    QCOMPARE(books.amountOf(money::Kind::jackpotPrize), static_cast<long long>(prize));
    QCOMPARE(books.countOf(money::Kind::coinIn) + books.countOf(money::Kind::credited), 0LL);
    QVERIFY(books.balanced());
    QCOMPARE(f.panelbank->caption(), QString::number(10000 + prize));
    QCOMPARE(f.mod.jackpotbank, jackpot ? prize : 0);
    QCOMPARE(QVector<int>({f.mod.grand, f.mod.major, f.mod.minor}), meters);
    if (field == 6)
        QCOMPARE(f.lblminor->caption(), QStringLiteral("$ 20"));
    // Everything given back, the board gone.
    QVERIFY(f.jackpotframe->isHidden());
    QVERIFY(!f.panfreespin->isHidden());
    QVERIFY(isOwnEnabled(f.btnoptions));
    QVERIFY(isOwnEnabled(f.btnopenmenu));
    QCOMPARE(f.feature.showticks, int16_t(0));
}

void TestJackpot::showCountersRunOnFromShowToShow() {
    Board f;
    QStringList banners;
    QVector<int> looks;
    f.setTick(f.tmrshowjackpot, [&] {
        f.feature.tmrshowjackpot_Timer();
        if (!f.lock.jackpotRunning())
            return;
        if (!f.feature.jackpotpicture->isHidden())
            banners << f.feature.jackpotpicture->picture().key();
        Image* const balls[] = {f.feature.jackpotball11, f.feature.jackpotball21,
                                f.feature.jackpotball31};
        int shownLook = 0;
        for (int i = 0; i < 3; ++i)
            if (!balls[i]->isHidden()) {
                QCOMPARE(shownLook, 0);
                shownLook = i + 1;
                const auto [left, top] = place[std::size_t(f.jackpotrun.jackpottarget)];
                QCOMPARE(balls[i]->Left(), left);
                QCOMPARE(balls[i]->Top(), top);
            }
        looks << shownLook;
    });
    // A minor, a BET show, then a grand: the banner counter never goes back, and each
    // kind keeps to its four frames; the ball's looks run on too.
    const int targets[] = {6, 8, 4};
    QStringList expectedBanners;
    QVector<int> expectedLooks;
    int frame = 0;
    int look = 0;
    for (int target : targets) {
        f.begin(16, target);
        f.mod.grand = 2000050;
        QVERIFY(f.runToEnd());
        for (int tick = 1; tick <= 60; ++tick) {
            ++frame;
            look = look % 4 + 1;
            if (target == 6 && frame > 4)
                frame = 1;
            if (target == 4 && (frame < 9 || frame > 12))
                frame = 9;
            if (tick == 60) // the last tick hides everything
                continue;
            expectedLooks << (look == 4 ? 1 : look);
            if (target != 8)
                expectedBanners << QStringLiteral("jackpotwin/%1").arg(frame);
        }
    }
    QCOMPARE(looks, expectedLooks);
    QCOMPARE(banners, expectedBanners);
    QCOMPARE(banners.mid(59, 4),
             QStringList({"jackpotwin/9", "jackpotwin/10", "jackpotwin/11", "jackpotwin/12"}));
}

void TestJackpot::flagPhase_data() {
    QTest::addColumn<bool>("twoScatters");
    QTest::addColumn<bool>("soundOn");
    QTest::newRow("no win") << false << true;
    QTest::newRow("no win, sound off") << false << false;
    // The scatter pay runs the line display, whose pauses make our ticks late, and the
    // scatter animation, which moves its own frame counter on.
    QTest::newRow("two scatters") << true << true;
}

void TestJackpot::flagPhase() {
    QFETCH(bool, twoScatters);
    QFETCH(bool, soundOn);
    Game g(100000, soundOn);
    brackmoor& w = g.w();
    const FlagDraw& draw = twoScatters ? twoScatterTrigger() : quietTrigger();
    QVERIFY(draw.stop[1] > 0);
    g.script(draw, 3, 5);
    // Stand-ins for the win displays: the line display yields and pauses 100 ms at each
    // of its ticks; the scatter animation moves the shared frame counter on.
    w.setTick(w.tmrlineflash, [&] {
        g.clock.yield();
        g.clock.pause(100);
    });
    w.setTick(w.Timerscatters, [&] { ++w.scatterframe; });

    qint64 countReached50 = -1;
    w.setTick(w.tmrtick, [&] {
        if (countReached50 < 0 && w.bellticks == 49)
            countReached50 = g.clock.now();
        w.tmrtick_Timer();
    });
    QVector<int> frames;
    QVector<int> bells;
    qint64 boardAt = -1;
    w.setTick(w.tmrbell, [&] {
        const qsizetype before = g.sound.requests().size();
        w.jackpot->tmrbell_Timer();
        QVERIFY(w.panfreespin->isHidden());
        QVERIFY(!isOwnEnabled(w.doublebutton));
        QSet<int> shown; // the morph frame on each of the three flag cells
        for (int reel = 1; reel <= 3; ++reel) {
            PictureBox* cell = w.flasher[std::size_t(w.flagcell[std::size_t(reel)])];
            QVERIFY(!cell->isHidden());
            int frame = 0;
            for (int k = 1; k <= 12; ++k)
                if (cell->picture() == w.morphing.ListImages(k))
                    frame = k;
            shown << frame;
        }
        frames << (shown.size() == 1 ? *shown.begin() : -1);
        bells << count(g.sound, bellClip, before);
        if (boardAt < 0 && !w.jackpotframe->isHidden()) {
            boardAt = g.clock.now();
            QCOMPARE(w.bellticks, int16_t(0));
        }
    });
    w.btnstartall_Click();
    QVERIFY(g.runUntil([&] { return boardAt >= 0; }, 20));

    // The board comes at the first of our ticks once the idle clock has counted 50 from
    // the reels' stop, never a whole count later: within 100 ms when our ticks come on
    // time, within 200 ms when the line display's pauses make them late.
    QVERIFY(countReached50 > 0);
    const int within = twoScatters ? 200 : 100;
    QVERIFY2(
        boardAt >= countReached50 && boardAt < countReached50 + within,
        qPrintable(QStringLiteral("count 50 at %1, board at %2").arg(countReached50).arg(boardAt)));
    QVERIFY(!w.tmrbell->isEnabled());
    QVERIFY(w.tmrdecidejackpot->isEnabled());
    QCOMPARE(w.tmrdecidejackpot->interval(), 100);

    // Frames 2 to 10 round and round, a bell at each frame 2 with sound on.
    QVERIFY(frames.size() >= 18);
    for (int i = 0; i < frames.size(); ++i) {
        QCOMPARE(frames[i], 2 + i % 9);
        QCOMPARE(bells[i], soundOn && i % 9 == 0 ? 1 : 0);
    }
}

void TestJackpot::showAndGiveBack_data() {
    QTest::addColumn<bool>("autoplayOn");
    QTest::newRow("autoplay off: the trigger's gamble offer back") << false;
    QTest::newRow("autoplay on: the next spin 800 ms on") << true;
}

void TestJackpot::showAndGiveBack() {
    QFETCH(bool, autoplayOn);
    Game g;
    brackmoor& w = g.w();
    g.betFive();
    const FlagDraw& draw = twoScatterTrigger(5);
    QVERIFY(draw.stop[1] > 0);
    g.script(draw, 12, 8); // BET X 30
    for (int d : noWinStops().draws())
        g.random.push(d);
    qint64 stopAt = -1;
    w.setTick(w.tmrdecidejackpot, [&] {
        w.jackpot->tmrdecidejackpot_Timer();
        if (stopAt < 0 && g.inShow())
            stopAt = g.clock.now();
    });
    qint64 nextSpinAt = -1;
    w.btnstartall->onClick = [&] {
        if (!g.featureRunning() && g.mod->games > 0 && nextSpinAt < 0)
            nextSpinAt = g.clock.now();
        w.btnstartall_Click();
    };
    if (autoplayOn) {
        w.autoplayon_MouseDown();
        w.autoplayon_MouseUp();
    } else {
        // The trigger spin from a real click on SPIN.
        QTest::mousePress(w.btnspin, Qt::LeftButton);
        QTest::mouseRelease(w.btnspin, Qt::LeftButton);
    }
    QCOMPARE(w.spinwin, draw.spinwin);
    QVERIFY(!isOwnEnabled(w.doublebutton));
    QVERIFY(g.runUntil([&] { return g.inShow(); }));
    const int32_t bankAtStop = g.mod->bank;
    const int32_t gamesAtStop = g.mod->games;

    // Whatever runs at the end's first yield (an options window saving the slot) finds
    // the prize paid and the meters written.
    int32_t bankAtEndYield = -1;
    postWhen(
        g.clock, [&] { return w.jackpot->showticks == 60; },
        [&] { bankAtEndYield = w.panelbank->caption().toInt(); });
    QSet<QString> shownTexts;
    int ticks = 0;
    qint64 endAt = -1;
    w.setTick(w.tmrshowjackpot, [&] {
        w.jackpot->tmrshowjackpot_Timer();
        ++ticks;
        if (g.featureRunning()) {
            shownTexts << w.jackpot->lbljackpotwon->caption()
                       << w.LABWIN->caption() + "|" + w.lblwin->caption();
            QVERIFY(w.panfreespin->isHidden());
            QVERIFY(!isOwnEnabled(w.doublebutton));
        } else if (endAt < 0) {
            endAt = g.clock.now();
        }
    });
    QVERIFY(g.runUntil([&] { return !g.featureRunning(); }, 20));
    QCOMPARE(ticks, 60);
    QCOMPARE(endAt - stopAt, 6000);
    // A count-up of the trigger spin's own win may share the meters for its first ticks.
    QVERIFY(shownTexts.contains("BET X 30  = 3750"));
    QVERIFY(shownTexts.contains("3750|$ 37.5"));

    QCOMPARE(g.mod->bank, bankAtStop + 3750);
    QCOMPARE(bankAtEndYield, bankAtStop + 3750);
    QCOMPARE(w.panelbank->caption(), QString::number(bankAtStop + 3750));
    QCOMPARE(w.Lblcredit->caption(), dollarForm(bankAtStop + 3750));
    QCOMPARE(g.mod->jackpotbank, 0);
    QVERIFY(!w.panfreespin->isHidden());
    QVERIFY(w.jackpotframe->isHidden());
    QVERIFY(isOwnEnabled(w.btnoptions));
    QVERIFY(isOwnEnabled(w.btnopenmenu));
    QVERIFY(w.lock.mayStartSpin());
    if (autoplayOn) {
        QVERIFY(!isOwnEnabled(w.doublebutton));
        QVERIFY(g.runUntil([&] { return g.mod->games > gamesAtStop; }, 5));
        QCOMPARE(nextSpinAt - endAt, 800);
    } else {
        QVERIFY(isOwnEnabled(w.doublebutton)); // the trigger spin's win, offered again
        g.clock.advance(5000);
        QCOMPARE(g.mod->games, gamesAtStop);
    }
}

void TestJackpot::closeSettlesThePrizeOnce_data() {
    QTest::addColumn<QString>("when");
    for (const char* when : {"flag phase", "steady run", "slowing lap", "show", "show end"})
        QTest::newRow(when) << QString::fromLatin1(when);
}

void TestJackpot::closeSettlesThePrizeOnce() {
    QFETCH(QString, when);
    Game g;
    brackmoor& w = g.w();
    g.script(quietTrigger(), 10, 6); // the minor
    const std::map<QString, std::function<bool()>> moments = {
        {"flag phase", [&] { return w.tmrbell->isEnabled() && !w.spinRunning(); }},
        {"steady run",
         [&] { return w.tmrdecidejackpot->isEnabled() && w.jackpotrun.jackpotlaps == 1; }},
        {"slowing lap",
         [&] { return w.jackpotrun.jackpotslowing == 1 && w.jackpotrun.jackpotfield == 3; }},
        {"show", [&] { return w.jackpot->showticks == 30; }},
        {"show end", [&] { return w.jackpot->showticks == 60; }},
    };
    postWhen(g.clock, moments.at(when), [&] { w.close(); });
    w.btnstartall_Click();
    const int32_t bankAfterSpin = g.mod->bank;
    const int32_t minor = g.mod->minor;
    QCOMPARE(minor, 2020); // the trigger spin's growth in
    QVERIFY(g.runUntil([&] { return w.hasClosed(); }, 40));

    QCOMPARE(g.stored("bank"), QString::number(bankAfterSpin + minor));
    QCOMPARE(g.stored("jackpotbank"), QString::number(minor));
    QCOMPARE(g.stored("minorwon"), QStringLiteral("1"));
    QCOMPARE(g.stored("minor", "allslot"), QStringLiteral("2000"));
    // A tick cut short by the close pays nothing more when it resumes.
    g.clock.advance(30000);
    QCOMPARE(g.mod->bank, bankAfterSpin + minor);
    QCOMPARE(g.mod->minorwon, int16_t(1));
    QCOMPARE(g.mod->jackpotbank, minor);
}

void TestJackpot::nothingBreaksIn() {
    Game g;
    brackmoor& w = g.w();
    const FlagDraw& draw = twoScatterTrigger();
    g.script(draw, 1, 16);
    w.btnstartall_Click();
    QVERIFY(w.spinwin > 0); // a win the gamble must not take while the feature runs

    const int32_t games = g.mod->games;
    const int32_t bank = g.mod->bank;
    const auto tryEverything = [&] {
        QTest::keyClick(&w, Qt::Key_Space);
        w.btnspin_MouseDown();
        w.btnspin_MouseUp();
        w.btnbet_MouseDown();
        w.btnbet_MouseUp();
        w.payline_MouseDown();
        w.payline_MouseUp();
        w.autoplayon_MouseDown();
        w.autoplayon_MouseUp();
        QCOMPARE(g.mod->games, games);
        QCOMPARE(g.mod->bank, bank);
        QCOMPARE(w.coinsperline, int16_t(1));
        QCOMPARE(w.linesplayed, int16_t(25));
        QCOMPARE(w.autoplay, int16_t(0));
        QVERIFY(!w.tmrautospin->isEnabled());
        QVERIFY(w.pannomoney->isHidden());
        QVERIFY(!isOwnEnabled(w.doublebutton));
        QVERIFY(!w.lock.mayOpenPaylineView());
        QVERIFY(!w.lock.mayOpenOptions(w));
    };
    tryEverything(); // flag phase
    QVERIFY(g.runUntil([&] { return w.tmrdecidejackpot->isEnabled(); }, 10));
    tryEverything();
    QVERIFY(g.runUntil([&] { return g.inShow(); }, 30));
    tryEverything();
    // Short of credit, the space bar brings no panel and no sound over the show.
    g.mod->bank = 10;
    g.sound.clear();
    QTest::keyClick(&w, Qt::Key_Space);
    QVERIFY(w.pannomoney->isHidden());
    QCOMPARE(count(g.sound, int(Clip::nomoneysound)), 0);
    QVERIFY(g.runUntil([&] { return !g.featureRunning(); }, 10));
    // BET X 30 of the trigger spin's own bet.
    QCOMPARE(g.mod->bank, 10 + 750);
    QVERIFY(isOwnEnabled(w.doublebutton));
}

QTEST_MAIN(TestJackpot)
#include "test_jackpot.moc"
