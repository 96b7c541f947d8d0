// Every place and size a window stands at while shown, from its showing on, and how often
// it is shown: what a player sees of the window manager's and the game's placing.
#pragma once

#include <QEvent>
#include <QObject>
#include <QRect>
#include <QVector>
#include <QWidget>

class ShownGeometries : public QObject {
  public:
    explicit ShownGeometries(QWidget& window) : m_window(window) {
        window.installEventFilter(this);
    }
    ~ShownGeometries() override { m_window.removeEventFilter(this); }
    QVector<QRect> seen;
    int shows = 0;

  protected:
    bool eventFilter(QObject*, QEvent* event) override {
        const QEvent::Type type = event->type();
        if (type == QEvent::Show)
            ++shows;
        if ((type == QEvent::Show || type == QEvent::Move || type == QEvent::Resize) &&
            m_window.isVisible() && (seen.isEmpty() || seen.last() != m_window.geometry()))
            seen << m_window.geometry();
        return false;
    }

  private:
    QWidget& m_window;
};
