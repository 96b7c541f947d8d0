#include "spinoutcome/moneypath.h"

#include <limits>

namespace money {

namespace {
constexpr long long creditMax = std::numeric_limits<std::int32_t>::max();
} // namespace

Booking payIn(std::int32_t& bank, std::int32_t amount) {
    if (amount == 0)
        return Booking::nothingDue;
    const long long sum = static_cast<long long>(bank) + amount;
    if (amount < 0 || sum > creditMax)
        return Booking::refused;
    bank = static_cast<std::int32_t>(sum);
    return Booking::booked;
}

Booking takeOut(std::int32_t& bank, std::int32_t amount) {
    if (amount == 0)
        return Booking::nothingDue;
    if (amount < 0 || amount > bank)
        return Booking::refused;
    bank -= amount;
    return Booking::booked;
}

Booking settle(std::int32_t& bank, std::int32_t& held) {
    const Booking booking = payIn(bank, held);
    if (booking == Booking::booked)
        held = 0;
    return booking;
}

} // namespace money
