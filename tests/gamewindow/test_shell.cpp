// The game's shell: start-up, the player slot in the settings store, shut-down, the
// sound bank and the display mode, driven through the window's own procedures.
#include "../support/gamefixture.h"
#include "../support/showngeometries.h"

#include "shared/credit.h"
#include "shared/twips.h"

#include <QtTest>

namespace {

const QStringList slotKeysShutDownOrder = {
    "sizescreen",  "howmanyspins",   "soundonoff", "machinepay", "winroll",
    "reelspeed",   "amountinvested", "wager",      "total",      "bank",
    "games",       "currentplayer",  "grandwon",   "majorwon",   "minorwon",
    "jackpotbank", "grand",          "major",      "minor"};

QStringList keysWritten(const MemorySettingsStore& store) {
    QStringList keys;
    for (const auto& w : store.writes())
        keys << w.key;
    return keys;
}

QStringList runningTimers(const brackmoor& w) {
    QStringList on;
    const std::pair<const char*, GameTimer*> timers[] = {
        {"tmrshowbuttons", w.tmrshowbuttons.get()},
        {"tmrtick", w.tmrtick.get()},
        {"tmrautospin", w.tmrautospin.get()},
        {"Timerwincounter", w.Timerwincounter.get()},
        {"Timerrespin", w.Timerrespin.get()},
        {"Timer4", w.Timer4.get()},
        {"tmrfrees", w.tmrfrees.get()},
        {"tmrshowjackpot", w.tmrshowjackpot.get()},
        {"tmrdecidejackpot", w.tmrdecidejackpot.get()},
        {"tmrbell", w.tmrbell.get()},
        {"Timerscatters", w.Timerscatters.get()},
        {"tmrlineflash", w.tmrlineflash.get()}};
    for (const auto& [name, timer] : timers)
        if (timer->isEnabled())
            on << name;
    return on;
}

// Every picture asked of the art, by key and device size, on a layout where each piece
// is 40 x 30: what the window renders at which scale.
struct RecordingArt {
    RecordingArt() {
        pictures::install(
            [this](const QString& key, const QSize& size) {
                rendered << key + QStringLiteral("@%1x%2").arg(size.width()).arg(size.height());
                if (whileGone && *whileGone)
                    renderedWhileGone << rendered.last();
                QPixmap pixmap(size);
                pixmap.fill(Qt::darkBlue);
                return pixmap;
            },
            [](const QString&) { return QSize(40, 30); });
    }
    ~RecordingArt() { pictures::install({}, {}); }
    RecordingArt(const RecordingArt&) = delete;
    RecordingArt& operator=(const RecordingArt&) = delete;

    QStringList rendered;
    // Set: what is rendered while it holds.
    const bool* whileGone = nullptr;
    QStringList renderedWhileGone;
};

// Notes what had happened when a widget first received an event of one type.
class FirstEvent : public QObject {
  public:
    FirstEvent(QWidget& widget, QEvent::Type type, std::function<void()> then)
        : m_widget(widget), m_type(type), m_then(std::move(then)) {
        widget.installEventFilter(this);
    }
    ~FirstEvent() override { m_widget.removeEventFilter(this); }
    bool seen() const { return m_seen; }

  protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == m_type && !std::exchange(m_seen, true))
            m_then();
        return false;
    }

  private:
    QWidget& m_widget;
    QEvent::Type m_type;
    std::function<void()> m_then;
    bool m_seen = false;
};

// What the window system delivers to a shown window: its expose, its paint and what the
// paint queued after itself.
void deliverWindowEvents() {
    for (int round = 0; round < 3; ++round)
        QCoreApplication::processEvents();
}

} // namespace

class TestShell : public QObject {
    Q_OBJECT

  private slots:
    void firstStartEverWithAFreshSlot();
    void hintShowsOnlyOnce();
    void storedSlotLoadsAndStartUpCorrectsItsSettings();
    void badKeysSpoilOnlyThemselves();
    void everyWidthRoundTripsThroughTheStore();
    void saveOrdersWriteTheirKeySets_data();
    void saveOrdersWriteTheirKeySets();
    void jackpotMetersOfTwoSlotsAreIndependent();
    void displayModeAtStartUp_data();
    void displayModeAtStartUp();
    void firstPaintRendersNothingNew_data();
    void firstPaintRendersNothingNew();
    void originalSizeRendersNothingWhileTheWindowIsGone_data();
    void originalSizeRendersNothingWhileTheWindowIsGone();
    void startUpSoundWaitsForTheFirstPicture();
    void windowFitsTheFreeArea_data();
    void windowFitsTheFreeArea();
    void windowedStartLeavesRoomForTheTitleBar_data();
    void windowedStartLeavesRoomForTheTitleBar();
    void shutDownRunsOnceFromEitherExit();
    void closeSettlesOpenStakesIntoTheCredit();
    void soundBankGuardsEveryClipButTheShutDownClick();
    void buttonRestorerUndoesPressedLooks();
};

void TestShell::firstStartEverWithAFreshSlot() {
    GameFixture f;
    f.settings = MemorySettingsStore(); // nothing stored at all: not even the hint flag
    brackmoor& w = f.start();

    QCOMPARE(f.boxes.shown().size(), 1);
    const MessageBoxRequest& hint = f.boxes.shown().first();
    QCOMPARE(hint.text, QString(" You may play this game in FULL SCREEN mode\r"
                                " by clicking the button marked OPTIONS \r"
                                " then selecting the button marked 'LARGE SIZE' "));
    QCOMPARE(hint.title, QString("Slots_Brackmoor"));
    QCOMPARE(hint.icon, BoxIcon::Information);

    QCOMPARE(w.windowTitle(), QString("Current Player       "));
    QCOMPARE(w.panelbank->caption(), QString("0"));
    QCOMPARE(w.Lblcredit->caption(), QString("$ 0"));
    QCOMPARE(w.lbllines->caption(), QString("25"));
    QCOMPARE(w.lblbet->caption(), QString("1"));
    for (Label* jackpot : {w.lblgrand, w.lblmajor, w.lblminor})
        QCOMPARE(jackpot->caption(), QString("$ 0"));
    QCOMPARE(f.mod->machinepay, int16_t(4));
    QCOMPARE(f.mod->reelspeed, int16_t(1));
    QCOMPARE(f.mod->soundonoff, int16_t(0));
    QCOMPARE(w.linesplayed, int16_t(25));
    QCOMPARE(w.coinsperline, int16_t(1));
    QCOMPARE(w.betlevel, int16_t(1));
    QVERIFY(f.sound.requests().isEmpty()); // a fresh slot is silent
    QCOMPARE(w.pos(), QPoint(0, 0));
    QVERIFY(!f.display.isGameMode());
    QCOMPARE(runningTimers(w), QStringList({"tmrshowbuttons"}));
    QVERIFY(w.KeyPreview);

    for (int n = 1; n <= 25; ++n)
        QCOMPARE(w.lin[n]->picture().key(), QString("linepics/%1").arg(n));
    QCOMPARE(w.lin[26]->picture().key(), QString("linepics/1"));
    for (int n = 1; n <= 26; ++n) {
        QVERIFY(!isOwnEnabled(w.lin[n]));
        QVERIFY(!w.lin[n]->isHidden());
    }
    for (int c = 1; c <= 15; ++c) {
        QVERIFY(w.flasher[c]->isHidden());
        QCOMPARE(w.flasher[c]->picture().key(), QString("ImageList2/19"));
    }
    for (QWidget* hidden : std::initializer_list<QWidget*>{
             w.pandouble, w.jackpotframe, w.menupic, w.pannomoney, w.takewin, w.Btnreturn2game,
             w.ctlfrees1, w.ctrlfreesleft1, w.freespinscompleted1, w.spinsleft, w.btnstartall})
        QVERIFY2(hidden->isHidden(), qPrintable(hidden->objectName()));
    QVERIFY(!w.doublebutton->isHidden());
    QVERIFY(!isOwnEnabled(w.doublebutton));
    QCOMPARE(w.size(), QSize(800, 600));
    QCOMPARE(w.canvas->scale(), 1.0);
}

void TestShell::hintShowsOnlyOnce() {
    GameFixture f;
    f.settings = MemorySettingsStore();
    f.start();
    QCOMPARE(f.boxes.shown().size(), 1);
    f.window->Form_QueryUnload();
    f.boxes.clear();
    f.start(); // the next run of the program
    QVERIFY(f.boxes.shown().isEmpty());
}

void TestShell::storedSlotLoadsAndStartUpCorrectsItsSettings() {
    GameFixture f;
    f.store("currentplayer", "Anne Bonny");
    f.store("bank", "1250");
    f.store("machinepay", "0");
    f.store("reelspeed", "-3");
    f.store("soundonoff", "-1");
    f.store("grand", "2000000", "allslot");
    f.store("major", "200001", "allslot");
    f.store("minor", "2005", "allslot");
    brackmoor& w = f.start();
    QCOMPARE(w.windowTitle(), QString("Current Player       Anne Bonny")); // not upper-cased
    QCOMPARE(w.panelbank->caption(), QString("1250"));
    QCOMPARE(w.Lblcredit->caption(), QString("$ 12.5"));
    QCOMPARE(w.lblgrand->caption(), QString("$ 20000"));
    QCOMPARE(w.lblmajor->caption(), QString("$ 2000.01"));
    QCOMPARE(w.lblminor->caption(), QString("$ 20.05"));
    QCOMPARE(f.mod->machinepay, int16_t(4));
    QCOMPARE(f.mod->reelspeed, int16_t(1));
    // Sound on: the start-up sound plays.
    QCOMPARE(f.sound.clips(), QVector<int>({int(Clip::winsound3)}));
}

void TestShell::badKeysSpoilOnlyThemselves() {
    GameFixture f;
    f.store("bank", "12.50");
    f.store("games", "");
    f.store("wager", "abc");
    f.store("total", "2147483648");
    f.store("howmanyspins", "40000"); // does not fit 16 bits
    f.store("winroll", " 1");
    f.store("reelspeed", "8");
    f.store("amountinvested", "-5000");
    f.store("jackpotbank", "77");
    f.store("major", "1,2", "allslot");
    f.store("minor", "2000", "allslot");
    f.start();
    const Modbrackmoor& m = *f.mod;
    QCOMPARE(m.bank, 0);
    QCOMPARE(m.games, 0);
    QCOMPARE(m.wager, 0);
    QCOMPARE(m.total, 0);
    QCOMPARE(m.howmanyspins, int16_t(0));
    QCOMPARE(m.winroll, int16_t(0));
    QCOMPARE(m.major, 0);
    QCOMPARE(m.reelspeed, int16_t(8));
    QCOMPARE(m.amountinvested, -5000);
    QCOMPARE(m.jackpotbank, 77);
    QCOMPARE(m.minor, 2000);
    QCOMPARE(m.currentplayer, std::string());

    // A load over a slot in use keeps what a bad key would have replaced.
    f.mod->bank = 900;
    f.mod->currentplayer = "Old";
    f.mod->load();
    QCOMPARE(f.mod->bank, 900);
    QCOMPARE(f.mod->currentplayer, std::string()); // the name is always replaced
}

void TestShell::everyWidthRoundTripsThroughTheStore() {
    GameFixture f;
    f.create();
    Modbrackmoor& m = *f.mod;
    m.sizescreen = -32768;
    m.howmanyspins = 32767;
    m.soundonoff = -1;
    m.machinepay = 2;
    m.winroll = 1;
    m.reelspeed = 10;
    m.amountinvested = 2147483647;
    m.wager = -2147483647 - 1;
    m.total = -1;
    m.bank = 123456789;
    m.games = 42;
    m.currentplayer = "Ünïcode Kid";
    m.grandwon = -1;
    m.majorwon = 3;
    m.minorwon = 32767;
    m.jackpotbank = 2000000;
    m.grand = 2147483647;
    m.major = 200000;
    m.minor = -2147483647 - 1;
    m.save(Modbrackmoor::SaveOrder::ShutDown);
    QCOMPARE(f.settings.flushes(), 1);

    Modbrackmoor copy(f.settings, f.display);
    copy.load();
    const PlayerSlot& a = m;
    const PlayerSlot& b = copy;
    QCOMPARE(b.sizescreen, a.sizescreen);
    QCOMPARE(b.howmanyspins, a.howmanyspins);
    QCOMPARE(b.soundonoff, a.soundonoff);
    QCOMPARE(b.machinepay, a.machinepay);
    QCOMPARE(b.winroll, a.winroll);
    QCOMPARE(b.reelspeed, a.reelspeed);
    QCOMPARE(b.amountinvested, a.amountinvested);
    QCOMPARE(b.wager, a.wager);
    QCOMPARE(b.total, a.total);
    QCOMPARE(b.bank, a.bank);
    QCOMPARE(b.games, a.games);
    QCOMPARE(b.currentplayer, a.currentplayer);
    QCOMPARE(b.grandwon, a.grandwon);
    QCOMPARE(b.majorwon, a.majorwon);
    QCOMPARE(b.minorwon, a.minorwon);
    QCOMPARE(b.jackpotbank, a.jackpotbank);
    QCOMPARE(b.grand, a.grand);
    QCOMPARE(b.major, a.major);
    QCOMPARE(b.minor, a.minor);
    QCOMPARE(f.stored("soundonoff"), QString("-1"));
    QCOMPARE(f.stored("wager"), QString("-2147483648"));
}

void TestShell::saveOrdersWriteTheirKeySets_data() {
    QTest::addColumn<int>("order");
    QTest::addColumn<QStringList>("keys");
    QStringList withoutName = slotKeysShutDownOrder;
    withoutName.removeAll("currentplayer");
    QStringList nameEntry = withoutName;
    nameEntry.insert(nameEntry.indexOf("grand"), "currentplayer");
    QTest::newRow("shut-down") << int(Modbrackmoor::SaveOrder::ShutDown) << slotKeysShutDownOrder;
    QTest::newRow("options open") << int(Modbrackmoor::SaveOrder::OptionsOpen)
                                  << (withoutName + QStringList{"currentplayer"});
    QTest::newRow("name entry") << int(Modbrackmoor::SaveOrder::NameEntry) << nameEntry;
    QTest::newRow("options close") << int(Modbrackmoor::SaveOrder::OptionsClose) << withoutName;
}

void TestShell::saveOrdersWriteTheirKeySets() {
    QFETCH(int, order);
    QFETCH(QStringList, keys);
    GameFixture f;
    f.create();
    f.mod->playerslot = "4";
    f.mod->save(Modbrackmoor::SaveOrder(order));
    QCOMPARE(keysWritten(f.settings), keys);
    for (const auto& write : f.settings.writes()) {
        QCOMPARE(write.section, QString("player4"));
        const bool meter = write.key == "grand" || write.key == "major" || write.key == "minor";
        QCOMPARE(write.application, QString(meter ? "allslot" : "brackmoor"));
    }
    // A vacant slot saves its name as "".
    if (keys.contains("currentplayer"))
        QCOMPARE(f.settings.read("brackmoor", "player4", "currentplayer"), QString(""));
    QVERIFY(f.settings.contains("brackmoor", "player4", "bank"));
}

void TestShell::jackpotMetersOfTwoSlotsAreIndependent() {
    GameFixture f;
    f.store("grand", "2000123", "allslot", "player1");
    f.create();
    f.mod->playerslot = "2";
    f.mod->grand = 5;
    f.mod->save(Modbrackmoor::SaveOrder::ShutDown);
    QCOMPARE(f.stored("grand", "allslot", "player1"), QString("2000123"));
    QCOMPARE(f.stored("grand", "allslot", "player2"), QString("5"));
    for (const auto& write : f.settings.writes())
        QCOMPARE(write.section, QString("player2"));
}

void TestShell::displayModeAtStartUp_data() {
    QTest::addColumn<QSize>("desktop");
    QTest::addColumn<QString>("sizescreen");
    QTest::addColumn<bool>("gameMode");
    QTest::addColumn<bool>("moved");
    QTest::newRow("800 on a large desktop") << QSize(1024, 768) << "800" << true << true;
    QTest::newRow("800 on an 800x600 desktop") << QSize(800, 600) << "800" << true << false;
    QTest::newRow("desktop mode chosen") << QSize(1280, 1024) << "600" << false << true;
    QTest::newRow("no choice") << QSize(1280, 1024) << "0" << false << true;
    QTest::newRow("exactly 800 wide") << QSize(800, 1024) << "0" << false << false;
    QTest::newRow("exactly 600 high") << QSize(1024, 600) << "800" << true << false;
}

void TestShell::displayModeAtStartUp() {
    QFETCH(QSize, desktop);
    QFETCH(QString, sizescreen);
    QFETCH(bool, gameMode);
    QFETCH(bool, moved);
    GameFixture f(desktop);
    f.store("sizescreen", sizescreen);
    brackmoor& w = f.create();
    w.move(40, 30);
    w.Form_Load();
    QCOMPARE(f.display.isGameMode(), gameMode);
    QCOMPARE(f.display.screenSize(), gameMode ? QSize(800, 600) : desktop);
    QCOMPARE(w.isFullScreen(), gameMode);
    // The full-screen state, which reaches the window through the window system, puts
    // it at the corner whatever the start's own move did.
    QCoreApplication::processEvents();
    QCOMPARE(w.pos() == QPoint(0, 0), moved || gameMode);
    // Shut-down always gives the desktop its mode back.
    w.Form_QueryUnload();
    QVERIFY(!f.display.isGameMode());
}

// The window is drawn as soon as it is shown or switched: the art its first paint needs
// at the new scale is rendered before, so the paint itself renders nothing.
void TestShell::firstPaintRendersNothingNew_data() {
    QTest::addColumn<QSize>("desktop");
    QTest::addColumn<QString>("sizescreen");
    QTest::addColumn<bool>("switchToLarge");
    QTest::addColumn<double>("scale");
    QTest::newRow("start at 1:1") << QSize(1024, 768) << "0" << false << 1.0;
    QTest::newRow("start full screen") << QSize(1024, 768) << "800" << false << 1.28;
    QTest::newRow("Large Size on 1024x768") << QSize(1024, 768) << "0" << true << 1.28;
    QTest::newRow("Large Size on 1920x1080") << QSize(1920, 1080) << "0" << true << 1.8;
}

void TestShell::firstPaintRendersNothingNew() {
    QFETCH(QSize, desktop);
    QFETCH(QString, sizescreen);
    QFETCH(bool, switchToLarge);
    QFETCH(double, scale);
    RecordingArt art;
    GameFixture f(desktop);
    f.store("sizescreen", sizescreen);
    brackmoor& w = f.create();
    if (switchToLarge) {
        w.Form_Load();
        deliverWindowEvents();
    }
    QStringList readyAtPaint;
    FirstEvent paint(*w.canvas, QEvent::Paint, [&] { readyAtPaint = art.rendered; });
    // A switched window is resized on the screen before it is painted there.
    QStringList readyAtResize;
    FirstEvent resize(w, QEvent::Resize, [&] { readyAtResize = art.rendered; });
    const qsizetype before = art.rendered.size();
    if (switchToLarge)
        f.mod->setresolution(800, 600);
    else
        w.Form_Load();
    deliverWindowEvents();

    QVERIFY(paint.seen());
    const QStringList readySince = (switchToLarge ? readyAtResize : readyAtPaint).mid(int(before));
    const QStringList inPaint = art.rendered.mid(readyAtPaint.size());
    QVERIFY(!inPaint.isEmpty()); // the paint drew pictures
    // The window system may settle the full-screen window at another size than the
    // screen's (the headless one has a screen of its own): the pictures at the screen's
    // scale are ready all the same, a switched window's before it changes on the screen,
    // and whatever the paint drew was.
    const QString atScale = QStringLiteral("@%1x%2")
                                .arg(twips::roundEven(40 * scale))
                                .arg(twips::roundEven(30 * scale));
    for (const QString& piece : inPaint) {
        QVERIFY2(readyAtPaint.contains(piece), qPrintable(piece));
        const QString key = piece.left(piece.indexOf(QLatin1Char('@')));
        QVERIFY2(readySince.contains(key + atScale), qPrintable(key + atScale));
    }
}

// "Origonal Screen Size" after a full-screen start takes the window off the screen while
// the window manager frames it anew: the pictures at the new scale are rendered before it
// goes, so the desktop does not show through while they are.
void TestShell::originalSizeRendersNothingWhileTheWindowIsGone_data() {
    QTest::addColumn<QSize>("desktop");
    QTest::newRow("1024x768") << QSize(1024, 768);
    QTest::newRow("1920x1080") << QSize(1920, 1080);
}

void TestShell::originalSizeRendersNothingWhileTheWindowIsGone() {
    QFETCH(QSize, desktop);
    RecordingArt art;
    GameFixture f(desktop);
    f.store("sizescreen", "800");
    brackmoor& w = f.create();
    w.Form_Load();
    deliverWindowEvents();
    QVERIFY(w.isFullScreen());

    bool gone = false;
    art.whileGone = &gone;
    QStringList readyWhenGone;
    FirstEvent hidden(w, QEvent::Hide, [&] {
        gone = true;
        readyWhenGone = art.rendered;
    });
    FirstEvent shown(w, QEvent::Show, [&] { gone = false; });
    const qsizetype before = art.rendered.size();
    f.mod->resetresolution();
    deliverWindowEvents();
    QVERIFY(!w.isFullScreen());
    QVERIFY(hidden.seen());
    QVERIFY(shown.seen());
    QCOMPARE(w.canvas->scale(), 1.0);
    QCOMPARE(art.renderedWhileGone, QStringList());
    // The 1:1 pictures were asked for before the window went (the headless screen may
    // hold the full-screen window at 1:1 already).
    QVERIFY(!readyWhenGone.mid(before).filter(QStringLiteral("@40x30")).isEmpty());
}

// Heard with the window's first picture: the window is mapped at once, yet drawn only
// when the window system exposes it.
void TestShell::startUpSoundWaitsForTheFirstPicture() {
    GameFixture f;
    f.store("soundonoff", "-1");
    brackmoor& w = f.create();
    QVector<int> heardAtPaint{-1};
    FirstEvent paint(*w.canvas, QEvent::Paint, [&] { heardAtPaint = f.sound.clips(); });
    w.Form_Load();
    QVERIFY(w.isVisible());
    deliverWindowEvents();
    QVERIFY(paint.seen());
    QVERIFY(heardAtPaint.isEmpty());
    QCOMPARE(f.sound.clips(), QVector<int>({int(Clip::winsound3)}));
    // Painted again, the window plays it no more.
    w.canvas->repaint();
    deliverWindowEvents();
    QCOMPARE(f.sound.clips(), QVector<int>({int(Clip::winsound3)}));
}

void TestShell::windowFitsTheFreeArea_data() {
    QTest::addColumn<QSize>("screen");
    QTest::addColumn<QRect>("free");
    QTest::addColumn<bool>("atOneToOne");
    QTest::newRow("room to spare") << QSize(1024, 768) << QRect(0, 0, 1024, 768) << true;
    QTest::newRow("1920x1080 at scale factor 2")
        << QSize(960, 540) << QRect(0, 0, 960, 540) << false;
    QTest::newRow("netbook with a panel") << QSize(1024, 600) << QRect(0, 0, 1024, 576) << false;
}

void TestShell::windowFitsTheFreeArea() {
    QFETCH(QSize, screen);
    QFETCH(QRect, free);
    QFETCH(bool, atOneToOne);
    GameFixture f(screen);
    f.availableArea = free;
    brackmoor& w = f.start();
    // The window system tells the window its frame only through its own events.
    QCoreApplication::processEvents();

    QCOMPARE(w.canvas->scale() == 1.0, atOneToOne);
    QVERIFY(free.contains(w.frameGeometry()));
    for (const QWidget* control : std::initializer_list<const QWidget*>{
             w.coinsin, w.payline, w.btnbet, w.btnspin, w.doublebutton, w.autoplayon, w.btnoptions,
             w.btnopenmenu}) {
        const QRect onScreen(control->mapToGlobal(QPoint(0, 0)), control->size());
        QVERIFY2(free.contains(onScreen), qPrintable(control->objectName()));
    }
}

void TestShell::windowedStartLeavesRoomForTheTitleBar_data() {
    QTest::addColumn<QSize>("screen");
    QTest::addColumn<QRect>("free");
    // The start leaves the window where the window manager puts it.
    QTest::newRow("800x600, panel at the bottom") << QSize(800, 600) << QRect(0, 0, 800, 580);
    QTest::newRow("800x600") << QSize(800, 600) << QRect(0, 0, 800, 600);
    // The start puts the window at the corner.
    QTest::newRow("1920x1080 at scale factor 2") << QSize(960, 540) << QRect(0, 0, 960, 540);
    QTest::newRow("room to spare") << QSize(1024, 768) << QRect(0, 0, 1024, 768);
}

// A window manager that says it tells frames before a window shows and never does
// (fluxbox), and draws a 20-pixel title bar the game hears of only after the show. The
// window shows with room for a frame, so the window manager can put its title bar on the
// screen, and is fitted again at most once when its own frame is known.
void TestShell::windowedStartLeavesRoomForTheTitleBar() {
    QFETCH(QSize, screen);
    QFETCH(QRect, free);
    GameFixture f(screen);
    f.availableArea = free;
    const QMargins drawn(1, 20, 1, 1);
    constexpr qint64 toldAt = 100;
    f.display.setWindowManager(
        {[] { return std::optional<bool>(true); }, [](QWidget&) { return std::nullopt; }, {}});
    f.display.setFrameReader([&f, drawn](const QWidget& window) {
        return window.isVisible() && !window.isFullScreen() && f.clock.now() >= toldAt ? drawn
                                                                                       : QMargins();
    });
    brackmoor& w = f.create();
    ShownGeometries places(w);
    w.Form_Load();
    QCoreApplication::processEvents();
    QVERIFY(!places.seen.isEmpty());
    const QSize shown = places.seen.first().size().grownBy(drawn);
    QVERIFY2(shown.width() <= free.width() && shown.height() <= free.height(),
             qPrintable(QStringLiteral("%1x%2").arg(shown.width()).arg(shown.height())));

    f.clock.advance(toldAt + 100);
    QCoreApplication::processEvents();
    const QRect frame = w.geometry().marginsAdded(drawn);
    QVERIFY(frame.width() <= free.width() && frame.height() <= free.height());
    if (w.canvas->scale() < 1.0)
        QVERIFY(frame.width() >= free.width() - 1 || frame.height() >= free.height() - 1);
    // Sizes only: the headless platform moves a window by a frame of its own as well.
    QVector<QSize> sizes;
    for (const QRect& place : places.seen)
        if (sizes.isEmpty() || sizes.last() != place.size())
            sizes << place.size();
    QVERIFY2(sizes.size() <= 2, qPrintable(QString::number(sizes.size())));
}

void TestShell::shutDownRunsOnceFromEitherExit() {
    for (const bool fromMenu : {true, false}) {
        GameFixture f;
        f.store("bank", "7000");
        f.store("currentplayer", "Jack");
        brackmoor& w = f.start();
        f.mod->setresolution(800, 600);
        w.tmrlineflash->setEnabled(true);
        w.Timerwincounter->setEnabled(true);
        w.tmrautospin->setEnabled(true);
        f.settings.clearWrites();
        f.sound.clear();
        if (fromMenu)
            w.xit_Click();
        else
            w.close();
        w.close(); // a second request changes nothing
        w.Form_QueryUnload();

        QCOMPARE(keysWritten(f.settings), slotKeysShutDownOrder);
        QCOMPARE(f.stored("bank"), QString("7000"));
        QCOMPARE(f.stored("currentplayer"), QString("Jack"));
        // The click sounds even with sound off, once.
        QCOMPARE(f.sound.clips(), QVector<int>({int(Clip::clicksound)}));
        QVERIFY(!f.display.isGameMode());
        QVERIFY(runningTimers(w).isEmpty());
        QCOMPARE(f.programEnds, 1);
        QVERIFY(w.hasClosed());
    }
}

void TestShell::closeSettlesOpenStakesIntoTheCredit() {
    GameFixture f;
    f.store("bank", "1000");
    brackmoor& w = f.start();
    int32_t& bank = f.mod->bank;
    // An open gamble: the stake left the credit at the gamble's entry.
    w.atrisk = 400;
    bank -= 400;
    w.pandouble->show();
    // A free-spin total not yet taken.
    w.freespinson = -1;
    w.freespinwin = 250;
    w.Form_QueryUnload();
    QCOMPARE(f.stored("bank"), QString("1250"));
    QCOMPARE(w.atrisk, 0);
    QCOMPARE(w.freespinwin, 0);
}

void TestShell::soundBankGuardsEveryClipButTheShutDownClick() {
    GameFixture f;
    brackmoor& w = f.start();
    SoundBank& bank = w.sounds;
    QCOMPARE(int(SoundBank::clips().size()), 32);
    for (Clip clip : SoundBank::clips())
        QVERIFY2(!bank.buffer(clip).isEmpty(), qPrintable(QString::number(int(clip))));

    f.sound.clear();
    f.mod->soundonoff = 0;
    bank.play(Clip::spinsound);
    bank.playLooped(Clip::freespinmusic);
    QVERIFY(f.sound.requests().isEmpty());
    bank.stop(); // a stop does not ask about the setting
    bank.playAlways(Clip::clicksound);
    f.mod->soundonoff = 1; // only -1 means on
    bank.play(Clip::spinsound);
    f.mod->soundonoff = -1;
    bank.playLooped(Clip::freespinmusic);
    bank.play(Clip::reelstopsound);
    const QVector<RecordingSoundOutput::Request> expected = {{0, false},
                                                             {int(Clip::clicksound), false},
                                                             {int(Clip::freespinmusic), true},
                                                             {int(Clip::reelstopsound), false}};
    QCOMPARE(f.sound.requests(), expected);
    QCOMPARE(SoundBank::steptone(6), Clip::steptone6);
    QCOMPARE(SoundBank::scattersound(4), Clip::scattersound4);
    QCOMPARE(SoundBank::winsound(11), Clip::winsound11);
}

void TestShell::buttonRestorerUndoesPressedLooks() {
    GameFixture f;
    brackmoor& w = f.start();
    for (PictureButton* b : {w.btnspin, w.autoplayon, w.doublebutton, w.btnoptions, w.coinsin})
        b->hide();
    w.btnbet->setEnabled(false);
    w.doublebutton->setEnabled(false);
    f.clock.advance(200);
    for (PictureButton* b : {w.btnspin, w.autoplayon, w.doublebutton, w.btnoptions})
        QVERIFY(!b->isHidden());
    QVERIFY(w.coinsin->isHidden()); // not the restorer's
    QVERIFY(isOwnEnabled(w.btnbet));
    QVERIFY(!isOwnEnabled(w.doublebutton)); // shown, not enabled
}

QTEST_MAIN(TestShell)
#include "test_shell.moc"
