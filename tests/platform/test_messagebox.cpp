// The real message boxes on screen: wide enough for their whole title beside the
// window manager's buttons, with the text and buttons the caller asked for.
#include "platform/messagebox.h"

#include <QApplication>
#include <QMessageBox>
#include <QtTest>

class TestMessageBox : public QObject {
    Q_OBJECT

  private slots:
    void boxIsWideEnoughForItsTitle_data();
    void boxIsWideEnoughForItsTitle();
    void nobodyToReadItAnswersAtOnceWithTheEscape();
};

void TestMessageBox::boxIsWideEnoughForItsTitle_data() {
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("buttons");
    QTest::newRow("Nothing Entered") << QStringLiteral("Slots_Brackmoor")
                                     << QStringLiteral("Nothing Entered") << int(BoxButtons::Ok);
    QTest::newRow("a short question")
        << QStringLiteral("Slots_Brackmoor") << QStringLiteral("Delete?") << int(BoxButtons::YesNo);
    QTest::newRow("a long title") << QStringLiteral("Slots_Brackmoor: the options of the player")
                                  << QStringLiteral("Name Too Long") << int(BoxButtons::Ok);
}

void TestMessageBox::boxIsWideEnoughForItsTitle() {
    QFETCH(QString, title);
    QFETCH(QString, text);
    QFETCH(int, buttons);
    QtMessageBoxes boxes;
    QSize size;
    QString shownText;
    int shownButtons = 0;
    // Read once the box is on screen; its escape then ends the wait.
    QTimer::singleShot(0, [&] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            size = box->size();
            shownText = box->text();
            shownButtons = int(box->buttons().size());
        }
        boxes.dismissOpenBox();
    });
    boxes.show({text, BoxButtons(buttons), BoxIcon::Information, false, title});

    // The title in the desktop font made bold, as title bars draw it, and room for
    // four title-bar buttons of at least 20 pixels each.
    QFont titleFont = QApplication::font();
    titleFont.setBold(true);
    const int titleWidth = QFontMetrics(titleFont).horizontalAdvance(title);
    QVERIFY2(size.width() >= titleWidth + 4 * 20,
             qPrintable(
                 QStringLiteral("box %1 px wide, title %2 px").arg(size.width()).arg(titleWidth)));
    QCOMPARE(shownText, text);
    QCOMPARE(shownButtons, buttons == int(BoxButtons::YesNo) ? 2 : 1);
}

// Once the system is ending the game, a question is answered as its escape would, never
// with the default Yes a player's Enter would give, and nothing waits on screen.
void TestMessageBox::nobodyToReadItAnswersAtOnceWithTheEscape() {
    QtMessageBoxes boxes;
    boxes.tellOnStandardError();
    bool shown = false;
    QTimer::singleShot(0, [&] {
        shown = QApplication::activeModalWidget() != nullptr;
        boxes.dismissOpenBox();
    });
    QCOMPARE(boxes.show({QStringLiteral("Delete?"), BoxButtons::YesNo, BoxIcon::Critical, false}),
             BoxAnswer::No);
    QCoreApplication::processEvents();
    QVERIFY(!shown);
}

QTEST_MAIN(TestMessageBox)
#include "test_messagebox.moc"
