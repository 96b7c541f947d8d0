// Hundreds of autoplay spins with real random draws, free-spin and jackpot features
// included: the credit must always equal what was there at the start plus everything
// won and every jackpot prize paid, minus everything staked, so no path creates or
// loses money.
#include "../support/gamefixture.h"

#include <QtTest>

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
    SeededRandom draws(seed);
    GameFixture f(QSize(1024, 768), &draws);
    const int32_t start = 10000000;
    f.store("bank", QString::number(start));
    f.store("machinepay", QString::number(machinepay));
    f.store("soundonoff", "-1");
    f.store("winroll", "1");
    f.store("autoplay", "-1", "brackmoor", "notice");
    brackmoor& w = f.start();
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
    QCOMPARE(w.autoplay, int16_t(10));
}

QTEST_MAIN(TestAutoplaySoak)
#include "test_autoplay_soak.moc"
