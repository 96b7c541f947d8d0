#include "sidewindows/sidewindow.h"

#include "shared/controls.h"
#include "shared/displaymode.h"
#include "shared/platform.h"

#include <QCloseEvent>
#include <QScreen>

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

void SideWindow::centreOn(const QWidget* screenOf) {
    m_centredOn = screenOf;
    centre();
}

void SideWindow::centre() {
    const QScreen* screen = m_centredOn ? m_centredOn->screen() : nullptr;
    if (!screen)
        return;
    move(
        DisplayMode::centredOn(screen->geometry(), size().grownBy(m_display.expectedFrame(*this))));
}
