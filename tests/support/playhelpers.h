// What the tests that play the whole game share: draws found by what they show, a
// spin's draws scripted, input given while the game is busy, and a window started on
// a first slot of a chosen credit that runs on the virtual clock until a moment comes.
#pragma once

#include "gamefixture.h"
#include "stopsearch.h"

#include <functional>

// A draw that starts neither the free spins nor the jackpot.
inline bool plain(const Stops& s) {
    return s.scattercount < 2 && s.flagcount < 3;
}

inline const Stops& noWinStops() {
    static const Stops s = findStops([](const Stops& x) { return x.spinwin == 0 && plain(x); });
    return s;
}

inline const Stops& fiftyStops() {
    static const Stops s = findStops(
        [](const Stops& x) { return x.spinwin == 50 && x.scattercount == 0 && x.flagcount < 3; });
    return s;
}

// Scripts the draws of one spin showing `stops`.
inline void script(GameFixture& f, const Stops& stops, int acceptance = 1, int logomorph = 2) {
    for (int d : stops.draws(acceptance, logomorph))
        f.random.push(d);
}

// Runs `action` at the first yield at which `ready` holds, as input the player gives
// while the game is busy.
inline void postWhen(VirtualClock& clock, std::function<bool()> ready,
                     std::function<void()> action) {
    clock.post([&clock, ready, action] {
        if (ready())
            action();
        else
            postWhen(clock, ready, action);
    });
}

struct PlayFixture : GameFixture {
    // `draws` replaces the scripted draws, for a run of many unscripted spins.
    explicit PlayFixture(RandomSource* draws = nullptr) : GameFixture(QSize(1024, 768), draws) {}

    // The first slot's credit, sound and count-up speed, the autoplay notice seen in an
    // earlier run.
    void storeSlot(int32_t bank, bool soundOn, int winroll) {
        store("bank", QString::number(bank));
        store("soundonoff", soundOn ? "-1" : "0");
        store("winroll", QString::number(winroll));
        store("autoplay", "-1", "brackmoor", "notice");
    }
    // Starts the window and forgets the sounds of its start.
    void startQuietly() {
        start();
        sound.clear();
    }
    brackmoor& w() { return *window; }
    // Lets the game run until `done` holds, in steps of 100 ms.
    bool runUntil(const std::function<bool()>& done, int maxSeconds = 120) {
        for (int i = 0; i < maxSeconds * 10 && !done(); ++i)
            clock.advance(100);
        return done();
    }
};
