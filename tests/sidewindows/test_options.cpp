// The options window: opening and closing, the six slots, the name entry, the machine
// settings, the screen size and the delete, driven as a player would.
#include "../support/showngeometries.h"
#include "sidewindowstest.h"

#include "shared/credit.h"

#include <QMessageBox>

#include <utility>

using namespace sidewindowstest;

namespace {

const QMap<QString, QString> playedSlot = {
    {"sizescreen", "800"},      {"howmanyspins", "3"}, {"soundonoff", "-1"},
    {"machinepay", "2"},        {"winroll", "1"},      {"reelspeed", "4"},
    {"amountinvested", "5000"}, {"wager", "1000"},     {"total", "950"},
    {"bank", "3950"},           {"games", "40"},       {"currentplayer", "ann"},
    {"grandwon", "2"},          {"majorwon", "1"},     {"minorwon", "5"},
    {"jackpotbank", "2500"},    {"grand", "2100000"},  {"major", "210000"},
    {"minor", "2100"}};

// Whether the window's inside stands with its frame at `corner`. The test platform may
// hold an inside off the screen's edge by a frame of its own, which a bare X server
// would not draw.
bool insideAtCorner(const QWidget& w, QPoint corner, QMargins frame) {
    const QPoint at = w.geometry().topLeft();
    const QPoint asked = corner + QPoint(frame.left(), frame.top());
    const QMargins own = DisplayMode::toolkitFrame(w);
    return at == asked ||
           at == QPoint(std::max(asked.x(), own.left()), std::max(asked.y(), own.top()));
}

// The normal window as "Origonal Screen Size" leaves it: out of full screen, its layout
// at 1:1 or, where the free area is smaller, as large as still fits, and its frame at
// the free area's top left, so its inside stands that frame's border and title bar in.
void checkNormalWindow(GameFixture& g, const QRect& free) {
    brackmoor& w = *g.window;
    // The window system tells the window its frame only through its own events, and the
    // game hears of it at its watch's next look.
    QCoreApplication::processEvents();
    g.clock.advance(100);
    QCoreApplication::processEvents();
    QVERIFY(!w.isFullScreen());
    const QMargins frameMargins = g.display.frameMargins(w);
    QVERIFY(insideAtCorner(w, free.topLeft(), frameMargins));
    const QRect frame(free.topLeft(), w.size().grownBy(frameMargins));
    QVERIFY2(free.contains(frame), qPrintable(QStringLiteral("frame %1,%2 %3x%4")
                                                  .arg(frame.x())
                                                  .arg(frame.y())
                                                  .arg(frame.width())
                                                  .arg(frame.height())));
    const double scale = w.canvas->scale();
    QVERIFY(scale <= 1.0);
    if (scale < 1.0)
        QVERIFY(frame.width() >= free.width() - 1 || frame.height() >= free.height() - 1);
    QCOMPARE(w.size(), w.canvas->size());
}

// A window manager that tells the frame it will draw before a window shows, and draws
// it as the window shows.
struct TellingWindowManager {
    explicit TellingWindowManager(GameFixture& g, QMargins frame) {
        g.display.setWindowManager({[] { return std::optional<bool>(true); },
                                    [this, frame](QWidget& window) {
                                        // The side windows ask for their own.
                                        if (!qobject_cast<SideWindow*>(&window)) {
                                            ++asked;
                                            askedWhileShown += window.isVisible();
                                        }
                                        return std::optional<QMargins>(frame);
                                    },
                                    {}});
        g.display.setFrameReader([frame](const QWidget& window) {
            return window.isVisible() && !window.isFullScreen() ? frame : QMargins();
        });
    }
    int asked = 0;
    int askedWhileShown = 0;
};

QStringList statisticsShown(const brackmooroptions& o) {
    QStringList shown{o.lblcurrentplayer->caption()};
    for (const Label* line : o.statisticsLines())
        shown << line->caption();
    return shown;
}

} // namespace

class TestOptions : public QObject {
    Q_OBJECT
  private slots:
    void openingSavesFirstListsTheSlotsAndWritesTheOpeningTexts();
    void everyCloseGivesTheMainWindowBack();
    void neverSavedSlotTakesNothingFromTheSlotBefore();
    void badKeySpoilsOnlyItself();
    void storedWinroll5IsShownAsOff();
    void settingChangesOfALeftSlotAreDropped();
    void inputAtTheSlotChoicesYieldWaitsItsTurn();
    void nameEntry_data();
    void nameEntry();
    void namesShowAsTyped();
    void machineSettingsActAndPersist();
    void everyReelSpeedOption_data();
    void everyReelSpeedOption();
    void deleteAnsweredNo();
    void deleteAnsweredYes();
    void aFailedSaveIsToldOncePerAction();
    void nothingIsWrittenAfterTheClosesSave();
    void aNameTypedAfterARefusalReachesTheNameBox_data();
    void aNameTypedAfterARefusalReachesTheNameBox();
    void largeScreenOnADesktop_data();
    void largeScreenOnADesktop();
    void originalScreenSize();
    void screenSizeButtonsOnEachScreen_data();
    void screenSizeButtonsOnEachScreen();
    void frameToldBeforeShowingIsTheOnlyPlaceShown_data();
    void frameToldBeforeShowingIsTheOnlyPlaceShown();
};

void TestOptions::openingSavesFirstListsTheSlotsAndWritesTheOpeningTexts() {
    GameFixture g;
    storeSlot(g, 1, playedSlot);
    g.store("currentplayer", "ann", "brackmoor", "player2");
    storeSlot(g, 2, {{"currentplayer", "bob"}});
    storeSlot(g, 4, {{"currentplayer", ""}});
    brackmoor& w = g.start();
    g.mod->bank = 7777; // won since the start
    g.settings.clearWrites();

    brackmooroptions* o = openOptions(w);
    QVERIFY(o);
    QVERIFY(o->isVisible());
    // Made while the main window was already disabled, it still takes input.
    QVERIFY(!w.isEnabled());
    QVERIFY(o->isEnabled());
    QCOMPARE(o->windowTitle(), QString("Brackmoor Options"));

    // The slot in use is in the store before anything is read back.
    QCOMPARE(keysWritten(g.settings), openingOrder);
    QCOMPARE(storedIn(g, 1, "bank"), QString("7777"));

    const QStringList listed = {o->machine[1]->text(), o->machine[2]->text(),
                                o->machine[3]->text(), o->machine[4]->text(),
                                o->machine[5]->text(), o->machine[6]->text()};
    QCOMPARE(listed, QStringList({"ANN", "BOB", "Vacant", "Vacant", "Vacant", "Vacant"}));
    QCOMPARE(checkedIn(o->machine), 1);
    QCOMPARE(g.mod->bank, 7777);
    QCOMPARE(w.panelbank->caption(), QString("7777"));
    QCOMPARE(w.windowTitle(), QString("Current Player       ANN"));

    // The opening's texts replace the slot choice's.
    QCOMPARE(statisticsShown(*o),
             QStringList({"Current Player    ANN", "Games Played            40",
                          "Total Wagered           1000", "Total Won                   950",
                          "Winning/Losing 277", "Returned To Player     % 95",
                          "Total Invested             5000", "Freespins Won            3",
                          "Grand Jackpots Won     2", "Major jackpots Won     1",
                          "Minor Jackpots Won     5"}));
    QCOMPARE(checkedIn(o->wincounter), 1);
    QCOMPARE(checkedIn(o->Amtpayout), 2);
    QCOMPARE(checkedIn(o->setspeed), 2);
    QCOMPARE(checkedIn(o->sounds), 1);
    QCOMPARE(o->speedlab->caption(), QString("Current Speed =   3"));
    QCOMPARE(o->lblplayername->caption(),
             QString("Input Players Name") + QString(36, ' ') + "Then Enter");
    QCOMPARE(o->fastslow->caption(), QString("<<<Faster") + QString(23, ' ') + "Slower>>>");
    QCOMPARE(o->Label1->caption(),
             QString("    Total won does not include any funds from jackpots."));
    QCOMPARE(o->focusWidget(), o->player1);
}

void TestOptions::everyCloseGivesTheMainWindowBack() {
    GameFixture g;
    storeSlot(g, 1, playedSlot);
    brackmoor& w = g.start();
    const QString notice = g.settings.read("brackmoor", "notice", "firststart");

    // The title-bar close, the OK button and the two screen-size buttons each close.
    const std::function<void(brackmooroptions*)> closes[] = {
        [](brackmooroptions* o) { o->close(); }, [](brackmooroptions* o) { click(o->btnokplayer); },
        [](brackmooroptions* o) { click(o->cmdorigonal); },
        [](brackmooroptions* o) { click(o->Btndeletedetails); }, // answered No
    };
    QPointer<brackmooroptions> before;
    for (const auto& close : closes) {
        brackmooroptions* o = openOptions(w);
        // Whatever the game showed or offered meanwhile goes with the close.
        w.doublebutton->setEnabled(true);
        for (int cell = 1; cell <= 15; ++cell)
            w.flasher[cell]->show();
        QVERIFY(!before); // the window closed before is gone: each opening makes its own
        before = o;
        g.mod->reelspeed = 0; // as a stored 0 would leave it
        g.settings.clearWrites();
        close(o);
        QVERIFY(o->isUnloaded());
        QVERIFY(!o->isVisible());
        QVERIFY(w.isEnabled());
        QVERIFY(w.isVisible());
        QVERIFY(!isOwnEnabled(w.doublebutton));
        for (int cell = 1; cell <= 15; ++cell)
            QVERIFY(w.flasher[cell]->isHidden());
        // Never a stored reel speed of 0; the close stores all but the name, last.
        QCOMPARE(storedIn(g, 1, "reelspeed"), QString("1"));
        const QStringList written = keysWritten(g.settings);
        QCOMPARE(written.mid(written.size() - 18), closingOrder());
    }
    // The OK button saves the name too, before the close.
    openOptions(w);
    g.settings.clearWrites();
    click(w.sideWindows->options()->btnokplayer);
    QCOMPARE(keysWritten(g.settings), openingOrder + closingOrder());
    QCOMPARE(g.settings.read("brackmoor", "notice", "firststart"), notice);
}

void TestOptions::neverSavedSlotTakesNothingFromTheSlotBefore() {
    GameFixture g;
    storeSlot(g, 1, playedSlot);
    brackmoor& w = g.start();
    brackmooroptions* o = openOptions(w);

    click(o->machine[2]);
    const Modbrackmoor& m = *g.mod;
    QCOMPARE(m.playerslot, std::string("2"));
    for (int32_t v : {m.bank, m.games, m.wager, m.total, m.amountinvested, m.jackpotbank, m.grand,
                      m.major, m.minor})
        QCOMPARE(v, 0);
    for (int16_t v : {m.howmanyspins, m.grandwon, m.majorwon, m.minorwon, m.soundonoff,
                      m.sizescreen, m.winroll})
        QCOMPARE(v, int16_t(0));
    QCOMPARE(m.machinepay, int16_t(4));
    QCOMPARE(m.reelspeed, int16_t(1));
    QCOMPARE(m.currentplayer, std::string());

    QCOMPARE(w.windowTitle(), QString("Current Player       "));
    QCOMPARE(w.panelbank->caption(), QString("0"));
    QCOMPARE(w.Lblcredit->caption(), QString("$ 0"));
    QCOMPARE(o->machine[2]->text(), QString("Vacant"));
    QCOMPARE(checkedIn(o->setspeed), 0);
    QCOMPARE(checkedIn(o->wincounter), 2);
    QCOMPARE(checkedIn(o->Amtpayout), 0);
    QCOMPARE(checkedIn(o->sounds), 2);
    QCOMPARE(statisticsShown(*o),
             QStringList({"Current Player    ", "Games Played          ", "Total Wagered         ",
                          "Total Won          ", "Winning/Losing      ", "Returned To Player ",
                          "Total Invested     ", "Freespins Won     ", "Grand Jackpots Won     ",
                          "Major jackpots Won     ", "Minor Jackpots Won     "}));

    // Its first save holds none of the first slot's values.
    o->close();
    for (const char* key : {"grand", "major", "minor", "grandwon", "jackpotbank", "soundonoff",
                            "sizescreen", "howmanyspins", "bank"})
        QCOMPARE(storedIn(g, 2, key), QString("0"));
    QCOMPARE(storedIn(g, 1, "bank"), QString("3950"));
}

void TestOptions::badKeySpoilsOnlyItself() {
    GameFixture g;
    storeSlot(g, 1, playedSlot);
    storeSlot(g, 3,
              {{"reelspeed", "3"},
               {"bank", "12x"},
               {"soundonoff", "7"},
               {"machinepay", "9"},
               {"games", "2"},
               {"wager", "20"},
               {"total", "10"}});
    brackmoor& w = g.start();
    brackmooroptions* o = openOptions(w);
    click(o->machine[3]);

    QCOMPARE(g.mod->reelspeed, int16_t(3));
    QCOMPARE(g.mod->bank, 0);
    QCOMPARE(g.mod->games, 2);
    // Values outside their lists select nothing, and nothing of slot 1 stays selected.
    QCOMPARE(checkedIn(o->setspeed), -1);
    QCOMPARE(checkedIn(o->sounds), -1);
    QCOMPARE(checkedIn(o->Amtpayout), -1);
    QCOMPARE(o->speedlab->caption(), QString());
    QCOMPARE(o->lblreturned->caption(), QString("Returned To Player     % 50"));
    o->close();
    QCOMPARE(storedIn(g, 3, "reelspeed"), QString("3"));
    QCOMPARE(storedIn(g, 3, "soundonoff"), QString("7"));
}

void TestOptions::storedWinroll5IsShownAsOff() {
    GameFixture g;
    storeSlot(g, 1, {{"winroll", "5"}});
    brackmoor& w = g.start();
    brackmooroptions* o = openOptions(w);
    QCOMPARE(checkedIn(o->wincounter), 2);
    QCOMPARE(g.mod->winroll, int16_t(0));
    QCOMPARE(o->wincounter[1]->text(), QString());
    QCOMPARE(o->wincounter[2]->text(), QString(" OFF"));
}

void TestOptions::settingChangesOfALeftSlotAreDropped() {
    GameFixture g;
    storeSlot(g, 1, {{"machinepay", "4"}, {"currentplayer", "ann"}});
    brackmoor& w = g.start();
    brackmooroptions* o = openOptions(w);

    click(o->Amtpayout[2]);
    QCOMPARE(g.mod->machinepay, int16_t(2));
    // A click on the slot in use changes nothing.
    g.settings.clearWrites();
    click(o->machine[1]);
    QCOMPARE(g.mod->machinepay, int16_t(2));
    QCOMPARE(checkedIn(o->Amtpayout), 2);

    click(o->machine[2]);
    click(o->machine[1]);
    QCOMPARE(g.mod->machinepay, int16_t(4));
    QCOMPARE(checkedIn(o->Amtpayout), 0);
    QVERIFY(g.settings.writes().isEmpty()); // the slot choice saves nothing
}

void TestOptions::inputAtTheSlotChoicesYieldWaitsItsTurn() {
    GameFixture g;
    storeSlot(g, 1, playedSlot);
    storeSlot(g, 3, {{"currentplayer", "cy"}});
    brackmoor& w = g.start();
    brackmooroptions* o = openOptions(w);

    // Clicks the player gives while slot 2 loads: slot 3, then the title-bar close.
    std::string slotRightAfterTheClick;
    g.clock.post([&] {
        click(o->machine[3]);
        slotRightAfterTheClick = g.mod->playerslot;
        o->close();
    });
    click(o->machine[2]);
    QCOMPARE(slotRightAfterTheClick, std::string("2")); // not run inside slot 2's choice
    QCOMPARE(g.mod->playerslot, std::string("3"));
    QCOMPARE(w.windowTitle(), QString("Current Player       CY"));
    QVERIFY(o->isUnloaded());
    QVERIFY(w.isEnabled());
}

void TestOptions::nameEntry_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("refusal"); // empty when the name is taken
    QTest::newRow("bob") << "bob"
                         << "";
    QTest::newRow("12 characters") << "abcdefghijkl"
                                   << "";
    QTest::newRow("13 characters") << "abcdefghijklm"
                                   << "Name Too Long";
    QTest::newRow("nothing") << ""
                             << "Nothing Entered";
    QTest::newRow("three blanks") << "   "
                                  << "";
    // Twelve characters of two UTF-16 units each.
    QTest::newRow("12 wide characters") << QString::fromUtf8("😀").repeated(12) << "";
}

void TestOptions::nameEntry() {
    QFETCH(QString, typed);
    QFETCH(QString, refusal);
    GameFixture g;
    storeSlot(g, 1, {{"bank", "1250"}});
    brackmoor& w = g.start();
    brackmooroptions* o = openOptions(w);
    int returns = 0;
    connect(o->player1, &QLineEdit::returnPressed, [&] { ++returns; });
    g.settings.clearWrites();
    w.panelbank->setCaption("x");

    // Each character as a key press of its own; the wide ones as a keyboard layout
    // would send them.
    for (uint c : typed.toUcs4())
        QTest::sendKeyEvent(QTest::Click, o->player1, Qt::Key_unknown,
                            QString::fromUcs4(reinterpret_cast<const char32_t*>(&c), 1),
                            Qt::NoModifier);
    QCOMPARE(o->player1->text(), typed); // letters reach the box as typed
    QTest::keyClick(o->player1, Qt::Key_Return);
    QCOMPARE(returns, 0);
    QCOMPARE(o->player1->text(), QString());

    if (!refusal.isEmpty()) {
        QCOMPARE(g.boxes.shown().size(), 1);
        QCOMPARE(g.boxes.shown()[0].text, refusal);
        QCOMPARE(g.boxes.shown()[0].icon, BoxIcon::Information);
        QCOMPARE(g.boxes.shown()[0].title, QString("Slots_Brackmoor"));
        QCOMPARE(o->lblcurrentplayer->caption(), QString("Current Player  "));
        QVERIFY(g.settings.writes().isEmpty());
        QCOMPARE(o->machine[1]->text(), QString("Vacant"));
        return;
    }
    QVERIFY(g.boxes.shown().isEmpty());
    const QString upper = typed.toUpper();
    QCOMPARE(QString::fromStdString(g.mod->currentplayer), typed);
    QCOMPARE(storedIn(g, 1, "currentplayer"), typed);
    QCOMPARE(keysWritten(g.settings), nameEntryOrder);
    QCOMPARE(o->lblcurrentplayer->caption(), "Current Player  " + upper);
    QCOMPARE(o->machine[1]->text(), upper);
    QCOMPARE(w.windowTitle(), "Current Player       " + upper);
    QCOMPARE(w.panelbank->caption(), QString("1250"));
    QCOMPARE(w.Lblcredit->caption(), QString("$ 12.5"));
}

void TestOptions::namesShowAsTyped() {
    GameFixture g;
    brackmoor& w = g.start();
    brackmooroptions* o = openOptions(w);
    QTest::keyClicks(o->player1, "r&d [*]");
    QTest::keyClick(o->player1, Qt::Key_Enter);
    QCOMPARE(o->machine[1]->text(), QString("R&&D [*]")); // shows R&D [*], no shortcut
    QCOMPARE(w.windowHandle()->title(), QString("Current Player       R&D [*]"));
}

void TestOptions::machineSettingsActAndPersist() {
    GameFixture g;
    storeSlot(g, 1, {{"winroll", "1"}});
    brackmoor& w = g.start();
    brackmooroptions* o = openOptions(w);

    click(o->setspeed[2]);
    QCOMPARE(g.mod->reelspeed, int16_t(4));
    QCOMPARE(o->speedlab->caption(), QString("Current Speed =   3"));
    click(o->setspeed[4]);
    QCOMPARE(g.mod->reelspeed, int16_t(10));
    QCOMPARE(o->speedlab->caption(), QString("Current Speed =   5"));

    QCOMPARE(o->wincounter[1]->text(), QString(" ON"));
    QCOMPARE(o->wincounter[2]->text(), QString());
    click(o->wincounter[2]);
    QCOMPARE(g.mod->winroll, int16_t(0));
    QCOMPARE(o->wincounter[1]->text(), QString());
    QCOMPARE(o->wincounter[2]->text(), QString(" OFF"));

    click(o->Amtpayout[1]);
    QCOMPARE(g.mod->machinepay, int16_t(3));
    click(o->sounds[1]);
    QCOMPARE(g.mod->soundonoff, int16_t(-1));
    click(o->sounds[2]);
    QCOMPARE(g.mod->soundonoff, int16_t(0));
    click(o->sounds[1]);

    // The next spin reads them; the close stores them; the next opening shows them.
    o->close();
    QCOMPARE(storedIn(g, 1, "reelspeed"), QString("10"));
    QCOMPARE(storedIn(g, 1, "winroll"), QString("0"));
    QCOMPARE(storedIn(g, 1, "machinepay"), QString("3"));
    QCOMPARE(storedIn(g, 1, "soundonoff"), QString("-1"));
    o = openOptions(w);
    QCOMPARE(checkedIn(o->setspeed), 4);
    QCOMPARE(checkedIn(o->wincounter), 2);
    QCOMPARE(checkedIn(o->Amtpayout), 1);
    QCOMPARE(checkedIn(o->sounds), 1);
}

void TestOptions::everyReelSpeedOption_data() {
    QTest::addColumn<int>("option");
    QTest::addColumn<int>("reelspeed");
    // The option's caption is its index plus one; the code grows faster than the caption.
    QTest::newRow("\"1\"") << 0 << 1;
    QTest::newRow("\"2\"") << 1 << 2;
    QTest::newRow("\"3\"") << 2 << 4;
    QTest::newRow("\"4\"") << 3 << 8;
    QTest::newRow("\"5\"") << 4 << 10;
}

void TestOptions::everyReelSpeedOption() {
    QFETCH(int, option);
    QFETCH(int, reelspeed);
    GameFixture g;
    // A stored speed no option matches, so the click is the only writer.
    storeSlot(g, 1, {{"reelspeed", "3"}, {"currentplayer", "ann"}});
    brackmoor& w = g.start();
    brackmooroptions* o = openOptions(w);
    QCOMPARE(checkedIn(o->setspeed), -1);

    click(o->setspeed[std::size_t(option)]);
    QCOMPARE(g.mod->reelspeed, int16_t(reelspeed));
    QCOMPARE(o->speedlab->caption(), QStringLiteral("Current Speed =   %1").arg(option + 1));
    o->close();
    QCOMPARE(storedIn(g, 1, "reelspeed"), QString::number(reelspeed));
    o = openOptions(w);
    QCOMPARE(checkedIn(o->setspeed), option);
}

void TestOptions::deleteAnsweredNo() {
    GameFixture g;
    storeSlot(g, 1, playedSlot);
    brackmoor& w = g.start();
    brackmooroptions* o = openOptions(w);
    click(o->Btndeletedetails); // no answer scripted: Enter takes the default, No

    QCOMPARE(g.boxes.shown().size(), 1);
    const MessageBoxRequest& ask = g.boxes.shown()[0];
    QCOMPARE(ask.text, QString("Are you sure you want to Delete Current Player's Details ?"));
    QCOMPARE(ask.buttons, BoxButtons::YesNo);
    QCOMPARE(ask.icon, BoxIcon::Critical);
    QVERIFY(ask.defaultNo);
    QCOMPARE(ask.title, QString("Slots_Brackmoor"));
    QVERIFY(o->isUnloaded());
    QVERIFY(w.isEnabled());
    QCOMPARE(storedIn(g, 1, "bank"), QString("3950"));
    QCOMPARE(storedIn(g, 1, "games"), QString("40"));
}

void TestOptions::deleteAnsweredYes() {
    GameFixture g;
    storeSlot(g, 1, playedSlot);
    brackmoor& w = g.start();
    brackmooroptions* o = openOptions(w);
    g.settings.clearWrites();
    g.boxes.push(BoxAnswer::Yes);
    click(o->Btndeletedetails);

    // The delete's own save, then the close's.
    const QStringList written = keysWritten(g.settings);
    QCOMPARE(written.mid(0, 19), shutDownOrder);
    QCOMPARE(written.mid(19), closingOrder());
    for (const char* key : {"amountinvested", "wager", "total", "bank", "games", "howmanyspins",
                            "grandwon", "majorwon", "minorwon", "jackpotbank"})
        QCOMPARE(storedIn(g, 1, key), QString("0"));
    QCOMPARE(storedIn(g, 1, "machinepay"), QString("4"));
    const QMap<QString, QString> kept = {
        {"currentplayer", "ann"}, {"sizescreen", "800"}, {"soundonoff", "-1"}, {"winroll", "1"},
        {"reelspeed", "4"},       {"grand", "2100000"},  {"major", "210000"},  {"minor", "2100"}};
    for (auto it = kept.begin(); it != kept.end(); ++it)
        QCOMPARE(storedIn(g, 1, it.key().toLatin1().constData()), it.value());
    QCOMPARE(w.panelbank->caption(), QString());
    QCOMPARE(w.Lblcredit->caption(), QString());
    QCOMPARE(g.mod->ledger.amountOf(money::Kind::writtenOff), 3950);
    QCOMPARE(w.windowTitle(), QString("Current Player       ANN"));
    QVERIFY(o->isUnloaded());
    QVERIFY(w.isEnabled());

    // The next opening: captions only, "Realistic", no old jackpot sum as a loss.
    o = openOptions(w);
    QCOMPARE(o->lblgames->caption(), QString("Games Played      "));
    QCOMPARE(checkedIn(o->Amtpayout), 0);
    g.mod->games = 1;
    click(o->machine[1]); // the slot in use: nothing
    QCOMPARE(g.mod->games, 1);
}

// With the store failing, each action of the player's tells its failure once, however
// many saves it makes; the next action tells its own.
void TestOptions::aFailedSaveIsToldOncePerAction() {
    struct Action {
        const char* name;
        int saves;
        std::function<void(GameFixture&, brackmooroptions*)> act;
    };
    const Action actions[] = {
        {"O.K. Close and save changes", 2,
         [](GameFixture&, brackmooroptions* o) { click(o->btnokplayer); }},
        {"the delete answered Yes", 2,
         [](GameFixture& g, brackmooroptions* o) {
             g.boxes.push(BoxAnswer::Yes);
             click(o->Btndeletedetails);
         }},
        {"a name entered", 1,
         [](GameFixture&, brackmooroptions* o) {
             QTest::keyClicks(o->player1, "bob");
             QTest::keyClick(o->player1, Qt::Key_Return);
         }},
    };
    for (const Action& action : actions) {
        GameFixture g;
        storeSlot(g, 1, playedSlot);
        brackmoor& w = g.start();
        brackmooroptions* o = openOptions(w);
        g.settings.failFlushes(true);
        g.boxes.clear();
        const int flushes = g.settings.flushes();
        const auto told = [&g] {
            int failures = 0;
            for (const MessageBoxRequest& box : g.boxes.shown())
                failures += box.text.startsWith(QStringLiteral("The game could not be saved."));
            return failures;
        };

        action.act(g, o);
        QVERIFY2(told() == 1, action.name);
        QVERIFY2(g.settings.flushes() - flushes == action.saves, action.name);
        int next = 2;
        if (o->isUnloaded()) {
            o = openOptions(w); // the opening saves
            QVERIFY2(told() == next++, action.name);
        }
        click(o->btnokplayer);
        QVERIFY2(told() == next, action.name);
    }
}

// A close the system begins while one of the window's boxes is open (a signal, a
// log-out) saves, lets the folder go and answers the box as its escape would; the
// window's procedure then goes on and closes the window. Nothing of that may reach the
// store: a new game may already hold the folder.
void TestOptions::nothingIsWrittenAfterTheClosesSave() {
    struct Case {
        const char* name;
        QSize desktop;
        std::function<void(GameFixture&, brackmooroptions*)> act;
    };
    const Case cases[] = {
        {"the delete question", QSize(1024, 768),
         [](GameFixture& g, brackmooroptions* o) {
             g.boxes.push(BoxAnswer::No);
             click(o->Btndeletedetails);
         }},
        {"Already 800 X 600", QSize(800, 600),
         [](GameFixture&, brackmooroptions* o) { click(o->cmdlargescreen); }},
        {"a failed save of O.K.", QSize(1024, 768),
         [](GameFixture& g, brackmooroptions* o) {
             g.settings.failFlushes(true);
             click(o->btnokplayer);
         }},
    };
    for (const Case& c : cases) {
        GameFixture g(c.desktop);
        storeSlot(g, 1, playedSlot);
        brackmoor& w = g.start();
        brackmooroptions* o = openOptions(w);
        bool closed = false;
        g.boxes.onShow = [&] {
            if (!std::exchange(closed, true))
                w.close();
        };

        c.act(g, o);
        QVERIFY2(closed, c.name);
        QVERIFY2(g.closeSaves.size() == 1, c.name);
        QVERIFY2(g.settings.flushes() == g.closeSaves[0].flushes, c.name);
        QVERIFY2(o->isUnloaded(), c.name);
        QVERIFY2(storedIn(g, 1, "bank") == QString("3950"), c.name);
    }
}

void TestOptions::aNameTypedAfterARefusalReachesTheNameBox_data() {
    QTest::addColumn<QString>("refused");
    QTest::addColumn<QString>("refusal");
    QTest::newRow("Name Too Long") << "abcdefghijklm"
                                   << "Name Too Long";
    QTest::newRow("Nothing Entered") << ""
                                     << "Nothing Entered";
}

// On the real boxes, answered with the keyboard: the keys typed next go where the
// player types, not to the main window disabled behind the options window.
void TestOptions::aNameTypedAfterARefusalReachesTheNameBox() {
    QFETCH(QString, refused);
    QFETCH(QString, refusal);
    GameFixture g;
    QtMessageBoxes boxes;
    Platform platform{g.clock, g.settings, g.sound, g.random, boxes, g.display, {}, {}, {}};
    Modbrackmoor mod(g.settings, g.display);
    brackmoor w(platform, mod);
    w.Form_Load();
    boxes.setParent(&w);
    brackmooroptions* o = openOptions(w);
    QVERIFY(QTest::qWaitForWindowActive(o));

    // Keys as the window system sends them: to the window that has the keyboard.
    const auto type = [](const QString& keys) {
        QWindow* focus = QGuiApplication::focusWindow();
        QVERIFY(focus);
        for (const QChar key : keys)
            QTest::keyClick(focus, key.toLatin1());
        QTest::keyClick(focus, Qt::Key_Return);
    };
    // The box is answered with Return once it shows and has the keyboard.
    QString shown;
    QTimer answer;
    int looks = 0;
    connect(&answer, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || !box->isVisible())
            return;
        QWindow* focus = QGuiApplication::focusWindow();
        if (focus != box->windowHandle() && ++looks < 100)
            return;
        answer.stop();
        // Over the window typed in: the window manager gives the keyboard back to the
        // window a box belongs to.
        shown = box->parentWidget() == o ? box->text() : QStringLiteral("a box of another window");
        QTest::keyClick(box->windowHandle(), Qt::Key_Return);
    });
    answer.start(10);
    type(refused);
    answer.stop();
    QCOMPARE(shown, refusal);
    QCoreApplication::processEvents();

    type(QStringLiteral("bob"));
    QCOMPARE(mod.currentplayer, std::string("bob"));
    QCOMPARE(o->machine[1]->text(), QString("BOB"));
}

void TestOptions::largeScreenOnADesktop_data() {
    QTest::addColumn<QSize>("desktop");
    QTest::addColumn<bool>("switches");
    QTest::newRow("1024 x 768") << QSize(1024, 768) << true;
    QTest::newRow("1024 x 600") << QSize(1024, 600) << true;
    QTest::newRow("800 x 480") << QSize(800, 480) << true;
    QTest::newRow("800 x 600") << QSize(800, 600) << false;
}

void TestOptions::largeScreenOnADesktop() {
    QFETCH(QSize, desktop);
    QFETCH(bool, switches);
    GameFixture g(desktop);
    brackmoor& w = g.start();
    w.move(40, 30);
    brackmooroptions* o = openOptions(w);
    click(o->cmdlargescreen);

    QCOMPARE(g.display.isGameMode(), switches);
    QCOMPARE(g.boxes.shown().size(), switches ? 0 : 1);
    if (switches)
        QCOMPARE(w.pos(), QPoint(0, 0));
    QVERIFY(o->isUnloaded());
    QVERIFY(w.isEnabled());
    QCOMPARE(storedIn(g, 1, "sizescreen"), QString("800"));

    // The game's mode answers 800 x 600: a second press only tells so.
    o = openOptions(w);
    click(o->cmdlargescreen);
    const MessageBoxRequest& told = g.boxes.shown().last();
    QCOMPARE(told.text, QString("Already 800 X 600 resolution !!\r"));
    QCOMPARE(told.icon, BoxIcon::Information);
    QCOMPARE(told.title, QString("Slots_Brackmoor"));
    QVERIFY(o->isUnloaded());
    QVERIFY(w.isEnabled());
}

void TestOptions::originalScreenSize() {
    GameFixture g;
    storeSlot(g, 1, {{"sizescreen", "800"}});
    brackmoor& w = g.start();
    QVERIFY(g.display.isGameMode());
    brackmooroptions* o = openOptions(w);
    click(o->cmdorigonal);
    QVERIFY(!g.display.isGameMode());
    QCOMPARE(storedIn(g, 1, "sizescreen"), QString("600"));
    QVERIFY(o->isUnloaded());
    QVERIFY(w.isEnabled());

    // Asked again on the desktop's own mode, it still places the window and closes.
    w.move(50, 40);
    o = openOptions(w);
    click(o->cmdorigonal);
    QVERIFY(!g.display.isGameMode());
    checkNormalWindow(g, QRect(0, 0, 1024, 768));
    QVERIFY(o->isUnloaded());
}

void TestOptions::screenSizeButtonsOnEachScreen_data() {
    QTest::addColumn<QSize>("screen");
    QTest::addColumn<QRect>("free"); // empty: the whole screen
    QTest::addColumn<bool>("fullScreenStart");
    QTest::addColumn<bool>("frameLate");
    QTest::addColumn<bool>("windowManager");
    for (const bool start : {false, true}) {
        const char* how = start ? "full-screen start" : "desktop start";
        QTest::addRow("1024x768, %s", how) << QSize(1024, 768) << QRect() << start << false << true;
        QTest::addRow("1920x1080, %s", how)
            << QSize(1920, 1080) << QRect() << start << false << true;
        QTest::addRow("800x600, %s", how) << QSize(800, 600) << QRect() << start << false << true;
        // 1920 x 1080 at a scale factor of 2: less room than the layout needs.
        QTest::addRow("960x540, %s", how) << QSize(960, 540) << QRect() << start << false << true;
        // A bare X server: nothing frames the window, and the layout fills the screen.
        QTest::addRow("800x600, no window manager, %s", how)
            << QSize(800, 600) << QRect() << start << false << false;
        QTest::addRow("1024x768, no window manager, %s", how)
            << QSize(1024, 768) << QRect() << start << false << false;
    }
    // A panel along the top: the corner is below it.
    QTest::addRow("1024x768, panel at the top, full-screen start")
        << QSize(1024, 768) << QRect(0, 32, 1024, 736) << true << false << true;
    // The frame told only well after the full-screen state ends. On a screen the layout
    // exactly fills, the unframed window fills it too, and no move or resize of its own
    // would ever tell it of the frame.
    QTest::addRow("800x600, full-screen start, frame late")
        << QSize(800, 600) << QRect() << true << true << true;
    QTest::addRow("1920x1080, full-screen start, frame late")
        << QSize(1920, 1080) << QRect() << true << true << true;
}

void TestOptions::screenSizeButtonsOnEachScreen() {
    QFETCH(QSize, screen);
    QFETCH(QRect, free);
    QFETCH(bool, fullScreenStart);
    QFETCH(bool, frameLate);
    QFETCH(bool, windowManager);
    GameFixture g(screen);
    g.availableArea = free;
    // Every frame told three seconds after the start: later than a watch that gave up
    // after two seconds would still look.
    constexpr qint64 frameToldAt = 3000;
    if (frameLate)
        g.tellFramesFrom(frameToldAt);
    int windowManagerAsked = 0;
    if (!windowManager)
        g.display.setWindowManager({[&windowManagerAsked] {
                                        ++windowManagerAsked;
                                        return std::optional<bool>(false);
                                    },
                                    {},
                                    {}});
    if (fullScreenStart)
        storeSlot(g, 1, {{"sizescreen", "800"}});
    brackmoor& w = g.start();
    const QRect whole(QPoint(0, 0), screen);
    const bool alreadyThere = screen == QSize(800, 600);

    if (!fullScreenStart) {
        brackmooroptions* o = openOptions(w);
        click(o->cmdlargescreen);
        QVERIFY(o->isUnloaded());
        QCOMPARE(g.boxes.shown().size(), alreadyThere ? 1 : 0);
    }
    // Large Size gives what a start in that mode gives: the full-screen state, which
    // brings the window over the whole screen from its corner, the layout scaled
    // uniformly to it and centred. The screen here is the test platform's own.
    QCOMPARE(w.isFullScreen(), fullScreenStart || !alreadyThere);
    if (w.isFullScreen()) {
        QCoreApplication::processEvents();
        QVERIFY(w.isFullScreen());
        const QRect platformScreen = w.screen()->geometry();
        QCOMPARE(w.geometry(), platformScreen);
        QCOMPARE(w.frameGeometry().topLeft(), QPoint(0, 0));
        QCOMPARE(w.canvas->scale(),
                 std::min(platformScreen.width() / 800.0, platformScreen.height() / 600.0));
        QCOMPARE(w.canvas->geometry().center(), w.rect().center());
    }

    brackmooroptions* o = openOptions(w);
    click(o->cmdorigonal);
    QVERIFY(o->isUnloaded());
    QVERIFY(!g.display.isGameMode());
    const QRect room = free.isEmpty() ? whole : free;
    const bool roomForTheLayout = room.width() > 800 && room.height() > 600;
    if (frameLate) {
        // Before the frame is told the layout already leaves room for one.
        g.clock.advance(frameToldAt - 1 - g.clock.now());
        QVERIFY(g.display.frameMargins(w).isNull());
        QCOMPARE(w.canvas->scale() == 1.0, roomForTheLayout);
        g.clock.advance(1);
    }
    checkNormalWindow(g, room);
    if (windowManager) {
        QCOMPARE(w.canvas->scale() == 1.0, roomForTheLayout);
        return;
    }
    // With nothing to frame it, the layout at 1:1 at the screen's corner, and nothing
    // looks for a frame that never comes.
    QVERIFY(insideAtCorner(w, {0, 0}, {}));
    QCOMPARE(w.size(), QSize(800, 600));
    QCOMPARE(w.canvas->scale(), 1.0);
    const int asked = windowManagerAsked;
    g.clock.advance(10000);
    QCOMPARE(windowManagerAsked, asked);
}

void TestOptions::frameToldBeforeShowingIsTheOnlyPlaceShown_data() {
    QTest::addColumn<QSize>("screen");
    QTest::addColumn<bool>("fullScreenStart");
    QTest::addColumn<QRect>("shown");
    // A frame of 3 pixels each side and a title bar of 24: the layout fits at 1:1 on
    // 1024 x 768, and at 573 / 600 on 800 x 600.
    QTest::newRow("1024x768, desktop start") << QSize(1024, 768) << false << QRect(3, 24, 800, 600);
    QTest::newRow("1024x768, leaving full screen")
        << QSize(1024, 768) << true << QRect(3, 24, 800, 600);
    QTest::newRow("800x600, leaving full screen")
        << QSize(800, 600) << true << QRect(3, 24, 764, 573);
}

// Where the window manager tells the frame before a window shows, the window shows
// once, fitted and placed on that frame, and stays so.
void TestOptions::frameToldBeforeShowingIsTheOnlyPlaceShown() {
    QFETCH(QSize, screen);
    QFETCH(bool, fullScreenStart);
    QFETCH(QRect, shown);
    GameFixture g(screen);
    TellingWindowManager windowManager(g, QMargins(3, 24, 3, 3));
    if (fullScreenStart)
        storeSlot(g, 1, {{"sizescreen", "800"}});
    brackmoor& w = g.create();
    auto geometries = std::make_unique<ShownGeometries>(w);
    w.Form_Load();
    if (fullScreenStart) {
        QVERIFY(w.isFullScreen());
        brackmooroptions* o = openOptions(w);
        geometries = std::make_unique<ShownGeometries>(w);
        click(o->cmdorigonal);
    }
    QCoreApplication::processEvents();
    g.clock.advance(5000);
    QCoreApplication::processEvents();
    QCOMPARE(windowManager.asked, 1);
    QCOMPARE(windowManager.askedWhileShown, 0);
    QCOMPARE(geometries->shows, 1);
    QCOMPARE(geometries->seen, QVector<QRect>{shown});
    QCOMPARE(w.geometry(), shown);
}

QTEST_MAIN(TestOptions)
#include "test_options.moc"
