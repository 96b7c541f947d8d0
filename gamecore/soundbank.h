// The game's 32 sound clips by role, loaded once into memory at start-up and played
// from there through the one sound channel.
#pragma once

#include <QByteArray>

#include <array>
#include <cstdint>

class SoundOutput;

// The clips, by their resource numbers ("RESOURCE_ID_" and the number).
enum class Clip : int {
    nomoneysound = 103,
    reelstopsound = 104,
    winsound1 = 105,
    gamblelosesound = 106,
    scattersound1 = 107,
    scattersound2 = 108,
    scattersound3 = 109,
    scattersound4 = 110,
    scattersound5 = 111,
    winsound2 = 112,
    spinsound = 113,
    winsound4 = 114,
    winsound5 = 115,
    winsound3 = 117,
    winsound6 = 118,
    winsound7 = 119,
    winsound8 = 120,
    freespinsound = 121,
    winsound9 = 122,
    winsound10 = 123,
    prizesound = 125,
    winsound11 = 126,
    freespinmusic = 127,
    menuclicksound = 128,
    clicksound = 130,
    bellsound = 131,
    steptone1 = 132,
    steptone2 = 133,
    steptone3 = 134,
    steptone4 = 135,
    steptone5 = 136,
    steptone6 = 137,
};

class SoundBank {
  public:
    static constexpr int clipCount = 32;
    // Every clip in resource order, the order start-up loads them in.
    static const std::array<Clip, clipCount>& clips();
    static Clip scattersound(int reel); // 1 .. 5
    static Clip steptone(int step);     // 1 .. 6
    static Clip winsound(int tier);     // 1 .. 11

    // `soundonoff` is the player's setting: -1 plays, anything else keeps quiet.
    SoundBank(SoundOutput& output, const int16_t& soundonoff);

    // Reads every clip into its buffer; a clip that cannot be read leaves its buffer
    // empty, and playing it later is silently skipped.
    void load();

    // Plays while sound is on, cutting off whatever plays.
    void play(Clip clip);
    void playLooped(Clip clip);
    // Plays whatever the sound setting (the click of shut-down).
    void playAlways(Clip clip);
    // Ends whatever plays, sound on or off.
    void stop();

    const QByteArray& buffer(Clip clip) const;

  private:
    static std::size_t slot(Clip clip);
    void start(Clip clip, bool looped);

    SoundOutput& m_output;
    const int16_t& m_soundonoff;
    std::array<QByteArray, clipCount> m_buffers;
};
