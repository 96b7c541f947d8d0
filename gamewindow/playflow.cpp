// Between spins: autoplay and the idle clock, coin-in, bet and lines, the win
// count-up and the main window's side of the free spins.
#include "gamewindow/brackmoor.h"

#include "gamecore/modbrackmoor.h"
#include "platform/clock.h"
#include "platform/messagebox.h"
#include "platform/platform.h"
#include "platform/settingsstore.h"
#include "shared/checked.h"
#include "shared/credit.h"
#include "spinoutcome/moneypath.h"
#include "spinoutcome/paytable.h"

namespace {

constexpr int32_t coinValue = 5000; // credits a coin-in adds
constexpr int coinInPause = 200;
constexpr int16_t freeSpinIdleTicks = 25; // idle ticks before the next free spin
constexpr int16_t bannerTicks = 20;

struct LinesStep {
    int16_t linesplayed;
    Clip tone;
};
constexpr LinesStep linesCycle[] = {{1, Clip::steptone1},
                                    {5, Clip::steptone2},
                                    {10, Clip::steptone3},
                                    {15, Clip::steptone4},
                                    {25, Clip::steptone5}};

// The count-up's next step, by the amount counted so far: the step of the first row
// whose bound the amount does not pass. Past 450 the step falls back from 80 to 60.
struct CountStep {
    int32_t upTo;
    int16_t step;
};
constexpr CountStep countSteps[] = {{0, 0},     {100, 10},   {120, 20},  {150, 30},
                                    {200, 40},  {300, 50},   {450, 80},  {600, 60},
                                    {700, 100}, {1000, 150}, {1500, 200}};
constexpr int16_t largestCountStep = 500;

int16_t countStepFor(int32_t counted) {
    for (const CountStep& row : countSteps)
        if (counted <= row.upTo)
            return row.step;
    return largestCountStep;
}

const QString autoplayNotice =
    QStringLiteral(" ..............PLEASE READ.................\r"
                   " When you use this function all other Functions are\r"
                   "   unavailable to you until you turn the Autoplay OFF \r"
                   " To turn Autoplay OFF Click on the Auto On/Off button.\r"
                   "  \r"
                   "  This message will not appear again");

} // namespace

// ---- autoplay and the clocks ---------------------------------------------------------

void brackmoor::autoplayon_MouseDown() {
    // Once the close has begun (and after every yield below, where it may begin) no
    // click, key or tick of the play flow acts: the saved slot is the last word.
    if (lock.closing())
        return;
    // The jackpot feature gives autoplay back at its end as the trigger found it; a
    // press queued before its bar went away changes nothing. Autoplay would also spin
    // away an open gamble's stake.
    if (lock.jackpotRunning() || lock.gamblePanelOpen())
        return;
    autoplayon->hide();
    checked::add(autoplaytoggle, 1);
    if (autoplaytoggle > 1)
        autoplaytoggle = 0;
    if (autoplaytoggle == 0) {
        yield();
        if (lock.closing())
            return;
        autoplay = 0;
        // Inside a spin the buttons come back with the spin's own end, not in its
        // middle, where the options window could be opened on a half-booked spin.
        if (!lock.spinRunning()) {
            btnspin->setEnabled(true);
            btnbet->setEnabled(true);
            payline->setEnabled(true);
            btnoptions->setEnabled(true);
            coinsin->setEnabled(true);
        }
        tmrautospin->setEnabled(false);
        KeyPreview = true;
        return;
    }
    checked::parse(m_mod.noticeValue(Modbrackmoor::Notice::autoplay).toStdString(), autoplaynotice);
    if (autoplaynotice == 0) {
        MessageBoxRequest notice;
        notice.text = autoplayNotice;
        notice.icon = BoxIcon::Information;
        m_platform.boxes.show(notice);
        if (lock.closing())
            return;
    }
    autoplaynotice = -1;
    m_mod.markNoticeShown(Modbrackmoor::Notice::autoplay);
    tmrautospin->setEnabled(true);
    autoplay = 10;
    btnstartall->setValue(true);
}

void brackmoor::autoplayon_MouseUp() {
    autoplayon->show();
}

void brackmoor::tmrautospin_Timer() {
    if (lock.closing())
        return;
    if (autoplay > 0 && idleticks >= autospindelay && !lock.spinRunning() &&
        !lock.gamblePanelOpen()) {
        idleticks = 0;
        btnstartall->setValue(true);
    }
}

void brackmoor::tmrtick_Timer() {
    if (lock.closing())
        return;
    if (pandouble->isHidden())
        KeyPreview = true;
    checked::add(idleticks, 1); // stops at 32767
    checked::add(bellticks, 1);
    if (bellticks >= 51)
        bellticks = 1;
    meters.writeJackpotMeters();
    yield();
}

// ---- credit, bet and lines -------------------------------------------------------------

void brackmoor::coinsin_MouseDown() {
    if (freespinson == -1 || lock.closing())
        return;
    sounds.play(Clip::clicksound);
    sounds.stop();
    coinsin->hide();
    yield();
    if (lock.closing())
        return;
    pause(coinInPause);
    {
        const money::BookAs coin(money::Kind::coinIn);
        money::payIn(m_mod.bank, coinValue);
    }
    pannomoney->hide();
    checked::add(m_mod.amountinvested, coinValue);
    meters.writeCreditMeters();
    KeyPreview = true;
    autoplayon->setEnabled(true);
    yield();
}

void brackmoor::coinsin_MouseUp() {
    coinsin->show();
}

void brackmoor::btnbet_MouseDown() {
    // A bet changed inside a spin's yields would be booked without the credit check.
    if (!lock.mayChangeBet())
        return;
    btnbet->hide();
    checked::add(betlevel, 1);
    if (betlevel > 6 || betlevel < 1)
        betlevel = 1;
    sounds.play(SoundBank::steptone(betlevel));
    coinsperline = spinoutcome::coinsForLevel(betlevel, coinsperline);
    lblbet->setCaption(QString::number(coinsperline));
    meters.writeBetMeters();
    yield();
}

void brackmoor::btnbet_MouseUp() {
    btnbet->show();
}

void brackmoor::payline_MouseDown() {
    if (!lock.mayChangeBet())
        return;
    checked::add(linestep, 1);
    if (linestep > 5 || linestep < 1)
        linestep = 1;
    payline->hide();
    const LinesStep& step = linesCycle[linestep - 1];
    sounds.play(step.tone);
    linesplayed = step.linesplayed;
    lbllines->setCaption(QString::number(linesplayed));
    meters.writeBetMeters();
    for (int n = 1; n <= 25; ++n)
        lin[n]->setPicture(linepics.ListImages(n));
    lin[26]->setPicture(linepics.ListImages(1));
    for (int n = linesplayed + 1; n <= 25; ++n)
        lin[n]->setPicture(linepics.ListImages(n + 25));
    for (int cell = 1; cell <= 15; ++cell)
        flasher[cell]->hide();
    m_mod.flashphase = 16; // the loop above leaves its counter one past the last cell
}

void brackmoor::payline_MouseUp() {
    payline->show();
}

// ---- the win count-up --------------------------------------------------------------------

void brackmoor::Timerwincounter_Timer() {
    if (lock.closing())
        return;
    // Under autoplay the next spin can start in this yield; its own meters stand, and
    // counting on would write the last win's count over them.
    const uint32_t spinsBefore = m_spinsStarted;
    yield();
    if (lock.closing() || m_spinsStarted != spinsBefore)
        return;
    if (freespinson == -1) {
        meters.writeWinMeters(freespinwin);
        Timerwincounter->setEnabled(false);
        wincounted = 0;
        countstep = 0;
        takewin->setEnabled(false);
        yield();
        if (lock.closing())
            return;
        Timerrespin->setEnabled(true);
        return;
    }
    // The win on offer, by the gamble's own rule: after the take-win under autoplay the
    // feature total just banked, which the take-win without autoplay shows too;
    // otherwise the last spin's win. A paid spin's start clears the carried total.
    const int32_t target = carriedwin > 0 ? carriedwin : spinwin;
    if (m_mod.winroll == 0)
        wincounted = target;
    checked::add(wincounted, countstep);
    countstep = countStepFor(wincounted);
    if (wincounted >= target) {
        meters.writeWinMeters(target);
        meters.writeCreditMeters();
        Timerwincounter->setEnabled(false);
        wincounted = 0;
    } else {
        meters.writeWinMeters(wincounted);
    }
}

// ---- free spins ----------------------------------------------------------------------------

void brackmoor::tmrfrees_Timer() {
    if (lock.closing())
        return;
    checked::add(bannerticks, 1);
    checked::add(bannerblink, 1);
    if (bannerblink >= 4)
        bannerblink = 0;
    if (bannerticks >= bannerTicks) {
        tmrfrees->setEnabled(false);
        ctlfrees1->hide();
        bannerticks = 0;
        bannerblink = 0;
        ctrlfreesleft1->show();
        spinsleft->show();
        spinsleft->setCaption(QString::number(int32_t(freespinsawarded) - freespinsplayed));
    }
    ctlfrees1->setVisible(bannerblink == 2 || bannerblink == 3);
}

void brackmoor::Timerrespin_Timer() {
    if (lock.closing())
        return;
    yield();
    if (lock.spinRunning() || lock.closing())
        return;
    if (idleticks >= freeSpinIdleTicks) {
        spinsleft->setCaption(QString::number(int32_t(freespinsawarded) - 1 - freespinsplayed));
        idleticks = 0;
        btnstartall->setValue(true);
        if (lock.closing())
            return;
        KeyPreview = false;
    }
}

void brackmoor::takewin_Click() {
    if (lock.closing())
        return;
    sounds.play(Clip::winsound7);
    spacepresses = freespinsplayed = freespinsawarded = 0;
    wincounted = 0;
    countstep = idleticks = 0;
    freespinson = 0;
    meters.writeWinMeters(freespinwin);
    // A total that cannot be paid stays where it was, never cleared unpaid.
    const int32_t paid = freespinwin;
    if (money::settle(m_mod.bank, freespinwin) == money::Booking::refused)
        carriedwin = 0;
    else
        carriedwin = paid;
    meters.writeCreditMeters();
    spinsleft->hide();
    autoplayon->setEnabled(true);
    coinsin->setEnabled(true);
    payline->setEnabled(true);
    btnspin->setEnabled(true);
    btnbet->setEnabled(true);
    freespinscompleted1->hide();
    panfreespin->show();
    lbllast->show();
    takewin->setEnabled(false);
    takewin->hide();
    if (autoplay == 10) {
        btnoptions->setEnabled(false);
    } else {
        btnoptions->setEnabled(true);
        tmrautospin->setEnabled(false);
        doublebutton->setEnabled(true);
        KeyPreview = true;
    }
}
