// The main window's menu and OPTIONS button, the about window with its link and the
// pay-table window, driven through real pointer and key events where a player would.
#include "sidewindowstest.h"

#include "sidewindows/url.h"

#include <QCursor>
#include <QGuiApplication>

#include <map>

using namespace sidewindowstest;

namespace {

int playsOf(const GameFixture& g, Clip clip) {
    return int(g.sound.clips().count(int(clip)));
}

// A move the window system delivers: from elsewhere, so it is never dropped as a move
// to where the pointer already is.
void pointAt(brackmoor& w, QPoint at) {
    QTest::mouseMove(w.windowHandle(), at + QPoint(1, 1));
    QTest::mouseMove(w.windowHandle(), at);
}

const QPoint overMenuButton(726, 488);

// Every place a side window stands at while shown, from its showing on.
class SideWindowPlaces : public QObject {
  public:
    SideWindowPlaces() { qApp->installEventFilter(this); }
    QVector<QRect> seen;
    int shows = 0;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        const auto* side = qobject_cast<SideWindow*>(watched);
        const QEvent::Type type = event->type();
        if (!side || !(type == QEvent::Show || type == QEvent::Move || type == QEvent::Resize))
            return false;
        shows += type == QEvent::Show;
        if (side->isVisible() && (seen.isEmpty() || seen.last() != side->geometry()))
            seen << side->geometry();
        return false;
    }
};

} // namespace

class TestMenu : public QObject {
    Q_OBJECT
  private slots:
    void menuOpensOverMenuAndClosesOnlyOverBareWindow_data();
    void menuOpensOverMenuAndClosesOnlyOverBareWindow();
    void freeSpinsKeepTheMenuShutAndItsItemsIdle();
    void optionsRefusals_data();
    void optionsRefusals();
    void aboutWindowAndEachWayToCloseIt_data();
    void aboutWindowAndEachWayToCloseIt();
    void linkIsAskedOnceWithTheBusyPointer();
    void refusedLinkIsTold();
    void payTableWindow_data();
    void payTableWindow();
    void sideWindowsTakeTheMainWindowsScale();
    void sideWindowsCentredOnTheMainWindow_data();
    void sideWindowsCentredOnTheMainWindow();
};

void TestMenu::menuOpensOverMenuAndClosesOnlyOverBareWindow_data() {
    QTest::addColumn<QPoint>("at");
    QTest::addColumn<bool>("staysOpen");
    QTest::newRow("MENU button") << overMenuButton << true;
    QTest::newRow("up from MENU into the panel") << QPoint(726, 462) << true;
    QTest::newRow("an item") << QPoint(730, 305) << true;
    QTest::newRow("reel window 5") << QPoint(650, 200) << true;
    QTest::newRow("reel window 1") << QPoint(90, 100) << true;
    QTest::newRow("button bar") << QPoint(400, 560) << true;
    QTest::newRow("credit meter") << QPoint(60, 496) << true;
    QTest::newRow("OPTIONS button") << QPoint(640, 490) << true;
    QTest::newRow("an enabled line marker") << QPoint(754, 240) << true;
    QTest::newRow("a disabled line marker") << QPoint(48, 64) << false;
    QTest::newRow("bare window, top left") << QPoint(5, 5) << false;
    QTest::newRow("bare window, between reels") << QPoint(130, 480) << false;
}

void TestMenu::menuOpensOverMenuAndClosesOnlyOverBareWindow() {
    QFETCH(QPoint, at);
    QFETCH(bool, staysOpen);
    GameFixture g;
    brackmoor& w = g.start();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QVERIFY(w.menupic->isHidden());
    // An enabled marker, as in the pay-line view, takes the pointer; the others don't.
    w.lin[26]->setEnabled(true);
    pointAt(w, overMenuButton);
    QVERIFY(!w.menupic->isHidden());
    pointAt(w, at);
    QCOMPARE(!w.menupic->isHidden(), staysOpen);
}

void TestMenu::freeSpinsKeepTheMenuShutAndItsItemsIdle() {
    GameFixture g;
    g.store("soundonoff", "-1");
    brackmoor& w = g.start();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    w.freespinson = -1;
    pointAt(w, overMenuButton);
    QVERIFY(w.menupic->isHidden());

    // A panel opened before the feature stays; its items do nothing meanwhile.
    w.freespinson = 0;
    pointAt(w, QPoint(726, 500));
    w.freespinson = -1;
    g.sound.clear();
    click(w.about);
    click(w.mnuviewpaytable);
    QVERIFY(!w.menupic->isHidden());
    QVERIFY(g.sound.requests().isEmpty());
    QVERIFY(!w.sideWindows->aboutWindow());
    QVERIFY(!w.sideWindows->payTable());
    QVERIFY(w.isEnabled());
    pointAt(w, QPoint(5, 5));
    QVERIFY(w.menupic->isHidden());
}

void TestMenu::optionsRefusals_data() {
    QTest::addColumn<QString>("moment");
    QTest::addColumn<bool>("opens");
    for (const char* moment : {"free spins", "autoplay", "gamble open", "spin running",
                               "take-win waiting", "free-spin total waiting", "jackpot feature"})
        QTest::newRow(moment) << QString(moment) << false;
    QTest::newRow("between spins") << QString("between spins") << true;
    QTest::newRow("between spins, sound off") << QString("sound off") << true;
}

void TestMenu::optionsRefusals() {
    QFETCH(QString, moment);
    QFETCH(bool, opens);
    GameFixture g;
    g.store("soundonoff", moment == "sound off" ? "0" : "-1");
    brackmoor& w = g.start();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    w.doublebutton->setEnabled(true); // a win's gamble offer
    std::optional<PlayLock::Guard> hold;
    if (moment == "free spins")
        w.freespinson = -1;
    else if (moment == "autoplay")
        w.autoplay = 10;
    else if (moment == "gamble open")
        w.pandouble->show();
    else if (moment == "spin running")
        hold.emplace(w.lock, PlayLock::Hold::spin);
    else if (moment == "take-win waiting")
        w.takewin->show();
    else if (moment == "free-spin total waiting")
        w.freespinwin = 1500; // the take-win is pressed under autoplay, a moment later
    else if (moment == "jackpot feature")
        hold.emplace(w.lock, PlayLock::Hold::jackpot);
    g.sound.clear();

    click(w.btnoptions);
    QCOMPARE(w.sideWindows->options() != nullptr, opens);
    QCOMPARE(isOwnEnabled(w.doublebutton), !opens);
    QCOMPARE(w.isEnabled(), !opens);
    QCOMPARE(playsOf(g, Clip::clicksound), opens && moment != "sound off" ? 1 : 0);
    if (!opens)
        QVERIFY(g.sound.requests().isEmpty());
}

void TestMenu::aboutWindowAndEachWayToCloseIt_data() {
    QTest::addColumn<QString>("way");
    for (const char* way : {"OK", "Enter", "Esc", "title bar"})
        QTest::newRow(way) << QString(way);
}

void TestMenu::aboutWindowAndEachWayToCloseIt() {
    QFETCH(QString, way);
    GameFixture g;
    g.store("soundonoff", "-1");
    brackmoor& w = g.start();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    w.autoplay = 10; // the about window does not ask
    pointAt(w, overMenuButton);
    g.sound.clear();
    click(w.about);

    aboutbrackmoor* a = w.sideWindows->aboutWindow();
    QVERIFY(a);
    QVERIFY(a->isVisible());
    QVERIFY(a->isEnabled());
    QVERIFY(!w.isEnabled());
    QVERIFY(w.menupic->isHidden());
    QCOMPARE(playsOf(g, Clip::menuclicksound), 1);
    QCOMPARE(a->windowTitle(), QString("About slots_brackmoor"));
    QCOMPARE(a->Label2->caption(), QString("See More Games At  :-"));
    QCOMPARE(a->cmdwombara->text(), QString("slots-brackmoor.example"));
    QCOMPARE(a->focusWidget(), a->cmdOK);
    QCOMPARE(a->frameGeometry().center().x(), w.frameGeometry().center().x());

    if (way == "OK")
        click(a->cmdOK);
    else if (way == "Enter")
        QTest::keyClick(a, Qt::Key_Return);
    else if (way == "Esc")
        QTest::keyClick(a, Qt::Key_Escape);
    else
        a->close();
    QVERIFY(a->isUnloaded());
    QVERIFY(!a->isVisible());
    QVERIFY(w.isEnabled());

    // The next opening makes it anew, captioned the same.
    const QPointer<aboutbrackmoor> closed = a;
    pointAt(w, overMenuButton);
    click(w.about);
    QVERIFY(!closed);
    QVERIFY(w.sideWindows->aboutWindow());
    QCOMPARE(w.sideWindows->aboutWindow()->windowTitle(), QString("About slots_brackmoor"));
}

void TestMenu::linkIsAskedOnceWithTheBusyPointer() {
    GameFixture g;
    brackmoor& w = g.start();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    std::optional<Qt::CursorShape> pointerDuringTheCall;
    const auto recorder = g.platform.openLink;
    g.platform.openLink = [&](const QString& address) {
        if (const QCursor* c = QGuiApplication::overrideCursor())
            pointerDuringTheCall = c->shape();
        return recorder(address);
    };
    w.sideWindows->about_Click();
    aboutbrackmoor* a = w.sideWindows->aboutWindow();
    click(a->cmdwombara);

    QCOMPARE(g.linksOpened, QStringList({"https://slots-brackmoor.example/"}));
    QCOMPARE(g.linksOpened.first(), url::homePage);
    QCOMPARE(pointerDuringTheCall, std::optional(Qt::WaitCursor));
    QVERIFY(!QGuiApplication::overrideCursor());
    QVERIFY(g.boxes.shown().isEmpty());
    QVERIFY(a->isVisible());
    QVERIFY(!w.isEnabled());
}

void TestMenu::refusedLinkIsTold() {
    GameFixture g;
    brackmoor& w = g.start();
    g.linkOpens = false;
    // The pointer as the player sees it while the shell is asked, and while the box is up.
    std::optional<Qt::CursorShape> pointerDuringTheCall;
    std::optional<std::optional<Qt::CursorShape>> pointerUnderTheBox;
    const auto pointer = []() -> std::optional<Qt::CursorShape> {
        if (const QCursor* c = QGuiApplication::overrideCursor())
            return c->shape();
        return std::nullopt;
    };
    const auto recorder = g.platform.openLink;
    g.platform.openLink = [&](const QString& address) {
        pointerDuringTheCall = pointer();
        return recorder(address);
    };
    g.boxes.onShow = [&] { pointerUnderTheBox = pointer(); };
    w.sideWindows->about_Click();
    aboutbrackmoor* a = w.sideWindows->aboutWindow();
    QVERIFY(QTest::qWaitForWindowExposed(a));
    click(a->cmdwombara);
    QCOMPARE(pointerDuringTheCall, std::optional(Qt::WaitCursor));
    QVERIFY(pointerUnderTheBox.has_value());
    QCOMPARE(*pointerUnderTheBox, std::optional<Qt::CursorShape>()); // the default pointer

    QCOMPARE(g.linksOpened.size(), 1);
    QCOMPARE(g.boxes.shown().size(), 1);
    const MessageBoxRequest& told = g.boxes.shown().first();
    QCOMPARE(told.title, QString("ExecuteLink"));
    QCOMPARE(told.text, QString("error Opening Link to https://slots-brackmoor.example/\r\n\r\n0"));
    QCOMPARE(told.icon, BoxIcon::None);
    QCOMPARE(told.buttons, BoxButtons::Ok);
    QVERIFY(!QGuiApplication::overrideCursor());
    QVERIFY(a->isVisible());
}

void TestMenu::payTableWindow_data() {
    QTest::addColumn<QString>("way");
    for (const char* way : {"CLOSE PAYTABLE", "Enter", "keypad Enter", "title bar"})
        QTest::newRow(way) << QString(way);
}

void TestMenu::payTableWindow() {
    QFETCH(QString, way);
    GameFixture g;
    g.store("soundonoff", "-1");
    brackmoor& w = g.start();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    w.pannomoney->show();
    pointAt(w, overMenuButton);
    g.sound.clear();
    click(w.mnuviewpaytable);

    brackmoorpays* p = w.sideWindows->payTable();
    QVERIFY(p);
    QVERIFY(p->isVisible());
    QVERIFY(p->isEnabled());
    QVERIFY(!w.isEnabled());
    QVERIFY(w.menupic->isHidden());
    QVERIFY(w.pannomoney->isHidden());
    QCOMPARE(playsOf(g, Clip::menuclicksound), 1);
    QCOMPARE(p->windowTitle(), QString("BRACKMOOR PAYTABLE"));
    QCOMPARE(p->surface()->size(), QSize(518, 519));
    QCOMPARE(p->surface()->picture().key(), QString("side/paytable"));
    QCOMPARE(p->btnunloadpays->text(), QString("CLOSE PAYTABLE"));
    QCOMPARE(p->focusWidget(), p->btnunloadpays);
    QCOMPARE(p->frameGeometry().center().y(), w.frameGeometry().center().y());

    // The keys go to the window, and from it to the button that has the focus.
    if (way == "CLOSE PAYTABLE")
        click(p->btnunloadpays);
    else if (way == "Enter")
        QTest::keyClick(p->windowHandle(), Qt::Key_Return);
    else if (way == "keypad Enter")
        QTest::keyClick(p->windowHandle(), Qt::Key_Enter, Qt::KeypadModifier);
    else
        p->close();
    QVERIFY(p->isUnloaded());
    QVERIFY(w.isEnabled());
    QVERIFY(w.pannomoney->isHidden());
}

// In the 800 x 600 mode the layout is drawn larger; the side windows follow it.
void TestMenu::sideWindowsTakeTheMainWindowsScale() {
    GameFixture g;
    brackmoor& w = g.start();
    w.canvas->setScale(1.8);
    brackmooroptions* o = openOptions(w);
    QCOMPARE(o->surface()->scale(), 1.8);
    QCOMPARE(o->size(), QSize(qRound(572 * 1.8), qRound(383 * 1.8)));
    o->close();
    w.sideWindows->mnuviewpaytable_Click();
    QCOMPARE(w.sideWindows->payTable()->size(), QSize(qRound(518 * 1.8), qRound(519 * 1.8)));
}

void TestMenu::sideWindowsCentredOnTheMainWindow_data() {
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("windowManager");
    QTest::addColumn<QString>("main");
    for (const char* window : {"options", "about", "pay table"}) {
        // Frames told only seconds after the window shows: placed by its frame meanwhile.
        QTest::addRow("%s, frames late", window) << QString(window) << "late"
                                                 << "corner";
        // The frame told before the window shows: shown once, in place.
        QTest::addRow("%s, frame told, full screen", window) << QString(window) << "telling"
                                                             << "full screen";
        QTest::addRow("%s, frame told", window) << QString(window) << "telling"
                                                << "corner";
        // Frames never told before a window shows, a window manager that draws them alike
        // for every window: shown once, in place, by the frame the main window has.
        QTest::addRow("%s, fluxbox", window) << QString(window) << "fluxbox"
                                             << "corner";
        QTest::addRow("%s, twm", window) << QString(window) << "twm"
                                         << "corner";
        QTest::addRow("%s, no window manager", window) << QString(window) << "none"
                                                       << "corner";
        // Dragged partly off the screen: the side window stays whole on it.
        QTest::addRow("%s, main window partly off the screen", window) << QString(window) << "none"
                                                                       << "off the left edge";
    }
}

// Each side window ends with its frame's centre on the main window's frame's centre, and
// its whole frame on the screen, on a large screen where the screen's centre would put
// it beside the game.
void TestMenu::sideWindowsCentredOnTheMainWindow() {
    QFETCH(QString, window);
    QFETCH(QString, windowManager);
    QFETCH(QString, main);
    const QRect screen(0, 0, 2560, 1440);
    GameFixture g(screen.size());
    constexpr qint64 frameToldAt = 3000;
    const QMargins told(3, 24, 3, 3);
    if (windowManager == "late")
        g.tellFramesFrom(frameToldAt);
    if (windowManager == "none")
        g.display.setWindowManager({[] { return std::optional<bool>(false); }, {}, {}});
    if (windowManager == "telling") {
        g.display.setWindowManager({[] { return std::optional<bool>(true); },
                                    [told](QWidget&) { return std::optional<QMargins>(told); },
                                    {}});
        g.display.setFrameReader([told](const QWidget& shown) {
            return shown.isVisible() && !shown.isFullScreen() ? told : QMargins();
        });
    }
    // Neither tells a frame before a window shows: fluxbox offers to and never answers,
    // twm has no EWMH. Each frames every window it is given, the game hearing of the frame
    // once the window shows.
    const std::map<QString, QMargins> drawnBy = {{"fluxbox", {1, 20, 1, 1}},
                                                 {"twm", {2, 16, 2, 2}}};
    if (const auto drawn = drawnBy.find(windowManager); drawn != drawnBy.end()) {
        const QMargins frame = drawn->second;
        g.display.setWindowManager({[] { return std::optional<bool>(true); },
                                    [](QWidget&) { return std::optional<QMargins>(); },
                                    [](const QWidget& shown) { return shown.isVisible(); }});
        g.display.setFrameReader([frame](const QWidget& shown) {
            return shown.isVisible() && !shown.isFullScreen() ? frame : QMargins();
        });
    }
    if (main == "full screen")
        storeSlot(g, 1, {{"sizescreen", "800"}});
    brackmoor& w = g.start();
    if (main == "off the left edge")
        w.move(-500, 200);
    QCoreApplication::processEvents();
    // The player opens the window a moment after the game shows.
    g.clock.advance(500);
    QCoreApplication::processEvents();

    SideWindowPlaces places;
    SideWindow* side = nullptr;
    if (window == "options") {
        side = openOptions(w);
    } else if (window == "about") {
        w.sideWindows->about_Click();
        side = w.sideWindows->aboutWindow();
    } else {
        w.sideWindows->mnuviewpaytable_Click();
        side = w.sideWindows->payTable();
    }
    QVERIFY(side);
    QCoreApplication::processEvents();
    g.clock.advance(frameToldAt + 100 - g.clock.now());
    QCoreApplication::processEvents();

    const QRect mainFrame =
        w.isFullScreen() ? w.geometry() : w.geometry().marginsAdded(g.display.frameMargins(w));
    const QRect sideFrame = side->geometry().marginsAdded(g.display.frameMargins(*side));
    QVERIFY(screen.contains(sideFrame));
    // Partly off the screen, the main window's centre would put the side window's frame
    // off it too.
    if (main != "off the left edge")
        QVERIFY2(std::abs(sideFrame.center().x() - mainFrame.center().x()) <= 1,
                 qPrintable(QStringLiteral("%1 against %2")
                                .arg(sideFrame.center().x())
                                .arg(mainFrame.center().x())));
    QVERIFY(std::abs(sideFrame.center().y() - mainFrame.center().y()) <= 1);
    if (windowManager != "late" && windowManager != "none") {
        QCOMPARE(places.shows, 1);
        QCOMPARE(places.seen, QVector<QRect>{side->geometry()});
    }
}

QTEST_MAIN(TestMenu)
#include "test_menu.moc"
