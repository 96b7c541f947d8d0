// evaluatespin: draws, values and books a spin through the outcome engine, then shows the
// accepted draw and hands it over to the displays, the count-up, autoplay, the free
// spins, the jackpot feature and the gamble, in the game's fixed order.
#include "gamewindow/brackmoor.h"

#include "gamecore/modbrackmoor.h"
#include "jackpot/jackpotfeature.h"
#include "platform/clock.h"
#include "platform/platform.h"
#include "shared/checked.h"
#include "shared/credit.h"
#include "shared/twips.h"
#include "spinoutcome/moneypath.h"
#include "spinoutcome/spinengine.h"

namespace {
const QString noWin = QStringLiteral("         No Win");
constexpr int freeSpinPause = 2000; // ms the free-spin award holds the game
constexpr int jackpotTriggerPause = 200;
// The awarded banner slides in by 2000 moves of one drawing unit. Painted every 40
// moves with a 10 ms pause, the slide is seen as one, about half a second long.
constexpr int bannerSlideMoves = 2000;
constexpr int bannerSlidePaintEvery = 40;
constexpr int bannerSlidePause = 10;
} // namespace

void brackmoor::evaluatespin() {
    // The engine draws, values and books, and draws again from reel 1 for as long as
    // the pay-out control refuses; the window resets its display before every draw
    // and yields before the valuing, as the game does between its steps.
    struct WindowSteps final : spinoutcome::SpinSteps {
        brackmoor& window;
        explicit WindowSteps(brackmoor& w) : window(w) {}
        void beforeDraw() override { window.pickreel1(); }
        void beforeValuing() override { window.yield(); }
    } steps(*this);
    spinoutcome::completeSpin(*this, *this, m_mod, m_platform.random, &steps);
    m_drawnWinUnpaid = true;
    acceptSpin();
}

void brackmoor::acceptSpin() {
    spinreels();
    tmrtick->setEnabled(true);
    if (freespinson == 0) {
        if (const int tier = spinoutcome::winTierSound(spinwin); tier > 0)
            sounds.play(SoundBank::winsound(tier));
        yield();
        const int logoCell = flagcell[3];
        if (logoCell >= 7 && logoCell <= 9) {
            flasher[logoCell]->setPicture(morphing.ListImages(logomorph == 1 ? 1 : 11));
            flasher[logoCell]->show();
        }
        yield();
        if (spinoutcome::startsJackpot(*this))
            jackpotTrigger();
        tmrtick->setEnabled(true);
        yield();
    }
    // A forced end taken in one of the yields above has paid this spin's win with the
    // close's settlements and saved the slot: nothing of the spin may run on.
    if (lock.closing())
        return;
    // From here the win lands in the credit or the free-spin total with no yield in
    // between, so no close can come before it.
    m_drawnWinUnpaid = false;
    autospindelay = 15;
    if (spinwin >= 1) {
        Timer4->setEnabled(true);
        tmrlineflash->setEnabled(true);
    }
    if (scattercount >= 2)
        Timerscatters->setEnabled(true);
    if (spinoutcome::startsFreeSpins(*this))
        freeSpinTrigger();
    for (int n = 1; n <= linesplayed && n <= 25; ++n)
        if (matchcount[std::size_t(n)] >= 2)
            tmrlineflash->setEnabled(true);
    if (freespinson == -1) {
        freeSpinBookkeeping();
        return;
    }
    spinoutcome::growJackpotMeters(m_mod);
    {
        const money::BookAs won(money::Kind::spinWin);
        money::payIn(m_mod.bank, spinwin);
    }
    if (spinwin == 0) {
        meters.writeWinTexts(noWin, QString());
    } else {
        Timerwincounter->setEnabled(true);
    }
    // A trigger spin's win is offered only once its jackpot feature is over: a press
    // queued before the flag phase hides the bar would open the gamble mid-feature.
    if (spinwin > 0 && freespinsawarded < 1 && autoplay == 0 && !lock.jackpotRunning())
        doublebutton->setEnabled(true);
    KeyPreview = true;
    idleticks = 0;
    if (!lock.jackpotRunning())
        btnoptions->setEnabled(true);
}

void brackmoor::jackpotTrigger() {
    flagcount = 0;
    yield();
    tmrautospin->setEnabled(false);
    tmrlineflash->setEnabled(false);
    Timer4->setEnabled(false);
    btnopenmenu->setEnabled(false);
    btnoptions->setEnabled(false);
    lock.hold(PlayLock::Hold::jackpot, true);
    tmrbell->setEnabled(true);
    pause(jackpotTriggerPause);
    tmrshowjackpot->setEnabled(false);
    spinoutcome::startJackpotRun(jackpotrun, m_platform.random);
    m_mod.jackpotprize = 0;
    jackpot->jackpotball11->hide();
    jackpot->jackpotball21->hide();
    jackpot->jackpotball31->hide();
}

void brackmoor::freeSpinTrigger() {
    const bool retrigger = freespinson == -1;
    spinoutcome::startFreeSpinTrigger(*this, m_mod);
    Timerrespin->setEnabled(true);
    if (!retrigger)
        sounds.play(Clip::freespinsound);
    yield();
    pause(freeSpinPause);
    Timerwincounter->setEnabled(false);
    ctrlfreesleft1->hide();
    spinsleft->hide();
    panfreespin->hide();
    // Positions in the window's drawing units, one across being 1.025 twips.
    const auto bannerLeft = [](int units) { return twips::roundEven(twips::unitsToTwipsX(units)); };
    ctlfrees1->Move(bannerLeft(-7000), 7840);
    ctlfrees1->show();
    for (int v = 1; v <= bannerSlideMoves; ++v) {
        ctlfrees1->Move(bannerLeft(v), 7840);
        if (v % bannerSlidePaintEvery == 0)
            pause(bannerSlidePause);
    }
    yield();
    if (!retrigger)
        sounds.play(Clip::freespinsound);
    bannerticks = 0;
    bannerblink = 0;
    tmrfrees->setEnabled(true);
    btnbet->setEnabled(true);
    payline->setEnabled(false);
    coinsin->setEnabled(false);
    doublebutton->setEnabled(false);
    autoplayon->setEnabled(false);
    freespinson = -1;
    tmrautospin->setEnabled(false);
    lbllast->hide();
    meters.writeWinMeters(freespinwin);
    btnoptions->setEnabled(false);
    KeyPreview = false;
    yield();
    spinoutcome::awardFreeSpins(*this, scattercount, retrigger);
    if (freespinsplayed <= 0)
        sounds.playLooped(Clip::freespinmusic);
}

void brackmoor::freeSpinBookkeeping() {
    const spinoutcome::FreeSpinBooking booking = spinoutcome::bookFreeSpin(*this, scattercount);
    meters.writeWinMeters(freespinwin);
    if (booking.nextSpinQueued) {
        Timerrespin->setEnabled(true);
        spinsleft->setCaption(QString::number(booking.spinsleft));
        spinsleft->show();
    }
    if (booking.featureEnds) {
        endFreeSpins();
        return;
    }
    Timerwincounter->setEnabled(true);
    idleticks = 0;
}

void brackmoor::endFreeSpins() {
    sounds.play(Clip::prizesound);
    yield();
    Timerrespin->setEnabled(false);
    ctrlfreesleft1->hide();
    freespinscompleted1->show();
    spinsleft->hide();
    freespinson = 0;
    btnoptions->setEnabled(true);
    if (autoplay == 10) {
        tmrautospin->setEnabled(true);
        takewin->setValue(true);
        // The take-win has cleared the step; without a fresh one the count of the
        // banked total would never leave 0.
        if (carriedwin > 0)
            countstep = 1;
        Timerwincounter->setEnabled(true);
        return;
    }
    meters.writeWinMeters(freespinwin);
    takewin->setEnabled(true);
    takewin->show();
    idleticks = 0;
}
