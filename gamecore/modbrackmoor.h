// The player slot in use and the settings store behind it.
#pragma once

#include "shared/playerslot.h"
#include "spinoutcome/moneypath.h"

#include <QString>

#include <cstdint>
#include <functional>

class SettingsStore;
class DisplayMode;

class Modbrackmoor : public PlayerSlot {
  public:
    // The four key sets and orders a save writes.
    enum class SaveOrder {
        ShutDown,     // 19 keys, also the delete of a player's details
        OptionsOpen,  // 19 keys, currentplayer last (opening the options window, its OK)
        NameEntry,    // 19 keys, currentplayer just before the jackpot meters
        OptionsClose, // 18 keys, no currentplayer
    };

    Modbrackmoor(SettingsStore& store, DisplayMode& display);

    // The section of a slot: "player" and its number.
    static QString sectionOf(const std::string& slot);

    // The 19 reads in their order. A missing key, or one that does not convert to the
    // variable's width, leaves that variable as it was; currentplayer is always
    // replaced (by "" when missing).
    void load();
    // Writes the slot in use to the section of `playerslot`, then flushes the store. A
    // save the store could not keep in full (a write refused or the flush failed) is
    // handed to onSaveFailed with what the store says went wrong, which may be nothing.
    void save(SaveOrder order);
    std::function<void(const QString& failure)> onSaveFailed;
    // The close's save, the last of this game: once it is done a new game may take the
    // folder, and a save asked later (a side window closing as the close answers its
    // question box, say) would put this game's values over that game's slot and meters.
    // Every save and hint asked after it writes nothing, quietly.
    void saveForClose();

    // Held over one player action that saves more than once (the options window's O.K.
    // saves, then closes the window, which saves again): only the first failed save in it
    // is told, so the player reads of one failure once.
    class OneAction {
      public:
        explicit OneAction(Modbrackmoor& mod);
        ~OneAction();
        OneAction(const OneAction&) = delete;
        OneAction& operator=(const OneAction&) = delete;

      private:
        Modbrackmoor& m_mod;
    };

    // The hints the game shows once per installation, kept apart from the slots.
    enum class Notice { firststart, autoplay };
    // What is stored for the hint: "-1" once it has been shown.
    QString noticeValue(Notice notice) const;
    // Marks the hint shown and flushes the store at once; a failure goes to
    // onSaveFailed as a save's does.
    void markNoticeShown(Notice notice);

    void setresolution(double width, double height);
    void resetresolution();

    // Module variables outside the record.
    int16_t flashphase = 0;   // blink phase of the winning-line display
    int32_t jackpotprize = 0; // prize of the jackpot feature being shown

    // The books of the slot in use. Every load starts them again; whoever then sets the
    // slot's credit by hand (a fresh slot's preset, a delete) calls ledger.reopen().
    money::Ledger ledger{bank};

  private:
    // Flushes what was written; `written` is false when a write was refused.
    void flushAndTell(bool written);

    SettingsStore& m_store;
    DisplayMode& m_display;
    int m_actions = 0;           // OneAction scopes open
    bool m_toldInAction = false; // a failure of the open action was told
    bool m_closeSaved = false;
};
