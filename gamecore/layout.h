// Where everything of the main window sits, in twips, and the timer intervals.
#pragma once

#include <array>

namespace layout {

constexpr int windowWidth = 12000; // the 800 x 600 layout
constexpr int windowHeight = 9000;

constexpr std::array<int, 5> reelWindowLeft = {1025, 3039, 5094, 7124, 9164};
constexpr int reelWindowTop = 730;
constexpr int reelWindowWidth = 1875;
constexpr int reelWindowHeight = 5625;
constexpr int stripHeight = 54375; // 29 tiles of 1875
constexpr int cellSize = 1875;

constexpr int markerLeftColumn = 525;
constexpr int markerRightColumn = 11115;
constexpr int markerWidth = 390;
constexpr int markerHeight = 405;
constexpr std::array<int, 13> markerRowTop = {765,  1215, 1650, 2085, 2535, 2970, 3405,
                                              3855, 4290, 4725, 5175, 5610, 6045};
// Line numbers of the two marker columns, top row first (26 is line 1's right marker).
constexpr std::array<int, 13> markerLeftLines = {4, 6, 2, 12, 8, 10, 1, 11, 9, 13, 3, 7, 5};
constexpr std::array<int, 13> markerRightLines = {25, 14, 18, 15, 22, 21, 26,
                                                  20, 23, 17, 16, 19, 24};

// The WINNER PAID box of the background: the credits meter's box reaches from its left
// to just short of the divider line before the dollars, so whatever it shows stays on
// its side of the line.
constexpr int winCreditsLeft = 7021;
constexpr int winDividerX = 8025; // the line at x 535
constexpr int winCreditsWidth = winDividerX - 45 - winCreditsLeft;

} // namespace layout

namespace intervals {
constexpr int tmrshowbuttons = 200;
constexpr int tmrtick = 100;
constexpr int tmrautospin = 800;
constexpr int Timerwincounter = 50;
constexpr int Timerrespin = 200;
constexpr int displayTimers = 100; // Timer4, Timerscatters, tmrlineflash, tmrfrees, jackpot
} // namespace intervals
