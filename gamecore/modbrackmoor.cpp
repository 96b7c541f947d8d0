/*
 * Stores and restores the player slot's numbers in a settings store, one section per slot, with
 * the three jackpot meters under the allslot application and the rest under brackmoor. Tables of
 * keys, each pointing at a 16- or 32-bit member of PlayerSlot, drive both load and save, so a new
 * stored number needs only a table entry. save writes the tables in a fixed order and puts the
 * player's name at a point chosen by SaveOrder, then flushes and reports a failure through
 * onSaveFailed, once per action. After saveForClose, later saves and notice marks do nothing.
 */
#include "gamecore/modbrackmoor.h"

#include "platform/displaymode.h"
#include "platform/settingsstore.h"
#include "shared/checked.h"

#include <QString>

#include <utility>

namespace {

const QString brackmoorApp = QStringLiteral("brackmoor");
const QString allslotApp = QStringLiteral("allslot");
const QString noticeSection = QStringLiteral("notice");

// Any notice other than firststart maps to the autoplay key.
QString noticeKey(Modbrackmoor::Notice notice) {
    return notice == Modbrackmoor::Notice::firststart ? QStringLiteral("firststart")
                                                      : QStringLiteral("autoplay");
}

// One stored number of the slot: its key, its application and its variable.
struct NumberKey {
    const char* key;
    bool allslot;
    // n16 and n32 set exactly one of narrow and wide and leave the other null; readKey and
    // writeKey choose the width by testing narrow.
    int16_t PlayerSlot::*narrow;
    int32_t PlayerSlot::*wide;
};

constexpr NumberKey n16(const char* key, int16_t PlayerSlot::*v) {
    return {key, false, v, nullptr};
}
constexpr NumberKey n32(const char* key, int32_t PlayerSlot::*v, bool allslot = false) {
    return {key, allslot, nullptr, v};
}

// The slot's keys in their stored order, with the name between games and grandwon.
const NumberKey beforeName[] = {n16("sizescreen", &PlayerSlot::sizescreen),
                                n16("howmanyspins", &PlayerSlot::howmanyspins),
                                n16("soundonoff", &PlayerSlot::soundonoff),
                                n16("machinepay", &PlayerSlot::machinepay),
                                n16("winroll", &PlayerSlot::winroll),
                                n16("reelspeed", &PlayerSlot::reelspeed),
                                n32("amountinvested", &PlayerSlot::amountinvested),
                                n32("wager", &PlayerSlot::wager),
                                n32("total", &PlayerSlot::total),
                                n32("bank", &PlayerSlot::bank),
                                n32("games", &PlayerSlot::games)};
const NumberKey statistics[] = {
    n16("grandwon", &PlayerSlot::grandwon), n16("majorwon", &PlayerSlot::majorwon),
    n16("minorwon", &PlayerSlot::minorwon), n32("jackpotbank", &PlayerSlot::jackpotbank)};
// The jackpot meters are the only keys stored under allslotApp.
const NumberKey meters[] = {n32("grand", &PlayerSlot::grand, true),
                            n32("major", &PlayerSlot::major, true),
                            n32("minor", &PlayerSlot::minor, true)};

const QString& applicationOf(const NumberKey& k) {
    return k.allslot ? allslotApp : brackmoorApp;
}

// A key that is missing or does not convert to its variable's width leaves the
// variable as it was.
void readKey(SettingsStore& store, PlayerSlot& slot, const NumberKey& k, const QString& section) {
    // The stored text is narrowed to Latin-1 before parsing; a string of digits and a sign comes
    // through unchanged.
    const QByteArray text = store.read(applicationOf(k), section, QLatin1String(k.key)).toLatin1();
    const std::string_view value(text.constData(), static_cast<std::size_t>(text.size()));
    if (k.narrow)
        checked::parse(value, slot.*k.narrow);
    else
        checked::parse(value, slot.*k.wide);
}

bool writeKey(SettingsStore& store, const PlayerSlot& slot, const NumberKey& k,
              const QString& section) {
    // Both widths fit in long long, so one QString::number call writes either kind.
    const long long value = k.narrow ? slot.*k.narrow : slot.*k.wide;
    return store.write(applicationOf(k), section, QLatin1String(k.key), QString::number(value));
}

} // namespace

Modbrackmoor::Modbrackmoor(SettingsStore& store, DisplayMode& display)
    : m_store(store), m_display(display) {}

// Slot "2" gives the section "player2".
QString Modbrackmoor::sectionOf(const std::string& slot) {
    return QStringLiteral("player") + QString::fromStdString(slot);
}

// A key that is missing or unreadable keeps its value in memory, so load overwrites only what was
// stored.
void Modbrackmoor::load() {
    const QString section = sectionOf(playerslot);
    for (const NumberKey& k : beforeName)
        readKey(m_store, *this, k, section);
    currentplayer =
        m_store.read(brackmoorApp, section, QStringLiteral("currentplayer")).toStdString();
    for (const NumberKey& k : meters)
        readKey(m_store, *this, k, section);
    for (const NumberKey& k : statistics)
        readKey(m_store, *this, k, section);
    ledger.reopen();
}

void Modbrackmoor::save(SaveOrder order) {
    // Once saveForClose has run, no later save may overwrite what was written at close.
    if (m_closeSaved)
        return;
    const QString section = sectionOf(playerslot);
    // A refused key does not stop the others: each is a statement of its own.
    bool written = true;
    // A single failed write leaves `written` false, since &= never turns it back to true.
    const auto name = [&] {
        written &= m_store.write(brackmoorApp, section, QStringLiteral("currentplayer"),
                                 QString::fromStdString(currentplayer));
    };
    for (const NumberKey& k : beforeName)
        written &= writeKey(m_store, *this, k, section);
    // The name is written once: after beforeName for ShutDown, after statistics for NameEntry, or
    // after meters for OptionsOpen.
    if (order == SaveOrder::ShutDown)
        name();
    for (const NumberKey& k : statistics)
        written &= writeKey(m_store, *this, k, section);
    if (order == SaveOrder::NameEntry)
        name();
    for (const NumberKey& k : meters)
        written &= writeKey(m_store, *this, k, section);
    if (order == SaveOrder::OptionsOpen)
        name();
    flushAndTell(written);
}

void Modbrackmoor::saveForClose() {
    save(SaveOrder::ShutDown);
    // The flag is set after the save, so the closing save itself still runs.
    m_closeSaved = true;
}

void Modbrackmoor::flushAndTell(bool written) {
    // The flush runs even after a failed write, so the writes that did succeed are still flushed.
    const bool flushed = m_store.flush();
    if (written && flushed)
        return;
    // Inside a OneAction, only the first failure is reported: exchange returns the old flag and
    // sets it, so a second failure in the same action returns here. Outside any action, every
    // failure is reported.
    if (m_actions > 0 && std::exchange(m_toldInAction, true))
        return;
    if (onSaveFailed)
        onSaveFailed(m_store.failure());
}

// OneAction is a scope guard. Nested guards share one count, and only when the outermost one ends
// is the reported flag cleared, so the next action can report again.
Modbrackmoor::OneAction::OneAction(Modbrackmoor& mod) : m_mod(mod) {
    ++m_mod.m_actions;
}

Modbrackmoor::OneAction::~OneAction() {
    if (--m_mod.m_actions == 0)
        m_mod.m_toldInAction = false;
}

void Modbrackmoor::setresolution(double width, double height) {
    m_display.setresolution(width, height);
}

void Modbrackmoor::resetresolution() {
    m_display.resetresolution();
}

QString Modbrackmoor::noticeValue(Notice notice) const {
    return m_store.read(brackmoorApp, noticeSection, noticeKey(notice));
}

void Modbrackmoor::markNoticeShown(Notice notice) {
    if (m_closeSaved)
        return;
    // Stores "-1" under the notice's key and reports a failed write or flush the same way a save
    // does.
    flushAndTell(
        m_store.write(brackmoorApp, noticeSection, noticeKey(notice), QStringLiteral("-1")));
}
