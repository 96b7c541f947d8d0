#include "sidewindows/url.h"

#include "shared/messagebox.h"
#include "shared/platform.h"

#include <QCursor>
#include <QGuiApplication>

void ExecuteLink(const Platform& platform, const QString& link) {
    QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor)); // 1
    bool busyPointer = true;
    const bool opened = platform.openLink && platform.openLink(link); // 2
    if (!opened) {                                                    // 3
        QGuiApplication::restoreOverrideCursor();
        busyPointer = false;
        MessageBoxRequest box;
        box.title = QStringLiteral("ExecuteLink");
        // The desktop's handler reports no error code of its own.
        box.text = QStringLiteral("error Opening Link to ") + link + QStringLiteral("\r\n\r\n") +
                   QString::number(0);
        platform.boxes.show(box);
    }
    if (busyPointer) // 4
        QGuiApplication::restoreOverrideCursor();
}
