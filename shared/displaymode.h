// The display mode, emulated. The game never changes the real screen mode: the
// "800 x 600" mode shows the game's layout full screen, scaled uniformly to the screen
// and centred; the desktop mode is a normal window at 1:1, or smaller where the screen
// leaves less room. While the emulated mode is on, the game's own questions about the
// screen size answer 800 x 600.
//
// Everything the main window needs to know of the screen it asks here, so a test can
// stand it on a screen of any size.
#pragma once

#include <QMargins>
#include <QPoint>
#include <QRect>
#include <QSize>

#include <functional>

class QWidget;

// The screen the game's windows stand on, in device-independent pixels: all of it, and
// the part the desktop leaves to windows (without its panels and docks).
struct ScreenArea {
    QRect whole;
    QRect available;

    // A screen of `size` with no panel on it.
    static ScreenArea allFree(QSize size) { return {QRect({0, 0}, size), QRect({0, 0}, size)}; }
};

class DisplayMode {
  public:
    explicit DisplayMode(std::function<ScreenArea()> screen);

    QSize screenSize() const;
    ScreenArea desktop() const;
    bool isGameMode() const { return m_gameMode; }

    // Only 800 x 600 is a mode of this game; another size leaves the display as it is.
    void setresolution(double width, double height);
    void resetresolution();

    // Called with true when the game mode comes on, false when the desktop mode
    // returns; the main window follows it.
    void setListener(std::function<void(bool gameMode)> listener) {
        m_listener = std::move(listener);
    }

    // ---- placing the main window ----

    // Puts `window` in the full-screen state. Where a window manager runs, that state
    // alone brings the window to the screen's corner: a move or a resize of our own
    // would take it out of the state again.
    void showFullScreen(QWidget& window) const;
    // The largest scale, at most 1, at which a layout of `layout` pixels inside a frame
    // of `frame` fits the available area.
    double fitScale(QSize layout, QMargins frame) const;
    // Where a window frame of `outer` size stands centred on the screen, as the side
    // windows are, moved as little as needed to lie wholly in the available area.
    QPoint centredFrame(QSize outer) const;
    // Where a frame of `outer` size stands centred on `area`, reckoned in whole twips as
    // the layout is (a large screen needs more than 16 bits of them).
    static QPoint centredOn(const QRect& area, QSize outer);
    // The window manager's frame around `window`; none before it has been framed.
    static QMargins frameMargins(const QWidget& window);
    // Calls `framed` once the window manager has framed `window` again. Coming out of
    // the full-screen state it does so moments later, and the window hears nothing
    // of it: no move, no resize. Gives up after two seconds (a desktop without
    // frames).
    void whenFramed(QWidget& window, std::function<void()> framed) const;

  private:
    void change(bool gameMode);

    std::function<ScreenArea()> m_screen;
    std::function<void(bool)> m_listener;
    bool m_gameMode = false;
};
