/*
 * Builds and runs the options window over the game state shared in m_seam.mod. Form_Load saves,
 * names the six slots from the settings store, selects the slot in use and mirrors its settings
 * into the option groups; choosing another slot resets the slot part of mod to first-start values,
 * loads it and redraws the statistics and groups. Option clicks write straight into mod, and every
 * way out (OK, title bar, delete, screen size) goes through unload, whose Form_QueryUnload saves
 * and re-enables the main window. Player input runs through runProcedure, while selecting from
 * code runs the stored click procedure directly.
 */
#include "sidewindows/brackmooroptions.h"

#include "gamecore/modbrackmoor.h"
#include "gamecore/seam.h"
#include "gamecore/windowservices.h"
#include "platform/displaymode.h"
#include "platform/messagebox.h"
#include "platform/settingsstore.h"
#include "shared/controls.h"
#include "sidewindows/statistics.h"
#include "spinoutcome/moneypath.h"

#include <QPainter>

namespace {

// The main window's caption: this prefix, then the player's name in capitals.
const QString mainCaption = QStringLiteral("Current Player       ");

FontSpec fontOf(const char* family, double points, bool bold) {
    return {QLatin1String(family), points, bold};
}
const FontSpec frameFont = fontOf("Times New Roman", 11.25, true);
const FontSpec wideButtonFont = fontOf("Comic Sans MS", 14.25, true);
const FontSpec slotNameFont = fontOf("MS Sans Serif", 9.75, false);
const FontSpec statisticsFont = fontOf("Comic Sans MS", 8.25, true);
const FontSpec plainFont = fontOf("MS Sans Serif", 8.25, false);

// The single border of a label, drawn beneath it.
class LabelBorder final : public QWidget, public Control {
  public:
    explicit LabelBorder(QWidget* parent) : QWidget(parent), Control(this, true) {
        // Clicks pass through the border to whatever lies beneath it.
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setPen(Qt::black);
        // A one-pixel pen draws a QRect's right and bottom edges one pixel outside its width and
        // height, so the rectangle is shrunk by one to keep all four edges on the widget.
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
    }
};

Frame* frame(QWidget* parent, const QString& caption, int left, int top, int width, int height) {
    auto* f = new Frame(parent, caption);
    f->setFontSpec(frameFont);
    f->Move(left, top, width, height);
    return f;
}

Label* label(QWidget* parent, const QString& caption, int left, int top, int width, int height,
             const FontSpec& font, bool border = false) {
    if (border) {
        // The border is created before the label, so the label, a later sibling, stacks over it.
        auto* box = new LabelBorder(parent);
        box->Move(left, top, width, height);
    }
    auto* l = new Label(parent);
    l->setFontSpec(font);
    l->setCaption(caption);
    l->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // The text stands clear of the border, as a bordered label's does.
    l->Move(left + (border ? 30 : 0), top, width - (border ? 30 : 0), height);
    return l;
}

void colour(QWidget* w, const QColor& color) {
    QPalette p = w->palette();
    p.setColor(QPalette::WindowText, color);
    p.setColor(QPalette::ButtonText, color);
    p.setColor(QPalette::Text, color);
    w->setPalette(p);
}

OptionButton* option(QWidget* parent, const QString& caption, int left, int top, int width,
                     int height, const FontSpec& font = plainFont) {
    auto* o = new OptionButton(parent, caption);
    o->font = font;
    o->Move(left, top, width, height);
    return o;
}

CommandButton* command(QWidget* parent, const QString& caption, int left, int top, int width,
                       int height, const FontSpec& font = plainFont) {
    auto* b = new CommandButton(parent, caption);
    b->font = font;
    b->Move(left, top, width, height);
    return b;
}

// Option captions show a name as typed: "&" is no shortcut there.
QString literalOptionText(const QString& text) {
    QString shown = text;
    shown.replace(QLatin1Char('&'), QLatin1String("&&"));
    return shown;
}

QString upperName(const std::string& name) {
    return QString::fromStdString(name).toUpper();
}

// A group with nothing selected: an exclusive group keeps one option on by itself.
void clearGroup(const std::initializer_list<OptionButton*>& group) {
    // Null entries and options already unchecked are skipped.
    for (OptionButton* o : group) {
        if (!o || !o->isChecked())
            continue;
        // An auto-exclusive option that is the group's only checked one cannot be unchecked, so
        // exclusivity is lifted for the uncheck and restored right after.
        o->setAutoExclusive(false);
        o->setChecked(false);
        o->setAutoExclusive(true);
    }
}

} // namespace

brackmooroptions::brackmooroptions(Seam& seam, WindowServices& mainWindow)
    : SideWindow(seam.platform, mainWindow.owner ? mainWindow.owner() : nullptr, 8580, 5745),
      m_seam(seam), m_main(mainWindow) {
    setWindowTitle(QStringLiteral("Brackmoor Options"));
    createControls();
}

void brackmooroptions::createControls() {
    QWidget* window = surface();
    Framemain = frame(window, QStringLiteral("Brackmoor Options"), 0, 120, 8595, 5415);
    // The run of spaces leaves room for the name box, which is placed over the middle of this
    // label.
    lblplayername = label(Framemain,
                          QStringLiteral("Input Players Name") + QString(36, QLatin1Char(' ')) +
                              QStringLiteral("Then Enter"),
                          240, 360, 4200, 255, plainFont);
    player1 = new TextBox(Framemain);
    player1->font = plainFont;
    player1->Move(1900, 240, 1455, 375);
    lblcurrentplayer = label(Framemain, QString(), 100, 720, 3375, 300, statisticsFont, true);
    lblcurrentplayer->setForeColor(Qt::red);

    // Wider than the slot names' boxes were drawn, up to the statistics, and the speed and
    // "Loose" options a little wider too: the look-alike typefaces run wider, and a name
    // of twelve capitals must still show whole.
    for (int i = 1; i <= 6; ++i) {
        // Index 0 is never created; slot i sits 360 below slot i - 1, so slot 3 is at top 1920.
        machine[i] = option(Framemain, QStringLiteral(" "), 100, 1200 + 360 * (i - 1), 1880, 300,
                            slotNameFont);
        colour(machine[i], Qt::red);
        // This registers machine_Click as the procedure select() runs from code.
        whenClicked(machine[i], [this, i] { machine_Click(int16_t(i)); });
        // This replaces the onClick that whenClicked set, so only the player's click skips the
        // slot in use; select() still runs the unguarded machine_Click, which Form_Load relies on
        // to load the slot in use.
        machine[i]->onClick = [this, i] {
            runProcedure([this, i] {
                // The player's click on the slot in use would reload it and drop the
                // settings changed since the opening: it does nothing.
                if (slotNumber() != i)
                    machine_Click(int16_t(i));
            });
        };
    }

    // The order here is the statistics order of statisticsLines and of the panel's lines; the rows
    // share the slot options' 360 spacing from top 1200.
    Label** lines[] = {&lblgames,    &lblwager,     &lbltotalwon, &lblwinlose,  &lblreturned,
                       &lblinvested, &lblfreespins, &lblgrandwon, &lblmajorwon, &lblminorwon};
    for (int k = 0; k < 10; ++k)
        *lines[k] = label(Framemain, QString(), k < 6 ? 2000 : 2010, 1200 + 360 * k,
                          k == 0 ? 2505 : 2500, 300, statisticsFont, true);

    Label1 =
        label(Framemain, QStringLiteral("    Total won does not include any funds from jackpots."),
              120, 3360, 1695, 855, statisticsFont);
    Label1->setBackColor(Qt::yellow);
    Label1->setWordWrap(true);
    Label1->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    Framecounter = frame(Framemain, QStringLiteral("Win Counter"), 4710, 330, 1600, 930);
    // Index 0 is never created; the captions stay empty until setOptionGroups or wincounter_Click
    // writes one.
    wincounter[1] = option(Framecounter, QString(), 105, 285, 1200, 250);
    wincounter[2] = option(Framecounter, QString(), 105, 600, 1200, 250);
    soundonof = frame(Framemain, QStringLiteral("toggle sound"), 4710, 1380, 1600, 1020);
    sounds[1] = option(soundonof, QStringLiteral(" ON"), 105, 375, 1200, 300);
    sounds[2] = option(soundonof, QStringLiteral(" OFF"), 120, 630, 1300, 300);
    // Sound shows ON before any slot is loaded.
    sounds[1]->setChecked(true);
    Framespeed = frame(Framemain, QStringLiteral("Reel Speed"), 4710, 2350, 3690, 1335);
    for (int k = 0; k <= 4; ++k)
        setspeed[k] = option(Framespeed, QString::number(k + 1), 120 + 600 * k, 360, 450, 300);
    fastslow = label(Framespeed,
                     QStringLiteral("<<<Faster") + QString(23, QLatin1Char(' ')) +
                         QStringLiteral("Slower>>>"),
                     120, 720, 2895, 255, plainFont);
    speedlab = label(Framespeed, QString(), 135, 960, 2535, 270, plainFont);
    payout = frame(Framemain, QStringLiteral("Payout %"), 4740, 3700, 3660, 735);
    Amtpayout[0] = option(payout, QStringLiteral("Realistic"), 120, 360, 1000, 300);
    Amtpayout[1] = option(payout, QStringLiteral("Loose"), 1200, 360, 765, 300);
    Amtpayout[2] = option(payout, QStringLiteral("Dream Machine !!"), 1965, 360, 1635, 300);

    // Each group's procedure is stored for select() and queued through runProcedure for the
    // player's click.
    for (int i = 1; i <= 2; ++i) {
        whenClicked(wincounter[i], [this, i] { wincounter_Click(int16_t(i)); });
        whenClicked(sounds[i], [this, i] { sounds_Click(int16_t(i)); });
    }
    for (int k = 0; k <= 4; ++k)
        whenClicked(setspeed[k], [this, k] { setspeed_Click(int16_t(k)); });
    for (int k = 0; k <= 2; ++k)
        whenClicked(Amtpayout[k], [this, k] { Amtpayout_Click(int16_t(k)); });

    btnokplayer = command(Framemain, QStringLiteral("O.K. Close and save changes"), 120, 4800, 4335,
                          435, wideButtonFont);
    btnokplayer->onClick = [this] { runProcedure([this] { btnokplayer_Click(); }); };
    Btndeletedetails = command(Framemain, QStringLiteral("Delete Current Player"), 4680, 4800, 3615,
                               435, wideButtonFont);
    colour(Btndeletedetails, Qt::red);
    Btndeletedetails->onClick = [this] { runProcedure([this] { Btndeletedetails_Click(); }); };

    // Over the top right of the main frame, drawn above it.
    Frame1 = frame(window, QStringLiteral("Screen Size"), 6400, 455, 1980, 2070);
    Frame1->raise();
    cmdorigonal = command(Frame1, QStringLiteral("Origonal Screen Size"), 50, 300, 1900, 300);
    cmdorigonal->onClick = [this] { runProcedure([this] { cmdorigonal_Click(); }); };
    cmdlargescreen = command(Frame1, QStringLiteral("Large Size 800X600"), 50, 800, 1900, 300);
    cmdlargescreen->onClick = [this] { runProcedure([this] { cmdlargescreen_Click(); }); };
    Text1 =
        label(Frame1, QStringLiteral("Note :- Some machines \nmay not support this \noption.\n"),
              100, 1200, 1750, 705, plainFont);
    Text1->setBackColor(Qt::yellow);
    Text1->setForeColor(Qt::red);
    Text1->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    player1->onKeyPress = [this](int& keyAscii) {
        // Only 13, the carriage return, enters the name; every other key reaches the box
        // unchanged.
        if (keyAscii != 13)
            return;
        // Enter never reaches the box, whether the entry runs now or waits its turn.
        keyAscii = 0;
        runProcedure([this] {
            // The queued procedure gets a key of its own, since keyAscii refers to the caller's
            // value and may be gone by the time a waiting procedure runs.
            int16_t key = 13;
            player1_KeyPress(key);
        });
    };
}

std::array<Label*, 10> brackmooroptions::statisticsLines() const {
    // The order must stay that of the lines array in createControls, since writeStatistics pairs
    // these with the panel's lines by index.
    return {lblgames,    lblwager,     lbltotalwon, lblwinlose,  lblreturned,
            lblinvested, lblfreespins, lblgrandwon, lblmajorwon, lblminorwon};
}

void brackmooroptions::whenClicked(OptionButton* o, std::function<void()> procedure) {
    // A second call for the same option replaces the stored procedure.
    m_clickProcedures[o] = procedure;
    o->onClick = [this, procedure] { runProcedure(procedure); };
}

void brackmooroptions::select(OptionButton* o) {
    o->setChecked(true);
    // at() throws std::out_of_range for an option never registered with whenClicked.
    m_clickProcedures.at(o)();
}

int brackmooroptions::slotNumber() const {
    // playerslot is text, so only "1" to "6" match: "3" gives 3, while "03" or an empty string
    // gives 0.
    for (int n = 1; n <= 6; ++n)
        if (m_seam.mod.playerslot == std::to_string(n))
            return n;
    return 0;
}

void brackmooroptions::hideCellBoxes() {
    // The cell boxes are indexed 1 to 15.
    for (int cell = 1; cell <= 15; ++cell)
        m_seam.controls.flasher[cell]->hide();
}

// ---- opening, slot choice, closing ---------------------------------------------------------

void brackmooroptions::Form_Load() {
    // The whole opening is one procedure, so player input arriving meanwhile waits until it has
    // ended.
    runProcedure([this] {
        // Centred on the main window's screen, as the other side windows are.
        centreOn(m_main.owner ? m_main.owner() : nullptr);
        show(); // before the slot choice, which puts the focus in the name box
        activateWindow();

        // This save stores the state as it stands on opening, before any slot is loaded below.
        m_seam.mod.save(Modbrackmoor::SaveOrder::OptionsOpen);

        for (int i = 1; i <= 6; ++i) {
            const QString name = m_seam.platform.settings.read(
                QStringLiteral("brackmoor"), Modbrackmoor::sectionOf(std::to_string(i)),
                QStringLiteral("currentplayer"));
            // An empty name shows Vacant; others show in capitals with "&" kept literal.
            machine[i]->setText(name.isEmpty() ? QStringLiteral("Vacant")
                                               : literalOptionText(name.toUpper()));
        }

        // With no slot in use (0) nothing is selected; otherwise select runs machine_Click for it,
        // which loads it again from the store.
        if (const int n = slotNumber())
            select(machine[n]);
        // Selecting each group's option runs its click, which writes the value back to mod and,
        // for the speed, writes the speed caption.
        setOptionGroups();
        // This runs after machine_Click's slot-choice statistics, so the opening writer's text is
        // the one left showing.
        writeStatistics(true);
    });
}

void brackmooroptions::machine_Click(int16_t Index) {
    // Indexes outside the six slots do nothing.
    if (Index < 1 || Index > 6)
        return;
    Modbrackmoor& mod = m_seam.mod;
    // The slot starts from a first start's values, so a slot never saved takes
    // nothing over from the slot chosen before (its meters, jackpot counts, sound).
    PlayerSlot fresh;
    fresh.machinepay = 4;
    fresh.reelspeed = 1;
    fresh.playerslot = std::to_string(Index);
    // Only the PlayerSlot part of mod is replaced; the rest of Modbrackmoor keeps its state.
    static_cast<PlayerSlot&>(mod) = fresh;
    // A key that is missing or does not convert keeps the first start's value; only
    // the reel speed has a value of its own for that, 1.
    mod.load();

    player1->setFocus();
    m_seam.yield();

    m_seam.meters.writeCreditMeters();
    // A slot with no name leaves only the caption's prefix.
    m_main.setCaption(mainCaption + upperName(mod.currentplayer));

    machine[Index]->setText(mod.currentplayer.empty()
                                ? QStringLiteral("Vacant")
                                : literalOptionText(upperName(mod.currentplayer)));
    writeStatistics(false);
    setOptionGroups();
}

void brackmooroptions::setOptionGroups() {
    PlayerSlot& slot = m_seam.mod;
    // Any winroll other than 1 selects OFF, and its click then stores 0: a stored 5, for example,
    // becomes 0.
    if (slot.winroll == 1) {
        wincounter[1]->setText(QStringLiteral(" ON "));
        select(wincounter[1]);
    } else {
        wincounter[2]->setText(QStringLiteral(" OFF"));
        select(wincounter[2]);
    }

    // A value outside a group's list selects nothing, and nothing of the slot shown
    // before stays selected.
    switch (slot.machinepay) {
    // 4 is Realistic, 3 Loose and 2 Dream Machine; a value such as 1 selects none and stays in
    // mod, since clearing runs no click.
    case 4:
        select(Amtpayout[0]);
        break;
    case 3:
        select(Amtpayout[1]);
        break;
    case 2:
        select(Amtpayout[2]);
        break;
    default:
        clearGroup({Amtpayout[0], Amtpayout[1], Amtpayout[2]});
    }

    // Stored speeds 1, 2, 4, 8 and 10 map to options 1 to 5; 8, for example, selects setspeed[3]
    // and shows "Current Speed =   4".
    switch (slot.reelspeed) {
    case 1:
        select(setspeed[0]);
        break;
    case 2:
        select(setspeed[1]);
        break;
    case 4:
        select(setspeed[2]);
        break;
    case 8:
        select(setspeed[3]);
        break;
    case 10:
        select(setspeed[4]);
        break;
    default:
        clearGroup({setspeed[0], setspeed[1], setspeed[2], setspeed[3], setspeed[4]});
        // With no speed selected, the speed caption is cleared too; a stored 0 is turned into 1
        // only when the window closes.
        speedlab->setCaption(QString());
    }

    switch (slot.soundonoff) {
    // -1 means sound on and 0 off; any other value selects neither.
    case -1:
        select(sounds[1]);
        break;
    case 0:
        select(sounds[2]);
        break;
    default:
        clearGroup({sounds[1], sounds[2]});
    }
}

void brackmooroptions::writeStatistics(bool opening) {
    const statistics::Panel panel = statistics::texts(
        m_seam.mod, opening ? statistics::Writer::opening : statistics::Writer::slotChoice);
    lblcurrentplayer->setCaption(panel.nameLine);
    const auto labels = statisticsLines();
    // statistics::lineCount must not exceed the ten labels.
    for (int k = 0; k < statistics::lineCount; ++k)
        labels[k]->setCaption(panel.lines[k]);
}

void brackmooroptions::btnokplayer_Click() {
    Modbrackmoor& mod = m_seam.mod;
    const Modbrackmoor::OneAction click(mod); // its save, then the close's
    mod.save(Modbrackmoor::SaveOrder::OptionsOpen);
    m_main.setEnabled(true);
    m_main.show();
    hideCellBoxes();
    // A speed of 0, left when no speed option is selected, becomes 1 before the close, so the
    // close's save stores 1; Form_QueryUnload does the same for a title-bar close.
    if (mod.reelspeed == 0)
        mod.reelspeed = 1;
    unload();
}

// Runs on every close, whichever button or the title bar started it.
void brackmooroptions::Form_QueryUnload() {
    Modbrackmoor& mod = m_seam.mod;
    m_main.setEnabled(true);
    hideCellBoxes();
    m_seam.controls.doublebutton->setEnabled(false); // the gamble offer lapses
    if (mod.reelspeed == 0)
        mod.reelspeed = 1;
    // Saved after the speed fix, so a speed of 0 is never what this save stores.
    mod.save(Modbrackmoor::SaveOrder::OptionsClose);
    m_main.show();
}

// ---- name entry ------------------------------------------------------------------------------

void brackmooroptions::player1_KeyPress(int16_t& KeyAscii) {
    if (KeyAscii != 13)
        return;
    // Enter is consumed here as well, so the box never receives it.
    KeyAscii = 0;
    const QString typed = player1->text();
    // Characters as the player sees them, not UTF-16 units.
    const auto length = typed.toUcs4().size();

    Modbrackmoor& mod = m_seam.mod;
    // A refused name leaves mod unchanged: the box is emptied and the name line is written again
    // from the name already stored.
    const auto refuse = [&](const QString& text) {
        MessageBoxRequest box;
        box.text = text;
        box.icon = BoxIcon::Information;
        m_seam.platform.boxes.show(box);
        player1->clear();
        lblcurrentplayer->setCaption(statistics::nameEntryLine(mod));
    };
    // Only an empty entry is refused here; a name of spaces alone has length one or more and is
    // taken.
    if (length < 1) {
        refuse(QStringLiteral("Nothing Entered"));
        return;
    }
    // Twelve characters, such as "ABCDEFGHIJKL", pass; a thirteenth is refused.
    if (length > 12) {
        refuse(QStringLiteral("Name Too Long"));
        return;
    }

    // The name is stored as UTF-8.
    mod.currentplayer = typed.toStdString();
    player1->clear();
    lblcurrentplayer->setCaption(statistics::nameEntryLine(mod));
    m_seam.meters.writeCreditMeters();
    m_main.setCaption(mainCaption + upperName(mod.currentplayer));
    // With no slot in use, the name is still stored and saved but no slot option's caption
    // changes.
    if (const int n = slotNumber())
        machine[n]->setText(literalOptionText(upperName(mod.currentplayer)));
    mod.save(Modbrackmoor::SaveOrder::NameEntry);
}

// ---- machine settings ------------------------------------------------------------------------

void brackmooroptions::Amtpayout_Click(int16_t Index) {
    // The option index maps to the stored payout code; any other index leaves machinepay as it
    // was.
    switch (Index) {
    case 0:
        m_seam.mod.machinepay = 4;
        break;
    case 1:
        m_seam.mod.machinepay = 3;
        break;
    case 2:
        m_seam.mod.machinepay = 2;
        break;
    default:
        break;
    }
}

void brackmooroptions::setspeed_Click(int16_t Index) {
    // The option index picks the stored speed: index 3 stores 8 and shows "Current Speed =   4".
    static constexpr int16_t codes[] = {1, 2, 4, 8, 10};
    if (Index < 0 || Index > 4)
        return;
    m_seam.mod.reelspeed = codes[Index];
    speedlab->setCaption(QStringLiteral("Current Speed =   ") + QString::number(Index + 1));
}

void brackmooroptions::sounds_Click(int16_t Index) {
    // Indexes other than 1 and 2 change nothing.
    if (Index == 1)
        m_seam.mod.soundonoff = -1;
    else if (Index == 2)
        m_seam.mod.soundonoff = 0;
}

void brackmooroptions::wincounter_Click(int16_t Index) {
    // Only the chosen option shows a caption; the other's is cleared.
    if (Index == 1) {
        m_seam.mod.winroll = 1;
        wincounter[1]->setText(QStringLiteral(" ON"));
        wincounter[2]->setText(QString());
    } else if (Index == 2) {
        m_seam.mod.winroll = 0;
        wincounter[2]->setText(QStringLiteral(" OFF"));
        wincounter[1]->setText(QString());
    }
}

// ---- screen size -----------------------------------------------------------------------------

void brackmooroptions::cmdlargescreen_Click() {
    Modbrackmoor& mod = m_seam.mod;
    // The size choice is stored even when the screen already has that resolution.
    mod.sizescreen = 800;
    const QSize screen = m_seam.platform.display.screenSize();
    // Both dimensions must match for the screen to count as already 800 by 600.
    if (screen.width() != 800 || screen.height() != 600) {
        // The full-screen state brings the window to the corner: a move of its own
        // would take the window out of that state again.
        mod.setresolution(800, 600);
        unload();
        return;
    }
    MessageBoxRequest box;
    box.text = QStringLiteral("Already 800 X 600 resolution !!\r");
    box.icon = BoxIcon::Information;
    m_seam.platform.boxes.show(box);
    // Both paths close the window, so the close's save stores the new size.
    unload();
}

void brackmooroptions::cmdorigonal_Click() {
    // The original size resets the resolution and sends the main window to the corner before the
    // window closes.
    m_seam.mod.sizescreen = 600;
    m_seam.mod.resetresolution();
    m_main.toCorner();
    unload();
}

// ---- delete ----------------------------------------------------------------------------------

void brackmooroptions::Btndeletedetails_Click() {
    const Modbrackmoor::OneAction click(m_seam.mod); // the delete's save, then the close's
    MessageBoxRequest ask;
    ask.text = QStringLiteral("Are you sure you want to Delete Current Player's Details ?");
    ask.buttons = BoxButtons::YesNo;
    ask.icon = BoxIcon::Critical;
    ask.defaultNo = true;
    // Any answer but Yes, including the default No, only closes the window; nothing is cleared,
    // though the close still saves.
    if (m_seam.platform.boxes.show(ask) != BoxAnswer::Yes) {
        unload();
        return;
    }
    Modbrackmoor& mod = m_seam.mod;
    // Payout goes back to Realistic, while the name, speed, sound and win counter stay as they
    // were.
    mod.machinepay = 4;
    mod.amountinvested = mod.wager = mod.total = 0;
    // The credit is written off; one the store left below zero is cleared all the same.
    const money::BookAs writeOff(money::Kind::writtenOff);
    if (!money::paid(money::takeOut(mod.bank, mod.bank)))
        mod.bank = 0;
    mod.games = 0;
    mod.howmanyspins = mod.grandwon = mod.majorwon = mod.minorwon = 0;
    // The jackpot sum goes too: left, it would show as a loss of the cleared slot.
    mod.jackpotbank = 0;
    // The cleared slot is saved at once, before the close's own save.
    mod.save(Modbrackmoor::SaveOrder::ShutDown);
    // The credit and bank captions on the main window are blanked rather than rewritten as zero.
    m_seam.controls.Lblcredit->setCaption(QString());
    m_seam.controls.panelbank->setCaption(QString());
    unload();
}
