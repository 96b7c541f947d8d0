// What a player reads: no caption of a side window is cut off in the typefaces the
// game carries, at 1:1 and in the scaled 800 x 600 mode.
#include "sidewindowstest.h"

#include "assets/artwork.h"

#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>

using namespace sidewindowstest;

namespace {

// Room a control leaves for its caption, in device pixels.
int roomFor(const QWidget* control) {
    if (const auto* option = qobject_cast<const QRadioButton*>(control)) {
        QStyleOptionButton look;
        look.initFrom(option);
        look.text = option->text();
        return option->style()
            ->subElementRect(QStyle::SE_RadioButtonContents, &look, option)
            .width();
    }
    if (qobject_cast<const QPushButton*>(control))
        return control->width() - 2 * control->style()->pixelMetric(QStyle::PM_ButtonMargin) / 2;
    return control->width();
}

QStringList clippedIn(QWidget* window) {
    QStringList clipped;
    for (QWidget* control : window->findChildren<QWidget*>()) {
        QString text;
        QFont font = control->font();
        if (auto* button = qobject_cast<QAbstractButton*>(control)) {
            text = button->text().replace("&&", "&");
        } else if (auto* label = qobject_cast<Label*>(control)) {
            font = gameFont(label->fontSpec(), label->layoutScale());
            if (label->height() >= 2 * QFontMetrics(font).height())
                continue; // wraps onto lines of its own
            text = label->caption().trimmed();
        } else if (auto* frame = qobject_cast<Frame*>(control)) {
            text = frame->caption();
            font = gameFont(frame->fontSpec(), frame->layoutScale());
        }
        if (text.isEmpty())
            continue;
        // The ink, from the caption's start: trailing blanks and bearings draw nothing.
        const QRect ink = QFontMetrics(font).tightBoundingRect(text);
        const int needed = ink.right() + 1;
        if (needed > roomFor(control))
            clipped << QString("%1 (%2 > %3)").arg(text).arg(needed).arg(roomFor(control));
    }
    return clipped;
}

} // namespace

class TestLook : public QObject {
    Q_OBJECT
  private slots:
    void initTestCase();
    void noCaptionClipped_data();
    void noCaptionClipped();
};

void TestLook::initTestCase() {
    artwork::registerFonts();
}

void TestLook::noCaptionClipped_data() {
    QTest::addColumn<double>("scale");
    QTest::newRow("1:1") << 1.0;
    QTest::newRow("1.8") << 1.8;
}

void TestLook::noCaptionClipped() {
    QFETCH(double, scale);
    GameFixture g;
    // A played slot with a long name and six-figure sums.
    storeSlot(g, 1,
              {{"currentplayer", "Bartholomew"},
               {"games", "123456"},
               {"wager", "987654"},
               {"total", "876543"},
               {"bank", "765432"},
               {"amountinvested", "500000"},
               {"howmanyspins", "321"},
               {"grandwon", "12"},
               {"majorwon", "34"},
               {"minorwon", "56"},
               {"winroll", "1"},
               {"soundonoff", "-1"}});
    storeSlot(g, 2, {{"currentplayer", "Captain Jack"}});
    brackmoor& w = g.start();
    w.canvas->setScale(scale);

    brackmooroptions* o = openOptions(w);
    QCOMPARE(clippedIn(o), QStringList());
    o->close();
    w.sideWindows->about_Click();
    QCOMPARE(clippedIn(w.sideWindows->aboutWindow()), QStringList());
    w.sideWindows->aboutWindow()->close();
    w.sideWindows->mnuviewpaytable_Click();
    QCOMPARE(clippedIn(w.sideWindows->payTable()), QStringList());
}

QTEST_MAIN(TestLook)
#include "test_look.moc"
