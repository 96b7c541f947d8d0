/*
 * Shows the busy pointer while openLink is tried. On a missing or failed handler it removes the
 * pointer first, then shows the error box.
 */
#include "sidewindows/url.h"

#include "platform/messagebox.h"
#include "platform/platform.h"

#include <QCursor>
#include <QGuiApplication>

void ExecuteLink(const Platform& platform, const QString& link) {
    QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    bool busyPointer = true;
    const bool opened = platform.openLink && platform.openLink(link);
    if (!opened) {
        QGuiApplication::restoreOverrideCursor();
        busyPointer = false;
        MessageBoxRequest box;
        box.title = QStringLiteral("ExecuteLink");
        // The desktop's handler reports no error code of its own.
        box.text = QStringLiteral("error Opening Link to ") + link + QStringLiteral("\r\n\r\n") +
                   QString::number(0);
        platform.boxes.show(box);
    }
    // The flag restores the override set above exactly once on either path.
    if (busyPointer)
        QGuiApplication::restoreOverrideCursor();
}
