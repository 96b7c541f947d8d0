// The control kinds: placement in twips at any scale, the stacking of windowless
// controls, own shown and enabled flags, and picture buttons that never lose the
// release of their press.
#include "shared/controls.h"

#include <QPainter>
#include <QtTest>

class TestControls : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase();
    void placesInTwipsWithOneRoundingRule();
    void windowlessControlsStayBeneathWindowedOnes();
    void hiddenPictureButtonStillGetsItsRelease();
    void ownFlagsAreWhatTheGameReads();
    void disabledImagePaintsItsPicture();
    void settingAValueClicksAtOnce();
};

void TestControls::initTestCase() {
    pictures::install(
        [](const QString& key, const QSize& size) {
            QPixmap p(size);
            p.fill(key == QLatin1String("red") ? Qt::red : Qt::blue);
            return p;
        },
        [](const QString&) { return QSize(23, 23); });
}

void TestControls::placesInTwipsWithOneRoundingRule() {
    Form form(nullptr, 12000, 9000);
    auto* box = new PictureBox(&form);
    box->Move(1025, 730, 1875, 5625);
    QCOMPARE(box->geometry(), QRect(68, 49, 125, 375)); // 68.33 -> 68, 48.67 -> 49
    auto* label = new Label(&form);
    label->Move(7021, 7350, 750, 225);
    QCOMPARE(label->geometry(), QRect(468, 490, 50, 15));

    // Edges, not sizes, are rounded: two cells that touch in twips touch on screen.
    auto* above = new PictureBox(box);
    auto* below = new PictureBox(box);
    above->Move(0, 0, 1875, 1875);
    below->Move(0, 1875, 1875, 1875);
    form.setScale(1.8);
    QCOMPARE(form.size(), QSize(1440, 1080));
    QCOMPARE(box->geometry(), QRect(123, 88, 225, 675));
    QCOMPARE(above->geometry().bottom() + 1, below->geometry().top());
    QCOMPARE(box->Left(), 1025); // the twips stay as the game set them
    form.setScale(1.0);
    QCOMPARE(box->geometry(), QRect(68, 49, 125, 375));
}

void TestControls::windowlessControlsStayBeneathWindowedOnes() {
    Form form;
    auto* box = new PictureBox(&form);
    auto* firstImage = new Image(&form);
    auto* button = new PictureButton(&form);
    auto* label = new Label(&form);
    auto* line = new LineShape(&form);
    const QObjectList order = form.children(); // bottom first
    const auto at = [&](QObject* o) { return order.indexOf(o); };
    for (QObject* windowless : {static_cast<QObject*>(firstImage), static_cast<QObject*>(label),
                                static_cast<QObject*>(line)})
        for (QObject* windowed : {static_cast<QObject*>(box), static_cast<QObject*>(button)})
            QVERIFY(at(windowless) < at(windowed));
    QVERIFY(at(firstImage) < at(label)); // later windowless ones above earlier ones
    QVERIFY(at(label) < at(line));
    QVERIFY(at(box) < at(button));
}

// The game hides a picture button inside its own press handler and shows it again in
// the release handler. The press and release go through the window, as a real
// pointer's would, so Qt's own routing of the release is what is tested.
void TestControls::hiddenPictureButtonStillGetsItsRelease() {
    Form form;
    auto* bar = new PictureBox(&form);
    bar->Move(0, 0, 3000, 1500);
    auto* button = new PictureButton(bar);
    button->Move(150, 150, 1500, 750);
    int downs = 0, ups = 0;
    Qt::MouseButton pressedWith = Qt::NoButton;
    button->onMouseDown = [&](Qt::MouseButton b) {
        ++downs;
        pressedWith = b;
        button->hide();
    };
    button->onMouseUp = [&](Qt::MouseButton) {
        ++ups;
        button->show();
    };
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QWindow* window = form.windowHandle();
    const QPoint inside = button->mapTo(&form, QPoint(20, 20));

    QTest::mousePress(window, Qt::RightButton, {}, inside);
    QCOMPARE(downs, 1);
    QCOMPARE(pressedWith, Qt::RightButton); // any button acts
    QVERIFY(button->isHidden());
    QTest::mouseRelease(window, Qt::RightButton, {}, inside);
    QCOMPARE(ups, 1);
    QVERIFY(!button->isHidden());

    // While hidden by the game it takes no press: the bar beneath gets it.
    int barDowns = 0;
    bar->onMouseDown = [&](Qt::MouseButton) { ++barDowns; };
    button->hide();
    QTest::mousePress(window, Qt::LeftButton, {}, inside);
    QTest::mouseRelease(window, Qt::LeftButton, {}, inside);
    QCOMPARE(downs, 1);
    QCOMPARE(barDowns, 1);
}

void TestControls::ownFlagsAreWhatTheGameReads() {
    Form form;
    auto* bar = new PictureBox(&form);
    auto* button = new PictureButton(bar);
    form.show();
    bar->hide();
    QVERIFY(!button->isHidden()); // hidden only through its bar
    bar->setEnabled(false);
    QVERIFY(isOwnEnabled(button));
    QVERIFY(!isOwnEnabled(bar));
    button->setEnabled(false);
    bar->setEnabled(true);
    QVERIFY(!isOwnEnabled(button));
}

void TestControls::disabledImagePaintsItsPicture() {
    Form form;
    auto* image = new Image(&form);
    image->setPicture(Picture(QStringLiteral("red")));
    image->Move(0, 0, 390, 405);
    image->setEnabled(false);
    const QImage shot = image->grab().toImage();
    QCOMPARE(QColor(shot.pixel(5, 5)), QColor(Qt::red));
    QVERIFY(image->testAttribute(Qt::WA_TransparentForMouseEvents));
}

void TestControls::settingAValueClicksAtOnce() {
    Form form;
    auto* start = new CommandButton(&form, QStringLiteral("Command1"));
    int clicks = 0;
    start->onClick = [&] { ++clicks; };
    start->hide();
    start->setValue(true);
    QCOMPARE(clicks, 1);
    auto* option = new OptionButton(&form);
    option->onClick = [&] { clicks += 10; };
    option->setValue(true);
    QCOMPARE(clicks, 11);
    QVERIFY(option->isChecked());
}

QTEST_MAIN(TestControls)
#include "test_controls.moc"
