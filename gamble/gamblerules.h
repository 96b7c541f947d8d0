// The gamble's rules, free of any control or clock: the four aces and the bets that win
// on them, the five-place history strip's ring, and how a stake moves between the
// credit, the amount at risk and the statistic of credits won.
#pragma once

#include "gamecore/soundbank.h"

#include <array>
#include <cstdint>

namespace gamble {

// ---- cards -----------------------------------------------------------------------

// A drawn card is an ace: 1 hearts, 2 clubs, 3 diamonds, 4 spades. The code is also the
// index of its face in `imagelistcards`.
constexpr int cardCount = 4;
constexpr int cardBack = 5;
constexpr int firstRevealFrame = 10; // the whole back
constexpr int lastRevealFrame = 24;  // only a corner of the back is left
constexpr int revealFrameCount = lastRevealFrame - firstRevealFrame + 1;

constexpr bool isRed(int card) {
    return card == 1 || card == 3;
}
constexpr bool isBlack(int card) {
    return card == 2 || card == 4;
}
// The suit's icon in `imagelistcards`: a suit button's face and a history strip's entry.
constexpr int suitIcon(int card) {
    return card + 5;
}

// ---- bets --------------------------------------------------------------------------

enum class Bet { black, red, hearts, clubs, diamonds, spades };

struct BetMember {
    Bet bet;
    int16_t multiplier; // of the amount at risk, on a win
    Clip winSound;
};

const BetMember& member(Bet bet);
// The suit bet on `card` (1 .. 4): `suitbet`(Index) bets on card code Index.
Bet suitBet(int card);
bool wins(Bet bet, int card);

// ---- the history strip -------------------------------------------------------------

constexpr int historyPlaces = 5;
constexpr int historyRingStart = 6; // where the counter comes back to after 10
constexpr int historyRingEnd = 10;

// The draw counter shared by every bet: 1, 2, .. 10, then 6 .. 10 over and over.
int16_t nextHistoryCount(int16_t historycount);

// What the strip does for a draw counted `historycount`: which button stands at each
// place (1 .. 5) afterwards, and which button takes the drawn card's suit. Until the
// fifth draw the buttons only appear at their own places; from then on they turn as a
// ring, the oldest card dropping off the left and the newest joining at the right.
struct HistoryStep {
    bool moves = false;                           // the buttons are put at new places
    std::array<int, historyPlaces + 1> atPlace{}; // [place] = button; 0 for a place left as it is
    int newCard = 0; // the button showing the new card; 0: nothing changes
};
HistoryStep historyStep(int16_t historycount);

// Left of place `place` (1 .. 5) in the panel, in twips.
constexpr int historyPlaceLeft(int place) {
    return 360 + 600 * (place - 1);
}
constexpr int historyTop = 3960;
constexpr int historySize = 495;

// ---- the money -----------------------------------------------------------------------

// The amount an entry puts at risk: the carried free-spin total when there is one, else
// the last spin's win; never more than the credit holds, since the stake must leave it.
int32_t stakeFor(int32_t spinwin, int32_t carriedwin, int32_t bank);

// A bet is taken only when its win could be paid back whole: the multiplied amount and
// the credit with it must stay within the credit's range.
bool mayBet(int32_t bank, int32_t atrisk, int16_t multiplier);

// The stake of one gamble, from its entry to its collect or loss. `total` ends up moved
// by what the gamble won or lost against the stake taken at the entry. While the book
// is open, `atrisk` is an amount held for the player: every change to it goes through
// the money path, so the ledger sees the stake held, the wins and the loss.
class StakeBook {
  public:
    bool isOpen() const { return m_open; }
    int32_t stake() const { return m_stake; }

    // Moves the stake `atrisk` names out of `bank` into `atrisk` and opens the book on it.
    // False (nothing moved) when the credit does not hold it.
    bool open(int32_t& bank, int32_t& atrisk);
    // A bet won: `atrisk` multiplied. The caller asked mayBet first.
    void win(int32_t& atrisk, int16_t multiplier) const;
    // A bet lost: what was at risk is forfeited and the statistic loses the stake.
    void lose(int32_t& atrisk, int32_t& total);
    // Pays `atrisk` into `bank`, leaving it as it is for the meters, and books the gain.
    // False (nothing moved, the book still open) when the credit cannot take it.
    bool collect(int32_t& bank, int32_t& atrisk, int32_t& total);
    // The window closes with the panel open: whatever is at risk goes into the credit
    // (and `atrisk` is cleared once paid), booked as a collect would be.
    void settleAtClose(int32_t& bank, int32_t& atrisk, int32_t& total);

  private:
    void bookGain(int32_t collected, int32_t& total);

    bool m_open = false;
    int32_t m_stake = 0;
};

} // namespace gamble
