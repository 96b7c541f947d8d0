/*
 * Loads and saves one player's settings in the settings store and passes resolution requests
 * through to the display mode. Every key lives in a section named from `playerslot`, so the slot
 * must be set before `load` or `save` is called. The grand, major and minor meters sit under the
 * "allslot" app name and every other key under "brackmoor". `save` writes every field and then
 * flushes, placing the player name at a point chosen by the save order.
 */
#include "gamewindow/modbrackmoor.h"

#include "shared/checked.h"
#include "shared/displaymode.h"
#include "shared/settingsstore.h"

#include <QString>

namespace {

const QString brackmoorApp = QStringLiteral("brackmoor");
const QString allslotApp = QStringLiteral("allslot");

// The stored text is narrowed to Latin-1 bytes and handed to `checked::parse`, which decides what
// an absent or malformed value leaves in `target`.
template <typename T>
void readNumber(SettingsStore& store, const QString& app, const QString& section,
                const char* key, T& target) {
    const QByteArray text = store.read(app, section, QLatin1String(key)).toLatin1();
    checked::parse(std::string_view(text.constData(), static_cast<std::size_t>(text.size())),
                   target);
}

} // namespace

Modbrackmoor::Modbrackmoor(SettingsStore& store, DisplayMode& display)
    : m_store(store), m_display(display) {}

// For example, slot "1" gives the section "player1".
QString Modbrackmoor::sectionOf(const std::string& slot) {
    return QStringLiteral("player") + QString::fromStdString(slot);
}

void Modbrackmoor::load() {
    const QString section = sectionOf(playerslot);
    SettingsStore& s = m_store;
    readNumber(s, brackmoorApp, section, "sizescreen", sizescreen);
    readNumber(s, brackmoorApp, section, "howmanyspins", howmanyspins);
    readNumber(s, brackmoorApp, section, "soundonoff", soundonoff);
    readNumber(s, brackmoorApp, section, "machinepay", machinepay);
    readNumber(s, brackmoorApp, section, "winroll", winroll);
    readNumber(s, brackmoorApp, section, "reelspeed", reelspeed);
    readNumber(s, brackmoorApp, section, "amountinvested", amountinvested);
    readNumber(s, brackmoorApp, section, "wager", wager);
    readNumber(s, brackmoorApp, section, "total", total);
    readNumber(s, brackmoorApp, section, "bank", bank);
    readNumber(s, brackmoorApp, section, "games", games);
    // The player name is the one value taken as text rather than parsed as a number.
    currentplayer = s.read(brackmoorApp, section, QStringLiteral("currentplayer")).toStdString();
    readNumber(s, allslotApp, section, "grand", grand);
    readNumber(s, allslotApp, section, "major", major);
    readNumber(s, allslotApp, section, "minor", minor);
    readNumber(s, brackmoorApp, section, "grandwon", grandwon);
    readNumber(s, brackmoorApp, section, "majorwon", majorwon);
    readNumber(s, brackmoorApp, section, "minorwon", minorwon);
    readNumber(s, brackmoorApp, section, "jackpotbank", jackpotbank);
}

void Modbrackmoor::save(SaveOrder order) {
    const QString section = sectionOf(playerslot);
    const auto put = [&](const QString& app, const char* key, const QString& value) {
        m_store.write(app, section, QLatin1String(key), value);
    };
    // Every numeric field is widened to `long long` before it is formatted, whatever its own type.
    const auto number = [](long long value) { return QString::number(value); };
    const auto name = [&] { put(brackmoorApp, "currentplayer", QString::fromStdString(currentplayer)); };

    put(brackmoorApp, "sizescreen", number(sizescreen));
    put(brackmoorApp, "howmanyspins", number(howmanyspins));
    put(brackmoorApp, "soundonoff", number(soundonoff));
    put(brackmoorApp, "machinepay", number(machinepay));
    put(brackmoorApp, "winroll", number(winroll));
    put(brackmoorApp, "reelspeed", number(reelspeed));
    put(brackmoorApp, "amountinvested", number(amountinvested));
    put(brackmoorApp, "wager", number(wager));
    put(brackmoorApp, "total", number(total));
    put(brackmoorApp, "bank", number(bank));
    put(brackmoorApp, "games", number(games));
    // `ShutDown` writes the name after "games", `NameEntry` after "jackpotbank" and `OptionsOpen`
    // after "minor"; any other order writes no name at all.
    if (order == SaveOrder::ShutDown)
        name();
    put(brackmoorApp, "grandwon", number(grandwon));
    put(brackmoorApp, "majorwon", number(majorwon));
    put(brackmoorApp, "minorwon", number(minorwon));
    put(brackmoorApp, "jackpotbank", number(jackpotbank));
    if (order == SaveOrder::NameEntry)
        name();
    put(allslotApp, "grand", number(grand));
    put(allslotApp, "major", number(major));
    put(allslotApp, "minor", number(minor));
    if (order == SaveOrder::OptionsOpen)
        name();
    // The individual writes are not flushed one by one; this single flush follows the last key.
    m_store.flush();
}

void Modbrackmoor::setresolution(double width, double height) {
    m_display.setresolution(width, height);
}

void Modbrackmoor::resetresolution() { m_display.resetresolution(); }
