// The main window: every control of the game screen, the game state of one spin and
// its features, the twelve timers and the sound bank. The game's procedures are its
// member functions, named control_event as the game names them; they are split over
// several source files by the part of the game they belong to.
#pragma once

#include "gamewindow/soundbank.h"
#include "shared/controls.h"
#include "shared/gamestate.h"

#include <QWidget>

#include <array>
#include <functional>
#include <memory>
#include <vector>

class GameTimer;
class Modbrackmoor;
struct Platform;

class brackmoor : public QWidget, public GameState {
    Q_OBJECT
public:
    brackmoor(Platform& platform, Modbrackmoor& mod);
    ~brackmoor() override;

    // ---- life cycle ----
    void Form_Load();
    // The one close procedure: the title-bar close and EXIT both come here, once.
    void Form_QueryUnload();
    void xit_Click();

    // ---- ticks ----
    void tmrshowbuttons_Timer();

    // Follows the display mode: the game's layout full screen, scaled and centred, or
    // a normal window at 1:1.
    void applyDisplayMode(bool gameMode);
    bool hasClosed() const { return m_closed; }

    // Settles into `bank` whatever a feature still holds when the window closes, so a
    // close never loses credits. Each feature adds its own.
    std::vector<std::function<void()>> closeSettlements;

    // ---- controls ----
    Form* canvas = nullptr;
    PictureBox *Picture1 = nullptr, *Picture2 = nullptr, *Picture3 = nullptr,
               *Picture4 = nullptr, *Picture5 = nullptr;
    Image *reel1 = nullptr, *reel2 = nullptr, *reel3 = nullptr, *reel4 = nullptr,
          *reel5 = nullptr;
    std::array<PictureBox*, 16> flasher{};   // cell boxes 1 .. 15
    std::array<Image*, 27> lin{};            // line markers 1 .. 26
    std::array<LineShape*, 7> Lineflash{};   // pay-line segments 1 .. 6
    PictureBox* panfreespin = nullptr;       // the button bar
    PictureButton *coinsin = nullptr, *payline = nullptr, *btnbet = nullptr,
                  *btnspin = nullptr, *doublebutton = nullptr, *autoplayon = nullptr;
    CommandButton* btnstartall = nullptr;
    PictureButton *btnoptions = nullptr, *btnopenmenu = nullptr;
    PictureBox* menupic = nullptr;
    PictureCommand *about = nullptr, *mnuviewpaytable = nullptr, *viewpaylines = nullptr,
                   *xit = nullptr;
    PictureCommand *takewin = nullptr, *Btnreturn2game = nullptr;
    Panel* pannomoney = nullptr;
    PictureBox *ctlfrees1 = nullptr, *ctrlfreesleft1 = nullptr, *freespinscompleted1 = nullptr;
    Label* spinsleft = nullptr;
    Label *panelbank = nullptr, *Lblcredit = nullptr, *LABWIN = nullptr, *lblwin = nullptr,
          *lbllast = nullptr, *lbltotallast = nullptr, *lblbet = nullptr, *lbllines = nullptr,
          *lblgrand = nullptr, *lblmajor = nullptr, *lblminor = nullptr;
    PictureBox* pandouble = nullptr;    // the gamble panel
    PictureBox* jackpotframe = nullptr; // the jackpot board

    PictureBox* reelWindow(int reel) const; // Picture1 .. Picture5
    Image* reelStrip(int reel) const;       // reel1 .. reel5

    // ---- picture lists ----
    const PictureList ImageList2{QStringLiteral("ImageList2"), 19};
    const PictureList ImageList1{QStringLiteral("ImageList1"), 13};
    const PictureList morphing{QStringLiteral("morphing"), 12};
    const PictureList jackpotwin{QStringLiteral("jackpotwin"), 12};
    const PictureList linepics{QStringLiteral("linepics"), 50};
    const PictureList imagelistcards{QStringLiteral("imagelistcards"), 24};

    // ---- timers ----
    std::unique_ptr<GameTimer> tmrshowbuttons, tmrtick, tmrautospin, Timerwincounter,
        Timerrespin, Timer4, tmrfrees, tmrshowjackpot, tmrdecidejackpot, tmrbell, Timerscatters,
        tmrlineflash;

    // While true the window sees every key first and the space bar can spin.
    bool KeyPreview = true;

    SoundBank sounds;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void createControls();
    void createTimers();
    void placeCanvas();
    void writeCreditMeters();

    Platform& m_platform;
    Modbrackmoor& m_mod;
    bool m_closing = false;
    bool m_closed = false;
};
