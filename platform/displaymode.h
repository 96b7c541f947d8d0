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
#include <QObject>
#include <QPoint>
#include <QRect>
#include <QSize>

#include <functional>
#include <memory>
#include <optional>

class Clock;
class GameTimer;
class QWidget;

// The screen the game's windows stand on, in device-independent pixels: all of it, and
// the part the desktop leaves to windows (without its panels and docks).
struct ScreenArea {
    QRect whole;
    QRect available;

    // A screen of `size` with no panel on it.
    static ScreenArea allFree(QSize size) { return {QRect({0, 0}, size), QRect({0, 0}, size)}; }
};

// The window manager, as the window system can tell of it; tests stand in their own.
struct WindowManagerQueries {
    // Whether one runs at all; unknown where the window system cannot tell.
    std::function<std::optional<bool>()> runs;
    // The frame it would draw around a window not yet shown; unknown when it does not
    // say in time.
    std::function<std::optional<QMargins>(QWidget&)> frameBeforeShowing;
    // Whether the window stands in a frame of the window manager's; unknown where the
    // window system cannot tell.
    std::function<std::optional<bool>(const QWidget&)> reparented;

    // The X server's own account; unknown off X11.
    static WindowManagerQueries x11();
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
    // Where a frame of `outer` size stands centred on `area`, reckoned in whole twips as
    // the layout is (a large screen needs more than 16 bits of them).
    static QPoint centredOn(const QRect& area, QSize outer);
    // Where a window's frame stands at the screen's corner: the top left of the part
    // the desktop leaves to windows, so the title bar is on the screen.
    QPoint cornerFrame() const;

    // Whether a window manager runs; unknown where the window system cannot tell (then
    // windows are expected to be framed, as on nearly every desktop).
    std::optional<bool> windowManagerRuns() const;
    // Nothing frames the game's windows: a bare X server. No window manager is known to
    // run, and none has put a shown window of the game, or `window`, in a frame (one the
    // root's hints do not show). Where it is not known whether a window manager runs,
    // windows are reckoned framed.
    bool unframed() const { return unframed(nullptr); }
    bool unframed(const QWidget& window) const { return unframed(&window); }
    // The window manager's frame around `window`, as far as the window system has told
    // it: none before the window is framed, while it is full screen, or where no window
    // manager runs.
    QMargins frameMargins(const QWidget& window) const;
    // The frame to reckon with when fitting or placing a normal window: none where no
    // window manager runs; its own once known; until then the frame the game's windows
    // were last framed with, or a typical title bar and border. Reckoned with no frame
    // at all, a window that exactly fills the free area would keep its title bar above
    // the screen, and would change nothing that makes the window system tell it the
    // frame it has.
    QMargins expectedFrame(const QWidget& window) const;
    // The frame to place `window` by: until it shows, the one the window manager told
    // before, if it did; otherwise the frame expected.
    QMargins placingFrame(const QWidget& window, const std::optional<QMargins>& told) const;
    // Asks the window manager, while `window` is not shown, for the frame it will draw
    // around it, and keeps the answer as the frame windows are framed with. Unknown
    // where no window manager runs, off X11, where it does not offer this, or when it
    // did not answer in time.
    std::optional<QMargins> askFrame(QWidget& window);
    // `window` is known to stand in its frame now: its frame is the one to expect of
    // the game's windows from now on.
    void noteFramed(const QWidget& window);
    // The frame Qt knows of: Qt's frame geometry against the window's.
    static QMargins toolkitFrame(const QWidget& window);
    // Stands in for the window system's account of frames (tests: frames that arrive
    // late).
    void setFrameReader(std::function<QMargins(const QWidget&)> reader) {
        m_frameReader = std::move(reader);
    }
    // Stands in for the window manager's account of itself (tests: none, or one that
    // tells frames before windows are shown).
    void setWindowManager(WindowManagerQueries queries) { m_windowManager = std::move(queries); }

  private:
    void change(bool gameMode);
    bool unframed(const QWidget* window) const;

    std::function<ScreenArea()> m_screen;
    std::function<void(bool)> m_listener;
    std::function<QMargins(const QWidget&)> m_frameReader;
    WindowManagerQueries m_windowManager = WindowManagerQueries::x11();
    QMargins m_lastFrame;
    bool m_gameMode = false;
};

// Follows the window manager's frame around one window for as long as it can still
// change, and calls `framed` once it is known. The window hears nothing when its frame
// arrives (no move, no resize), and on X11 Qt learns of it only at a later configure of
// the window, which may come well after the window manager framed it. So while the
// window is shown, out of full screen and unframed, the watch asks again: often at
// first, then at a slow pace, and without giving up, for a busy window manager may frame
// it seconds later. Once the frame is known the watch stops; a change after that comes
// with a move or a resize, which the window follows by itself.
class FrameWatch : public QObject {
  public:
    FrameWatch(DisplayMode& display, Clock& clock, QWidget& window, std::function<void()> framed);
    ~FrameWatch() override;

    // Watches anew: the window was shown or left the full-screen state.
    void start();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    // A frame usually comes within a second or two; after that a slow pace costs next
    // to nothing on a desktop that never frames windows.
    static constexpr int quickMs = 20;
    static constexpr int quickChecks = 100;
    static constexpr int slowMs = 500;

    void check();

    DisplayMode& m_display;
    QWidget& m_window;
    std::function<void()> m_framed;
    std::unique_ptr<GameTimer> m_poll;
    int m_checks = 0;
};
