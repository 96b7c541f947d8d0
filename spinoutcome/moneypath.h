// The one path by which credits enter or leave the player's credit. Every write to
// `bank` goes through these functions, so a booking that would leave the 32-bit range
// is refused whole and reported, never half made or wrapped. An amount held elsewhere
// (a free-spin total, a gamble stake, a jackpot prize) is cleared only once it has
// really been paid in.
// Standard library only.
#pragma once

#include <cstdint>

namespace money {

enum class Booking {
    booked,     // the amount moved
    refused,    // the amount would leave the credit's range (or is negative): nothing moved
    nothingDue, // the amount was 0: nothing to move
};

// Credits in: a coin-in, a spin's win, a collected total or prize.
Booking payIn(std::int32_t& bank, std::int32_t amount);

// Credits out: a bet, a stake. Refused when `bank` does not hold the whole amount.
Booking takeOut(std::int32_t& bank, std::int32_t amount);

// Pays an amount held outside the credit into it, and clears the held amount only when
// it was paid. A refused amount stays held, so nothing is lost.
Booking settle(std::int32_t& bank, std::int32_t& held);

constexpr bool paid(Booking booking) {
    return booking == Booking::booked;
}

} // namespace money
