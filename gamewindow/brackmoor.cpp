#include "gamewindow/brackmoor.h"

#include "gamble/gamble.h"
#include "gamecore/modbrackmoor.h"
#include "jackpot/jackpotfeature.h"
#include "platform/displaymode.h"
#include "platform/messagebox.h"
#include "platform/platform.h"
#include "sidewindows/sidewindows.h"
#include "spinoutcome/moneypath.h"
#include "windisplay/windisplay.h"

#include <utility>

brackmoor::brackmoor(Platform& platform, Modbrackmoor& mod)
    : sounds(platform.sound, mod.soundonoff), meters(*this, *this, mod),
      lock(*this), seam{platform, *this, *this,  mod,  sounds,          *this,
                        *this,    *this, meters, lock, closeSettlements},
      m_platform(platform), m_mod(mod) {
    setWindowTitle(QStringLiteral("Slots_Brackmoor"));
    setWindowIcon(QIcon(Picture(QStringLiteral("icon")).pixmap({32, 32})));
    setAutoFillBackground(true);
    QPalette black = palette();
    black.setColor(QPalette::Window, Qt::black);
    setPalette(black);
    setFocusPolicy(Qt::StrongFocus);
    createControls();
    createTimers();
    m_frameWatch = std::make_unique<FrameWatch>(platform.display, platform.clock, *this,
                                                [this] { followFrame(); });
    fitWindow();
    m_platform.display.setListener([this](bool gameMode) { applyDisplayMode(gameMode); });

    winDisplay = std::make_unique<WinDisplay>(seam);
    jackpot = std::make_unique<JackpotFeature>(seam);
    gamble = std::make_unique<Gamble>(seam);
    sideWindows = std::make_unique<SideWindows>(seam);
    wireWinDisplay();
    wireJackpot();
    wireGamble();
    wireSideWindows();

    // A free-spin total reaches the credit only at the take-win.
    closeSettlements.push_back([this] { money::settle(m_mod.bank, freespinwin); });
    m_mod.ledger.holds("free-spin total", freespinwin);
    // A close between a spin's draw and its payment (the display lost in the middle of
    // the reels, say) pays the win, so the saved credit agrees with the saved total.
    closeSettlements.push_back([this] {
        if (!std::exchange(m_drawnWinUnpaid, false))
            return;
        const money::BookAs won(freespinson == -1 ? money::Kind::freeSpinWin
                                                  : money::Kind::spinWin);
        money::payIn(m_mod.bank, spinwin);
    });

    // A save that did not reach the disk is told, not lost in silence: the player can
    // still free the disk or the file before the game ends.
    m_mod.onSaveFailed = [this](const QString& failure) {
        // The close's save is final: nothing may tick inside the box and change the
        // money after it.
        if (lock.closing())
            for (GameTimer* timer : allTimers())
                timer->setEnabled(false);
        MessageBoxRequest box;
        // Only what is known: one file that cannot be written keeps both as they were at
        // their last save, so nothing since then is stored in either.
        // A store that names no file gets the first line alone.
        box.text = QStringLiteral("The game could not be saved.");
        if (!failure.isEmpty())
            box.text += QStringLiteral("\r") + failure +
                        QStringLiteral("\rWhat changed since the last save is not stored.");
        box.icon = BoxIcon::Exclamation;
        m_platform.boxes.show(box);
    };
}

brackmoor::~brackmoor() {
    m_mod.ledger.forget(freespinwin);
    m_mod.onSaveFailed = {};
    m_platform.display.setListener({});
}

void brackmoor::createControls() {
    buildControls(this);
    coinsin->onMouseDown = [this](Qt::MouseButton) { coinsin_MouseDown(); };
    coinsin->onMouseUp = [this](Qt::MouseButton) { coinsin_MouseUp(); };
    payline->onMouseDown = [this](Qt::MouseButton) { payline_MouseDown(); };
    payline->onMouseUp = [this](Qt::MouseButton) { payline_MouseUp(); };
    btnbet->onMouseDown = [this](Qt::MouseButton) { btnbet_MouseDown(); };
    btnbet->onMouseUp = [this](Qt::MouseButton) { btnbet_MouseUp(); };
    btnspin->onMouseDown = [this](Qt::MouseButton) { btnspin_MouseDown(); };
    btnspin->onMouseUp = [this](Qt::MouseButton) { btnspin_MouseUp(); };
    autoplayon->onMouseDown = [this](Qt::MouseButton) { autoplayon_MouseDown(); };
    autoplayon->onMouseUp = [this](Qt::MouseButton) { autoplayon_MouseUp(); };
    btnstartall->onClick = [this] { btnstartall_Click(); };
    xit->onClick = [this] { xit_Click(); };
    takewin->onClick = [this] { takewin_Click(); };
}

void brackmoor::createTimers() {
    GameTimers::createTimers(m_platform.clock);
    setTick(tmrshowbuttons, [this] { tmrshowbuttons_Timer(); });
    setTick(tmrtick, [this] { tmrtick_Timer(); });
    setTick(tmrautospin, [this] { tmrautospin_Timer(); });
    setTick(Timerwincounter, [this] { Timerwincounter_Timer(); });
    setTick(Timerrespin, [this] { Timerrespin_Timer(); });
    setTick(tmrfrees, [this] { tmrfrees_Timer(); });
    tmrshowbuttons->setEnabled(true);
}
