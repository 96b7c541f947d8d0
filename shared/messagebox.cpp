/*
 * Shows the game's message boxes. QtMessageBoxes turns a request into a modal QMessageBox and maps
 * the button pressed to a BoxAnswer; ScriptedMessageBoxes records each request and answers from a
 * queue for tests. m_open points at the box on screen so dismissOpenBox can close it, and a box
 * opened inside another hands that back to the outer box when it closes.
 */
#include "shared/messagebox.h"

#include <QMessageBox>

#include <utility>

// Carriage-return line endings become newlines; the pair goes first so that "\r\n" turns into one
// line break, not two.
QString boxText(const QString& text) {
    QString shown = text;
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    shown.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return shown;
}

// Rejecting ends the box's exec with no Yes, so a Yes/No box answers No.
void QtMessageBoxes::dismissOpenBox() {
    if (m_open)
        m_open->reject();
}

BoxAnswer QtMessageBoxes::show(const MessageBoxRequest& request) {
    QMessageBox box(m_parent);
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
    // Any close but Yes, Escape or dismissOpenBox included, counts as No.
    const bool yes = box.exec() == QMessageBox::Yes;
    m_open = outer;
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
    // With the script used up, a Yes/No box gives its default button's answer.
    if (request.buttons == BoxButtons::YesNo)
        return request.defaultNo ? BoxAnswer::No : BoxAnswer::Yes;
    return BoxAnswer::Ok;
}
