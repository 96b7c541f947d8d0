// What the side-window tests share: the whole game on fakes, and ways to reach the
// side windows as a player would.
#pragma once

#include "../support/gamefixture.h"

#include "shared/controls.h"
#include "sidewindows/aboutbrackmoor.h"
#include "sidewindows/brackmooroptions.h"
#include "sidewindows/brackmoorpays.h"
#include "sidewindows/sidewindows.h"

#include <QtTest>

namespace sidewindowstest {

inline const QStringList openingOrder = {
    "sizescreen", "howmanyspins",   "soundonoff", "machinepay",   "winroll",
    "reelspeed",  "amountinvested", "wager",      "total",        "bank",
    "games",      "grandwon",       "majorwon",   "minorwon",     "jackpotbank",
    "grand",      "major",          "minor",      "currentplayer"};
inline const QStringList nameEntryOrder = {
    "sizescreen",    "howmanyspins",   "soundonoff", "machinepay", "winroll",
    "reelspeed",     "amountinvested", "wager",      "total",      "bank",
    "games",         "grandwon",       "majorwon",   "minorwon",   "jackpotbank",
    "currentplayer", "grand",          "major",      "minor"};
inline const QStringList shutDownOrder = {
    "sizescreen",  "howmanyspins",   "soundonoff", "machinepay", "winroll",
    "reelspeed",   "amountinvested", "wager",      "total",      "bank",
    "games",       "currentplayer",  "grandwon",   "majorwon",   "minorwon",
    "jackpotbank", "grand",          "major",      "minor"};

inline QStringList closingOrder() {
    QStringList keys = openingOrder;
    keys.removeLast();
    return keys;
}

inline QStringList keysWritten(const MemorySettingsStore& store) {
    QStringList keys;
    for (const auto& w : store.writes())
        keys << w.key;
    return keys;
}

// A point of `control` in the coordinates of its top-level window.
inline QPoint centreOf(const QWidget* control) {
    return control->mapTo(control->window(), control->rect().center());
}

// A real click, through the window system, on a control of any window: on an option's
// round button, elsewhere on the middle.
inline void click(QWidget* control) {
    QWindow* window = control->window()->windowHandle();
    QVERIFY(window);
    QPoint at = centreOf(control);
    if (qobject_cast<QRadioButton*>(control))
        at = control->mapTo(control->window(), QPoint(7, control->height() / 2));
    QTest::mouseClick(window, Qt::LeftButton, {}, at);
}

// Seeds a whole slot record.
inline void storeSlot(GameFixture& g, int slot, const QMap<QString, QString>& keys) {
    const QString section = QStringLiteral("player%1").arg(slot);
    for (auto it = keys.begin(); it != keys.end(); ++it) {
        const bool allslot = it.key() == "grand" || it.key() == "major" || it.key() == "minor";
        g.settings.set(allslot ? "allslot" : "brackmoor", section, it.key(), it.value());
    }
}

inline QString storedIn(GameFixture& g, int slot, const char* key) {
    const QString k = QLatin1String(key);
    const bool allslot = k == "grand" || k == "major" || k == "minor";
    return g.settings.read(allslot ? "allslot" : "brackmoor", QStringLiteral("player%1").arg(slot),
                           k);
}

inline brackmooroptions* openOptions(brackmoor& w) {
    w.sideWindows->btnoptions_Click();
    return w.sideWindows->options();
}

// The one option checked in a group, -1 for none.
template <std::size_t N> int checkedIn(const std::array<OptionButton*, N>& group) {
    int found = -1;
    for (std::size_t i = 0; i < N; ++i)
        if (group[i] && group[i]->isChecked())
            found = found == -1 ? int(i) : -2;
    return found;
}

} // namespace sidewindowstest
