// A feature on the seam alone: no main window, no other feature.
#include "../support/featurefixture.h"

#include "gamble/gamble.h"
#include "jackpot/jackpotfeature.h"

#include <QtTest>

class TestSeam : public QObject {
    Q_OBJECT
  private slots:
    void jackpotFlagPhaseGivesTheGameBackAtItsFirstTick();
    void jackpotFlagPhaseWaitsForTheSpinsEnd();
    void gambleStakeIsSettledAtTheClose();
};

void TestSeam::jackpotFlagPhaseGivesTheGameBackAtItsFirstTick() {
    FeatureFixture f;
    JackpotFeature feature(f.seam);
    f.setTick(f.tmrbell, [&] { feature.tmrbell_Timer(); });
    f.autoplay = 10;
    f.flagcount = 3;
    f.btnoptions->setEnabled(false);
    f.btnopenmenu->setEnabled(false);
    f.lock.hold(PlayLock::Hold::jackpot, true);
    f.tmrbell->setEnabled(true);

    f.clock.advance(99);
    QVERIFY(f.tmrbell->isEnabled());
    QVERIFY(!f.lock.mayStartSpin());
    f.clock.advance(1);
    QVERIFY(!f.tmrbell->isEnabled());
    QVERIFY(!f.lock.jackpotRunning());
    QVERIFY(f.lock.mayStartSpin());
    QCOMPARE(f.flagcount, int16_t(0));
    QVERIFY(isOwnEnabled(f.btnoptions));
    QVERIFY(isOwnEnabled(f.btnopenmenu));
    QVERIFY(f.tmrautospin->isEnabled());
}

void TestSeam::jackpotFlagPhaseWaitsForTheSpinsEnd() {
    FeatureFixture f;
    JackpotFeature feature(f.seam);
    f.setTick(f.tmrbell, [&] { feature.tmrbell_Timer(); });
    f.lock.hold(PlayLock::Hold::jackpot, true);
    {
        PlayLock::Guard spin(f.lock, PlayLock::Hold::spin);
        f.tmrbell->setEnabled(true);
        f.clock.advance(300);
        QVERIFY(f.tmrbell->isEnabled());
    }
    f.clock.advance(100);
    QVERIFY(!f.tmrbell->isEnabled());
}

void TestSeam::gambleStakeIsSettledAtTheClose() {
    struct Row {
        bool panelShown;
        int32_t bank, atrisk, bankAfter, atriskAfter;
    };
    const Row rows[] = {
        {true, 9750, 250, 10000, 0},
        {false, 9750, 250, 9750, 250},            // no gamble open: nothing of it is held
        {true, 2147483600, 100, 2147483600, 100}, // cannot be paid: stays held, not lost
    };
    for (const Row& row : rows) {
        FeatureFixture f;
        Gamble gamble(f.seam);
        f.pandouble->setVisible(row.panelShown);
        f.mod.bank = row.bank;
        f.atrisk = row.atrisk;
        f.settleForClose();
        QCOMPARE(f.mod.bank, row.bankAfter);
        QCOMPARE(f.atrisk, row.atriskAfter);
    }
}

QTEST_MAIN(TestSeam)
#include "test_seam.moc"
