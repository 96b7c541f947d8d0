// The options window: the six player slots, the name entry, the statistics of the
// slot in use, its machine settings, the screen size and the delete of its details.
#pragma once

#include "sidewindows/sidewindow.h"

#include <array>
#include <cstdint>
#include <functional>
#include <map>

struct Seam;
struct WindowServices;
class Frame;
class Label;
class TextBox;
class OptionButton;
class CommandButton;

class brackmooroptions final : public SideWindow {
    Q_OBJECT
  public:
    brackmooroptions(Seam& seam, WindowServices& mainWindow);

    void Form_Load();
    void machine_Click(int16_t Index);
    void btnokplayer_Click();
    void player1_KeyPress(int16_t& KeyAscii);
    void Amtpayout_Click(int16_t Index);
    void setspeed_Click(int16_t Index);
    void sounds_Click(int16_t Index);
    void wincounter_Click(int16_t Index);
    void cmdlargescreen_Click();
    void cmdorigonal_Click();
    void Btndeletedetails_Click();

    Frame* Framemain = nullptr;
    Label* lblplayername = nullptr;
    TextBox* player1 = nullptr;
    Label* lblcurrentplayer = nullptr;
    std::array<OptionButton*, 7> machine{}; // 1 .. 6
    // Games, wagered, won, winning/losing, returned, invested, free spins, grand, major
    // and minor jackpots won, top down.
    Label *lblgames = nullptr, *lblwager = nullptr, *lbltotalwon = nullptr, *lblwinlose = nullptr,
          *lblreturned = nullptr, *lblinvested = nullptr, *lblfreespins = nullptr,
          *lblgrandwon = nullptr, *lblmajorwon = nullptr, *lblminorwon = nullptr;
    Label* Label1 = nullptr;
    Frame* Framecounter = nullptr;
    std::array<OptionButton*, 3> wincounter{};
    Frame* soundonof = nullptr;
    std::array<OptionButton*, 3> sounds{};
    Frame* Framespeed = nullptr;
    std::array<OptionButton*, 5> setspeed{}; // 0 .. 4
    Label* fastslow = nullptr;
    Label* speedlab = nullptr;
    Frame* payout = nullptr;
    std::array<OptionButton*, 3> Amtpayout{}; // 0 .. 2
    CommandButton* btnokplayer = nullptr;
    CommandButton* Btndeletedetails = nullptr;
    Frame* Frame1 = nullptr;
    CommandButton* cmdorigonal = nullptr;
    CommandButton* cmdlargescreen = nullptr;
    Label* Text1 = nullptr;

    std::array<Label*, 10> statisticsLines() const;

  protected:
    void Form_QueryUnload() override;

  private:
    void createControls();
    // The slot number of `playerslot`, 0 when it names none of the six.
    int slotNumber() const;
    void writeStatistics(bool opening);
    void setOptionGroups();
    // Selecting from code runs the option's click at once, inside the caller.
    void select(OptionButton* option);
    void whenClicked(OptionButton* option, std::function<void()> procedure);
    void hideCellBoxes();

    Seam& m_seam;
    WindowServices& m_main;
    std::map<OptionButton*, std::function<void()>> m_clickProcedures;
};
