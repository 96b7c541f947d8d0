// The platform services on fakes: virtual time, an in-memory store, a recording sound
// output, scripted random draws and message-box answers, a desktop of a chosen size and
// a browser that only notes the addresses it is given. Both fixtures stand on it.
//
// The desktop is all free for windows unless a test sets `availableArea` (a panel
// taking a strip, a scaled screen smaller than the layout).
#pragma once

#include "platform/clock.h"
#include "platform/displaymode.h"
#include "platform/messagebox.h"
#include "platform/platform.h"
#include "platform/settingsstore.h"
#include "platform/soundoutput.h"
#include "shared/random.h"

#include <QSize>
#include <QStringList>
#include <QVector>

struct FakePlatform {
    // `draws` replaces the scripted draws, for a run of many unscripted spins.
    explicit FakePlatform(QSize desktop = QSize(1024, 768), RandomSource* draws = nullptr)
        : desktopSize(desktop), display([this] {
              const QRect whole(QPoint(0, 0), desktopSize);
              return ScreenArea{whole, availableArea.isEmpty() ? whole : availableArea};
          }),
          platform{clock,
                   settings,
                   sound,
                   draws ? *draws : random,
                   boxes,
                   display,
                   [this] { ++programEnds; },
                   [this] {
                       closeSaves.push_back(
                           {settings.flushes(), int(sound.drains().size()), programEnds});
                   },
                   [this](const QString& address) {
                       linksOpened << address;
                       return linkOpens;
                   }} {}

    // A window manager that frames windows late: the game is told of no frame until
    // the virtual clock reaches `at`, whatever the window system already drew. On X11
    // the toolkit learns of a frame only at the window's next configure, seconds later
    // at times.
    void tellFramesFrom(qint64 at) {
        display.setFrameReader([this, at](const QWidget& window) {
            return clock.now() < at ? QMargins() : DisplayMode::toolkitFrame(window);
        });
    }

    QSize desktopSize;
    QRect availableArea;
    VirtualClock clock;
    MemorySettingsStore settings;
    RecordingSoundOutput sound;
    ScriptedRandom random;
    ScriptedMessageBoxes boxes;
    DisplayMode display;
    Platform platform;
    int programEnds = 0;
    // What had happened each time the close said its save was done.
    struct CloseSaved {
        int flushes = 0;
        int drains = 0;
        int programEnds = 0;
    };
    QVector<CloseSaved> closeSaves;
    QStringList linksOpened; // every address handed to the browser
    bool linkOpens = true;   // what the browser answers
};
