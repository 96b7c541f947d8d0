// Hundreds of autoplay spins with real random draws, free-spin and jackpot features
// included: the credit must always equal what was there at the start plus everything
// won and every jackpot prize paid, minus everything staked, so no path creates or
// loses money.
#include "../support/gamefixture.h"

#include <QtTest>

namespace {

// The seeded draws, counting the jackpot trigger's: the only draw from 16 made inside
// a spin (the ball's later draws come after it).
struct CountingDraws final : RandomSource {
    explicit CountingDraws(RandomSource& inner) : m_inner(inner) {}
    int draw(int n) override {
        if (n == 16 && inSpin && inSpin())
            ++jackpotTriggers;
        return m_inner.draw(n);
    }
    std::function<bool()> inSpin;
    int jackpotTriggers = 0;

  private:
    RandomSource& m_inner;
};

// The grand meter after `spins` qualifying spins from `grand`: its floor first, then
// its step per spin.
int32_t grownGrand(int32_t grand, int spins) {
    for (int i = 0; i < spins; ++i)
        grand = grand >= 2000000 ? grand + 50 : 2000000;
    return grand;
}

} // namespace

class TestAutoplaySoak : public QObject {
    Q_OBJECT

  private slots:
    void creditAlwaysAddsUp_data();
    void creditAlwaysAddsUp();
};

void TestAutoplaySoak::creditAlwaysAddsUp_data() {
    QTest::addColumn<quint64>("seed");
    QTest::addColumn<int>("machinepay");
    QTest::addColumn<int>("betPresses");
    QTest::newRow("realistic, 1 coin") << quint64(1) << 4 << 0;
    QTest::newRow("dream machine, 20 coins") << quint64(2) << 2 << 5;
    QTest::newRow("loose, 3 coins") << quint64(3) << 3 << 2;
}

void TestAutoplaySoak::creditAlwaysAddsUp() {
    QFETCH(quint64, seed);
    QFETCH(int, machinepay);
    QFETCH(int, betPresses);
    SeededRandom seeded(seed);
    CountingDraws draws(seeded);
    GameFixture f(QSize(1024, 768), &draws);
    const int32_t start = 10000000;
    f.store("bank", QString::number(start));
    f.store("machinepay", QString::number(machinepay));
    f.store("soundonoff", "-1");
    f.store("winroll", "1");
    f.store("autoplay", "-1", "brackmoor", "notice");
    brackmoor& w = f.start();
    draws.inSpin = [&w] { return w.spinRunning(); };
    for (int i = 0; i < betPresses; ++i)
        w.btnbet_MouseDown();
    w.autoplayon_MouseDown();

    const Modbrackmoor& m = *f.mod;
    int checks = 0;
    int features = 0;
    int jackpots = 0;
    int64_t prizesPaid = 0;
    int32_t lastGames = -1;
    bool inFeature = false;
    bool inJackpot = false;
    int featuresAtCheck = 0;
    int32_t grandAtCheck = m.grand;
    int16_t grandWonAtCheck = m.grandwon;
    int grandChecks = 0;
    // Five virtual hours is far more than the spins below need.
    for (int step = 0; step < 900000 && m.games < 2000; ++step) {
        f.clock.advance(100);
        if (w.freespinson == -1)
            inFeature = true;
        // The prize is in the credit once the jackpot feature has given the game back.
        if (w.lock.jackpotRunning()) {
            inJackpot = true;
        } else if (inJackpot) {
            inJackpot = false;
            ++jackpots;
            prizesPaid += m.jackpotprize;
        }
        const bool settled = w.freespinson == 0 && w.freespinsawarded == 0 && !inJackpot;
        if (settled && inFeature) {
            inFeature = false;
            ++features;
        }
        if (settled && m.games != lastGames) {
            // Every paid spin since the last check grew the meter by its step, except
            // the one that started a free-spin feature. A grand won resets it.
            if (lastGames >= 0 && m.grandwon == grandWonAtCheck) {
                const int qualifying = m.games - lastGames - (features - featuresAtCheck);
                QCOMPARE(m.grand, grownGrand(grandAtCheck, qualifying));
                ++grandChecks;
            }
            featuresAtCheck = features;
            grandAtCheck = m.grand;
            grandWonAtCheck = m.grandwon;
            lastGames = m.games;
            ++checks;
            QCOMPARE(int64_t(m.bank), start + m.total - m.wager + prizesPaid);
            QCOMPARE(int64_t(m.wager), int64_t(m.games) * w.coinsperline * w.linesplayed);
        }
    }
    QCOMPARE(m.games, 2000);
    QVERIFY(checks > 1500);
    QVERIFY(features > 0); // the run went through at least one free-spin feature
    QVERIFY(jackpots > 0); // and at least one jackpot feature
    QVERIFY(draws.jackpotTriggers > 0);
    QVERIFY(grandChecks > 1500);
    QCOMPARE(w.autoplay, int16_t(10));
}

QTEST_MAIN(TestAutoplaySoak)
#include "test_autoplay_soak.moc"
