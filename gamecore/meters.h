// The meter writers: each meter of the main window is written in one place, from the
// value it shows.
#pragma once

#include <QString>

#include <cstdint>

class MainControls;
struct GameState;
struct PlayerSlot;

class Meters {
  public:
    Meters(MainControls& controls, const GameState& state, const PlayerSlot& slot);

    // panelbank and Lblcredit: the player's credit.
    void writeCreditMeters();
    // LABWIN and lblwin: an amount, in credits and in dollars.
    void writeWinMeters(std::int32_t amount);
    // LABWIN and lblwin: texts of their own ("Good Luck", "No Win").
    void writeWinTexts(const QString& credits, const QString& dollars);
    // lbllast and lbltotallast: the total bet.
    void writeBetMeters();
    // lblgrand, lblmajor and lblminor: the slot's three jackpot meters.
    void writeJackpotMeters();

  private:
    MainControls& m_controls;
    const GameState& m_state;
    const PlayerSlot& m_slot;
};
