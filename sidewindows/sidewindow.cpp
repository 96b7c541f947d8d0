#include "sidewindows/sidewindow.h"

#include "shared/controls.h"
#include "shared/displaymode.h"

#include <QCloseEvent>
#include <QScreen>

namespace {

double scaleOf(const QWidget* owner) {
    const Form* layout = owner ? owner->findChild<const Form*>() : nullptr;
    return layout ? layout->scale() : 1.0;
}

} // namespace

SideWindow::SideWindow(QWidget* owner, int clientWidthTwips, int clientHeightTwips)
    : QWidget(owner, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                         Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint),
      m_surface(new Form(this, clientWidthTwips, clientHeightTwips)) {
    setWindowIcon(QIcon(Picture(QStringLiteral("icon")).pixmap({32, 32})));
    m_surface->setScale(scaleOf(owner));
    m_surface->setFocusPolicy(Qt::NoFocus);
    setFixedSize(m_surface->size());
}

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
    const QScreen* screen = screenOf ? screenOf->screen() : nullptr;
    if (!screen)
        return;
    move(DisplayMode::centredOn(screen->geometry(), frameGeometry().size()));
}
