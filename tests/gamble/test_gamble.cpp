// The gamble through its procedures on the virtual clock: the entry, the bets with their
// reveal, history strip, win and loss, the collect, and the guards that keep every press,
// key, timer and close from losing or making a credit. First on the seam alone, then on
// the whole window with real mouse input and a long run of real draws.
#include "../support/featurefixture.h"
#include "../support/playhelpers.h"

#include "gamble/cardholder.h"
#include "gamble/gamble.h"
#include "gamble/historyicon.h"
#include "shared/pictures.h"

#include <QtTest>

#include <random>

namespace {

const QString lostCaption = QStringLiteral("    No Win  ");
const QString noWinMeter = QStringLiteral("         No Win");

// Runs `look` at every yield from now on, for as long as it returns true.
void everyYield(VirtualClock& clock, std::function<bool()> look) {
    clock.post([&clock, look] {
        if (look())
            everyYield(clock, look);
    });
}

// The gamble on the seam alone, with a win waiting to be gambled.
struct Table : FeatureFixture {
    explicit Table(int32_t bankAfterWin = 10000, int32_t win = 250, bool soundOn = true) {
        mod.soundonoff = soundOn ? -1 : 0;
        mod.bank = bankAfterWin;
        mod.total = 5000;
        spinwin = win;
        doublebutton->setEnabled(true);
        feature = std::make_unique<Gamble>(seam);
    }
    void enter() {
        feature->doublebutton_MouseDown();
        feature->doublebutton_MouseUp();
        sound.clear();
    }
    // Bet 0 black, 1 red, 2 .. 5 the suits hearts, clubs, diamonds, spades.
    void bet(int which) {
        if (which == 0)
            feature->betblack_Click();
        else if (which == 1)
            feature->betred_Click();
        else
            feature->suitbet_Click(int16_t(which - 1));
    }
    bool panelOpen() const { return !pandouble->isHidden(); }
    std::unique_ptr<Gamble> feature;
};

// The element of the strip standing shown at each place 1 .. 5 (0: none), and its icon.
QList<int> strip(const Gamble& g, QStringList* icons = nullptr) {
    QList<int> at;
    for (int p = 1; p <= 5; ++p) {
        int found = 0;
        for (int e = 1; e <= 5; ++e) {
            const HistoryIcon* b = g.historypic[std::size_t(e)];
            if (!b->isHidden() && b->Left() == 360 + 600 * (p - 1) && b->Top() == 3960)
                found = e;
        }
        at << found;
        if (icons)
            *icons << (found ? g.historypic[std::size_t(found)]->picture().key() : QString());
    }
    return at;
}

QString icon(int card) {
    return QStringLiteral("imagelistcards/%1").arg(card + 5);
}

// Stands in for the game's art while it lives: every picture rendered is recorded with
// its size. The card holder's pieces are the back and faces (1 .. 5) and the reveal
// frames (10 .. 24) of the card list.
struct RecordingArt {
    struct Rendered {
        QString key;
        QSize size;
    };
    RecordingArt() {
        pictures::install(
            [this](const QString& key, const QSize& size) {
                rendered.push_back({key, size});
                QPixmap pixmap(size);
                pixmap.fill(Qt::darkRed);
                return pixmap;
            },
            [](const QString&) { return QSize(); });
    }
    ~RecordingArt() { pictures::install({}, {}); }
    RecordingArt(const RecordingArt&) = delete;
    RecordingArt& operator=(const RecordingArt&) = delete;

    static bool isHolderPiece(const QString& key) {
        const QString prefix = QStringLiteral("imagelistcards/");
        if (!key.startsWith(prefix))
            return false;
        const int index = key.mid(prefix.size()).toInt();
        return (index >= 1 && index <= 5) || (index >= 10 && index <= 24);
    }
    // The holder's pieces rendered at `size` from the `from`th rendering on, by key,
    // each as often as it was rendered.
    QStringList holderPieces(const QSize& size, std::size_t from = 0) const {
        QStringList keys;
        for (std::size_t i = from; i < rendered.size(); ++i) {
            if (rendered[i].size == size && isHolderPiece(rendered[i].key))
                keys << rendered[i].key;
        }
        keys.sort();
        return keys;
    }
    std::vector<Rendered> rendered;
};

// Keys of the face of `card` and of every reveal frame, sorted as holderPieces() sorts.
QStringList revealPieces(int card) {
    QStringList keys{QStringLiteral("imagelistcards/%1").arg(card)};
    for (int frame = 10; frame <= 24; ++frame)
        keys << QStringLiteral("imagelistcards/%1").arg(frame);
    keys.sort();
    return keys;
}

QStringList allHolderPieces() {
    QStringList keys = revealPieces(1);
    for (int card = 2; card <= 5; ++card)
        keys << QStringLiteral("imagelistcards/%1").arg(card);
    keys.sort();
    return keys;
}

// ---- the whole window -----------------------------------------------------------------

struct Game : PlayFixture {
    explicit Game(RandomSource* draws = nullptr, int32_t bank = 5000) : PlayFixture(draws) {
        storeSlot(bank, true, 1);
        startQuietly();
    }
    Gamble& gamble() { return *window->gamble; }
    // A spin winning 50 credits: the credit reads 5025 and the gamble is offered.
    void winFifty() {
        script(*this, fiftyStops());
        window->btnspin_MouseDown();
        window->btnspin_MouseUp();
    }
    bool panelOpen() { return !window->pandouble->isHidden(); }
};

QPoint centreOf(QWidget* control, QWidget* window) {
    return control->mapTo(window, control->rect().center());
}

void click(QWidget* window, QWidget* control, Qt::MouseButton button = Qt::LeftButton) {
    QTest::mouseClick(window->windowHandle(), button, {}, centreOf(control, window));
}

} // namespace

class TestGamble : public QObject {
    Q_OBJECT

  private slots:
    void panelIsBuiltHiddenWithItsControls();
    void entryPutsTheWinAtRiskAndCollectBanksIt_data();
    void entryPutsTheWinAtRiskAndCollectBanksIt();
    void twoColourWinsThenCollect();
    void winningBets_data();
    void winningBets();
    void carriedFreeSpinTotalIsStaked();
    void lostBetFromClickToEnd();
    void historyStripKeepsTheLastFiveDraws();
    void nextEntryShowsTheBackAndNoBanner_data();
    void nextEntryShowsTheBackAndNoBanner();
    void closeAfterTheGambleEndedPaysNothingMore();
    void entryRefusedWithoutAnOffer();
    void betsTheCreditCouldNotPayBackAreRefused();
    void realMouseInputOnTheWindow();
    void preparationRunsAPieceAtATimeAtEveryScale();
    void revealRendersOnlyWhatItsCardShows();
    void guardsHoldTheMoney();
    void seededRunAlwaysAddsUp();
    void booksNameEveryMoveOfTheStake();
};

void TestGamble::panelIsBuiltHiddenWithItsControls() {
    Table t;
    Gamble& g = *t.feature;
    QVERIFY(!t.panelOpen());
    QCOMPARE(t.pandouble->picture().key(), QString("gamble/panel"));
    QCOMPARE(g.risklab->parentWidget(), t.pandouble);
    QCOMPARE(g.Lblpasthistory->caption(), QString("past history"));
    QVERIFY(g.lblsuit->isHidden());
    QVERIFY(!g.lblblackred->isHidden());
    QVERIFY(g.lblblackred->caption().isEmpty());
    QVERIFY(g.gamblewin->isHidden());
    QVERIFY(g.gamblelose->isHidden());
    const QStringList tips{"Bet on Hearts", "Bet on Clubs", "Bet on Diamonds", "Bet on Spades"};
    for (int i = 1; i <= 4; ++i)
        QCOMPARE(g.suitbet[std::size_t(i)]->toolTip(), tips[i - 1]);
    QCOMPARE(g.betred->toolTip(), QString("Bet on Red"));
    QCOMPARE(g.betblack->toolTip(), QString("Bet on Black"));
    QCOMPARE(g.cancelbet->toolTip(), QString("Chicken out and take win"));
    QCOMPARE(g.cancelbet->picture().key(), QString("gamble/takewin"));
    for (int p = 1; p <= 5; ++p) {
        QVERIFY(g.historypic[std::size_t(p)]->isHidden());
        QVERIFY(!isOwnEnabled(g.historypic[std::size_t(p)]));
    }
    QCOMPARE(strip(g), (QList<int>{0, 0, 0, 0, 0}));
}

void TestGamble::entryPutsTheWinAtRiskAndCollectBanksIt_data() {
    QTest::addColumn<bool>("soundOn");
    QTest::newRow("sound on") << true;
    QTest::newRow("sound off") << false;
}

void TestGamble::entryPutsTheWinAtRiskAndCollectBanksIt() {
    QFETCH(bool, soundOn);
    Table t(10000, 250, soundOn);
    Gamble& g = *t.feature;
    t.flasher[3]->show();
    t.Lineflash[2]->show();
    t.lin[7]->hide();
    for (GameTimer* timer : {t.tmrlineflash.get(), t.Timerscatters.get(), t.Timer4.get(),
                             t.Timerwincounter.get(), t.tmrtick.get()})
        timer->setEnabled(true);

    g.doublebutton_MouseDown();
    QVERIFY(t.doublebutton->isHidden()); // pressed until the release
    g.doublebutton_MouseUp();
    QVERIFY(!t.doublebutton->isHidden());

    QVERIFY(t.panelOpen());
    QCOMPARE(t.atrisk, 250);
    QCOMPARE(t.mod.bank, 9750);
    QCOMPARE(t.LABWIN->caption(), QString("250"));
    QCOMPARE(t.lblwin->caption(), QString("$ 2.5"));
    QCOMPARE(t.panelbank->caption(), QString("9750"));
    QCOMPARE(t.Lblcredit->caption(), QString("$ 97.5"));
    QCOMPARE(g.risklab->caption(), QString("At Risk  250"));
    QCOMPARE(g.lblblackred->caption(), QString("Black/Red Win = 500"));
    QCOMPARE(g.lblsuit->caption(), QString("Suit Win = 1000"));
    QVERIFY(!g.lblsuit->isHidden());
    QCOMPARE(g.piccardholder->picture(), t.imagelistcards.ListImages(5));
    for (int i = 1; i <= 4; ++i)
        QCOMPARE(g.suitbet[std::size_t(i)]->picture(), t.imagelistcards.ListImages(i + 5));
    QVERIFY(t.flasher[3]->isHidden());
    QVERIFY(t.Lineflash[2]->isHidden()); // no pay line left half drawn
    QVERIFY(!t.lin[7]->isHidden());
    for (GameTimer* timer :
         {t.tmrlineflash.get(), t.Timerscatters.get(), t.Timer4.get(), t.Timerwincounter.get()})
        QVERIFY(!timer->isEnabled());
    QVERIFY(t.tmrtick->isEnabled());
    for (PictureButton* b :
         {t.doublebutton, t.autoplayon, t.coinsin, t.payline, t.btnspin, t.btnbet})
        QVERIFY(!isOwnEnabled(b));
    for (PictureButton* b : {g.betred, g.betblack, g.cancelbet})
        QVERIFY(isOwnEnabled(b));
    QVERIFY(!t.KeyPreview);
    QVERIFY(!t.lock.mayStartSpin());
    QVERIFY(!t.lock.mayOpenOptions(t));
    QCOMPARE(t.sound.clips(), soundOn ? QVector<int>{int(Clip::clicksound)} : QVector<int>{});

    t.sound.clear();
    g.cancelbet_Click();
    QVERIFY(!t.panelOpen());
    QCOMPARE(t.mod.bank, 10000);
    QCOMPARE(t.mod.total, 5000); // gained nothing
    QCOMPARE(t.atrisk, 250);
    QCOMPARE(t.LABWIN->caption(), QString("250"));
    QCOMPARE(t.panelbank->caption(), QString("10000"));
    QVERIFY(!isOwnEnabled(t.doublebutton));
    for (PictureButton* b : {t.autoplayon, t.coinsin, t.payline, t.btnspin, t.btnbet})
        QVERIFY(isOwnEnabled(b));
    QVERIFY(t.KeyPreview);
    QCOMPARE(t.sound.clips(), soundOn ? QVector<int>{int(Clip::winsound5)} : QVector<int>{});
    // The offer is gone: a second press does nothing.
    g.doublebutton_MouseDown();
    QVERIFY(!t.panelOpen());
    QCOMPARE(t.mod.bank, 10000);
}

void TestGamble::twoColourWinsThenCollect() {
    Table t;
    Gamble& g = *t.feature;
    t.enter();
    t.random.push({4, 2}); // spades, then clubs
    g.betblack_Click();
    QCOMPARE(t.atrisk, 500);
    QCOMPARE(g.risklab->caption(), QString("At Risk  500"));
    QCOMPARE(g.lblblackred->caption(), QString("Black/Red Win = 1000"));
    QCOMPARE(g.lblsuit->caption(), QString("Suit Win = 2000"));
    QCOMPARE(t.sound.clips(), (QVector<int>{int(Clip::clicksound), int(Clip::winsound3)}));
    QVERIFY(!g.gamblewin->isHidden());
    QCOMPARE(g.gamblewin->Left(), 700);
    QCOMPARE(g.gamblewin->Top(), 4800);
    QCOMPARE(g.piccardholder->picture(), t.imagelistcards.ListImages(4));
    QCOMPARE(g.piccardholder->revealFrame(), 0);
    QCOMPARE(t.LABWIN->caption(), QString("250")); // the win meter keeps the entry's amount
    QCOMPARE(t.mod.bank, 9750);
    QVERIFY(t.panelOpen());
    QVERIFY(!g.betRunning());

    g.betblack_Click();
    QCOMPARE(t.atrisk, 1000);
    g.cancelbet_Click();
    QCOMPARE(t.mod.bank, 9750 + 1000);
    QCOMPARE(t.mod.total, 5000 + 750);
    QCOMPARE(t.LABWIN->caption(), QString("1000"));
    QCOMPARE(t.lblwin->caption(), QString("$ 10"));
}

void TestGamble::winningBets_data() {
    QTest::addColumn<int>("bet");
    QTest::addColumn<int>("card");
    QTest::addColumn<int>("atrisk");
    QTest::addColumn<int>("sound");
    QTest::newRow("black on clubs") << 0 << 2 << 500 << int(Clip::winsound3);
    QTest::newRow("red on hearts") << 1 << 1 << 500 << int(Clip::winsound4);
    QTest::newRow("red on diamonds") << 1 << 3 << 500 << int(Clip::winsound4);
    QTest::newRow("hearts") << 2 << 1 << 1000 << int(Clip::winsound3);
    QTest::newRow("clubs") << 3 << 2 << 1000 << int(Clip::winsound3);
    QTest::newRow("diamonds") << 4 << 3 << 1000 << int(Clip::winsound8);
    QTest::newRow("spades") << 5 << 4 << 1000 << int(Clip::winsound5);
}

void TestGamble::winningBets() {
    QFETCH(int, bet);
    QFETCH(int, card);
    QFETCH(int, atrisk);
    QFETCH(int, sound);
    Table t;
    t.enter();
    t.random.push(card);
    t.bet(bet);
    QCOMPARE(t.random.ranges(), std::vector<int>{4});
    QCOMPARE(t.atrisk, atrisk);
    QCOMPARE(t.sound.clips(), (QVector<int>{int(Clip::clicksound), sound}));
    QCOMPARE(t.feature->risklab->caption(), QStringLiteral("At Risk  %1").arg(atrisk));
    QVERIFY(t.panelOpen());
}

void TestGamble::carriedFreeSpinTotalIsStaked() {
    // The take-win banked 1,200; the last free spin won 30.
    Table t(5000, 30);
    t.carriedwin = 1200;
    t.enter();
    QCOMPARE(t.atrisk, 1200);
    QCOMPARE(t.carriedwin, 0);
    QCOMPARE(t.mod.bank, 3800);
    t.random.push(3);
    t.feature->betred_Click();
    t.feature->cancelbet_Click();
    QCOMPARE(t.mod.bank, 3800 + 2400);
    QCOMPARE(t.mod.total, 5000 + 1200); // the gain, not the gain less the last free spin
}

void TestGamble::lostBetFromClickToEnd() {
    Table t;
    Gamble& g = *t.feature;
    t.enter();
    t.random.push(2); // clubs
    QStringList seen;
    bool lossYieldSeen = false;
    everyYield(t.clock, [&] {
        if (g.risklab->caption() == lostCaption) {
            // The loss's yield: the panel stands with the face, the banner and "No Win",
            // and nothing of the stake is left to collect.
            lossYieldSeen = t.panelOpen() && t.atrisk == 0 && g.gamblelose->Top() == 4800 &&
                            g.piccardholder->picture() == t.imagelistcards.ListImages(2);
            return false;
        }
        seen << QStringLiteral("%1+%2")
                    .arg(g.piccardholder->picture().key())
                    .arg(g.piccardholder->revealFrame());
        return true;
    });
    const std::size_t pausesBefore = t.clock.pauses().size();
    g.betred_Click();

    QStringList reveal;
    for (int frame = 10; frame <= 24; ++frame)
        reveal << QStringLiteral("imagelistcards/2+%1").arg(frame);
    reveal << QStringLiteral("imagelistcards/2+0");
    QCOMPARE(seen, reveal);
    QVERIFY(lossYieldSeen);
    const std::vector<int> pauses(t.clock.pauses().begin() + long(pausesBefore),
                                  t.clock.pauses().end());
    std::vector<int> expected(15, 50);
    expected.insert(expected.end(), 16, 20); // the slide
    expected.push_back(3000);
    QCOMPARE(pauses, expected);

    QVERIFY(!g.gamblelose->isHidden());
    QCOMPARE(g.gamblelose->Left(), 700);
    QCOMPARE(g.gamblelose->Top(), 4800);
    QCOMPARE(g.risklab->caption(), lostCaption);
    QVERIFY(g.lblblackred->isHidden());
    QVERIFY(g.lblsuit->isHidden());
    QVERIFY(!t.panelOpen());
    QCOMPARE(t.LABWIN->caption(), noWinMeter);
    QCOMPARE(t.lblwin->caption(), QString(" "));
    QCOMPARE(t.panelbank->caption(), QString("9750"));
    QCOMPARE(t.mod.bank, 9750);
    QCOMPARE(t.mod.total, 5000 - 250);
    QVERIFY(!isOwnEnabled(t.doublebutton));
    for (PictureButton* b : {g.betred, g.betblack, g.cancelbet})
        QVERIFY(!isOwnEnabled(b));
    for (PictureButton* b : {t.autoplayon, t.coinsin, t.payline, t.btnspin, t.btnbet})
        QVERIFY(isOwnEnabled(b));
    QVERIFY(t.KeyPreview);
    QCOMPARE(t.sound.clips(), (QVector<int>{int(Clip::clicksound), int(Clip::gamblelosesound)}));
    // No bet on the forfeited amount.
    t.random.push(2);
    g.suitbet_Click(2);
    QCOMPARE(t.random.remaining(), std::size_t(1));
    QCOMPARE(t.mod.bank, 9750);
}

void TestGamble::historyStripKeepsTheLastFiveDraws() {
    Table t(10000, 1);
    Gamble& g = *t.feature;
    t.enter();
    const int cards[] = {1, 2, 3, 4, 1, 4, 3, 2, 2, 1, 3};
    // The element standing at places 1 .. 5 after each bet.
    const QList<int> places[] = {{1, 0, 0, 0, 0}, {1, 2, 0, 0, 0}, {1, 2, 3, 0, 0}, {1, 2, 3, 4, 0},
                                 {1, 2, 3, 4, 5}, {2, 3, 4, 5, 1}, {3, 4, 5, 1, 2}, {4, 5, 1, 2, 3},
                                 {5, 1, 2, 3, 4}, {1, 2, 3, 4, 5}, {2, 3, 4, 5, 1}};
    QStringList drawn;
    for (int b = 0; b < 11; ++b) {
        const int card = cards[b];
        t.random.push(card);
        // Always on the card's colour, so the panel stays open.
        t.bet(card == 1 || card == 3 ? 1 : 0);
        QVERIFY(t.panelOpen());
        drawn << icon(card);
        QStringList icons;
        QCOMPARE(strip(g, &icons), places[b]);
        // The strip reads the draws so far, the oldest at the left.
        QStringList expected = drawn.mid(std::max(0, int(drawn.size()) - 5));
        while (expected.size() < 5)
            expected << QString();
        QCOMPARE(icons, expected);
    }
    QCOMPARE(g.historycount, int16_t(6));
    // Collecting and entering again leave the strip as it stands.
    g.cancelbet_Click();
    t.doublebutton->setEnabled(true);
    t.enter();
    QCOMPARE(strip(g), places[10]);
}

void TestGamble::nextEntryShowsTheBackAndNoBanner_data() {
    QTest::addColumn<int>("card"); // drawn for a bet on red
    QTest::newRow("after a lost bet") << 2;
    QTest::newRow("after a won bet taken") << 3;
}

void TestGamble::nextEntryShowsTheBackAndNoBanner() {
    QFETCH(int, card);
    const bool lost = card == 2;
    Game g;
    brackmoor& w = g.w();
    Gamble& gamble = g.gamble();
    g.winFifty();
    click(&w, w.doublebutton);
    g.random.push(card);
    click(&w, gamble.betred);
    if (!lost)
        click(&w, gamble.cancelbet);
    QVERIFY(!g.panelOpen());
    // The panel was left as the bet ended it: the face up, its banner shown.
    QCOMPARE(gamble.piccardholder->picture(), w.imagelistcards.ListImages(card));
    QVERIFY(!(lost ? gamble.gamblelose : gamble.gamblewin)->isHidden());
    g.clock.advance(300);

    // The next win, gambled again.
    g.winFifty();
    QVERIFY(isOwnEnabled(w.doublebutton));
    click(&w, w.doublebutton);
    QVERIFY(g.panelOpen());
    QCOMPARE(gamble.piccardholder->picture(), w.imagelistcards.ListImages(5));
    QCOMPARE(gamble.piccardholder->revealFrame(), 0);
    QVERIFY(gamble.gamblelose->isHidden());
    QVERIFY(gamble.gamblewin->isHidden());
    QCOMPARE(gamble.risklab->caption(), QString("At Risk  50"));
    QVERIFY(!gamble.lblblackred->isHidden() && !gamble.lblsuit->isHidden());
    QCOMPARE(gamble.lblblackred->caption(), QString("Black/Red Win = 100"));
}

void TestGamble::closeAfterTheGambleEndedPaysNothingMore() {
    // A spin won 50 (credit 5025, total 50) and its win was gambled; then the window is
    // closed. Only a stake still at risk is banked by the close.
    struct Row {
        const char* name;
        std::vector<int> cards; // each drawn for a bet on red
        bool takeWin;
        bool stillOpen;
        int32_t bank, total;
    };
    const Row rows[] = {
        {"TAKE WIN at once", {}, true, false, 5025, 50},
        {"a won bet taken", {3}, true, false, 5075, 100},
        {"a lost bet", {2}, false, false, 4975, 0},
        {"a won bet still open", {1}, false, true, 5075, 100},
    };
    for (const Row& row : rows) {
        Game g;
        brackmoor& w = g.w();
        g.winFifty();
        w.gamble->doublebutton_MouseDown();
        w.gamble->doublebutton_MouseUp();
        for (int card : row.cards) {
            g.random.push(card);
            w.gamble->betred_Click();
        }
        if (row.takeWin)
            w.gamble->cancelbet_Click();
        QVERIFY2(g.panelOpen() == row.stillOpen, row.name);
        w.close();
        QVERIFY2(w.hasClosed(), row.name);
        QVERIFY2(g.stored("bank") == QString::number(row.bank),
                 qPrintable(QStringLiteral("%1: %2 saved").arg(row.name, g.stored("bank"))));
        QVERIFY2(g.stored("total") == QString::number(row.total), row.name);
    }
}

void TestGamble::entryRefusedWithoutAnOffer() {
    struct Row {
        const char* name;
        bool offered;
        PlayLock::Hold hold;
        bool held;
    };
    const Row rows[] = {
        {"no offer", false, PlayLock::Hold::spin, false},
        {"jackpot feature running", true, PlayLock::Hold::jackpot, true},
        {"spin running", true, PlayLock::Hold::spin, true},
        {"closing", true, PlayLock::Hold::close, true},
    };
    for (const Row& row : rows) {
        Table t;
        t.doublebutton->setEnabled(row.offered);
        t.lock.hold(row.hold, row.held);
        t.feature->doublebutton_MouseDown();
        QVERIFY2(!t.panelOpen(), row.name);
        QCOMPARE(t.mod.bank, 10000);
        QCOMPARE(t.atrisk, 0);
        QVERIFY2(t.sound.clips().isEmpty(), row.name);
        QVERIFY2(!t.doublebutton->isHidden(), row.name);
    }
}

void TestGamble::betsTheCreditCouldNotPayBackAreRefused() {
    constexpr int32_t creditMax = std::numeric_limits<int32_t>::max();
    struct Row {
        const char* name;
        int32_t bankAfterWin, win;
        int bet;
        bool taken;
        QString suitPrize;
    };
    const Row rows[] = {
        {"suit win beyond the range", 600000000, 600000000, 2, false, "Suit Win = 2400000000"},
        {"colour win still fits", 600000000, 600000000, 1, true, "Suit Win = 2400000000"},
        {"credit would overflow", creditMax - 10, 1000, 1, false, "Suit Win = 4000"},
        {"credit just holds it", creditMax - 1000, 1000, 1, true, "Suit Win = 4000"},
    };
    for (const Row& row : rows) {
        Table t(row.bankAfterWin, row.win);
        t.enter();
        QCOMPARE(t.feature->lblsuit->caption(), row.suitPrize);
        t.random.push(1); // hearts: red and hearts win
        t.bet(row.bet);
        QVERIFY2(t.random.remaining() == (row.taken ? 0u : 1u), row.name);
        QCOMPARE(t.sound.clips().isEmpty(), !row.taken);
        const int32_t atrisk = t.atrisk;
        t.feature->cancelbet_Click();
        QVERIFY2(!t.panelOpen(), row.name);
        QCOMPARE(t.mod.bank, row.bankAfterWin - row.win + atrisk);
    }
}

void TestGamble::realMouseInputOnTheWindow() {
    Game g;
    brackmoor& w = g.w();
    g.winFifty();
    QCOMPARE(g.mod->bank, 5025);
    QVERIFY(isOwnEnabled(w.doublebutton));

    click(&w, w.doublebutton, Qt::RightButton); // any button enters
    QVERIFY(g.panelOpen());
    // The entry disabled the button, so its release is not delivered: the button
    // restorer gives back its raised look.
    g.clock.advance(200);
    QVERIFY(!w.doublebutton->isHidden());
    QVERIFY(!isOwnEnabled(w.doublebutton));
    QCOMPARE(g.mod->bank, 4975);
    QCOMPARE(w.atrisk, 50);

    g.random.push(3); // diamonds
    click(&w, g.gamble().betred);
    QCOMPARE(w.atrisk, 100);
    // The space bar is no spin while the panel shows.
    QTest::keyClick(&w, Qt::Key_Space);
    g.clock.advance(500);
    QCOMPARE(g.mod->games, 1);

    click(&w, g.gamble().cancelbet);
    QVERIFY(!g.panelOpen());
    QCOMPARE(g.mod->bank, 5075);
    QCOMPARE(g.mod->total, 100);
}

void TestGamble::preparationRunsAPieceAtATimeAtEveryScale() {
    RecordingArt art;
    Game g;
    CardHolder* card = g.gamble().piccardholder;
    // Lets the game idle a millisecond at a time until `done` holds; no tick
    // may render more than one piece, or a click taken meanwhile waits for all of them.
    const auto idleUntil = [&](const std::function<bool()>& done) {
        for (int ms = 0; ms < 5000 && !done(); ++ms) {
            const std::size_t before = art.rendered.size();
            g.clock.advance(1);
            if (art.rendered.size() - before > 1)
                return false;
        }
        return done();
    };
    const QSize small = card->size();
    g.clock.advance(299);
    QVERIFY(art.holderPieces(small).isEmpty());
    QVERIFY(idleUntil([&] { return art.holderPieces(small).size() == 5; }));
    QVERIFY(!card->isPrepared());

    // The display mode changes part way: the pieces already rendered are of the old size
    // and are rendered again at the new one, with every other piece, each once.
    const std::size_t atChange = art.rendered.size();
    g.w().canvas->setScale(1.8);
    const QSize large = card->size();
    QVERIFY(large != small);
    QVERIFY(!card->isPrepared());
    QVERIFY(idleUntil([&] { return card->isPrepared(); }));
    QCOMPARE(art.holderPieces(large, atChange), allHolderPieces());
    g.clock.advance(5000);
    QCOMPARE(art.holderPieces(large, atChange), allHolderPieces());
    QCOMPARE(art.holderPieces(small, atChange), QStringList());

    // The suit icons of the history strip are warmed with the cards, at the strip's size
    // of the moment: after a change back to 1:1 too, once everything had been done.
    const auto iconsWarmed = [&](std::size_t from) {
        const QSize strip = g.gamble().historypic[1]->size();
        QStringList keys;
        for (std::size_t i = from; i < art.rendered.size(); ++i) {
            if (art.rendered[i].size == strip)
                keys << art.rendered[i].key;
        }
        keys.sort();
        return keys;
    };
    const QStringList suitIcons{icon(1), icon(2), icon(3), icon(4)};
    QCOMPARE(iconsWarmed(atChange), suitIcons);
    const std::size_t atReturn = art.rendered.size();
    g.w().canvas->setScale(1.0);
    g.clock.advance(5000);
    QVERIFY(card->isPrepared());
    QCOMPARE(art.holderPieces(small, atReturn), allHolderPieces());
    QCOMPARE(iconsWarmed(atReturn), suitIcons);
}

void TestGamble::revealRendersOnlyWhatItsCardShows() {
    // A bet before the preparation's first piece: its reveal renders the face it turns
    // up and the frames, and leaves the other faces to the preparation, which waits for
    // the bet's end (its ticks fall due in the reveal's yields) and renders nothing twice.
    RecordingArt art;
    Table t;
    CardHolder* card = t.feature->piccardholder;
    t.enter();
    QStringList atFirstFrame, atLastFrame;
    everyYield(t.clock, [&] {
        if (card->revealFrame() == 0)
            return atFirstFrame.isEmpty();
        if (atFirstFrame.isEmpty())
            atFirstFrame = art.holderPieces(card->size());
        atLastFrame = art.holderPieces(card->size());
        return true;
    });
    t.random.push(2); // clubs
    t.feature->betblack_Click();
    QCOMPARE(atFirstFrame, revealPieces(2));
    QCOMPARE(atLastFrame, revealPieces(2));
    t.clock.advance(5000);
    QVERIFY(card->isPrepared());
    QCOMPARE(art.holderPieces(card->size()), allHolderPieces());
}

void TestGamble::guardsHoldTheMoney() {
    // After a spin winning 50 (credit 5025, total 50) the gamble is entered: 4975 in the
    // credit, 50 at risk. Each row gives one input at a yield of the gamble, or with the
    // panel open, and checks the money once everything has run out.
    using When = std::function<bool(Game&)>;
    using Input = std::function<void(Game&)>;
    enum Ending { stillOpen, closed, windowClosed };
    struct Row {
        const char* name;
        std::vector<int> cards; // drawn for the bet, then for any bet the input starts
        int bet;                // 0 black, 1 red, -1 none
        When when;              // the yield the input waits for
        Input input;
        int32_t bank, atrisk, total;
        Ending ending;
        int32_t games = 1;
        int16_t autoplay = 0;
    };
    const When inEntry = [](Game& g) { return g.w().doublebutton->isHidden() && !g.panelOpen(); };
    const When inReveal = [](Game& g) { return g.gamble().piccardholder->revealFrame() != 0; };
    const When inLoss = [](Game& g) { return g.gamble().risklab->caption() == lostCaption; };
    const When panelShown = [](Game& g) { return g.panelOpen(); };
    const auto key = [](int16_t code) -> Input {
        return [code](Game& g) {
            int16_t k = code;
            g.w().Form_KeyPress(k);
        };
    };
    const Input gambleAgain = [](Game& g) { g.gamble().doublebutton_MouseDown(); };
    const Input spaceBar = [](Game& g) { QTest::keyClick(&g.w(), Qt::Key_Space); };
    const Input startButton = [](Game& g) { g.w().btnstartall->setValue(true); };
    const Input startLosingSpin = [](Game& g) {
        for (int d : noWinStops().draws())
            g.random.push(d);
        g.w().btnstartall->setValue(true);
    };
    const Input takeWin = [](Game& g) { g.gamble().cancelbet_Click(); };
    const auto suit = [](int16_t index) -> Input {
        return [index](Game& g) { g.gamble().suitbet_Click(index); };
    };
    const Input autoplayButton = [](Game& g) { g.w().autoplayon_MouseDown(); };
    const Input autoplayClock = [](Game& g) {
        g.w().autoplay = 10;
        g.w().tmrautospin->setEnabled(true);
    };
    const Input closeWindow = [](Game& g) { g.w().close(); };

    // clang-format off
    const Row rows[] = {
        {"GAMBLE again in the entry's yield", {}, -1, inEntry, gambleAgain, 4975, 50, 50, stillOpen},
        {"space bar in the entry's yield", {}, -1, inEntry, spaceBar, 4975, 50, 50, stillOpen},
        // A spin let in there decides afresh: it clears the stake and the entry gives up.
        {"start button in the entry's yield", {}, -1, inEntry, startLosingSpin, 5000, 0, 50, closed, 2},
        {"TAKE WIN during a reveal", {1}, 1, inReveal, takeWin, 4975, 100, 50, stillOpen},
        {"suit bet during a reveal", {1, 1}, 1, inReveal, suit(1), 4975, 100, 50, stillOpen},
        {"suit bet in a loss's yield", {2, 2}, 1, inLoss, suit(2), 4975, 0, 0, closed},
        {"TAKE WIN in a loss's yield", {2}, 1, inLoss, takeWin, 4975, 0, 0, closed},
        {"space with the panel open", {}, -1, panelShown, key(32), 4975, 50, 50, stillOpen},
        {"another key with the panel open", {}, -1, panelShown, key('x'), 4975, 50, 50, stillOpen},
        {"autoplay button", {}, -1, panelShown, autoplayButton, 4975, 50, 50, stillOpen},
        {"start button", {}, -1, panelShown, startButton, 4975, 50, 50, stillOpen},
        {"autoplay clock", {}, -1, panelShown, autoplayClock, 4975, 50, 50, stillOpen, 1, 10},
        {"close during a won reveal", {1}, 1, inReveal, closeWindow, 5075, 0, 100, windowClosed},
        {"close during a lost reveal", {2}, 1, inReveal, closeWindow, 4975, 0, 0, windowClosed},
    };
    // clang-format on
    for (const Row& row : rows) {
        Game g;
        brackmoor& w = g.w();
        g.winFifty();
        bool given = false;
        postWhen(
            g.clock, [&] { return row.when(g); },
            [&] {
                given = true;
                row.input(g);
            });
        w.gamble->doublebutton_MouseDown();
        w.gamble->doublebutton_MouseUp();
        for (int card : row.cards)
            g.random.push(card);
        if (row.bet == 0)
            w.gamble->betblack_Click();
        else if (row.bet == 1)
            w.gamble->betred_Click();
        g.clock.advance(5000);

        QVERIFY2(given, row.name);
        QVERIFY2(g.mod->games == row.games, row.name);
        QVERIFY2(w.pannomoney->isHidden(), row.name);
        QVERIFY2(w.autoplay == row.autoplay, row.name);
        QCOMPARE(w.atrisk, row.atrisk);
        // A bet started inside another never drew a card.
        QVERIFY2(g.random.remaining() == (row.cards.size() > 1 ? 1u : 0u), row.name);
        if (row.ending == windowClosed) {
            QVERIFY2(w.hasClosed(), row.name);
            QCOMPARE(g.stored("bank"), QString::number(row.bank));
            QCOMPARE(g.stored("total"), QString::number(row.total));
            continue;
        }
        QCOMPARE(g.mod->bank, row.bank);
        QCOMPARE(g.mod->total, row.total);
        QVERIFY2(g.panelOpen() == (row.ending == stillOpen), row.name);
        if (row.ending == stillOpen) {
            QVERIFY2(!isOwnEnabled(w.autoplayon), row.name);
            // The clocks ran on untouched: nothing reset the idle count for a spin.
            QVERIFY2(w.idleticks >= 40, row.name);
        }
    }
}

void TestGamble::seededRunAlwaysAddsUp() {
    // The cards are drawn by the game's own generator; the test only records them.
    class Recorded final : public RandomSource {
      public:
        int draw(int n) override {
            const int value = m_draws.draw(n);
            if (n == 4)
                lastCard = value;
            return value;
        }
        int lastCard = 0;

      private:
        SeededRandom m_draws{20261213};
    } draws;
    const int32_t start = 10000000;
    Game g(&draws, start);
    brackmoor& w = g.w();
    Gamble& feature = g.gamble();
    const Modbrackmoor& m = *g.mod;
    std::mt19937 player(7); // the player's choices: bet, or collect

    // Jackpot prizes reach the credit outside the spin statistics.
    int64_t prizesPaid = 0;
    const auto settle = [&] {
        bool inJackpot = false;
        for (int i = 0; i < 100000; ++i) {
            inJackpot = inJackpot || w.lock.jackpotRunning();
            if (w.lock.takeWinWaiting())
                w.takewin_Click();
            else if (w.lock.jackpotRunning() || w.freespinson == -1 || w.Timerrespin->isEnabled())
                g.clock.advance(100);
            else
                break;
        }
        if (inJackpot)
            prizesPaid += m.jackpotprize;
    };
    int gambles = 0, bets = 0, losses = 0, collects = 0, carried = 0;
    while (gambles < 2500) {
        w.btnspin_MouseDown();
        w.btnspin_MouseUp();
        settle();
        QCOMPARE(int64_t(m.bank), start + m.total - m.wager + prizesPaid);
        if (!isOwnEnabled(w.doublebutton))
            continue;
        ++gambles;
        const int32_t before = m.bank;
        const int32_t stake = w.carriedwin > 0 ? w.carriedwin : w.spinwin;
        carried += w.carriedwin > 0;
        feature.doublebutton_MouseDown();
        feature.doublebutton_MouseUp();
        QCOMPARE(m.bank + w.atrisk, before);
        int64_t value = stake; // what the cards say the stake has become
        for (;;) {
            const int choice = int(player() % 8);
            if (choice >= 6 || !gamble::mayBet(m.bank, w.atrisk, choice < 2 ? 2 : 4)) {
                feature.cancelbet_Click();
                ++collects;
                QCOMPARE(int64_t(m.bank), before - stake + value);
                break;
            }
            ++bets;
            if (choice == 0)
                feature.betblack_Click();
            else if (choice == 1)
                feature.betred_Click();
            else
                feature.suitbet_Click(int16_t(choice - 1));
            const gamble::Bet bet =
                choice == 0 ? gamble::Bet::black
                            : (choice == 1 ? gamble::Bet::red : gamble::suitBet(choice - 1));
            value = gamble::wins(bet, draws.lastCard) ? value * gamble::member(bet).multiplier : 0;
            if (value == 0) {
                ++losses;
                QVERIFY(!g.panelOpen());
                QCOMPARE(int64_t(m.bank), before - stake);
                break;
            }
            QVERIFY(g.panelOpen());
            QCOMPARE(int64_t(m.bank) + w.atrisk, before - stake + value);
            // The statistic holds the stake until the gamble ends.
            QCOMPARE(int64_t(m.bank) + stake, start + m.total - m.wager + prizesPaid);
        }
        QVERIFY(!g.panelOpen());
        QCOMPARE(int64_t(m.bank), start + m.total - m.wager + prizesPaid);
        g.clock.advance(300);
    }
    QVERIFY(bets > gambles);
    QVERIFY(losses > 0 && collects > 0);
    QVERIFY(carried > 0); // free-spin totals were gambled too
    QCOMPARE(m.amountinvested, 0);
}

void TestGamble::booksNameEveryMoveOfTheStake() {
    using money::Kind;
    Table t;
    const money::Ledger& books = t.mod.ledger;
    t.enter();
    QCOMPARE(books.held(), 250); // the stake left the credit but is still the player's
    QVERIFY(books.balanced());
    t.random.push({2, 1}); // clubs, then hearts
    t.feature->betblack_Click();
    QVERIFY(books.balanced());
    t.feature->cancelbet_Click();
    QCOMPARE(books.held(), 0); // `atrisk` still shows the 500 collected, held no more
    QVERIFY(books.balanced());

    t.doublebutton->setEnabled(true);
    t.enter();
    t.feature->betblack_Click();
    QCOMPARE(books.held(), 0);
    QVERIFY(books.balanced());
    struct Row {
        Kind kind;
        long long count, amount;
    };
    for (const Row& row : {Row{Kind::staked, 2, 250 + 250}, Row{Kind::gambleWin, 1, 250},
                           Row{Kind::settled, 1, 500}, Row{Kind::lostStake, 1, 250}})
        QVERIFY2(books.countOf(row.kind) == row.count && books.amountOf(row.kind) == row.amount,
                 money::nameOf(row.kind));
    QVERIFY2(books.statement().find("unnamed") == std::string::npos, books.statement().c_str());
}

QTEST_MAIN(TestGamble)
#include "test_gamble.moc"
