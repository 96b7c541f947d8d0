// The gamble: a win staked on the colour or the suit of a drawn ace, collected or lost.
// Its controls live inside the main window's panel `pandouble`; the stake moves only
// through the money path, and while the panel shows the play lock refuses every spin.
#pragma once

#include "gamble/gamblerules.h"

#include <array>
#include <cstdint>
#include <memory>

struct Seam;
class CardHolder;
class GameTimer;
class HistoryIcon;
class Image;
class Label;
class PictureButton;

class Gamble {
  public:
    explicit Gamble(Seam& seam);
    ~Gamble();
    Gamble(const Gamble&) = delete;
    Gamble& operator=(const Gamble&) = delete;

    // ---- the procedures ----
    void doublebutton_MouseDown();
    void doublebutton_MouseUp();
    void cancelbet_Click();
    void betblack_Click();
    void betred_Click();
    void suitbet_Click(int16_t Index);

    // True from a bet's click to its end (reveal, win slide or loss pause).
    bool betRunning() const { return m_betRunning; }
    const gamble::StakeBook& stakeBook() const { return m_book; }

    // Renders the next piece of what a reveal shows at the present scale, or warms the
    // next of the panel's other pictures there; false when nothing was left. Runs by
    // itself, a piece per tick from shortly after start-up and after each change of
    // scale, so no click or paint waits for more than one piece.
    bool prepareStep();

    // ---- the panel's controls, children of `pandouble` ----
    Label* risklab = nullptr;
    Label* lblsuit = nullptr;
    Label* lblblackred = nullptr;
    CardHolder* piccardholder = nullptr;
    std::array<PictureButton*, 5> suitbet{}; // 1 .. 4
    PictureButton* betred = nullptr;
    PictureButton* cancelbet = nullptr;
    PictureButton* betblack = nullptr;
    std::array<HistoryIcon*, 6> historypic{}; // 1 .. 5
    Label* Lblpasthistory = nullptr;
    Image* gamblewin = nullptr;
    Image* gamblelose = nullptr;

    // Draws counted for the history strip, one counter for every bet of the run.
    int16_t historycount = 0;

  private:
    void buildPanel();
    void bet(gamble::Bet which);
    void updateHistory(int card);
    bool reveal(int card);
    bool yieldToPlayer();
    void betWon(const gamble::BetMember& member);
    void betLost();
    void writePrizes();
    void slide(Image* banner);
    void giveBackTheBar();

    Seam& m_seam;
    gamble::StakeBook m_book;
    bool m_betRunning = false;
    std::unique_ptr<GameTimer> m_prepareTimer;
    // The panel's pictures warmed so far at the present scale.
    std::size_t m_warmed = 0;
};
