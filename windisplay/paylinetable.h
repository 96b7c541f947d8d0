// How each of the 25 pay lines is drawn on the main window: its colour, the one to six
// straight segments it takes on the segment shapes, and its markers. Constant data,
// shared by the winning-line display and the hover of the pay-line view.
//
// Segment ends are in the main window's drawing units (one across is 1.025 twips, one
// down is one twip); lineEndsInTwips is the one place they become twips. The cells a
// line runs through are not kept here: they come from the rows the engine pays the
// line by, so the cells that blink are always the cells the line was paid for.
#pragma once

#include <array>
#include <cstdint>

namespace paylines {

constexpr int lineCount = 25;
constexpr int markerCount = 26; // lin(26) is line 1's right-hand marker
constexpr int segmentShapes = 6;

struct Point {
    float x = 0; // drawing units
    float y = 0;
};

struct Segment {
    Point from;
    Point to;
};

struct LineDrawing {
    std::uint32_t colour = 0; // BBGGRR: red in the low byte
    int segmentCount = 0;     // 1 .. 6
    std::array<Segment, segmentShapes> segments{};
};

// Drawing of line n (1 .. 25); element 0 is empty.
extern const std::array<LineDrawing, lineCount + 1> drawings;

constexpr bool isLine(int n) {
    return n >= 1 && n <= lineCount;
}

// The line a marker stands for: lin(m) is line m, lin(26) line 1; 0 for no marker.
constexpr int lineOfMarker(int marker) {
    if (marker == markerCount)
        return 1;
    return isLine(marker) ? marker : 0;
}

// The markers of line n, 0 where there is none: line 1 has two.
constexpr std::array<int, 2> markersOf(int n) {
    if (!isLine(n))
        return {0, 0};
    return {n, n == 1 ? markerCount : 0};
}

// The five cells of line n on reels 1 to 5, from the engine's pay rows; all 0 for a
// number that is not a line.
std::array<std::int16_t, 5> lineCells(int n);

// The colour's red, green and blue.
struct Rgb {
    int red, green, blue;
};
constexpr Rgb rgbOf(std::uint32_t bbggrr) {
    return {int(bbggrr & 0xFFu), int((bbggrr >> 8) & 0xFFu), int((bbggrr >> 16) & 0xFFu)};
}

// A segment's ends in twips, as the segment shapes take them.
struct TwipsLine {
    double x1, y1, x2, y2;
};
TwipsLine lineEndsInTwips(const Segment& segment);

} // namespace paylines
