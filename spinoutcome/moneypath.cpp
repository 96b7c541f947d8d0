/*
 * Implements the money path and its ledgers. Each booking checks the amount in 64 bits against the
 * 32-bit credit range and changes the accounts only when the whole amount fits. It then passes the
 * move to Ledger::report, which finds by address every live ledger watching the account. The kind
 * comes from the innermost BookAs on this thread, or else from the function's default. Ledgers
 * enter a static list when built and leave it when destroyed.
 */
#include "spinoutcome/moneypath.h"

#include <algorithm>
#include <limits>

namespace money {

namespace {
// A long long, so the sum of two 32-bit amounts compares without overflow.
constexpr long long creditMax = std::numeric_limits<std::int32_t>::max();

// The kind named by the innermost BookAs, or -1. One per thread: the game books on its
// interface thread only, but tests may run books side by side.
thread_local int namedKind = -1;

// Every ledger alive. A handful at most, so a booking looks them all through.
std::vector<Ledger*>& ledgers() {
    static std::vector<Ledger*> all;
    return all;
}

Kind kindOr(Kind unnamed) {
    return namedKind < 0 ? unnamed : static_cast<Kind>(namedKind);
}

bool isIn(Kind kind) {
    // In and out are ranges of the enum's order: coinIn through credited count in, bet through
    // debited count out, and settled and staked count as neither. Reordering Kind changes the
    // books.
    return kind <= Kind::credited;
}
bool isOut(Kind kind) {
    return kind >= Kind::bet && kind <= Kind::debited;
}
} // namespace

namespace {
Booking add(std::int32_t& account, std::int32_t amount, Kind kind, const std::int32_t* from) {
    // Zero is nothingDue before any check, so it is never refused and never reported.
    if (amount == 0)
        return Booking::nothingDue;
    const long long sum = static_cast<long long>(account) + amount;
    // A negative amount is refused, not subtracted. For example, account 2147483000 plus 1000 sums
    // to 2147484000, above creditMax, so nothing changes.
    if (amount < 0 || sum > creditMax)
        return Booking::refused;
    account = static_cast<std::int32_t>(sum);
    Ledger::report(account, kind, amount, from);
    return Booking::booked;
}
} // namespace

Booking payIn(std::int32_t& bank, std::int32_t amount) {
    return add(bank, amount, kindOr(Kind::credited), nullptr);
}

Booking takeOut(std::int32_t& bank, std::int32_t amount) {
    if (amount == 0)
        return Booking::nothingDue;
    // With bank 50 and amount 60 the booking is refused, bank stays 50 and nothing is reported.
    if (amount < 0 || amount > bank)
        return Booking::refused;
    bank -= amount;
    Ledger::report(bank, kindOr(Kind::debited), amount, nullptr);
    return Booking::booked;
}

Booking settle(std::int32_t& bank, std::int32_t& held) {
    // A move from the held amount into the credit, when the books hold that amount;
    // credits in when they do not (a holder that has not named its amount).
    const Booking booking = add(bank, held, Kind::settled, &held);
    // Cleared only after a booked add, so a refused or zero settle leaves the held amount in
    // place.
    if (booking == Booking::booked)
        held = 0;
    return booking;
}

Booking hold(std::int32_t& held, std::int32_t amount) {
    return add(held, amount, kindOr(Kind::credited), nullptr);
}

Booking stake(std::int32_t& bank, std::int32_t& held, std::int32_t amount) {
    if (amount == 0)
        return Booking::nothingDue;
    // Both sides are checked before either changes, so bank is never debited without the held
    // amount rising.
    if (amount < 0 || amount > bank || static_cast<long long>(held) + amount > creditMax)
        return Booking::refused;
    bank -= amount;
    held += amount;
    // Reported against bank with held as from: a ledger holding it sees a move, and one that does
    // not counts it as debited.
    Ledger::report(bank, Kind::staked, amount, &held);
    return Booking::booked;
}

Booking forfeit(std::int32_t& held) {
    if (held == 0)
        return Booking::nothingDue;
    if (held < 0)
        return Booking::refused;
    const std::int32_t lost = held;
    held = 0;
    // Reported after held is zeroed but with the lost amount, so lostStake grows by what was held.
    Ledger::report(held, kindOr(Kind::lostStake), lost, nullptr);
    return Booking::booked;
}

const char* nameOf(Kind kind) {
    switch (kind) {
    case Kind::coinIn:
        return "coin-in";
    case Kind::spinWin:
        return "spin win";
    case Kind::freeSpinWin:
        return "free-spin win";
    case Kind::gambleWin:
        return "gamble win";
    case Kind::jackpotPrize:
        return "jackpot prize";
    case Kind::collected:
        return "collected (unheld)";
    case Kind::credited:
        return "credited (unnamed)";
    case Kind::bet:
        return "bet";
    case Kind::lostStake:
        return "lost stake";
    case Kind::writtenOff:
        return "written off";
    case Kind::debited:
        return "debited (unnamed)";
    case Kind::settled:
        return "settled";
    case Kind::staked:
        return "staked";
    }
    // Reached only for a value that is none of the enumerators.
    return "?";
}

// Saves the outer kind for the destructor to restore, so nested scopes unwind in order.
BookAs::BookAs(Kind kind) : m_outer(namedKind) {
    namedKind = static_cast<int>(kind);
}

BookAs::~BookAs() {
    namedKind = m_outer;
}

Ledger::Ledger(const std::int32_t& bank) : m_bank(bank) {
    ledgers().push_back(this);
    // Opens from the bank as it is now, with no holdings yet.
    reopen();
}

Ledger::~Ledger() {
    auto& all = ledgers();
    all.erase(std::remove(all.begin(), all.end(), this), all.end());
}

void Ledger::holds(std::string name, const std::int32_t& amount, std::function<bool()> counts) {
    m_holdings.push_back({std::move(name), &amount, std::move(counts)});
    // A new holding changes money(), so the books reopen to stay balanced from here on.
    reopen();
}

void Ledger::forget(const std::int32_t& amount) {
    m_holdings.erase(std::remove_if(m_holdings.begin(), m_holdings.end(),
                                    [&](const Holding& h) { return h.amount == &amount; }),
                     m_holdings.end());
}

void Ledger::reopen() {
    m_amounts.fill(0);
    m_counts.fill(0);
    // Zeroes every total and takes the current money as the opening, so balanced() holds right
    // after.
    m_opening = money();
}

long long Ledger::moneyIn() const {
    long long sum = 0;
    for (int k = 0; k < kindCount; ++k)
        if (isIn(static_cast<Kind>(k)))
            sum += m_amounts[static_cast<std::size_t>(k)];
    return sum;
}

long long Ledger::moneyOut() const {
    long long sum = 0;
    for (int k = 0; k < kindCount; ++k)
        if (isOut(static_cast<Kind>(k)))
            sum += m_amounts[static_cast<std::size_t>(k)];
    return sum;
}

long long Ledger::held() const {
    long long sum = 0;
    for (const Holding& h : m_holdings)
        if (!h.counts || h.counts())
            sum += *h.amount;
    return sum;
}

std::string Ledger::statement() const {
    std::string text = "opening " + std::to_string(m_opening) + "\n";
    for (int k = 0; k < kindCount; ++k) {
        const auto at = static_cast<std::size_t>(k);
        if (m_counts[at] != 0)
            text += std::string("  ") + nameOf(static_cast<Kind>(k)) + ": " +
                    std::to_string(m_counts[at]) + " bookings, " + std::to_string(m_amounts[at]) +
                    "\n";
    }
    text += "in " + std::to_string(moneyIn()) + ", out " + std::to_string(moneyOut()) + "\nbank " +
            std::to_string(m_bank) + "\n";
    for (const Holding& h : m_holdings)
        text += "  held " + h.name + ": " + std::to_string(*h.amount) +
                (!h.counts || h.counts() ? "" : " (not counted now)") + "\n";
    // Expected is opening plus in less out, and differs from money exactly when balanced() is
    // false.
    text += "money " + std::to_string(money()) + ", expected " +
            std::to_string(m_opening + moneyIn() - moneyOut()) + "\n";
    return text;
}

void Ledger::report(const std::int32_t& account, Kind kind, std::int32_t amount,
                    const std::int32_t* from) {
    for (Ledger* ledger : ledgers()) {
        // A ledger is concerned when the account is its bank or one of its holdings. The from
        // pointer is matched separately, to tell whether the other side is held too.
        bool mine = &ledger->m_bank == &account;
        bool fromHeld = false;
        for (const Holding& h : ledger->m_holdings) {
            mine = mine || h.amount == &account;
            fromHeld = fromHeld || h.amount == from;
        }
        if (!mine)
            continue;
        // A move between the credit and an amount the books do not hold is money
        // that comes in or goes out as far as these books can tell.
        Kind counted = kind;
        if (kind == Kind::settled && !fromHeld)
            counted = Kind::collected;
        else if (kind == Kind::staked && !fromHeld)
            counted = Kind::debited;
        const auto at = static_cast<std::size_t>(counted);
        ledger->m_amounts[at] += amount;
        // Every matching ledger books the move, so two ledgers over the same bank each count it.
        ledger->m_counts[at] += 1;
    }
}

} // namespace money
