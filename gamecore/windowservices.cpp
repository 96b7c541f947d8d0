#include "gamecore/windowservices.h"

#include <QWidget>

WindowServices WindowServices::over(QWidget& window) {
    QWidget* w = &window;
    WindowServices services;
    services.setCaption = [w](const QString& caption) {
        // Qt reads "[*]" in a title as the unsaved-changes mark; a doubled one shows as
        // typed, so a player's name is never eaten.
        QString shown = caption;
        shown.replace(QLatin1String("[*]"), QLatin1String("[*][*]"));
        w->setWindowTitle(shown);
    };
    services.setEnabled = [w](bool enabled) { w->setEnabled(enabled); };
    services.show = [w] { w->show(); };
    services.toCorner = [] {};
    services.owner = [w] { return w; };
    return services;
}
