/*
 * Writes each main-window meter from its source value: the credit and jackpots from the player
 * slot, the total bet from the game state through spinoutcome::totalBet, and win amounts passed in
 * by the caller. In each pair, the first meter gets the plain count and its partner gets
 * dollarForm of the same amount.
 */
#include "gamecore/meters.h"

#include "gamecore/maincontrols.h"
#include "shared/credit.h"
#include "shared/gamestate.h"
#include "shared/playerslot.h"
#include "spinoutcome/spinengine.h"

Meters::Meters(MainControls& controls, const GameState& state, const PlayerSlot& slot)
    : m_controls(controls), m_state(state), m_slot(slot) {}

void Meters::writeCreditMeters() {
    m_controls.panelbank->setCaption(QString::number(m_slot.bank));
    m_controls.Lblcredit->setCaption(dollarForm(m_slot.bank));
}

// Goes through writeWinTexts, so both win meters change together.
void Meters::writeWinMeters(std::int32_t amount) {
    writeWinTexts(QString::number(amount), dollarForm(amount));
}

void Meters::writeWinTexts(const QString& credits, const QString& dollars) {
    m_controls.LABWIN->setCaption(credits);
    m_controls.lblwin->setCaption(dollars);
}

void Meters::writeBetMeters() {
    const std::int32_t bet = spinoutcome::totalBet(m_state);
    m_controls.lbllast->setCaption(QString::number(bet));
    m_controls.lbltotallast->setCaption(dollarForm(bet));
}

void Meters::writeJackpotMeters() {
    m_controls.lblgrand->setCaption(dollarForm(m_slot.grand));
    m_controls.lblmajor->setCaption(dollarForm(m_slot.major));
    m_controls.lblminor->setCaption(dollarForm(m_slot.minor));
}
