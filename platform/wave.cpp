/*
 * Decodes a RIFF WAVE image into mono 16-bit samples, and resamples those samples by linear
 * interpolation. decodeWave walks the chunks after the 12-byte header. It takes format, channels,
 * rate and width from the "fmt " chunk and stops at the first "data" chunk, so a "fmt " chunk
 * placed after the data is never read.
 */
#include "platform/wave.h"

#include <cstring>

namespace {

uint32_t le32(const char* p) {
    const auto* b = reinterpret_cast<const unsigned char*>(p);
    return uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 | uint32_t(b[3]) << 24;
}
uint16_t le16(const char* p) {
    const auto* b = reinterpret_cast<const unsigned char*>(p);
    return static_cast<uint16_t>(b[0] | b[1] << 8);
}

} // namespace

std::optional<WaveClip> decodeWave(const QByteArray& image) {
    const char* data = image.constData();
    const qsizetype size = image.size();
    if (size < 12 || std::memcmp(data, "RIFF", 4) != 0 || std::memcmp(data + 8, "WAVE", 4) != 0)
        return std::nullopt;

    WaveClip clip;
    int format = 0;
    const char* pcm = nullptr;
    qsizetype pcmBytes = 0;
    qsizetype pos = 12;
    while (pos + 8 <= size) {
        const char* chunk = data + pos;
        const qsizetype length = le32(chunk + 4);
        const qsizetype body = pos + 8;
        if (std::memcmp(chunk, "fmt ", 4) == 0 && length >= 16 && body + 16 <= size) {
            format = le16(data + body);
            clip.channels = le16(data + body + 2);
            clip.sampleRate = static_cast<int>(le32(data + body + 4));
            clip.bitsPerSample = le16(data + body + 14);
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            pcm = data + body;
            // A data chunk that claims more bytes than the image holds is cut to the bytes
            // present.
            pcmBytes = std::min(length, size - body);
            break;
        }
        // Chunks are padded to an even length: a 7-byte chunk at 12 puts the next one at 12+8+7+1
        // = 28. A length that reaches past the end ends the loop.
        pos = body + length + (length & 1);
    }
    if (format != 1 || !pcm || clip.channels < 1 || clip.sampleRate <= 0 ||
        (clip.bitsPerSample != 8 && clip.bitsPerSample != 16))
        return std::nullopt;

    const int bytesPerSample = clip.bitsPerSample / 8;
    // A partial last frame is dropped: 16-bit stereo takes 4 bytes a frame, so 10 bytes give 2
    // frames.
    const qsizetype frames = pcmBytes / (bytesPerSample * clip.channels);
    clip.samples.resize(static_cast<std::size_t>(frames));
    for (qsizetype f = 0; f < frames; ++f) {
        int sum = 0;
        for (int c = 0; c < clip.channels; ++c) {
            const char* s = pcm + (f * clip.channels + c) * bytesPerSample;
            // 8-bit samples are unsigned around 128 and are scaled up to 16 bits: byte 200 gives
            // 72 × 256 = 18432.
            sum += bytesPerSample == 1 ? (static_cast<unsigned char>(*s) - 128) * 256
                                       : static_cast<int16_t>(le16(s));
        }
        // The channels are averaged, truncating toward zero: 1000 and -3001 give -1000.
        clip.samples[static_cast<std::size_t>(f)] = static_cast<int16_t>(sum / clip.channels);
    }
    return clip;
}

std::vector<int16_t> resampled(const WaveClip& clip, int rate) {
    if (clip.sampleRate == rate || clip.samples.empty() || rate <= 0)
        return clip.samples;
    const double step = static_cast<double>(clip.sampleRate) / rate;
    // 22050 to 44100 gives a step of 0.5, so 1000 samples become 2000.
    const auto count = static_cast<std::size_t>(static_cast<double>(clip.samples.size()) / step);
    std::vector<int16_t> out(count);
    for (std::size_t i = 0; i < count; ++i) {
        const double at = static_cast<double>(i) * step;
        const auto index = static_cast<std::size_t>(at);
        const double frac = at - static_cast<double>(index);
        const int a = clip.samples[index];
        // The last source sample pairs with itself, so the index never runs past the end.
        const int b = clip.samples[std::min(index + 1, clip.samples.size() - 1)];
        out[i] = static_cast<int16_t>(a + (b - a) * frac);
    }
    return out;
}
