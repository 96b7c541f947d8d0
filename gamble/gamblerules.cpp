#include "gamble/gamblerules.h"

#include "shared/checked.h"
#include "spinoutcome/moneypath.h"

#include <limits>

namespace gamble {

namespace {

constexpr long long creditMax = std::numeric_limits<int32_t>::max();

// In the order of Bet.
constexpr std::array<BetMember, 6> members = {{
    {Bet::black, 2, Clip::winsound3},
    {Bet::red, 2, Clip::winsound4},
    {Bet::hearts, 4, Clip::winsound3},
    {Bet::clubs, 4, Clip::winsound3},
    {Bet::diamonds, 4, Clip::winsound8},
    {Bet::spades, 4, Clip::winsound5},
}};

} // namespace

const BetMember& member(Bet bet) {
    return members[static_cast<std::size_t>(bet)];
}

Bet suitBet(int card) {
    switch (card) {
    case 1:
        return Bet::hearts;
    case 2:
        return Bet::clubs;
    case 3:
        return Bet::diamonds;
    default:
        return Bet::spades;
    }
}

bool wins(Bet bet, int card) {
    switch (bet) {
    case Bet::black:
        return isBlack(card);
    case Bet::red:
        return isRed(card);
    case Bet::hearts:
        return card == 1;
    case Bet::clubs:
        return card == 2;
    case Bet::diamonds:
        return card == 3;
    case Bet::spades:
        return card == 4;
    }
    return false;
}

int16_t nextHistoryCount(int16_t historycount) {
    checked::add(historycount, 1);
    if (historycount > historyRingEnd)
        historycount = historyRingStart;
    return historycount;
}

HistoryStep historyStep(int16_t historycount) {
    HistoryStep step;
    const int k = historycount;
    if (k >= 1 && k <= historyPlaces) {
        step.newCard = k;
        return step;
    }
    if (k < historyRingStart || k > historyRingEnd)
        return step;
    // Button n takes the new card at the right; the four after it in the ring (n + 1 ..
    // 5, then 1 .. n - 1) move one place to the left of where they stood.
    const int n = k - historyPlaces;
    step.moves = true;
    int place = 1;
    for (int b = n + 1; b <= historyPlaces; ++b)
        step.atPlace[std::size_t(place++)] = b;
    for (int b = 1; b < n; ++b)
        step.atPlace[std::size_t(place++)] = b;
    step.atPlace[historyPlaces] = n;
    step.newCard = n;
    return step;
}

int32_t stakeFor(int32_t spinwin, int32_t carriedwin, int32_t bank) {
    const int32_t stake = carriedwin > 0 ? carriedwin : spinwin;
    if (stake < 0 || stake > bank)
        return 0;
    return stake;
}

bool mayBet(int32_t bank, int32_t atrisk, int16_t multiplier) {
    const long long won = static_cast<long long>(atrisk) * multiplier;
    return atrisk >= 0 && won <= creditMax && bank + won <= creditMax;
}

bool StakeBook::open(int32_t& bank, int32_t& atrisk) {
    // Until the book opens `atrisk` is only the figure the panel shows; the stake itself
    // is still in the credit, and moves from there into the held amount.
    const int32_t stake = atrisk;
    atrisk = 0;
    if (money::stake(bank, atrisk, stake) == money::Booking::refused) {
        atrisk = stake;
        return false;
    }
    m_open = true;
    m_stake = stake;
    return true;
}

void StakeBook::win(int32_t& atrisk, int16_t multiplier) const {
    const long long gain = static_cast<long long>(atrisk) * (multiplier - 1);
    if (!checked::fits<int32_t>(gain))
        return;
    const money::BookAs won(money::Kind::gambleWin);
    money::hold(atrisk, static_cast<int32_t>(gain));
}

void StakeBook::lose(int32_t& atrisk, int32_t& total) {
    money::forfeit(atrisk);
    if (m_open)
        checked::subtract(total, m_stake);
    m_open = false;
}

bool StakeBook::collect(int32_t& bank, int32_t& atrisk, int32_t& total) {
    const int32_t collected = atrisk;
    if (money::settle(bank, atrisk) == money::Booking::refused)
        return false;
    bookGain(collected, total);
    // Paid and no longer held once the book is closed: the win meters show what was
    // collected.
    atrisk = collected;
    return true;
}

void StakeBook::settleAtClose(int32_t& bank, int32_t& atrisk, int32_t& total) {
    const int32_t held = atrisk;
    if (money::settle(bank, atrisk) == money::Booking::refused)
        return;
    bookGain(held, total);
}

void StakeBook::bookGain(int32_t collected, int32_t& total) {
    if (m_open)
        checked::add(total, static_cast<long long>(collected) - m_stake);
    m_open = false;
}

} // namespace gamble
