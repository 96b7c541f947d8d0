#include "platform/messagebox.h"

#include <QApplication>
#include <QFontMetrics>
#include <QGridLayout>
#include <QMessageBox>

#include <algorithm>
#include <cstdio>
#include <utility>

namespace {

// The window manager draws the box's title in its own font beside its buttons (under
// openbox a menu, minimise, maximise and close), and cuts a title that does not fit.
// Qt sizes a box by its text and buttons alone, so a short text gets a box narrower
// than its title bar needs. The title is measured in the desktop font made bold, which
// is no smaller than the title fonts of the usual themes.
constexpr int titleBarButtons = 4;
constexpr int titleBarButtonPadding = 8; // a button's room beyond a line's height
constexpr int shortestBoxInCharacters = 30;

int titleBarWidth(const QString& title) {
    QFont font = QApplication::font();
    font.setBold(true);
    const QFontMetrics metrics(font);
    const int buttons = titleBarButtons * (metrics.height() + titleBarButtonPadding);
    const int frame = 2 * metrics.height();
    return std::max(metrics.horizontalAdvance(title) + buttons + frame,
                    shortestBoxInCharacters * metrics.averageCharWidth());
}

// A zero-height strut across the box's first row holds the box that wide; it adds no
// row, so the box's height and its text and buttons stay as Qt lays them out.
void keepTitleWhole(QMessageBox& box) {
    auto* grid = qobject_cast<QGridLayout*>(box.layout());
    if (!grid)
        return;
    grid->addItem(new QSpacerItem(titleBarWidth(box.windowTitle()), 0, QSizePolicy::Minimum,
                                  QSizePolicy::Fixed),
                  0, 0, 1, std::max(1, grid->columnCount()));
}

} // namespace

QString boxText(const QString& text) {
    QString shown = text;
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    shown.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return shown;
}

void QtMessageBoxes::dismissOpenBox() {
    if (m_open)
        m_open->reject();
}

BoxAnswer QtMessageBoxes::show(const MessageBoxRequest& request) {
    if (m_unseen) {
        std::fprintf(stderr, "%s\n", qPrintable(boxText(request.text)));
        std::fflush(stderr);
        if (request.buttons == BoxButtons::YesNo)
            return BoxAnswer::No;
        return BoxAnswer::Ok;
    }
    // The window manager gives the keyboard to the window a box belongs to once the box
    // closes: a box of the main window shown over a side window would hand the keys the
    // player types next to the main window, disabled meanwhile, which drops them.
    QWidget* active = QApplication::activeWindow();
    const QPointer<QWidget> typingIn = QApplication::focusWidget();
    QMessageBox box(active && active->isVisible() && active->isEnabled() ? active : m_parent);
    // A box opened inside another (its ticks run) is the one on screen until it closes.
    const QPointer<QMessageBox> outer = std::exchange(m_open, &box);
    box.setWindowTitle(request.title);
    // Plain text: a player's name or a caption must never be read as markup.
    box.setTextFormat(Qt::PlainText);
    box.setText(boxText(request.text));
    switch (request.icon) {
    case BoxIcon::Information:
        box.setIcon(QMessageBox::Information);
        break;
    case BoxIcon::Exclamation:
        box.setIcon(QMessageBox::Warning);
        break;
    case BoxIcon::Critical:
        box.setIcon(QMessageBox::Critical);
        break;
    case BoxIcon::Question:
        box.setIcon(QMessageBox::Question);
        break;
    case BoxIcon::None:
        break;
    }
    if (request.buttons == BoxButtons::YesNo) {
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        box.setDefaultButton(request.defaultNo ? QMessageBox::No : QMessageBox::Yes);
        box.setEscapeButton(QMessageBox::No);
    } else {
        box.setStandardButtons(QMessageBox::Ok);
    }
    // Last: setting the icon or the buttons builds the layout afresh.
    keepTitleWhole(box);
    const bool yes = box.exec() == QMessageBox::Yes;
    m_open = outer;
    // Given back by the toolkit too, unless the window system has moved the focus
    // meanwhile; a control gone, hidden or disabled meanwhile takes it no more.
    if (typingIn && typingIn->isVisible() && typingIn->isEnabled()) {
        typingIn->activateWindow();
        typingIn->setFocus(Qt::ActiveWindowFocusReason);
    }
    if (request.buttons == BoxButtons::YesNo)
        return yes ? BoxAnswer::Yes : BoxAnswer::No;
    return BoxAnswer::Ok;
}

BoxAnswer ScriptedMessageBoxes::show(const MessageBoxRequest& request) {
    m_shown.push_back(request);
    if (onShow)
        onShow();
    if (!m_answers.empty()) {
        const BoxAnswer answer = m_answers.front();
        m_answers.pop_front();
        return answer;
    }
    if (request.buttons == BoxButtons::YesNo)
        return request.defaultNo ? BoxAnswer::No : BoxAnswer::Yes;
    return BoxAnswer::Ok;
}
