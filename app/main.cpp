#include "assets/artwork.h"
#include "gamecore/modbrackmoor.h"
#include "gamewindow/brackmoor.h"
#include "shared/clock.h"
#include "shared/displaymode.h"
#include "shared/messagebox.h"
#include "shared/platform.h"
#include "shared/random.h"
#include "shared/settingsstore.h"
#include "shared/soundoutput.h"

#include <QApplication>
#include <QDesktopServices>
#include <QScreen>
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
        return screen ? screen->size() : QSize(800, 600);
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
    return app.exec();
}
