#include "assets/artwork.h"
#include "gamecore/modbrackmoor.h"
#include "gamewindow/brackmoor.h"
#include "platform/clock.h"
#include "platform/displaymode.h"
#include "platform/folderlock.h"
#include "platform/messagebox.h"
#include "platform/platform.h"
#include "platform/settingsstore.h"
#include "platform/shutdownsignals.h"
#include "platform/soundoutput.h"
#include "shared/random.h"

#include <QApplication>
#include <QDesktopServices>
#include <QScreen>
#include <QSessionManager>
#include <QUrl>

#include <csignal>

namespace {

// A game that may not run on the folder ends as soon as the player has read why, before
// it has read or written anything of the slots.
void tellWhyNotStarted(const MessageBoxRequest& box) {
    QtMessageBoxes boxes;
    // Closing the terminal that started it, Ctrl+C or a kill answers the box: whoever
    // sends them means this copy to end.
    ShutdownSignals answer([&boxes](int) { boxes.dismissOpenBox(); });
    boxes.show(box);
}

} // namespace

int main(int argc, char** argv) {
    // A file-size limit (ulimit -f) makes a save's write fail, told like any failed save,
    // instead of ending the game by a signal in the middle of its close.
    std::signal(SIGXFSZ, SIG_IGN);
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Slots_Brackmoor"));
    // Held until the close's save is done: two games on one folder would each save the
    // whole slot at their close, the later one undoing the other's play.
    FolderLock folderLock(IniSettingsStore::folder());
    if (folderLock.state() == FolderLock::State::elsewhere) {
        // Nothing went wrong: the game the player asked for is there.
        tellWhyNotStarted(
            {QStringLiteral("The game is already running."), BoxButtons::Ok, BoxIcon::Information});
        return 0;
    }
    if (folderLock.state() == FolderLock::State::untold) {
        // Not started for something that needs mending: a script or a session that
        // started it learns of it too.
        tellWhyNotStarted({folderLock.refusal(), BoxButtons::Ok, BoxIcon::Exclamation});
        return 1;
    }
    artwork::registerFonts();
    pictures::install(&artwork::render, &artwork::nativeSize);

    RealClock clock;
    IniSettingsStore settings;
    settings.setSoleUser(folderLock.state() == FolderLock::State::held);
    ThreadedSoundOutput sound;
    SeededRandom random;
    QtMessageBoxes boxes;
    DisplayMode display([] {
        const QScreen* screen = QGuiApplication::primaryScreen();
        if (!screen)
            return ScreenArea::allFree(QSize(800, 600));
        return ScreenArea{screen->geometry(), screen->availableGeometry()};
    });
    // A close whose save failed ends with 1, so that a script or a session sees what its
    // box told: the close's flush is the store's last, and writes nothing later.
    const auto exitStatus = [&settings] { return settings.failure().isEmpty() ? 0 : 1; };
    Platform platform{clock,
                      settings,
                      sound,
                      random,
                      boxes,
                      display,
                      [] { QCoreApplication::exit(); },
                      [&settings, &folderLock] {
                          // A settings lock file seen from now on may be a new game's.
                          settings.setSoleUser(false);
                          folderLock.release();
                      },
                      [](const QString& address) {
                          return QDesktopServices::openUrl(QUrl(address, QUrl::StrictMode));
                      }};

    Modbrackmoor mod(settings, display);
    brackmoor window(platform, mod);
    // The first start's hint comes before the window is shown, so it stands alone: a box
    // owned by the window would make its native window early, and a window manager then
    // places that window by its own rule instead of at the corner start-up asks for.
    window.Form_Load();
    if (window.hasClosed())
        return exitStatus();
    boxes.setParent(&window);

    // Every way the system ends the game runs the one close procedure, settling and
    // saving the slot, before the process ends. Taken over only now: a close during
    // start-up's hint box would save a slot not yet loaded. Nobody may be there to read
    // a box in a close the system began, and a log-out or the terminal that started the
    // game must not wait on it for ever: a failed save is told on standard error and the
    // close ends by itself, with 1. A request once the close has begun answers the box a
    // close the player began shows.
    const auto endRequested = [&window, &boxes] {
        if (window.lock.closing()) {
            boxes.dismissOpenBox();
            return;
        }
        boxes.tellOnStandardError();
        window.close();
    };
    ShutdownSignals systemEnds([&endRequested](int) { endRequested(); });
    QObject::connect(
        &app, &QGuiApplication::commitDataRequest, &window,
        [&endRequested](QSessionManager&) { endRequested(); }, Qt::DirectConnection);
    // An end of the event loop that no close request came before (the session's own
    // quit, say).
    QObject::connect(&app, &QCoreApplication::aboutToQuit, &window, [&window, &boxes] {
        if (window.hasClosed())
            return;
        boxes.tellOnStandardError();
        window.Form_QueryUnload();
    });
    ForcedExitGuard lastSave([&window, &boxes] {
        boxes.tellOnStandardError(); // no display to show a box on
        window.saveBeforeForcedEnd();
    });

    // The status is the close's own, not the event loop's: a close run inside a box's
    // loop (a signal that came while a failed save's box was up) is followed by the
    // toolkit's quit for its last window closed, which ends the loop with 0.
    app.exec();
    return exitStatus();
}
