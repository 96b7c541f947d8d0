/*
 * Each clip's buffer slot is its position in the clips() table. Load fills every slot from the
 * artwork resource with the clip's number. Each playback goes through the one output, keyed by
 * that number. All playback methods except playAlways are gated on the player's sound setting.
 */
#include "gamecore/soundbank.h"

#include "assets/artwork.h"
#include "platform/soundoutput.h"

#include <algorithm>

const std::array<Clip, SoundBank::clipCount>& SoundBank::clips() {
    // The order here follows the resource numbers, so loading walks them upward and the index of a
    // clip is its buffer slot.
    static const std::array<Clip, clipCount> all = {
        Clip::nomoneysound,  Clip::reelstopsound, Clip::winsound1,     Clip::gamblelosesound,
        Clip::scattersound1, Clip::scattersound2, Clip::scattersound3, Clip::scattersound4,
        Clip::scattersound5, Clip::winsound2,     Clip::spinsound,     Clip::winsound4,
        Clip::winsound5,     Clip::winsound3,     Clip::winsound6,     Clip::winsound7,
        Clip::winsound8,     Clip::freespinsound, Clip::winsound9,     Clip::winsound10,
        Clip::prizesound,    Clip::winsound11,    Clip::freespinmusic, Clip::menuclicksound,
        Clip::clicksound,    Clip::bellsound,     Clip::steptone1,     Clip::steptone2,
        Clip::steptone3,     Clip::steptone4,     Clip::steptone5,     Clip::steptone6,
    };
    return all;
}

Clip SoundBank::scattersound(int reel) {
    static constexpr Clip byReel[] = {Clip::scattersound1, Clip::scattersound2, Clip::scattersound3,
                                      Clip::scattersound4, Clip::scattersound5};
    // Out-of-range reels are pinned to the ends: reel 0 gives scattersound1, reel 9 gives
    // scattersound5, and reel 3 gives byReel[2], scattersound3.
    return byReel[std::clamp(reel, 1, 5) - 1];
}

Clip SoundBank::steptone(int step) {
    static constexpr Clip byStep[] = {Clip::steptone1, Clip::steptone2, Clip::steptone3,
                                      Clip::steptone4, Clip::steptone5, Clip::steptone6};
    return byStep[std::clamp(step, 1, 6) - 1];
}

Clip SoundBank::winsound(int tier) {
    static constexpr Clip byTier[] = {Clip::winsound1,  Clip::winsound2, Clip::winsound3,
                                      Clip::winsound4,  Clip::winsound5, Clip::winsound6,
                                      Clip::winsound7,  Clip::winsound8, Clip::winsound9,
                                      Clip::winsound10, Clip::winsound11};
    // Tiers go by name, not resource number: tier 3 gives byTier[2], winsound3 (117), though
    // winsound4 is 114.
    return byTier[std::clamp(tier, 1, 11) - 1];
}

// The setting is held by reference, so a change the player makes is obeyed at the next play
// without rebuilding the bank.
SoundBank::SoundBank(SoundOutput& output, const int16_t& soundonoff)
    : m_output(output), m_soundonoff(soundonoff) {}

std::size_t SoundBank::slot(Clip clip) {
    const auto& all = clips();
    // Linear search over the 32 entries on every play and every buffer lookup.
    return static_cast<std::size_t>(std::find(all.begin(), all.end(), clip) - all.begin());
}

void SoundBank::load() {
    for (Clip clip : clips())
        m_buffers[slot(clip)] = artwork::waveResource(static_cast<int>(clip));
}

void SoundBank::start(Clip clip, bool looped) {
    const QByteArray& wave = m_buffers[slot(clip)];
    // A clip whose load failed has an empty buffer and is skipped, so the output never receives
    // empty data.
    if (wave.isEmpty())
        return;
    m_output.play(static_cast<int>(clip), wave, looped);
}

void SoundBank::play(Clip clip) {
    // Only -1 plays; 0, 1 or any other value keeps quiet.
    if (m_soundonoff == -1)
        start(clip, false);
}

void SoundBank::playLooped(Clip clip) {
    if (m_soundonoff == -1)
        start(clip, true);
}

void SoundBank::playAlways(Clip clip) {
    start(clip, false);
}

void SoundBank::stop() {
    m_output.stop();
}

const QByteArray& SoundBank::buffer(Clip clip) const {
    return m_buffers[slot(clip)];
}
