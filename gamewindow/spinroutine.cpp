// The spin routine, the spin-start reset and the reel-draw chain of the main window.
#include "gamewindow/brackmoor.h"

#include "gamecore/modbrackmoor.h"
#include "platform/clock.h"
#include "platform/platform.h"
#include "shared/checked.h"
#include "shared/credit.h"
#include "spinoutcome/paytable.h"
#include "spinoutcome/spinengine.h"

#include <QKeyEvent>

namespace {

const QString goodLuck = QStringLiteral("               Good Luck");

} // namespace

void brackmoor::yield() {
    m_platform.clock.yield();
}
void brackmoor::pause(int milliseconds) {
    m_platform.clock.pause(milliseconds);
}

void brackmoor::btnspin_MouseDown() {
    spinRoutine(true);
}

void brackmoor::btnspin_MouseUp() {
    btnspin->show();
}

void brackmoor::btnstartall_Click() {
    spinRoutine(false);
}

void brackmoor::spinRoutine(bool mouseEntry) {
    // One spin at a time. The spin yields in many places, and a second spin started
    // in one of them (a space press during a mouse spin, autoplay switched on, a
    // free-spin tick) would value and book the same draw twice.
    if (!lock.mayStartSpin())
        return;
    // The steps run as one block, so every way out of it, the refusal for lack of
    // credit included, passes the pending close below.
    const auto steps = [this, mouseEntry] {
        PlayLock::Guard running(lock, PlayLock::Hold::spin);

        if (mouseEntry) {
            btnspin->hide();
            yield();
            autoplayon->setEnabled(false);
        }
        if (freespinson != -1) {
            sounds.play(Clip::spinsound);
            idleticks = scatterframe = animframe = bellticks = 0;
            carriedwin = atrisk = freespinwin = wincounted = 0;
            if (!(freespinsplayed < freespinsawarded)) {
                coinsperline = spinoutcome::coinsForLevel(betlevel, coinsperline);
                const int32_t bet = spinoutcome::totalBet(*this);
                if (bet > m_mod.bank) { // not enough credit for the bet
                    sounds.play(Clip::nomoneysound);
                    pannomoney->show();
                    coinsin->setEnabled(true);
                    if (!mouseEntry)
                        btnspin->setEnabled(false);
                    payline->setEnabled(true);
                    autoplay = 0;
                    yield();
                    return;
                }
                pannomoney->hide();
            }
        }

        ++m_spinsStarted;
        coinsin->setEnabled(false);
        btnspin->setEnabled(false);
        payline->setEnabled(false);
        btnoptions->setEnabled(false);
        tmrlineflash->setEnabled(false);
        Timerscatters->setEnabled(false);
        Timer4->setEnabled(false);
        doublebutton->setEnabled(false);

        if (freespinson == 0) {
            LABWIN->setCaption(goodLuck);
            lblwin->setCaption(QStringLiteral(" "));
            lbllast->setCaption(QString::number(spinoutcome::totalBet(*this)));
            meters.writeCreditMeters();
            Timerwincounter->setEnabled(false);
        }

        for (int r = 1; r <= 5; ++r)
            scattercell[std::size_t(r)] = 0;
        for (int n = 1; n <= 25; ++n)
            matchcount[std::size_t(n)] = 0;

        evaluatespin();

        spacepresses = 0;
        if (mouseEntry)
            autoplayon->setEnabled(true);
        for (int n = 1; n <= 26; ++n)
            lin[n]->setEnabled(false);
        m_mod.flashphase = 27; // one past the last marker: the line display starts at 0
        if (autoplay == 0) {
            btnspin->setEnabled(true);
            payline->setEnabled(true);
            coinsin->setEnabled(true);
        }
    };
    steps();
    // A close asked for during the spin, played or refused: the saved credit now holds
    // the spin's win.
    if (m_closePending && !lock.closing()) {
        m_closePending = false;
        close();
    }
}

void brackmoor::Form_KeyPress(int16_t& KeyAscii) {
    // After the close's save no key may change the game.
    if (lock.closing())
        return;
    if (freespinson == -1)
        return;
    // An open gamble holds its stake outside the credit: no spin, no no-credit notice
    // and no autoplay button until the panel closes.
    if (lock.gamblePanelOpen())
        return;
    // Inside a running spin or jackpot feature a key neither counts nor starts
    // anything (nor calls the no-credit panel over the jackpot board).
    if (lock.spinRunning() || lock.jackpotRunning())
        return;
    if (spinoutcome::totalBet(*this) > m_mod.bank) {
        sounds.play(Clip::nomoneysound);
        pannomoney->show();
        return;
    }
    if (panfreespin->isHidden() || autoplay == 10)
        KeyAscii = 0;
    checked::add(spacepresses, 1);
    if (spacepresses > 1)
        return;
    if (KeyAscii == 32) {
        btnstartall->setValue(true);
        if (lock.closing()) // the spin ended with a close asked for inside it
            return;
        spacepresses = 0;
    }
    autoplayon->setEnabled(true);
}

void brackmoor::keyPressEvent(QKeyEvent* event) {
    if (!KeyPreview) {
        event->ignore();
        return;
    }
    const QString text = event->text();
    if (text.size() != 1 || text.at(0).unicode() > 255) {
        event->ignore();
        return;
    }
    int16_t KeyAscii = static_cast<int16_t>(text.at(0).unicode());
    Form_KeyPress(KeyAscii);
}

// ---- the reel draw ----------------------------------------------------------------

void brackmoor::pickreel1() {
    // The spin-start reset: end whatever the last spin still shows, clear its records.
    doublebutton->setEnabled(false);
    pannomoney->hide();
    tmrlineflash->setEnabled(false);
    Timerscatters->setEnabled(false);
    tmrtick->setEnabled(false);
    Timer4->setEnabled(false);
    // The engine has already cleared the last spin's records.
    scatterframe = 0;
    for (int cell = 1; cell <= 15; ++cell) {
        flasher[cell]->hide();
        flasher[cell]->setPicture(ImageList2.ListImages(19));
    }
    Timerrespin->setEnabled(false);
    for (int n = 1; n <= 26; ++n)
        lin[n]->show();
    for (int i = 1; i <= 6; ++i)
        Lineflash[i]->hide();
    yield();
    yield();
    yield();
}
