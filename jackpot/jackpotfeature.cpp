#include "jackpot/jackpotfeature.h"

#include "gamecore/seam.h"

JackpotFeature::JackpotFeature(Seam& seam) : m_seam(seam) {}

// Until the ball run is built, the flag phase gives everything back at its first tick
// after the spin, so the game stays playable after three flags.
void JackpotFeature::tmrbell_Timer() {
    if (m_seam.lock.spinRunning())
        return;
    MainControls& c = m_seam.controls;
    m_seam.timers.tmrbell->setEnabled(false);
    m_seam.lock.hold(PlayLock::Hold::jackpot, false);
    m_seam.records.flagcount = 0;
    c.btnopenmenu->setEnabled(true);
    c.btnoptions->setEnabled(true);
    c.panfreespin->show();
    if (m_seam.state.autoplay > 0)
        m_seam.timers.tmrautospin->setEnabled(true);
}

void JackpotFeature::tmrdecidejackpot_Timer() {}
void JackpotFeature::tmrshowjackpot_Timer() {}
