// The jackpot feature: the flag phase with its bell, the ball's run round the board
// to a field drawn at random, the prize show and its payment. Three timers chain the
// phases; the play lock's jackpot hold, taken by the trigger, keeps every spin, bet
// change, gamble and side window out until the payment is made and the game given back.
#pragma once

#include "jackpot/jackpotboard.h"

#include <cstdint>

struct Seam;
class Image;
class Label;

class JackpotFeature {
  public:
    // Builds the board's ball looks, banner and prize label inside jackpotframe and
    // adds the feature's close settlement.
    explicit JackpotFeature(Seam& seam);

    void tmrbell_Timer();
    void tmrdecidejackpot_Timer();
    void tmrshowjackpot_Timer();

    // Controls on the board.
    Image *jackpotball11 = nullptr, *jackpotball21 = nullptr, *jackpotball31 = nullptr;
    Image* jackpotpicture = nullptr;
    Label* lbljackpotwon = nullptr;

    // The flag morph's frame, 0 at each trigger. Not the scatter animation's counter:
    // sharing it let a trigger spin with two scatters skip flag frames and bells.
    int16_t flagframe = 0;
    // The BET prizes of the trigger spin's bet, made at the stop.
    int32_t betx10 = 0, betx20 = 0, betx30 = 0;
    // The show's counters; ballframe and jackpotpicframe run on from show to show.
    int16_t showticks = 0;
    int16_t ballframe = 0;
    int16_t jackpotpicframe = 0;

  private:
    enum class Phase { idle, flags, run, show };

    // The trigger's hold is on and no close has settled the feature.
    bool running() const;
    void placeBall(int field);
    // The prize of jackpottarget's field: amounts, the won counter, and the prize due.
    void decidePrize();
    // The prize into the credit, a won meter back to its floor: all at once, so
    // nothing run at a yield can find the prize decided but unpaid.
    void payPrize();
    void endShow();
    void settleForClose();

    Seam& m_seam;
    Phase m_phase = Phase::idle;
    int16_t m_lastBellticks = 0;
    jackpotboard::Prize m_prize = jackpotboard::Prize::betx10;
    bool m_prizeDue = false; // decided and not yet paid
};
