// The statistics texts of a player slot: the name line and the ten statistics lines,
// with the captions of each procedure that writes them.
#pragma once

#include <QString>

#include <array>
#include <optional>

struct PlayerSlot;

namespace statistics {

enum class Writer {
    opening,    // the options window's opening
    slotChoice, // choosing a slot
};

// The ten lines, top down: games played, wagered, won, winning/losing, returned to
// player, invested, free spins, grand, major and minor jackpots won.
constexpr int lineCount = 10;

struct Panel {
    QString nameLine;
    std::array<QString, lineCount> lines;
};

Panel texts(const PlayerSlot& slot, Writer writer);

// The name line that the name entry writes.
QString nameEntryLine(const PlayerSlot& slot);

} // namespace statistics
