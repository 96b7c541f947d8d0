// A main window on fake platform services: virtual time, an in-memory store, a
// recording sound output, scripted random draws and message-box answers, and a
// desktop of a chosen size. Tests drive it through the game's procedures.
#pragma once

#include "fakeplatform.h"
#include "gamecore/modbrackmoor.h"
#include "gamewindow/brackmoor.h"

#include <QCoreApplication>

#include <memory>

// The fake platform comes first, so it outlives the window made on it.
struct GameFixture : FakePlatform {
    // `draws` replaces the scripted draws, for a run of many unscripted spins.
    explicit GameFixture(QSize desktop = QSize(1024, 768), RandomSource* draws = nullptr)
        : FakePlatform(desktop, draws) {
        // A run after the first: no full-screen hint unless a test asks for one.
        settings.set(QStringLiteral("brackmoor"), QStringLiteral("notice"),
                     QStringLiteral("firststart"), QStringLiteral("-1"));
    }

    // Builds the window (a fresh one on each call), as the program would at start.
    brackmoor& create() {
        window.reset();
        mod = std::make_unique<Modbrackmoor>(settings, display);
        window = std::make_unique<brackmoor>(platform, *mod);
        return *window;
    }

    // The program's event loop paints the window before any input can reach it, and the
    // start-up sound waits for that paint. Painted here without exposing the window, so
    // that nothing else of the window system runs.
    brackmoor& start() {
        create();
        window->Form_Load();
        window->grab();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
        return *window;
    }

    // A stored value for the first slot's section.
    void store(const char* key, const QString& value, const char* app = "brackmoor",
               const char* section = "player1") {
        settings.set(QLatin1String(app), QLatin1String(section), QLatin1String(key), value);
    }
    QString stored(const char* key, const char* app = "brackmoor",
                   const char* section = "player1") {
        return settings.read(QLatin1String(app), QLatin1String(section), QLatin1String(key));
    }

    std::unique_ptr<Modbrackmoor> mod;
    std::unique_ptr<brackmoor> window;
};
