// Hands each feature its timers' ticks and the events of the main-window controls it
// answers. One function per feature, so each feature's wiring stands in one place.
#include "gamewindow/brackmoor.h"

#include "gamble/gamble.h"
#include "jackpot/jackpotfeature.h"
#include "sidewindows/sidewindows.h"
#include "windisplay/windisplay.h"

void brackmoor::wireWinDisplay() {
    setTick(tmrlineflash, [this] { winDisplay->tmrlineflash_Timer(); });
    setTick(Timer4, [this] { winDisplay->Timer4_Timer(); });
    setTick(Timerscatters, [this] { winDisplay->Timerscatters_Timer(); });
    viewpaylines->onClick = [this] { winDisplay->viewpaylines_Click(); };
    for (int n = 1; n <= 26; ++n)
        lin[std::size_t(n)]->onMouseMove = [this, n] { winDisplay->lin_MouseMove(n); };
    Btnreturn2game->onClick = [this] { winDisplay->Btnreturn2game_Click(); };
}

void brackmoor::wireJackpot() {
    setTick(tmrbell, [this] { jackpot->tmrbell_Timer(); });
    setTick(tmrdecidejackpot, [this] { jackpot->tmrdecidejackpot_Timer(); });
    setTick(tmrshowjackpot, [this] { jackpot->tmrshowjackpot_Timer(); });
}

void brackmoor::wireGamble() {
    doublebutton->onMouseDown = [this](Qt::MouseButton) { gamble->doublebutton_MouseDown(); };
    doublebutton->onMouseUp = [this](Qt::MouseButton) { gamble->doublebutton_MouseUp(); };
}

void brackmoor::wireSideWindows() {
    sideWindows->window = WindowServices::over(*this);
    sideWindows->window.toCorner = [this] { placeAtCorner(); };
    // The menu opens on a mere pointer movement over MENU, no button held.
    btnopenmenu->setMouseTracking(true);
    btnopenmenu->onMouseMove = [this] { sideWindows->btnopenmenu_MouseMove(); };
    canvas->onMouseMove = [this] { sideWindows->Form_MouseMove(); };
    btnoptions->onClick = [this] { sideWindows->btnoptions_Click(); };
    about->onClick = [this] { sideWindows->about_Click(); };
    mnuviewpaytable->onClick = [this] { sideWindows->mnuviewpaytable_Click(); };
}
