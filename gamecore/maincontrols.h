// The controls of the main window that the game and its features read and write: the
// reel windows and strips, the cell boxes, the line markers and segments, the button
// bar, the meters, the menu, the feature containers and the picture lists. Built once
// inside the window's layout surface; who reacts to their events is wired by the window.
#pragma once

#include "shared/controls.h"

#include <array>

class MainControls {
  public:
    // Creates every control at its place inside `window`, the hidden ones included.
    void buildControls(QWidget* window);

    PictureBox* reelWindow(int reel) const; // Picture1 .. Picture5
    Image* reelStrip(int reel) const;       // reel1 .. reel5

    Form* canvas = nullptr;
    PictureBox *Picture1 = nullptr, *Picture2 = nullptr, *Picture3 = nullptr, *Picture4 = nullptr,
               *Picture5 = nullptr;
    Image *reel1 = nullptr, *reel2 = nullptr, *reel3 = nullptr, *reel4 = nullptr, *reel5 = nullptr;
    std::array<PictureBox*, 16> flasher{}; // cell boxes 1 .. 15
    std::array<Image*, 27> lin{};          // line markers 1 .. 26
    std::array<LineShape*, 7> Lineflash{}; // pay-line segments 1 .. 6
    PictureBox* panfreespin = nullptr;     // the button bar
    PictureButton *coinsin = nullptr, *payline = nullptr, *btnbet = nullptr, *btnspin = nullptr,
                  *doublebutton = nullptr, *autoplayon = nullptr;
    CommandButton* btnstartall = nullptr;
    PictureButton *btnoptions = nullptr, *btnopenmenu = nullptr;
    PictureBox* menupic = nullptr;
    PictureCommand *about = nullptr, *mnuviewpaytable = nullptr, *viewpaylines = nullptr,
                   *xit = nullptr;
    PictureCommand *takewin = nullptr, *Btnreturn2game = nullptr;
    Panel* pannomoney = nullptr;
    PictureBox *ctlfrees1 = nullptr, *ctrlfreesleft1 = nullptr, *freespinscompleted1 = nullptr;
    Label* spinsleft = nullptr;
    Label *panelbank = nullptr, *Lblcredit = nullptr, *LABWIN = nullptr, *lblwin = nullptr,
          *lbllast = nullptr, *lbltotallast = nullptr, *lblbet = nullptr, *lbllines = nullptr,
          *lblgrand = nullptr, *lblmajor = nullptr, *lblminor = nullptr;
    PictureBox* pandouble = nullptr;    // the gamble panel
    PictureBox* jackpotframe = nullptr; // the jackpot board

    const PictureList ImageList2{QStringLiteral("ImageList2"), 19};
    const PictureList ImageList1{QStringLiteral("ImageList1"), 13};
    const PictureList morphing{QStringLiteral("morphing"), 12};
    const PictureList jackpotwin{QStringLiteral("jackpotwin"), 12};
    const PictureList linepics{QStringLiteral("linepics"), 50};
    const PictureList imagelistcards{QStringLiteral("imagelistcards"), 24};
};
