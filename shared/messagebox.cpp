#include "shared/messagebox.h"

#include <QMessageBox>

QString boxText(const QString& text) {
    QString shown = text;
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    shown.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return shown;
}

BoxAnswer QtMessageBoxes::show(const MessageBoxRequest& request) {
    QMessageBox box(m_parent);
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
        return box.exec() == QMessageBox::Yes ? BoxAnswer::Yes : BoxAnswer::No;
    }
    box.setStandardButtons(QMessageBox::Ok);
    box.exec();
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
