// The win displays and the pay-line view in the whole game: real spins on the virtual
// clock, real mouse and key events on the window, and a grab of what it paints.
#include "../support/gamefixture.h"
#include "../support/stopsearch.h"

#include "windisplay/paylinetable.h"
#include "windisplay/windisplay.h"

#include <QtTest>

#include <optional>

namespace {

bool noLineWon(const spinoutcome::OutcomeRecords& r) {
    for (int n = 1; n <= 25; ++n)
        if (r.winline[std::size_t(n)] != 0)
            return false;
    return true;
}

struct Game : GameFixture {
    Game() {
        store("bank", "5000");
        store("soundonoff", "-1");
        store("winroll", "1");
        start();
        sound.clear();
    }
    brackmoor& w() { return *window; }
    void spin(const Stops& stops) {
        for (int d : stops.draws())
            random.push(d);
        window->btnstartall_Click();
    }
    QPoint centreOf(QWidget* control) {
        return control->mapTo(window.get(), control->rect().center());
    }
    void click(QWidget* control) {
        QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {}, centreOf(control));
    }
    void pointAt(QWidget* control) { QTest::mouseMove(window->windowHandle(), centreOf(control)); }
    int shownSegments() {
        int shown = 0;
        for (int i = 1; i <= 6; ++i)
            shown += !window->Lineflash[std::size_t(i)]->isHidden();
        return shown;
    }
};

// The wild cell inside the run of the lowest winning line, the first line the display
// shows; 0 when that run holds no wild.
int firstShownWild(const spinoutcome::OutcomeRecords& r) {
    for (int n = 1; n <= 25; ++n) {
        if (r.winline[std::size_t(n)] == 0)
            continue;
        const std::array<int16_t, 5> cells = paylines::lineCells(n);
        for (int reel = 1; reel <= r.matchcount[std::size_t(n)] && reel <= 5; ++reel) {
            const int x = cells[std::size_t(reel - 1)];
            if (r.specialcell[std::size_t(x)] == x)
                return x;
        }
        return 0;
    }
    return 0;
}

bool cyan(QRgb pixel) {
    return qRed(pixel) < 80 && qGreen(pixel) > 180 && qBlue(pixel) > 180;
}

} // namespace

class TestWinDisplayGame : public QObject {
    Q_OBJECT
  private slots:
    void viewByRealMouse();
    void spacePressInTheEntrysFirstYieldStartsNoSpin();
    void lineOneSitsBeneathTheReelWindows();
    void linesButtonLeavesNoStrokeOfTheStandingLine_data();
    void linesButtonLeavesNoStrokeOfTheStandingLine();
    void twoScattersAnimateFromTheEvaluation();
    void oneScatterDoesNotAnimate();
    void aWildShowsAWildFrameAsSoonAsItIsMarked();
};

void TestWinDisplayGame::viewByRealMouse() {
    Game g;
    brackmoor& w = g.w();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    g.spin(findDraw([](const auto& r) { return r.winline[7] == 7 && r.scattercount < 2; }));
    QVERIFY(w.tmrlineflash->isEnabled());
    g.clock.advance(1000);

    w.menupic->show(); // the MENU hover opens it
    g.click(w.viewpaylines);
    QVERIFY(w.menupic->isHidden());
    QVERIFY(!w.Btnreturn2game->isHidden());
    QVERIFY(w.panfreespin->isHidden() && w.Picture1->isHidden());
    QCOMPARE(g.sound.clips().last(), int(Clip::menuclicksound));

    g.pointAt(w.lin[14]);
    QCOMPARE(g.shownSegments(), 6);
    g.pointAt(w.lin[26]);
    QCOMPARE(g.shownSegments(), 1);
    QCOMPARE(w.Lineflash[1]->borderColor(), QColor(0, 255, 255));
    QCOMPARE(w.Lineflash[1]->Y1(), 3825.0);

    g.click(w.Btnreturn2game);
    QCOMPARE(g.shownSegments(), 0);
    QVERIFY(!w.panfreespin->isHidden() && !w.Picture1->isHidden());
    QVERIFY(w.tmrlineflash->isEnabled());
    for (int n = 1; n <= 26; ++n)
        QVERIFY(!isOwnEnabled(w.lin[n]));
    // A disabled marker no longer answers the pointer.
    g.pointAt(w.lin[14]);
    QCOMPARE(g.shownSegments(), 0);
    QVERIFY(w.lock.mayStartSpin());
}

void TestWinDisplayGame::spacePressInTheEntrysFirstYieldStartsNoSpin() {
    Game g;
    brackmoor& w = g.w();
    const Stops win =
        findDraw([](const auto& r) { return r.winline[7] == 7 && r.scattercount < 2; });
    g.spin(win);
    g.clock.advance(300);
    QVERIFY(w.KeyPreview);
    const int32_t games = g.mod->games;
    for (int d : win.draws())
        g.random.push(d);
    bool pressed = false;
    g.clock.post([&] {
        QVERIFY(!w.panfreespin->isHidden()); // the bar still shows at the first yield
        QTest::keyClick(&w, Qt::Key_Space);
        pressed = true;
    });
    w.menupic->show();
    w.winDisplay->viewpaylines_Click();
    QVERIFY(pressed);
    QCOMPARE(g.mod->games, games);
    QCOMPARE(g.random.remaining(), win.draws().size());
    QVERIFY(!w.Btnreturn2game->isHidden());
}

void TestWinDisplayGame::lineOneSitsBeneathTheReelWindows() {
    Game g;
    brackmoor& w = g.w();
    QCOMPARE(w.canvas->scale(), 1.0);
    // Line 1 won with a run of three: its second tick stands at phase 1.
    w.winline[1] = 1;
    w.matchcount[1] = 3;
    w.currentline = 26;
    g.mod->flashphase = 27;
    w.tmrlineflash->setEnabled(true);
    g.clock.advance(200);
    QVERIFY(!w.Lineflash[1]->isHidden());
    QVERIFY(w.lin[1]->isHidden());

    QImage shot = w.canvas->grab().toImage();
    // In the left margin at 1.025 twips a unit: y 3825 twips is 255 px, 10 px wide.
    for (int y : {251, 255, 259})
        QVERIFY2(cyan(shot.pixel(63, y)), qPrintable(QString("y %1").arg(y)));
    for (int y : {246, 264})
        QVERIFY2(!cyan(shot.pixel(63, y)), qPrintable(QString("y %1").arg(y)));
    QVERIFY(cyan(shot.pixel(760, 255)));  // right end at 11439 twips, 762.6 px
    QVERIFY(!cyan(shot.pixel(768, 255))); // round end reaches 767.6 px
    QVERIFY(!cyan(shot.pixel(100, 255))); // beneath reel window 1

    // The view puts the reels away: the same line, hovered, shows whole.
    w.menupic->show();
    w.winDisplay->viewpaylines_Click();
    w.winDisplay->lin_MouseMove(1);
    shot = w.canvas->grab().toImage();
    QVERIFY(cyan(shot.pixel(100, 255)));
    QVERIFY(cyan(shot.pixel(400, 255)));
    // The markers lie over the strokes, so a stroke's end never covers a number.
    const QObjectList stack = w.canvas->children();
    for (int i = 1; i <= 6; ++i)
        for (int m = 1; m <= 26; ++m)
            QVERIFY(stack.indexOf(w.Lineflash[i]) < stack.indexOf(w.lin[m]));
}

void TestWinDisplayGame::linesButtonLeavesNoStrokeOfTheStandingLine_data() {
    QTest::addColumn<int>("linestep"); // the lines button's step before the press
    QTest::addColumn<int>("lines");
    QTest::newRow("to 5: line 3 goes on") << 1 << 5;
    QTest::newRow("to 1: no won line left") << 0 << 1;
}

void TestWinDisplayGame::linesButtonLeavesNoStrokeOfTheStandingLine() {
    QFETCH(int, linestep);
    QFETCH(int, lines);
    Game g;
    brackmoor& w = g.w();
    w.winline[3] = 3;
    w.matchcount[3] = 3;
    w.winline[14] = 14;
    w.matchcount[14] = 5;
    w.currentline = 26;
    g.mod->flashphase = 27;
    w.tmrlineflash->setEnabled(true);
    g.clock.advance(600); // line 3's five ticks, then line 14 at phase 1
    QCOMPARE(w.currentline, int16_t(14));
    QCOMPARE(g.shownSegments(), 6);
    QVERIFY(w.lin[14]->isHidden());

    w.linestep = int16_t(linestep);
    w.payline_MouseDown();
    w.payline_MouseUp();
    QCOMPARE(w.linesplayed, int16_t(lines));
    g.clock.advance(0); // the line tick already due: the last pause ended just now
    QCOMPARE(g.shownSegments(), 0);
    QVERIFY(!w.lin[14]->isHidden());
    QCOMPARE(w.tmrlineflash->isEnabled(), lines >= 3);
    for (int n = 1; n <= 26; ++n)
        QVERIFY(n == 3 || !w.lin[n]->isHidden());
}

void TestWinDisplayGame::twoScattersAnimateFromTheEvaluation() {
    Game g;
    brackmoor& w = g.w();
    const Stops two = findDraw([](const auto& r) { return r.scattercount == 2 && noLineWon(r); });
    QVERIFY(two.spinwin > 0); // two scatters pay
    g.spin(two);
    QVERIFY(w.Timerscatters->isEnabled());
    QVERIFY(w.tmrlineflash->isEnabled());
    std::vector<int> cells;
    for (int r = 1; r <= 5; ++r)
        if (w.scattercell[std::size_t(r)] != 0)
            cells.push_back(w.scattercell[std::size_t(r)]);
    QCOMPARE(cells.size(), std::size_t(2));
    const qint64 evaluated = g.clock.now();
    const std::size_t pauses = g.clock.pauses().size();
    for (const auto& [ms, frame] : QList<QPair<int, int>>{{100, 1}, {1300, 13}, {1400, 1}}) {
        g.clock.advance(evaluated + ms - g.clock.now());
        QCOMPARE(w.scatterframe, int16_t(frame));
        for (int x : cells) {
            QVERIFY(!w.flasher[std::size_t(x)]->isHidden());
            QCOMPARE(w.flasher[std::size_t(x)]->picture(), w.ImageList1.ListImages(frame));
        }
    }
    // No line won: the line display stopped at its first tick, drawing and waiting nothing.
    QVERIFY(!w.tmrlineflash->isEnabled());
    QCOMPARE(g.clock.pauses().size(), pauses);
    QCOMPARE(g.shownSegments(), 0);
}

void TestWinDisplayGame::oneScatterDoesNotAnimate() {
    Game g;
    brackmoor& w = g.w();
    g.spin(findDraw([](const auto& r) { return r.scattercount == 1; }));
    g.clock.advance(500);
    QVERIFY(!w.Timerscatters->isEnabled());
    for (int r = 1; r <= 5; ++r)
        if (const int x = w.scattercell[std::size_t(r)]; x != 0)
            QVERIFY(w.flasher[std::size_t(x)]->isHidden());
}

// The wild timer ticks just before the line display's first tick, when nothing is marked
// yet, and next only after that tick's 100 ms pause: a box marked and shown with the spin
// start's blank tile would stand black through the pause.
void TestWinDisplayGame::aWildShowsAWildFrameAsSoonAsItIsMarked() {
    Game g;
    brackmoor& w = g.w();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    int cell = 0;
    const Stops draw = findDraw([&cell](const spinoutcome::OutcomeRecords& r) {
        cell = firstShownWild(r);
        return cell != 0 && r.scattercount < 2;
    });
    QVERIFY(cell != 0);
    // What the marking tick leaves in the wild's box for its pause, and the frame then.
    std::optional<std::pair<Picture, int16_t>> inThePause;
    w.setTick(w.tmrlineflash, [&] {
        const bool marked = w.animatecell[cell] == 1;
        w.winDisplay->tmrlineflash_Timer();
        if (!marked && w.animatecell[cell] == 1 && !w.flasher[cell]->isHidden())
            inThePause = {w.flasher[cell]->picture(), w.animframe};
    });
    for (int d : draw.draws())
        g.random.push(d);
    g.click(w.btnspin);
    QCOMPARE(g.mod->games, 1);
    QCOMPARE(w.flasher[cell]->picture(), w.ImageList2.ListImages(19));
    for (int ms = 0; ms < 1000 && !inThePause; ms += 10)
        g.clock.advance(10);
    QVERIFY(inThePause);
    const auto [picture, frame] = *inThePause;
    QVERIFY(frame >= 1 && frame <= 18);
    QCOMPARE(picture, w.ImageList2.ListImages(frame));
}

QTEST_MAIN(TestWinDisplayGame)
#include "test_windisplay_game.moc"
