#include "gamble/gamble.h"

#include "gamecore/seam.h"
#include "spinoutcome/moneypath.h"

Gamble::Gamble(Seam& seam) : m_seam(seam) {
    // An open gamble's stake left the credit at the gamble's entry; a lost bet must
    // clear `atrisk` before it yields, or a close in that yield would refund it.
    m_seam.closeSettlements.push_back([this] {
        if (m_seam.lock.gamblePanelOpen())
            money::settle(m_seam.mod.bank, m_seam.state.atrisk);
    });
}
