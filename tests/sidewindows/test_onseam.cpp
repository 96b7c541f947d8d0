// The side windows over the seam alone, with a bare window for the main window's
// services: no game window is needed to open, use and close them.
#include "../support/featurefixture.h"

#include "sidewindows/aboutbrackmoor.h"
#include "sidewindows/brackmooroptions.h"
#include "sidewindows/sidewindows.h"

#include <QtTest>

class TestOnSeam : public QObject {
    Q_OBJECT
  private slots:
    void optionsAndAboutOverTheSeam();
};

void TestOnSeam::optionsAndAboutOverTheSeam() {
    FeatureFixture f;
    f.window.show();
    SideWindows side(f.seam);
    side.window = WindowServices::over(f.window);
    f.settings.set("brackmoor", "player2", "bank", "4200");
    f.mod.bank = 100;

    side.btnoptions_Click();
    brackmooroptions* o = side.options();
    QVERIFY(o && o->isVisible());
    QVERIFY(!f.window.isEnabled());
    o->machine_Click(2);
    QCOMPARE(f.window.windowTitle(), QString("Current Player       "));
    QCOMPARE(f.panelbank->caption(), QString("4200"));
    o->close();
    QVERIFY(f.window.isEnabled());
    QCOMPARE(f.settings.read("brackmoor", "player1", "bank"), QString("100"));
    QCOMPARE(f.settings.read("brackmoor", "player2", "bank"), QString("4200"));

    side.about_Click();
    side.aboutWindow()->cmdwombara_Click();
    QCOMPARE(f.linksOpened, QStringList({"https://slots-brackmoor.example/"}));
    side.aboutWindow()->cmdOK_Click();
    QVERIFY(f.window.isEnabled());
}

QTEST_MAIN(TestOnSeam)
#include "test_onseam.moc"
