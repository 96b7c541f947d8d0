// What the side windows use of the main window itself: its caption, its enabled
// state, its show operation and its place on the screen. The main window fills these
// when it wires the side windows; a test fills them over a window of its own.
#pragma once

#include <QString>

#include <functional>

class QWidget;

struct WindowServices {
    std::function<void(const QString& caption)> setCaption;
    std::function<void(bool enabled)> setEnabled;
    std::function<void()> show;
    // Moves the window's top-left corner on its screen, in twips; its size stays.
    std::function<void(int leftTwips, int topTwips)> moveTo;
    // The window the side windows belong to: they stay in front of it, are placed on
    // its screen and are scaled as its layout is.
    std::function<QWidget*()> owner;

    // Every service over `window`. A caption shows exactly as given.
    static WindowServices over(QWidget& window);
};
