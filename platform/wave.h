// Reading the game's wave clips: whole RIFF WAVE images of uncompressed PCM.
#pragma once

#include <QByteArray>

#include <cstdint>
#include <optional>
#include <vector>

struct WaveClip {
    int sampleRate = 0;
    int bitsPerSample = 0;
    int channels = 0;
    std::vector<int16_t> samples; // mono, 16-bit, at sampleRate (channels mixed down)

    double seconds() const {
        return sampleRate > 0 ? static_cast<double>(samples.size()) / sampleRate : 0.0;
    }
};

// Nothing for an image that is not an uncompressed 8- or 16-bit PCM wave.
std::optional<WaveClip> decodeWave(const QByteArray& image);

// The clip resampled (linearly) to `rate`, for an output that runs at one rate.
std::vector<int16_t> resampled(const WaveClip& clip, int rate);
