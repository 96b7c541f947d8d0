/*
 * Emulates the display mode and works out where the main window goes. setresolution and
 * resetresolution switch an 800 x 600 game mode that screenSize reports and the listener follows,
 * while the rest works from the screen's free area and the window manager's frame. unframed
 * decides from the window manager queries and every shown top-level window whether frames are to
 * be expected. frameMargins, expectedFrame and placingFrame build on that verdict, and askFrame
 * and noteFramed keep the last frame seen in m_lastFrame as the guess for windows not yet framed.
 * FrameWatch polls one shown window on a game timer until its frame is known, then calls back
 * once.
 */
#include "platform/displaymode.h"

#include "platform/clock.h"
#include "platform/x11windowmanager.h"
#include "shared/twips.h"

#include <QApplication>
#include <QEvent>
#include <QWidget>

#include <algorithm>

WindowManagerQueries WindowManagerQueries::x11() {
    return {[] { return x11::windowManagerRuns(); }, x11::frameBeforeShowing, x11::reparented};
}

DisplayMode::DisplayMode(std::function<ScreenArea()> screen) : m_screen(std::move(screen)) {}

ScreenArea DisplayMode::desktop() const {
    return m_screen ? m_screen() : ScreenArea{};
}

QSize DisplayMode::screenSize() const {
    if (m_gameMode)
        return {800, 600};
    return desktop().whole.size();
}

void DisplayMode::setresolution(double width, double height) {
    // Any other size returns without a call, so it neither turns the game mode on nor turns it
    // off.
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
    // For example, a free area of 1024 x 600 with a frame of (4, 30, 4, 4) and a layout of 800 x
    // 600 gives across 1016/800 = 1.27 and down 566/600 = 0.943, so the scale is 0.943. The lower
    // bound keeps a tiny or over-framed area from giving zero or a negative scale.
    const double across = double(room.width() - frame.left() - frame.right()) / layout.width();
    const double down = double(room.height() - frame.top() - frame.bottom()) / layout.height();
    return std::clamp(std::min(across, down), 0.1, 1.0);
}

QPoint DisplayMode::centredOn(const QRect& area, QSize outer) {
    const int top = (area.height() - outer.height()) * twips::perPixel / 2;
    // The offsets are halved in twips and truncated toward zero. A frame larger than the area gets
    // a negative offset and stands off the area's top and left.
    const int left = (area.width() - outer.width()) * twips::perPixel / 2;
    return {area.x() + left / twips::perPixel, area.y() + top / twips::perPixel};
}

QMargins DisplayMode::toolkitFrame(const QWidget& window) {
    const QRect outer = window.frameGeometry();
    const QRect inner = window.geometry();
    return {inner.left() - outer.left(), inner.top() - outer.top(), outer.right() - inner.right(),
            outer.bottom() - inner.bottom()};
}

QPoint DisplayMode::cornerFrame() const {
    const ScreenArea screen = desktop();
    // With no free area known, the whole screen's corner is used.
    return (screen.available.isEmpty() ? screen.whole : screen.available).topLeft();
}

std::optional<bool> DisplayMode::windowManagerRuns() const {
    return m_windowManager.runs ? m_windowManager.runs() : std::nullopt;
}

bool DisplayMode::unframed(const QWidget* window) const {
    // Whether a window stands in a frame is asked only where it could settle something.
    const std::optional<bool> runs = windowManagerRuns();
    // Both true and unknown land here, so only a window manager known to be absent can make
    // windows unframed.
    if (runs != false)
        return false;
    // One rule for every window of the game: a window manager that frames one frames the
    // others as they show.
    const auto framed = [this](const QWidget& shown) {
        return m_windowManager.reparented && m_windowManager.reparented(shown) == true;
    };
    // `window` itself counts even while hidden; the others count only while visible.
    bool reparented = window && framed(*window);
    for (const QWidget* shown : QApplication::topLevelWidgets())
        reparented = reparented || (shown != window && shown->isVisible() && framed(*shown));
    // With a frame answer of notOffered, the final verdict is left to x11::placing.
    return x11::placing(runs, reparented, x11::FrameAnswer::notOffered) == x11::Placing::unframed;
}

QMargins DisplayMode::frameMargins(const QWidget& window) const {
    if (unframed(window))
        return {};
    return m_frameReader ? m_frameReader(window) : toolkitFrame(window);
}

QMargins DisplayMode::expectedFrame(const QWidget& window) const {
    // Most window managers draw a title bar of 20 to 30 pixels and a thin border; too
    // much is better than too little, for the window is fitted again once its own
    // frame is known.
    static constexpr QMargins typical(4, 30, 4, 4);
    if (unframed(window))
        return {};
    // When unframed is false this is the frame the reader or Qt reports, and it stays empty until
    // the window is really framed.
    if (const QMargins own = frameMargins(window); !own.isNull())
        return own;
    return m_lastFrame.isNull() ? typical : m_lastFrame;
}

QMargins DisplayMode::placingFrame(const QWidget& window,
                                   const std::optional<QMargins>& told) const {
    // Once the window is visible, an answer told before showing is ignored.
    return window.isVisible() || !told ? expectedFrame(window) : *told;
}

std::optional<QMargins> DisplayMode::askFrame(QWidget& window) {
    // The question is only asked before the window shows, and not where no window manager is known
    // to run.
    if (window.isVisible() || windowManagerRuns() == false || !m_windowManager.frameBeforeShowing)
        return std::nullopt;
    const std::optional<QMargins> told = m_windowManager.frameBeforeShowing(window);
    // An empty answer is returned but not kept, so it cannot overwrite a frame learned earlier.
    if (told && !told->isNull())
        m_lastFrame = *told;
    return told;
}

void DisplayMode::noteFramed(const QWidget& window) {
    if (const QMargins frame = frameMargins(window); !frame.isNull())
        m_lastFrame = frame;
}

FrameWatch::FrameWatch(DisplayMode& display, Clock& clock, QWidget& window,
                       std::function<void()> framed)
    : m_display(display), m_window(window), m_framed(std::move(framed)) {
    // The timer stays off until the Show event reaches start.
    m_poll = clock.createTimer(quickMs, [this] { check(); });
    window.installEventFilter(this);
}

FrameWatch::~FrameWatch() {
    m_window.removeEventFilter(this);
}

void FrameWatch::start() {
    // On a bare server no frame will come, so there is nothing to poll for.
    if (m_display.unframed(m_window)) {
        m_poll->setEnabled(false);
        return;
    }
    m_checks = 0;
    m_poll->setInterval(quickMs);
    m_poll->setEnabled(true);
}

bool FrameWatch::eventFilter(QObject* watched, QEvent* event) {
    if (watched == &m_window) {
        if (event->type() == QEvent::Show)
            start();
        else if (event->type() == QEvent::Hide)
            m_poll->setEnabled(false);
    }
    // Returning false lets the window still handle its own Show and Hide.
    return false;
}

void FrameWatch::check() {
    const bool normal = m_window.isVisible() &&
                        !(m_window.windowState() & (Qt::WindowFullScreen | Qt::WindowMinimized));
    // A full-screen or minimized window stops the watch; start runs again when it leaves full
    // screen.
    if (!normal || m_display.unframed(m_window)) {
        m_poll->setEnabled(false);
        return;
    }
    if (!m_display.frameMargins(m_window).isNull()) {
        m_poll->setEnabled(false);
        // m_lastFrame is updated before the callback, so the callback already sees the new
        // expected frame.
        m_display.noteFramed(m_window);
        m_framed();
        return;
    }
    // After 100 checks at 20 ms, about two seconds, polling drops to 500 ms. The equality test
    // means the interval is changed only once.
    if (++m_checks == quickChecks)
        m_poll->setInterval(slowMs);
}
