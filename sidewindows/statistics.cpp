#include "sidewindows/statistics.h"

#include "shared/playerslot.h"

#include <cmath>
#include <cstdint>

namespace statistics {

namespace {

// A caption and the length it is padded to with blanks: without a value (no game
// played yet) and before a value.
struct Caption {
    const char* words;
    int bare;
    int withValue;
};

// The captions differ by writer, to the blank; these lengths are the game's.
constexpr std::array<Caption, lineCount> openingCaptions = {{{"Games Played", 18, 24},
                                                             {"Total Wagered", 18, 24},
                                                             {"Total Won", 15, 28},
                                                             {"Winning/Losing", 19, 15},
                                                             {"Returned To Player", 23, 0},
                                                             {"Total Invested", 20, 27},
                                                             {"Freespins Won", 18, 25},
                                                             {"Grand Jackpots Won", 23, 23},
                                                             {"Major jackpots Won", 23, 23},
                                                             {"Minor Jackpots Won", 23, 23}}};
constexpr std::array<Caption, lineCount> slotChoiceCaptions = {{{"Games Played", 22, 24},
                                                                {"Total Wagered", 22, 24},
                                                                {"Total Won", 19, 28},
                                                                {"Winning/Losing", 20, 15},
                                                                {"Returned To Player", 19, 0},
                                                                {"Total Invested", 19, 27},
                                                                {"Freespins Won", 18, 18},
                                                                {"Grand Jackpots Won", 23, 23},
                                                                {"Major jackpots Won", 23, 23},
                                                                {"Minor Jackpots Won", 23, 23}}};
constexpr int returnedLine = 4;
// Both writers put the percent sign before the returned figure.
const QString returnedCaption = QStringLiteral("Returned To Player     % ");

QString padded(const char* words, int length) {
    return QString::fromLatin1(words).leftJustified(length, QLatin1Char(' '));
}

QString upperName(const PlayerSlot& slot) {
    return QString::fromStdString(slot.currentplayer).toUpper();
}

// Total returned as a whole percentage of the total wagered; nothing to show before
// anything was wagered.
std::optional<qint64> returnedPercent(const PlayerSlot& slot) {
    if (slot.wager == 0)
        return std::nullopt;
    const double percent = double(slot.total) / double(slot.wager) * 100.0;
    return static_cast<qint64>(std::trunc(percent));
}

} // namespace

Panel texts(const PlayerSlot& slot, Writer writer) {
    const auto& captions = writer == Writer::opening ? openingCaptions : slotChoiceCaptions;
    Panel panel;
    const bool played = slot.games != 0;
    const int nameCaption = writer == Writer::slotChoice && played ? 17 : 18;
    panel.nameLine = padded("Current Player", nameCaption) + upperName(slot);

    if (!played) {
        for (int i = 0; i < lineCount; ++i)
            panel.lines[i] = padded(captions[i].words, captions[i].bare);
        return panel;
    }
    // In 64 bits: the credit less what came from jackpots and coins can pass the
    // 32-bit range and must still show.
    const qint64 winLose =
        qint64(slot.bank) - (qint64(slot.jackpotbank) + qint64(slot.amountinvested));
    const std::optional<qint64> returned = returnedPercent(slot);
    const qint64 values[lineCount] = {
        slot.games,          slot.wager,        slot.total,    winLose,       0,
        slot.amountinvested, slot.howmanyspins, slot.grandwon, slot.majorwon, slot.minorwon};
    for (int i = 0; i < lineCount; ++i) {
        if (i == returnedLine) {
            panel.lines[i] = returnedCaption;
            if (returned)
                panel.lines[i] += QString::number(*returned);
            continue;
        }
        panel.lines[i] =
            padded(captions[i].words, captions[i].withValue) + QString::number(values[i]);
    }
    return panel;
}

QString nameEntryLine(const PlayerSlot& slot) {
    return padded("Current Player", 16) + upperName(slot);
}

} // namespace statistics
