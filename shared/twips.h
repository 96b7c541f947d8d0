// Placement. The game is laid out in twips, 15 to a layout pixel, on an 800 x 600
// layout that may be shown scaled. Positions that code sets on the main window
// itself use its drawing units: one unit across is 1.025 twips, one unit down is one
// twip.
//
// One rounding rule everywhere: to the nearest device pixel, a tie to the even one.
// Edges are rounded, not sizes, so neighbouring controls never gap or overlap by a
// pixel when the layout is scaled.
#pragma once

#include <cmath>

namespace twips {

constexpr int perPixel = 15;
constexpr double unitWidth = 1.025; // twips per drawing unit across, on the main window

inline int roundEven(double value) {
    return static_cast<int>(std::nearbyint(value));
}

// A twip coordinate to device pixels at `scale` device pixels per layout pixel.
inline int toPixels(double twipValue, double scale) {
    return roundEven(twipValue * scale / perPixel);
}

// A horizontal position in the main window's drawing units to twips.
inline double unitsToTwipsX(double units) {
    return units * unitWidth;
}

} // namespace twips
