// A feature on the seam alone: no main window, no other feature.
#include "../support/featurefixture.h"

#include "gamble/gamble.h"
#include "jackpot/jackpotfeature.h"

#include <QtTest>

class TestSeam : public QObject {
    Q_OBJECT
  private slots:
    void jackpotFeatureRunsOnTheSeamAlone();
    void gambleStakeIsSettledAtTheClose();
};

void TestSeam::jackpotFeatureRunsOnTheSeamAlone() {
    FeatureFixture f;
    JackpotFeature feature(f.seam);
    f.setTick(f.tmrbell, [&] { feature.tmrbell_Timer(); });
    f.setTick(f.tmrdecidejackpot, [&] { feature.tmrdecidejackpot_Timer(); });
    f.setTick(f.tmrshowjackpot, [&] { feature.tmrshowjackpot_Timer(); });
    // As the trigger leaves it under autoplay: ball on field 16, options and menu shut.
    f.autoplay = 10;
    f.coinsperline = 2;
    f.linesplayed = 25;
    f.mod.bank = 1000;
    f.jackpotrun.jackpotfield = 16;
    f.random.push(8); // BET X 30
    f.btnoptions->setEnabled(false);
    f.btnopenmenu->setEnabled(false);
    f.lock.hold(PlayLock::Hold::jackpot, true);
    f.tmrbell->setEnabled(true);

    f.clock.advance(4900);
    QVERIFY(f.jackpotframe->isHidden()); // no idle clock here: the count stays short
    f.bellticks = 50;
    f.clock.advance(100);
    QVERIFY(!f.jackpotframe->isHidden());
    f.clock.advance(30000);
    QVERIFY(!f.lock.jackpotRunning());
    QVERIFY(f.lock.mayStartSpin());
    QCOMPARE(f.mod.bank, 1000 + 1500);
    QCOMPARE(f.LABWIN->caption(), QStringLiteral("1500"));
    QVERIFY(isOwnEnabled(f.btnoptions));
    QVERIFY(isOwnEnabled(f.btnopenmenu));
    QVERIFY(!f.panfreespin->isHidden());
    QVERIFY(f.tmrautospin->isEnabled());
    for (GameTimer* timer : {f.tmrbell.get(), f.tmrdecidejackpot.get(), f.tmrshowjackpot.get()})
        QVERIFY(!timer->isEnabled());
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
