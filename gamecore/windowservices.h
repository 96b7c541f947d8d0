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
    // Puts the window at the top left of its screen with its whole frame on it, after
    // the desktop's own display mode returns. Nothing over a window of a test.
    std::function<void()> toCorner;
    // The window the side windows belong to: they stay in front of it, are placed on
    // its screen and are scaled as its layout is.
    std::function<QWidget*()> owner;

    // Every service over `window`. A caption shows exactly as given.
    static WindowServices over(QWidget& window);
};
