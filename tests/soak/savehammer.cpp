// Saves the first slot over and over through the game's own save path, each save a
// numbered state, and prints each number once its save has been flushed. The kill test
// stops it with SIGKILL at random moments.
#include "gamecore/modbrackmoor.h"
#include "platform/displaymode.h"
#include "platform/settingsstore.h"
#include "slotkeys.h"

#include <QCoreApplication>

#include <cstdio>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    IniSettingsStore store;
    // As the game holding its folder: a settings lock left by the saver killed before
    // is cleared, not waited out.
    store.setSoleUser(true);
    DisplayMode display([] { return ScreenArea::allFree(QSize(800, 600)); });
    Modbrackmoor mod(store, display);
    mod.load();
    long long n = mod.games;
    std::printf("%lld\n", n);
    std::fflush(stdout);
    for (;;) {
        ++n;
        for (const SlotNumberKey& k : slotNumberKeys)
            k.set(mod, savedState(k, n));
        mod.currentplayer = "player " + std::to_string(n);
        mod.save(Modbrackmoor::SaveOrder::ShutDown);
        std::printf("%lld\n", n);
        std::fflush(stdout);
    }
}
