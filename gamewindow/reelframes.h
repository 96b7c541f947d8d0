// The reel animation of `spinreels` as a sequence of frames, worked out without any
// window: which strips move to which Top in each frame, the pause after each frame, and
// the stop sounds that come between frames as each reel comes to rest. The window
// applies the frames to reel1 .. reel5, pauses on its clock and plays the sounds; this
// file knows nothing of widgets, clocks or the sound bank, so the whole animation can
// be checked frame by frame.
//
// It covers the animation from the reel speed table onwards. Refreshing the credit
// meters and the one yield before the first frame stay with the window.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace reelframes {

// --- Constants ---------------------------------------------------------------------------

inline constexpr std::int32_t passSpan = 4050;  // twips scrolled by one pass
inline constexpr int firstPhasePasses = 6;      // all five reels spin together
inline constexpr std::int32_t settleSpan = 600; // twips a reel climbs back as it settles
inline constexpr std::int32_t settleStep = 20;  // twips per settle frame
inline constexpr int lastSettleFrames = settleSpan / settleStep + 1; // offsets 0 .. 600

// How far below the scrolling position reel r is drawn while the reel before it
// settles (index = reel, 2 to 5). Reel 4 gets no lead of its own, so it ends its last
// pass above its target and drops to the start of its settle.
inline constexpr std::array<std::int32_t, 6> settleLead{0, 0, 600, 600, 0, 2980};

// One row of the reel speed table, chosen by `reelspeed`.
struct SpeedRow {
    std::int16_t reelspeed; // 1 (fastest), 2, 4, 8 or 10
    std::int32_t step;      // twips per frame while scrolling
    int basePause;          // ms; a frame pauses basePause + reelspeed
    int passes;             // passes per stop phase

    int framePause() const { return basePause + reelspeed; }
    int framesPerPass() const { return passSpan / step + 1; }
    int framesPerStopPhase() const { return passes * framesPerPass(); }
    // The whole animation: the first phase, four stop phases and the last settle.
    int frameCount() const {
        return firstPhasePasses * framesPerPass() + 4 * framesPerStopPhase() + lastSettleFrames;
    }
};

inline constexpr std::array<SpeedRow, 5> speedTable{{
    {1, 1875, 1, 10},
    {2, 1000, 2, 6},
    {4, 800, 3, 6},
    {8, 600, 4, 7},
    {10, 400, 5, 3},
}};

// The row for `reelspeed`. A value the table has no row for (only a settings store
// edited by hand can hold one) runs as speed 1, pause included: without a step the
// reels would scroll for ever.
const SpeedRow& speedRow(std::int16_t reelspeed);

// --- Inputs ------------------------------------------------------------------------------

// What `spinreels` reads. Element 0 of the per-reel arrays is not used, so reels are
// indexed 1 to 5 as the game numbers them.
struct Spin {
    std::array<std::int32_t, 6> reeltop{}; // final Tops, -1875 x stop
    std::int16_t reelspeed = 1;
    std::array<std::int16_t, 6> scattercell{}; // above 0: a scatter rests on that reel
    std::int16_t scattercount = 0;             // scatters in the whole draw
    std::int16_t freespinson = 0;              // -1 in a free spin
    std::int16_t soundonoff = -1;              // -1 with sounds on
};

// --- Frames ------------------------------------------------------------------------------

struct StripMove {
    int reel = 0;         // 1 to 5: strip reel1 .. reel5
    std::int32_t top = 0; // its new Top in twips, inside its reel window
};

// One frame: the strips move in the order given, then the animation pauses for
// `pause` milliseconds. Five moves at most; fewer once reels are at rest.
struct Frame {
    std::array<StripMove, 5> moves{};
    int moveCount = 0;
    int pause = 0;

    const StripMove* begin() const { return moves.data(); }
    const StripMove* end() const { return moves.data() + moveCount; }
    // The last Top this frame gives `reel`, or nullptr when the frame leaves it alone.
    const StripMove* find(int reel) const;
};

// The sounds of reels coming to rest. The numbers follow the clips' own: 0 is
// reelstopsound, k is scattersound k (reel k stopping on a scatter).
enum class ReelSound : int {
    reelstopsound = 0,
    scattersound1 = 1,
    scattersound2 = 2,
    scattersound3 = 3,
    scattersound4 = 4,
    scattersound5 = 5,
};

// --- Running the animation without allocating ---------------------------------------------

// Receives the animation in order. frame() should apply the moves and then pause;
// sound() comes after the pause of the frame that brought a reel to rest and before
// the next frame, and a second sound right after a first one cuts it off.
class Sink {
  public:
    virtual ~Sink() = default;
    virtual void frame(const Frame& frame) = 0;
    virtual void sound(ReelSound sound) = 0;
};

// Where the sounds fall: reel 1's after the first phase (before the first stop phase);
// reel k + 1's after the stop phase in which reel k settles (k = 1 to 4); none after
// the last settle. Reel 1 gives one sound, reels 2 to 5 a click and perhaps a chime.
// Nothing sounds in a free spin or with sounds off.
void run(const Spin& spin, Sink& sink);

// --- The whole plan ------------------------------------------------------------------------

struct SoundCue {
    // Frames played before the sound: it comes after frames[afterFrames - 1]'s pause
    // and before frames[afterFrames].
    int afterFrames = 0;
    ReelSound sound = ReelSound::reelstopsound;
};

struct Plan {
    std::vector<Frame> frames;
    std::vector<SoundCue> sounds;
};

// The animation of one spin, worked out at once.
Plan plan(const Spin& spin);

} // namespace reelframes
