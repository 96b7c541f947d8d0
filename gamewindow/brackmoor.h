// The main window: every control of the game screen, the game state of one spin and
// its features, the twelve timers and the sound bank. The game's procedures are its
// member functions, named control_event as the game names them; they are split over
// several source files by the part of the game they belong to.
#pragma once

#include "gamecore/gametimers.h"
#include "gamecore/maincontrols.h"
#include "gamecore/meters.h"
#include "gamecore/playlock.h"
#include "gamecore/seam.h"
#include "gamecore/sharedflags.h"
#include "gamecore/soundbank.h"
#include "shared/gamestate.h"
#include "spinoutcome/outcomerecords.h"

#include <QMargins>
#include <QWidget>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class Modbrackmoor;
struct Platform;
class WinDisplay;
class JackpotFeature;
class Gamble;
class SideWindows;
class FrameWatch;

class brackmoor : public QWidget,
                  public GameState,
                  public spinoutcome::OutcomeRecords,
                  public MainControls,
                  public GameTimers,
                  public SharedFlags {
    Q_OBJECT
  public:
    brackmoor(Platform& platform, Modbrackmoor& mod);
    ~brackmoor() override;

    // ---- life cycle ----
    void Form_Load();
    // The one close procedure: the title-bar close and EXIT both come here, once.
    void Form_QueryUnload();
    void xit_Click();
    // When the toolkit ends the process itself (the display connection broke): the
    // close's settling and save alone, the window being past use.
    void saveBeforeForcedEnd();

    // ---- the spin ----
    void btnspin_MouseDown();
    void btnspin_MouseUp();
    void btnstartall_Click();
    void Form_KeyPress(int16_t& KeyAscii);
    // The spin-start reset before every draw of a spin.
    void pickreel1();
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

    // True from a spin's first step to its last: no second spin, no bet or lines
    // change, no close and no options window may start inside it.
    bool spinRunning() const { return lock.spinRunning(); }

    // Follows the display mode: the game's layout full screen, scaled and centred, or
    // a normal window at 1:1 (smaller where the screen leaves less room).
    void applyDisplayMode(bool gameMode);
    // Puts the normal window at the screen's corner, its whole frame on the screen.
    void placeAtCorner();
    bool hasClosed() const { return m_closed; }

    // Settles into `bank` whatever a feature still holds when the window closes, so a
    // close never loses credits. Each feature adds its own.
    CloseSettlements closeSettlements;

    SoundBank sounds;
    Meters meters;
    PlayLock lock;
    // What the features may touch; each feature is made over it.
    Seam seam;
    std::unique_ptr<WinDisplay> winDisplay;
    std::unique_ptr<JackpotFeature> jackpot;
    std::unique_ptr<Gamble> gamble;
    std::unique_ptr<SideWindows> sideWindows;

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
    void moveEvent(QMoveEvent* event) override;

  private:
    void createControls();
    void createTimers();
    void wireWinDisplay();
    void wireJackpot();
    void wireGamble();
    void wireSideWindows();
    void placeCanvas();
    void fitWindow();
    void fitWindow(QMargins frame);
    void placeBeforeShowing(bool atCorner);
    void followFrame();
    void settleAndSave();
    int clipLengthMs(Clip clip) const;
    void spinRoutine(bool mouseEntry);
    void acceptSpin();
    void jackpotTrigger();
    void freeSpinTrigger();
    void freeSpinBookkeeping();
    void endFreeSpins();
    void yield();
    void pause(int milliseconds);

    Platform& m_platform;
    Modbrackmoor& m_mod;
    bool m_closed = false;
    bool m_closePending = false; // a close asked for inside a spin, carried out after it
    // The accepted draw's win is booked into `total` at once, but reaches the credit (or
    // the free-spin total) only after the reels have stopped; true in between.
    bool m_drawnWinUnpaid = false;
    // Counts the spins that went ahead, so a step that yields can tell a spin ran inside.
    uint32_t m_spinsStarted = 0;
    // The normal window's layout scale, below 1 where the screen is too small for it,
    // and the window manager's frame it was worked out with.
    double m_fitScale = 1.0;
    QMargins m_fittedFrame;
    // The frame the window manager said it would draw, asked before the window showed.
    std::optional<QMargins> m_frameTold;
    bool m_cornered = false;  // placed by placeAtCorner: kept there as its frame changes
    QMargins m_corneredFrame; // its own frame when last placed: none if only expected
    std::unique_ptr<FrameWatch> m_frameWatch;
};
