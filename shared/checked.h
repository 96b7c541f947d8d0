// Arithmetic and number parsing for the game's fixed-width variables.
//
// The game's rule for a statement that fails (an overflow, a stored value that is
// not a number) is that the statement is abandoned and its target keeps the value it
// had. These helpers make that rule explicit: they return false and leave the target
// untouched instead of wrapping around, throwing or invoking undefined behaviour.
// Standard library only, so the outcome engine can use them.
#pragma once

#include <cstdint>
#include <limits>
#include <string_view>

namespace checked {

template <typename T> constexpr bool fits(long long value) {
    return value >= static_cast<long long>(std::numeric_limits<T>::min()) &&
           value <= static_cast<long long>(std::numeric_limits<T>::max());
}

// target = value, unless value does not fit T.
template <typename T> constexpr bool assign(T& target, long long value) {
    if (!fits<T>(value))
        return false;
    target = static_cast<T>(value);
    return true;
}

// target += delta, unless the sum does not fit T. Inputs are at most 32-bit wide, so
// the sum never overflows long long.
template <typename T> constexpr bool add(T& target, long long delta) {
    return assign(target, static_cast<long long>(target) + delta);
}

template <typename T> constexpr bool subtract(T& target, long long delta) {
    return assign(target, static_cast<long long>(target) - delta);
}

// Strict decimal parsing: an optional '-', then one or more digits, nothing else,
// and the value must fit T. Anything else leaves target as it was.
template <typename T> constexpr bool parse(std::string_view text, T& target) {
    if (text.empty())
        return false;
    std::size_t i = 0;
    const bool negative = text[0] == '-';
    if (negative)
        i = 1;
    if (i == text.size())
        return false;
    long long value = 0;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (c < '0' || c > '9')
            return false;
        value = value * 10 + (c - '0');
        if (value > (1LL << 40)) // far beyond any 32-bit value: stop before overflow
            return false;
    }
    return assign(target, negative ? -value : value);
}

} // namespace checked
