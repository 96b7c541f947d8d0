#include "shared/displaymode.h"

#include "shared/twips.h"

#include <QScreen>
#include <QWidget>

DisplayMode::DisplayMode(std::function<QSize()> desktopSize)
    : m_desktopSize(std::move(desktopSize)) {}

QSize DisplayMode::screenSize() const {
    if (m_gameMode)
        return {800, 600};
    return m_desktopSize ? m_desktopSize() : QSize();
}

void DisplayMode::setresolution(double width, double height) {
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

QRect DisplayMode::screenGeometry(const QWidget& window) {
    const QScreen* screen = window.screen();
    return screen ? screen->geometry() : QRect();
}
