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
    // Placed before the window system has the window, a position is taken as the frame's.
    // Placed only after it is shown, the position may be taken as the client's, and the
    // frame end a title bar off the centre.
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
    const bool unframed = m_display.unframed(*this);
    const QMargins own = m_display.frameMargins(*this);
    if (isVisible() && !unframed && own.isNull())
        return;
    const QMargins frame = isVisible() || unframed ? own
                           : m_frameTold           ? *m_frameTold
                                                   : m_display.expectedFrame(*this);
    const QSize outer = size().grownBy(frame);
    QPoint at = DisplayMode::centredOn(mainFrame, outer);
    // Kept whole on the screen, its title bar first where the screen is too small.
    const ScreenArea desktop = m_display.desktop();
    const QRect free = desktop.available.isEmpty() ? desktop.whole : desktop.available;
    if (!free.isEmpty()) {
        at.setX(std::max(std::min(at.x(), free.right() + 1 - outer.width()), free.left()));
        at.setY(std::max(std::min(at.y(), free.bottom() + 1 - outer.height()), free.top()));
    }
    // Of a frame not yet known, it is placed by its frame, which the window manager puts
    // there whatever it draws; otherwise its inside is placed inside the frame it has or
    // was told, as Qt may not know that frame yet.
    if (!isVisible() && !m_frameTold && !unframed)
        move(at);
    else
        setGeometry(QRect(at + QPoint(frame.left(), frame.top()), size()));
}
