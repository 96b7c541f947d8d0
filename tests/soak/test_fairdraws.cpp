// The game's own random source is fair for every range the game draws from, draw by
// draw and pair by pair, and a card gamble returns its stake on average whatever the
// player bets and whenever he collects.
#include "shared/random.h"

#include <QtTest>

#include <array>
#include <cmath>
#include <functional>
#include <map>
#include <vector>

namespace {

// The chi-square value that a fair source passes 999 times in 1000 (Wilson and
// Hilferty's approximation, close enough from 1 degree of freedom up).
double chiSquareLimit(int degrees) {
    const double z = 3.09;
    const double d = degrees;
    const double a = 2.0 / (9.0 * d);
    return d * std::pow(1.0 - a + z * std::sqrt(a), 3.0);
}

double chiSquare(const std::vector<long long>& counts, double expected) {
    double sum = 0;
    for (long long c : counts)
        sum += (double(c) - expected) * (double(c) - expected) / expected;
    return sum;
}

// The card bets: a card code 1 to 4 (1 hearts, 2 clubs, 3 diamonds, 4 spades; hearts
// and diamonds red), a colour bet doubling the stake, a suit bet quadrupling it.
enum class Bet { black, red, hearts, clubs, diamonds, spades };
constexpr std::array<Bet, 6> allBets{Bet::black, Bet::red,      Bet::hearts,
                                     Bet::clubs, Bet::diamonds, Bet::spades};

bool isRed(int card) {
    return card == 1 || card == 3;
}

// What a bet of `stake` returns when `card` is drawn.
long long payout(Bet bet, int card, long long stake) {
    switch (bet) {
    case Bet::black:
        return isRed(card) ? 0 : 2 * stake;
    case Bet::red:
        return isRed(card) ? 2 * stake : 0;
    default:
        return card == static_cast<int>(bet) - 1 ? 4 * stake : 0;
    }
}

} // namespace

class TestFairDraws : public QObject {
    Q_OBJECT
  private slots:
    void everyRangeIsUniform_data();
    void everyRangeIsUniform();
    void successiveReelStopsAreIndependent();
    void aGambleReturnsItsStakeWhateverThePolicy();
    void drawnCardsReturnTheStake();
};

void TestFairDraws::everyRangeIsUniform_data() {
    QTest::addColumn<int>("range");
    QTest::newRow("reel stop") << 22;
    QTest::newRow("logo") << 2;
    QTest::newRow("pay-out control, dream") << 2;
    QTest::newRow("pay-out control, loose") << 3;
    QTest::newRow("pay-out control, realistic") << 4;
    QTest::newRow("jackpot ball") << 16;
    QTest::newRow("card") << 4;
}

void TestFairDraws::everyRangeIsUniform() {
    QFETCH(int, range);
    // A few seeds: one fair run may fail by chance once in a thousand, a biased
    // source fails them all.
    for (std::uint64_t seed : {1u, 77u, 20261213u}) {
        SeededRandom random(seed);
        const long long draws = 20000LL * range;
        std::vector<long long> counts(std::size_t(range), 0);
        for (long long i = 0; i < draws; ++i) {
            const int value = random.draw(range);
            QVERIFY2(value >= 1 && value <= range, "a draw outside its range");
            ++counts[std::size_t(value - 1)];
        }
        const double chi = chiSquare(counts, double(draws) / range);
        QVERIFY2(chi < chiSquareLimit(range - 1),
                 qPrintable(QStringLiteral("range %1 seed %2: chi-square %3 above %4")
                                .arg(range)
                                .arg(seed)
                                .arg(chi)
                                .arg(chiSquareLimit(range - 1))));
    }
}

void TestFairDraws::successiveReelStopsAreIndependent() {
    // Five stops in a row make one spin: a source that repeats itself (reseeded from a
    // coarse clock, say) shows in the pairs long before it shows in the counts.
    SeededRandom random(5);
    constexpr int range = 22;
    const long long pairs = 400LL * range * range;
    std::vector<long long> counts(std::size_t(range * range), 0);
    int last = random.draw(range);
    for (long long i = 0; i < pairs; ++i) {
        const int next = random.draw(range);
        ++counts[std::size_t((last - 1) * range + (next - 1))];
        last = next;
    }
    const double chi = chiSquare(counts, double(pairs) / (range * range));
    QVERIFY2(chi < chiSquareLimit(range * range - 1), qPrintable(QString::number(chi)));
}

void TestFairDraws::aGambleReturnsItsStakeWhateverThePolicy() {
    // Exact over the four equally likely cards: every bet alone returns its stake...
    for (Bet bet : allBets) {
        long long sum = 0;
        for (int card = 1; card <= 4; ++card)
            sum += payout(bet, card, 100);
        QCOMPARE(sum, 4 * 100LL);
    }
    // ...and so does any policy of up to four bets, each bet and the moment to collect
    // chosen from everything seen so far (here by a seeded table of the history).
    for (std::uint64_t policySeed = 1; policySeed <= 300; ++policySeed) {
        std::mt19937_64 choices(policySeed);
        std::map<std::vector<int>, int> decided; // history of cards -> action
        const auto action = [&](const std::vector<int>& history) {
            auto it = decided.find(history);
            if (it == decided.end())
                it = decided.emplace(history, int(choices() % 7)).first; // 6 bets or collect
            return it->second;
        };
        // Expected final amount times 4^depth, in whole numbers.
        std::function<long long(long long, std::vector<int>&, int)> expected =
            [&](long long stake, std::vector<int>& history, int betsLeft) -> long long {
            const long long scale = 1LL << (2 * betsLeft);
            const int a = action(history);
            if (betsLeft == 0 || a == 6 || stake == 0)
                return stake * scale;
            long long sum = 0;
            for (int card = 1; card <= 4; ++card) {
                history.push_back(card);
                sum +=
                    expected(payout(allBets[std::size_t(a)], card, stake), history, betsLeft - 1);
                history.pop_back();
            }
            return sum;
        };
        std::vector<int> history;
        QCOMPARE(expected(100, history, 4), 100LL * 256);
    }
}

void TestFairDraws::drawnCardsReturnTheStake() {
    // The same on the game's own draws: a million bets of each kind return their
    // stakes within a few standard errors.
    for (Bet bet : {Bet::red, Bet::spades}) {
        SeededRandom random(9);
        const long long bets = 1000000;
        long long returned = 0;
        for (long long i = 0; i < bets; ++i)
            returned += payout(bet, random.draw(4), 1);
        const double mean = double(returned) / double(bets);
        const double spread = bet == Bet::red ? 1.0 : std::sqrt(3.0); // per bet
        QVERIFY2(std::abs(mean - 1.0) < 5 * spread / std::sqrt(double(bets)),
                 qPrintable(QString::number(mean)));
    }
}

QTEST_APPLESS_MAIN(TestFairDraws)
#include "test_fairdraws.moc"
