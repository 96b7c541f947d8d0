// The display mode, emulated. The game never changes the real screen mode: the
// "800 x 600" mode shows the game's layout full screen, scaled uniformly to the screen
// and centred; the desktop mode is a normal window at 1:1. While the emulated mode is
// on, the game's own questions about the screen size answer 800 x 600.
#pragma once

#include <QRect>
#include <QSize>

#include <functional>

class QWidget;

class DisplayMode {
  public:
    // `desktopSize` tells the real screen's size in pixels.
    explicit DisplayMode(std::function<QSize()> desktopSize);

    QSize screenSize() const;
    // The area of the real screen that `window` stands on, in device-independent
    // pixels: what the game mode covers. Empty when the window has no screen.
    static QRect screenGeometry(const QWidget& window);
    bool isGameMode() const { return m_gameMode; }

    // Only 800 x 600 is a mode of this game; another size leaves the display as it is.
    void setresolution(double width, double height);
    void resetresolution();

    // Called with true when the game mode comes on, false when the desktop mode
    // returns; the main window follows it.
    void setListener(std::function<void(bool gameMode)> listener) {
        m_listener = std::move(listener);
    }

  private:
    void change(bool gameMode);

    std::function<QSize()> m_desktopSize;
    std::function<void(bool)> m_listener;
    bool m_gameMode = false;
};
