#include "assets/artwork.h"
#include "gamecore/modbrackmoor.h"
#include "gamewindow/brackmoor.h"
#include "shared/clock.h"
#include "shared/displaymode.h"
#include "shared/messagebox.h"
#include "shared/platform.h"
#include "shared/random.h"
#include "shared/settingsstore.h"
#include "shared/shutdownsignals.h"
#include "shared/soundoutput.h"

#include <QApplication>
#include <QDesktopServices>
#include <QScreen>
#include <QSessionManager>
#include <QUrl>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Slots_Brackmoor"));
    artwork::registerFonts();
    pictures::install(&artwork::render, &artwork::nativeSize);

    RealClock clock;
    IniSettingsStore settings;
    ThreadedSoundOutput sound;
    SeededRandom random;
    QtMessageBoxes boxes;
    DisplayMode display([] {
        const QScreen* screen = QGuiApplication::primaryScreen();
        if (!screen)
            return ScreenArea::allFree(QSize(800, 600));
        return ScreenArea{screen->geometry(), screen->availableGeometry()};
    });
    Platform platform{clock,
                      settings,
                      sound,
                      random,
                      boxes,
                      display,
                      [] { QCoreApplication::exit(0); },
                      [](const QString& address) {
                          return QDesktopServices::openUrl(QUrl(address, QUrl::StrictMode));
                      }};

    Modbrackmoor mod(settings, display);
    brackmoor window(platform, mod);
    boxes.setParent(&window);
    window.Form_Load();
    if (window.hasClosed())
        return 0;

    // Every way the system ends the game runs the one close procedure, settling and
    // saving the slot, before the process ends. Taken over only now: a close during
    // start-up's hint box would save a slot not yet loaded.
    ShutdownSignals systemEnds([&window](int) { window.close(); });
    QObject::connect(
        &app, &QGuiApplication::commitDataRequest, &window,
        [&window](QSessionManager&) { window.close(); }, Qt::DirectConnection);
    // An end of the event loop that no close request came before (the session's own
    // quit, say).
    QObject::connect(&app, &QCoreApplication::aboutToQuit, &window, [&window] {
        if (!window.hasClosed())
            window.Form_QueryUnload();
    });
    ForcedExitGuard lastSave([&window] { window.saveBeforeForcedEnd(); });

    return app.exec();
}
