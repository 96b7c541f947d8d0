// spinreels: the reels scroll and come to rest on the accepted draw, one after the
// other from the left. The frames are worked out by the frame plan; here they are
// applied to the strip pictures, painted and paused on the window's clock, each frame's
// pause counted from the frame's start so the spin lasts what its pauses add up to.
#include "gamewindow/brackmoor.h"

#include "gamecore/modbrackmoor.h"
#include "gamewindow/reelframes.h"
#include "platform/clock.h"
#include "platform/platform.h"

namespace {

class StripDriver final : public reelframes::Sink {
  public:
    StripDriver(brackmoor& window, Clock& clock) : m_window(window), m_pacer(clock) {}

    void frame(const reelframes::Frame& frame) override {
        for (const reelframes::StripMove& move : frame)
            m_window.reelStrip(move.reel)->setTop(move.top);
        // The pause paints the frame first, then blocks: no tick or input runs
        // between the frames of the animation. Painting takes a good part of the
        // shortest pauses (2 ms at speed 1), so it is taken out of the pause rather
        // than added to it.
        m_pacer.endFrame(frame.pause);
    }

    void sound(reelframes::ReelSound sound) override {
        const int reel = static_cast<int>(sound);
        m_window.sounds.play(reel == 0 ? Clip::reelstopsound : SoundBank::scattersound(reel));
    }

  private:
    brackmoor& m_window;
    FramePacer m_pacer;
};

} // namespace

void brackmoor::spinreels() {
    // The meter drops by the bet as the reels start: the win is not yet added.
    if (freespinson == 0)
        meters.writeCreditMeters();
    yield();

    reelframes::Spin spin;
    for (int r = 1; r <= 5; ++r) {
        spin.reeltop[std::size_t(r)] = reeltop(r);
        spin.scattercell[std::size_t(r)] = scattercell[std::size_t(r)];
    }
    spin.reelspeed = m_mod.reelspeed;
    spin.scattercount = scattercount;
    spin.freespinson = freespinson;
    spin.soundonoff = m_mod.soundonoff;
    StripDriver driver(*this, m_platform.clock);
    reelframes::run(spin, driver);
}
