// The main window: every control of the game screen, the game state of one spin and
// its features, the twelve timers and the sound bank. The game's procedures are its
// member functions, named control_event as the game names them; they are split over
// several source files by the part of the game they belong to.
#pragma once

#include "gamewindow/soundbank.h"
#include "shared/controls.h"
#include "shared/gamestate.h"
#include "spinoutcome/features.h"
#include "spinoutcome/outcomerecords.h"

#include <QWidget>

#include <array>
#include <functional>
#include <memory>
#include <vector>

class GameTimer;
class Modbrackmoor;
struct Platform;

class brackmoor : public QWidget, public GameState, public spinoutcome::OutcomeRecords {
    Q_OBJECT
  public:
    brackmoor(Platform& platform, Modbrackmoor& mod);
    ~brackmoor() override;

    // ---- life cycle ----
    void Form_Load();
    // The one close procedure: the title-bar close and EXIT both come here, once.
    void Form_QueryUnload();
    void xit_Click();

    // ---- the spin ----
    void btnspin_MouseDown();
    void btnspin_MouseUp();
    void btnstartall_Click();
    void Form_KeyPress(int16_t& KeyAscii);
    void pickreel1();
    void pickreel2();
    void pickreel3();
    void pickreel4();
    void pickreel5();
    void evaluatespin();
    void spinreels();

    // ---- autoplay and the clocks ----
    void autoplayon_MouseDown();
    void autoplayon_MouseUp();
    void tmrautospin_Timer();
    void tmrtick_Timer();
    void tmrshowbuttons_Timer();

    // ---- credit, bet and lines ----
    void coinsin_MouseDown();
    void coinsin_MouseUp();
    void btnbet_MouseDown();
    void btnbet_MouseUp();
    void payline_MouseDown();
    void payline_MouseUp();

    // ---- win count-up and free spins ----
    void Timerwincounter_Timer();
    void tmrfrees_Timer();
    void Timerrespin_Timer();
    void takewin_Click();

    // The jackpot feature's flag phase; until the feature is built it gives the game
    // straight back.
    void tmrbell_Timer();

    // True from a spin's first step to its last: no second spin, no bet or lines
    // change, no close and no options window may start inside it.
    bool spinRunning() const { return m_spinRunning; }

    // Follows the display mode: the game's layout full screen, scaled and centred, or
    // a normal window at 1:1.
    void applyDisplayMode(bool gameMode);
    bool hasClosed() const { return m_closed; }

    // Settles into `bank` whatever a feature still holds when the window closes, so a
    // close never loses credits. Each feature adds its own.
    std::vector<std::function<void()>> closeSettlements;

    // ---- controls ----
    Form* canvas = nullptr;
    PictureBox *Picture1 = nullptr, *Picture2 = nullptr, *Picture3 = nullptr, *Picture4 = nullptr,
               *Picture5 = nullptr;
    Image *reel1 = nullptr, *reel2 = nullptr, *reel3 = nullptr, *reel4 = nullptr, *reel5 = nullptr;
    std::array<PictureBox*, 16> flasher{}; // cell boxes 1 .. 15
    std::array<Image*, 27> lin{};          // line markers 1 .. 26
    std::array<LineShape*, 7> Lineflash{}; // pay-line segments 1 .. 6
    PictureBox* panfreespin = nullptr;     // the button bar
    PictureButton *coinsin = nullptr, *payline = nullptr, *btnbet = nullptr, *btnspin = nullptr,
                  *doublebutton = nullptr, *autoplayon = nullptr;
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
    std::unique_ptr<GameTimer> tmrshowbuttons, tmrtick, tmrautospin, Timerwincounter, Timerrespin,
        Timer4, tmrfrees, tmrshowjackpot, tmrdecidejackpot, tmrbell, Timerscatters, tmrlineflash;

    // While true the window sees every key first and the space bar can spin.
    bool KeyPreview = true;

    SoundBank sounds;

    // Display cursors of the win displays, cleared by every paid spin's start.
    int16_t scatterframe = 0;
    int16_t animframe = 0;
    int16_t flashticks = 0;

    // The ball run's start state, left by the jackpot trigger for the jackpot feature.
    spinoutcome::JackpotRun jackpotrun;

    // Values kept between calls of one procedure, zero at program start.
    int16_t autoplaytoggle = 0; // autoplayon_MouseDown
    int16_t autoplaynotice = 0; // autoplayon_MouseDown
    int16_t linestep = 0;       // payline_MouseDown
    int16_t bannerticks = 0;    // tmrfrees_Timer
    int16_t bannerblink = 0;    // tmrfrees_Timer

  protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    void createControls();
    void createTimers();
    void placeCanvas();
    void writeCreditMeters();
    void writeWinMeters(int32_t amount);
    void writeBetMeters();
    void spinRoutine(bool mouseEntry);
    void drawReel(int reel);
    void acceptSpin();
    void jackpotTrigger();
    void freeSpinTrigger();
    void freeSpinBookkeeping();
    void endFreeSpins();
    void yield();
    void pause(int milliseconds);

    Platform& m_platform;
    Modbrackmoor& m_mod;
    bool m_closing = false;
    bool m_closed = false;
    bool m_closePending = false; // a close asked for inside a spin, carried out after it
    bool m_spinRunning = false;
    bool m_redraw = false; // the pay-out control refused the draw: draw again
};
