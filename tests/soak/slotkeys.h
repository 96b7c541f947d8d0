// The slot's numeric keys with their file, width and variable, for the tests that
// write and read the INI files by hand.
// Written out here again on purpose, apart from the slot store's own table: stored
// files must keep loading, so a key renamed or re-widened in the game must fail here.
#pragma once

#include "shared/playerslot.h"

#include <array>
#include <cstdint>
#include <string>

struct SlotNumberKey {
    const char* key;
    bool allslot;
    int bits;
    std::int16_t PlayerSlot::*narrow;
    std::int32_t PlayerSlot::*wide;

    long long of(const PlayerSlot& s) const { return narrow ? s.*narrow : s.*wide; }
    void set(PlayerSlot& s, long long v) const {
        if (narrow)
            s.*narrow = static_cast<std::int16_t>(v);
        else
            s.*wide = static_cast<std::int32_t>(v);
    }
    bool is(const char* name) const { return std::string(key) == name; }
};

inline constexpr SlotNumberKey n16(const char* key, std::int16_t PlayerSlot::*v) {
    return {key, false, 16, v, nullptr};
}
inline constexpr SlotNumberKey n32(const char* key, std::int32_t PlayerSlot::*v, bool all = false) {
    return {key, all, 32, nullptr, v};
}

inline const std::array<SlotNumberKey, 18> slotNumberKeys{
    n16("sizescreen", &PlayerSlot::sizescreen),
    n16("howmanyspins", &PlayerSlot::howmanyspins),
    n16("soundonoff", &PlayerSlot::soundonoff),
    n16("machinepay", &PlayerSlot::machinepay),
    n16("winroll", &PlayerSlot::winroll),
    n16("reelspeed", &PlayerSlot::reelspeed),
    n32("amountinvested", &PlayerSlot::amountinvested),
    n32("wager", &PlayerSlot::wager),
    n32("total", &PlayerSlot::total),
    n32("bank", &PlayerSlot::bank),
    n32("games", &PlayerSlot::games),
    n16("grandwon", &PlayerSlot::grandwon),
    n16("majorwon", &PlayerSlot::majorwon),
    n16("minorwon", &PlayerSlot::minorwon),
    n32("jackpotbank", &PlayerSlot::jackpotbank),
    n32("grand", &PlayerSlot::grand, true),
    n32("major", &PlayerSlot::major, true),
    n32("minor", &PlayerSlot::minor, true)};

// The saver's state number n, key by key: `games` and `grand` hold n itself, so each
// file tells which state it holds; every other key a value of its own made from n.
inline long long savedState(const SlotNumberKey& k, long long n) {
    if (k.is("games") || k.is("grand"))
        return n;
    return (n * static_cast<long long>(1 + (&k - slotNumberKeys.data()))) % 30000;
}
