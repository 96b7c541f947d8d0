// The one path by which credits enter or leave the player's credit. Every write to
// `bank` goes through these functions, so a booking that would leave the 32-bit range
// is refused whole and reported, never half made or wrapped. An amount held elsewhere
// (a free-spin total, a gamble stake, a jackpot prize) is cleared only once it has
// really been paid in.
//
// Every booking is also reported to the ledger that watches its `bank` (if any), so
// the books can be checked at any moment: `bank` plus the amounts held for the player
// equal the opening credit plus every credit won or put in, less every credit staked
// or lost. A write to `bank` or to a held amount that bypasses this path shows up as a
// difference.
// Standard library only.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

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

// Credits won into an amount held for the player (a free spin's win into the free-spin
// total, a gamble win onto the stake, a decided jackpot prize), not yet in `bank`.
// Refused when the held amount would leave the 32-bit range.
Booking hold(std::int32_t& held, std::int32_t amount);

// Moves a stake out of `bank` into an amount held for the player (the gamble's entry):
// the player's money is the same, only where it stands changes.
Booking stake(std::int32_t& bank, std::int32_t& held, std::int32_t amount);

// A held amount that is lost (a lost gamble stake): counted out and cleared.
Booking forfeit(std::int32_t& held);

constexpr bool paid(Booking booking) {
    return booking == Booking::booked;
}

// What a booking was for. Coin-in to credited add to the player's money, bet to
// debited take from it; settled and staked only move it between `bank` and an amount
// the books hold. A payIn or takeOut that names no kind counts as credited or debited;
// a settle from, or a stake into, an amount the books do not hold counts as collected
// or debited, so a holder that never names its amount still balances.
enum class Kind {
    coinIn,
    spinWin,
    freeSpinWin,
    gambleWin,
    jackpotPrize,
    collected, // settled from an amount the books do not hold: credits in
    credited,
    bet,
    lostStake,
    writtenOff, // a slot's credit deleted with its details
    debited,
    settled,
    staked,
};
inline constexpr int kindCount = static_cast<int>(Kind::staked) + 1;
const char* nameOf(Kind kind);

// Names the kind of every booking made while it lives; the innermost one counts.
class BookAs {
  public:
    explicit BookAs(Kind kind);
    ~BookAs();
    BookAs(const BookAs&) = delete;
    BookAs& operator=(const BookAs&) = delete;

  private:
    int m_outer;
};

// The books of one player's money: the bookings into one `bank` and the amounts held
// for that player. Watches while it lives. Not copyable: it is found by address.
class Ledger {
  public:
    explicit Ledger(const std::int32_t& bank);
    ~Ledger();
    Ledger(const Ledger&) = delete;
    Ledger& operator=(const Ledger&) = delete;

    // An amount held for the player outside `bank`; `counts` says when it is held (the
    // gamble's stake only while a gamble is open). Whoever holds credits names them here.
    void holds(std::string name, const std::int32_t& amount, std::function<bool()> counts = {});
    // Its holder is gone (a window closed while the slot lives on).
    void forget(const std::int32_t& amount);

    // Starts the books again from what the player has now: after a slot is loaded (the
    // start-up, a change of slot in the options window) or a slot's credit is set by hand.
    void reopen();

    long long opening() const { return m_opening; }
    long long moneyIn() const;
    long long moneyOut() const;
    long long held() const;
    // The player's money now: `bank` and every held amount.
    long long money() const { return m_bank + held(); }
    bool balanced() const { return money() == m_opening + moneyIn() - moneyOut(); }

    long long amountOf(Kind kind) const { return m_amounts[static_cast<std::size_t>(kind)]; }
    long long countOf(Kind kind) const { return m_counts[static_cast<std::size_t>(kind)]; }
    // One line per kind and per held amount, for a report of where the books differ.
    std::string statement() const;

    // Called by the money path.
    // `from` is the held amount a move comes from (settled) or goes to (staked).
    static void report(const std::int32_t& account, Kind kind, std::int32_t amount,
                       const std::int32_t* from);

  private:
    struct Holding {
        std::string name;
        const std::int32_t* amount;
        std::function<bool()> counts;
    };
    const std::int32_t& m_bank;
    std::vector<Holding> m_holdings;
    long long m_opening = 0;
    std::array<long long, kindCount> m_amounts{};
    std::array<long long, kindCount> m_counts{};
};

} // namespace money
