#include "sidewindows/sidewindow.h"

#include "platform/displaymode.h"
#include "platform/platform.h"
#include "shared/controls.h"

#include <QCloseEvent>
#include <QScreen>

#include <algorithm>

namespace {

double scaleOf(const QWidget* owner) {
    const Form* layout = owner ? owner->findChild<const Form*>() : nullptr;
    return layout ? layout->scale() : 1.0;
}

} // namespace

SideWindow::SideWindow(Platform& platform, QWidget* owner, int clientWidthTwips,
                       int clientHeightTwips)
    : QWidget(owner, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                         Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint),
      m_display(platform.display), m_surface(new Form(this, clientWidthTwips, clientHeightTwips)),
      m_frameWatch(std::make_unique<FrameWatch>(platform.display, platform.clock, *this, [this] {
          if (m_centredOn)
              centre();
      })) {
    setWindowIcon(QIcon(Picture(QStringLiteral("icon")).pixmap({32, 32})));
    m_surface->setScale(scaleOf(owner));
    m_surface->setFocusPolicy(Qt::NoFocus);
    setFixedSize(m_surface->size());
    // Placed before it shows, so it shows once, in place.
    centreOn(owner);
}

SideWindow::~SideWindow() = default;

void SideWindow::unload() {
    if (m_unloaded)
        return;
    m_unloading = true;
    close();
    m_unloading = false;
}

void SideWindow::closeEvent(QCloseEvent* event) {
    if (m_unloaded) {
        event->accept();
        return;
    }
    // The title-bar close is the player's input like any other.
    if (!m_unloading && isBusy()) {
        event->ignore();
        m_waiting.push_back([this] { unload(); });
        return;
    }
    m_unloaded = true;
    ++m_depth;
    Form_QueryUnload();
    --m_depth;
    event->accept();
}

void SideWindow::runProcedure(std::function<void()> procedure) {
    if (isBusy()) {
        m_waiting.push_back(std::move(procedure));
        return;
    }
    ++m_depth;
    procedure();
    --m_depth;
    while (!m_waiting.empty() && !isBusy()) {
        std::function<void()> next = std::move(m_waiting.front());
        m_waiting.pop_front();
        // A closed window takes no more input; what waited for it lapses.
        if (m_unloaded)
            continue;
        ++m_depth;
        next();
        --m_depth;
    }
}

void SideWindow::centreOn(const QWidget* main) {
    m_centredOn = main;
    centre();
}

void SideWindow::centre() {
    const QWidget* main = m_centredOn;
    const QScreen* screen = main ? main->screen() : nullptr;
    if (!screen)
        return;
    // The main window's frame: the screen itself in full screen, else its inside in the
    // frame it has or is expected to get.
    const QRect mainFrame = main->windowState() & Qt::WindowFullScreen
                                ? main->geometry()
                                : main->geometry().marginsAdded(m_display.expectedFrame(*main));
    // Not shown, the window manager is asked which frame it will draw, once: placed on a
    // frame guessed, the window would show off the centre and then jump.
    if (!isVisible() && !m_frameTold)
        m_frameTold = m_display.askFrame(*this);
    // Shown before its frame is known, it stays where it was placed before it showed,
    // until the frame watch tells the frame.
    if (isVisible() && !m_display.unframed(*this) && m_display.frameMargins(*this).isNull())
        return;
    // Its own frame once known, else the one told, else one guessed as the main window's
    // is: the frame the game's windows were last framed with, which is the main window's
    // own by the time a player opens this one.
    const QMargins frame = m_display.placingFrame(*this, m_frameTold);
    const QSize outer = size().grownBy(frame);
    QPoint at = DisplayMode::centredOn(mainFrame, outer);
    // Kept whole on the screen, its title bar first where the screen is too small.
    const ScreenArea desktop = m_display.desktop();
    const QRect free = desktop.available.isEmpty() ? desktop.whole : desktop.available;
    if (!free.isEmpty()) {
        at.setX(std::max(std::min(at.x(), free.right() + 1 - outer.width()), free.left()));
        at.setY(std::max(std::min(at.y(), free.bottom() + 1 - outer.height()), free.top()));
    }
    // Its inside is placed, inside that frame. A position given so stays the inside's
    // under every window manager (twm and fluxbox as much as any EWMH one), which puts its
    // frame around it: the frame stands where it was reckoned, and once the window's own
    // frame is known, a frame guessed right moves nothing. A position given for the frame
    // instead holds only for a window the window system does not have yet, and asking
    // the window manager for the frame makes it one.
    setGeometry(QRect(at + QPoint(frame.left(), frame.top()), size()));
}
