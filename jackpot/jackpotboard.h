// The jackpot board: its 16 fields, clockwise from the top-left square, each with the
// ball's place on it and its prize. The prize shown, paid and reset is always the
// one of the field the ball stopped on, never guessed back from an amount.
#pragma once

#include <array>
#include <cstdint>

namespace jackpotboard {

enum class Prize { betx10, betx20, betx30, minor, major, grand };

struct Field {
    std::int16_t Left; // the ball look's place inside jackpotframe, twips
    std::int16_t Top;
    Prize prize;
};

constexpr int fieldCount = 16;

// Index 0 unused, so a field's number indexes its row.
constexpr std::array<Field, fieldCount + 1> fields = {{
    {0, 0, Prize::betx10},
    {-50, -120, Prize::betx20},
    {1700, -120, Prize::betx10},
    {3300, -120, Prize::betx20},
    {5050, -120, Prize::grand},
    {6700, -120, Prize::betx10},
    {8350, -120, Prize::minor},
    {8350, 1300, Prize::betx10},
    {8350, 2650, Prize::betx30},
    {8350, 4050, Prize::betx20},
    {6700, 4050, Prize::betx10},
    {5050, 4050, Prize::minor},
    {3300, 4050, Prize::betx10},
    {1700, 4050, Prize::major},
    {-50, 4050, Prize::betx10},
    {-50, 2650, Prize::betx20},
    {-50, 1300, Prize::betx30},
}};

constexpr bool isField(int field) {
    return field >= 1 && field <= fieldCount;
}

constexpr bool isJackpot(Prize prize) {
    return prize == Prize::minor || prize == Prize::major || prize == Prize::grand;
}

} // namespace jackpotboard
