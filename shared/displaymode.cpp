/*
 * Tracks whether the game's 800 by 600 mode is in force, telling the listener only on a real
 * change. It also places windows on the desktop that the screen callback reports. It fits a layout
 * scale to the available area, centres a framed window, makes a window full screen, and waits for
 * the window manager to add a frame.
 */
#include "shared/displaymode.h"

#include "shared/twips.h"

#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <algorithm>

DisplayMode::DisplayMode(std::function<ScreenArea()> screen) : m_screen(std::move(screen)) {}

ScreenArea DisplayMode::desktop() const {
    // With no callback the area is empty, so fitScale returns 1.0 and centredFrame skips its
    // clamping.
    return m_screen ? m_screen() : ScreenArea{};
}

QSize DisplayMode::screenSize() const {
    // In game mode the screen reads 800 by 600, whatever the desktop is.
    if (m_gameMode)
        return {800, 600};
    return desktop().whole.size();
}

void DisplayMode::setresolution(double width, double height) {
    // Only a request that rounds to 800 by 600 enters game mode; any other size leaves the mode as
    // it is.
    if (twips::roundEven(width) == 800 && twips::roundEven(height) == 600)
        change(true);
}

void DisplayMode::resetresolution() {
    change(false);
}

void DisplayMode::change(bool gameMode) {
    // Asking again for the mode in force changes nothing visible.
    const bool changed = gameMode != m_gameMode;
    m_gameMode = gameMode;
    if (changed && m_listener)
        m_listener(gameMode);
}

void DisplayMode::showFullScreen(QWidget& window) const {
    window.setMinimumSize(0, 0);
    window.setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    // Without a window manager to honour the state, the window covers the screen all
    // the same. Set first: Qt drops the full-screen state of a window that is moved
    // or resized after it.
    if (const QRect whole = desktop().whole; !whole.isEmpty())
        window.setGeometry(whole);
    window.setWindowState(window.windowState() | Qt::WindowFullScreen);
}

double DisplayMode::fitScale(QSize layout, QMargins frame) const {
    const QRect room = desktop().available;
    if (room.isEmpty() || layout.isEmpty())
        return 1.0;
    const double across = double(room.width() - frame.left() - frame.right()) / layout.width();
    const double down = double(room.height() - frame.top() - frame.bottom()) / layout.height();
    // Example: 1000 by 700 free, no frame, layout 800 by 600: across 1.25, down about 1.17, so the
    // clamp gives 1.0 and the layout is never enlarged.
    return std::clamp(std::min(across, down), 0.1, 1.0);
}

QPoint DisplayMode::centredFrame(QSize outer) const {
    const ScreenArea screen = desktop();
    QPoint corner = centredOn(screen.whole, outer);
    const QRect room = screen.available;
    if (!room.isEmpty()) {
        // Pulls the centred corner back inside the available area; when the frame is wider than
        // it, the left edge wins.
        corner.setX(std::max(room.left(), std::min(corner.x(), room.right() + 1 - outer.width())));
        corner.setY(std::max(room.top(), std::min(corner.y(), room.bottom() + 1 - outer.height())));
    }
    return corner;
}

QPoint DisplayMode::centredOn(const QRect& area, QSize outer) {
    const int top = (area.height() - outer.height()) * twips::perPixel / 2;
    const int left = (area.width() - outer.width()) * twips::perPixel / 2;
    return {area.x() + left / twips::perPixel, area.y() + top / twips::perPixel};
}

QMargins DisplayMode::frameMargins(const QWidget& window) {
    const QRect outer = window.frameGeometry();
    const QRect inner = window.geometry();
    // All zero until the window manager has decorated the window, which whenFramed polls for.
    return {inner.left() - outer.left(), inner.top() - outer.top(), outer.right() - inner.right(),
            outer.bottom() - inner.bottom()};
}

void DisplayMode::whenFramed(QWidget& window, std::function<void()> framed) const {
    constexpr int checkMs = 20;
    constexpr int checks = 100;
    // Parented to the window, so the timer is destroyed with it.
    auto* poll = new QTimer(&window);
    poll->setInterval(checkMs);
    QObject::connect(poll, &QTimer::timeout, poll,
                     [poll, w = QPointer<QWidget>(&window), framed = std::move(framed),
                      left = checks]() mutable {
                         // Ends when the window is gone, has a frame, or after 100 checks of 20
                         // ms; `framed` still runs on that timeout while the window exists.
                         const bool done = !w || frameMargins(*w) != QMargins() || --left == 0;
                         if (!done)
                             return;
                         poll->stop();
                         poll->deleteLater();
                         if (w)
                             framed();
                     });
    poll->start();
}
