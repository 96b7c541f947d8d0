// Modal message boxes. Every box of the game is titled "Slots_Brackmoor" unless a
// caller names another title; a carriage return in the text starts a new line.
#pragma once

#include <QPointer>
#include <QString>
#include <QVector>

#include <deque>
#include <functional>

class QMessageBox;
class QWidget;

enum class BoxIcon { None, Information, Exclamation, Critical, Question };
enum class BoxButtons { Ok, YesNo };
enum class BoxAnswer { Ok, Yes, No };

struct MessageBoxRequest {
    QString text;
    BoxButtons buttons = BoxButtons::Ok;
    BoxIcon icon = BoxIcon::None;
    bool defaultNo = false;
    QString title = QStringLiteral("Slots_Brackmoor");
};

class MessageBoxes {
  public:
    virtual ~MessageBoxes() = default;
    // Blocks until the player answers; ticks keep running meanwhile.
    virtual BoxAnswer show(const MessageBoxRequest& request) = 0;
};

// A box belongs to the window the player is in when it opens (a side window over the
// disabled main window, say), else to the window given, and gives the keyboard back to
// the control that had it once it closes.
class QtMessageBoxes final : public MessageBoxes {
  public:
    explicit QtMessageBoxes(QWidget* parent = nullptr) : m_parent(parent) {}
    void setParent(QWidget* parent) { m_parent = parent; }
    BoxAnswer show(const MessageBoxRequest& request) override;
    // Answers the box on screen as its escape does (No for a yes/no box); nothing when
    // no box is open.
    void dismissOpenBox();
    // From now on nobody may be there to read a box (the system is ending the game): each
    // box's text goes to standard error instead and its escape answers it at once, so
    // nothing waits for a click.
    void tellOnStandardError() { m_unseen = true; }

  private:
    QWidget* m_parent;
    QPointer<QMessageBox> m_open;
    bool m_unseen = false;
};

// Tests' answerer: records every box and gives the scripted answers in turn (Ok, or
// the default button when the script has run out).
class ScriptedMessageBoxes final : public MessageBoxes {
  public:
    BoxAnswer show(const MessageBoxRequest& request) override;

    void push(BoxAnswer answer) { m_answers.push_back(answer); }
    // Runs while a box is open, as the events a modal box lets through would.
    std::function<void()> onShow;
    const QVector<MessageBoxRequest>& shown() const { return m_shown; }
    void clear() { m_shown.clear(); }

  private:
    std::deque<BoxAnswer> m_answers;
    QVector<MessageBoxRequest> m_shown;
};

// A carriage return alone starts a new line on screen.
QString boxText(const QString& text);
