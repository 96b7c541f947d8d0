// Everything the game takes from the platform, in one bundle. The program wires the
// real services; tests wire fakes (a virtual clock, a recording sound output,
// scripted random draws and answers, an in-memory store).
#pragma once

#include <functional>

class QString;

class Clock;
class SettingsStore;
class SoundOutput;
class RandomSource;
class MessageBoxes;
class DisplayMode;

struct Platform {
    Clock& clock;
    SettingsStore& settings;
    SoundOutput& sound;
    RandomSource& random;
    MessageBoxes& boxes;
    DisplayMode& display;
    // Ends the program at once (the close procedure's last step). Tests record it.
    std::function<void()> endProgram;
    // Told once the close's save is done: a new game may start on the folder from then
    // on, while this one still finishes its click and ends.
    std::function<void()> closeSaved;
    // Hands a web address to the desktop's browser; false when nothing could open it.
    // Tests record the address instead.
    std::function<bool(const QString& address)> openLink;
};
