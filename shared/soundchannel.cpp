#include "shared/soundchannel.h"

#include <limits>

namespace {

constexpr int64_t never = std::numeric_limits<int64_t>::max();

int64_t saturatingAdd(int64_t a, int64_t b) {
    return a > never - b ? never : a + b;
}

int64_t framesLeftOf(const std::vector<int16_t>& samples, std::size_t position) {
    return int64_t(samples.size() - std::min(position, samples.size()));
}

} // namespace

void SoundChannel::play(Samples samples, bool looped, int64_t askedAtUs) {
    if (samples && samples->empty())
        samples.reset(); // nothing to hear: it cuts off the clip before it all the same
    m_waiting.push_back({std::move(samples), looped, askedAtUs});
}

int64_t SoundChannel::gapFrames(const Request& earlier, const Request& later) const {
    const int64_t gapUs = std::max<int64_t>(0, later.askedAtUs - earlier.askedAtUs);
    return gapUs * m_rate / 1000000;
}

int64_t SoundChannel::framesToGive(const Request& request, std::size_t position, int64_t sounded,
                                   const Request* next) const {
    if (!request.samples)
        return 0;
    int64_t left = request.looped ? never : framesLeftOf(*request.samples, position);
    // A request that is followed gives no more than the game let it: the delay an
    // output that fell behind builds up never grows past how far it fell behind.
    if (next)
        left = std::min(left, std::max<int64_t>(0, gapFrames(request, *next) - sounded));
    return left;
}

int64_t SoundChannel::framesUntilDue(const Request& request, int64_t atUs) const {
    const int64_t untilUs = request.askedAtUs + m_latencyUs - atUs;
    if (untilUs <= 0)
        return 0;
    return (untilUs * m_rate + 999999) / 1000000;
}

SoundChannel::Ahead SoundChannel::ahead(int64_t atUs) const {
    int64_t frames = 0;
    const Request* request = &m_current;
    std::size_t position = m_position;
    int64_t sounded = m_sounded;
    for (const Request& next : m_waiting) {
        const int64_t give = framesToGive(*request, position, sounded, &next);
        frames = saturatingAdd(frames, give);
        // Cut while still sounding, the next begins at once; after silence, at its place.
        const bool cut = request->samples &&
                         (request->looped || give < framesLeftOf(*request->samples, position));
        if (!cut)
            frames = std::max(frames, framesUntilDue(next, atUs));
        request = &next;
        position = 0;
        sounded = 0;
    }
    return {frames, saturatingAdd(frames, framesToGive(*request, position, sounded, nullptr))};
}

void SoundChannel::advance(int64_t atUs, int64_t frame) {
    while (!m_waiting.empty()) {
        if (framesToGive(m_current, m_position, m_sounded, &m_waiting.front()) > 0)
            return;
        // A clip still sounding hands over at once: it began no earlier than its own
        // place, so the next is due by now or the output is behind. After silence the
        // next waits for its place, so a lone clip is heard a fixed latency after it was
        // asked, however far ahead the output writes.
        if (!m_current.samples && framesUntilDue(m_waiting.front(), atUs) > frame)
            return;
        start(std::move(m_waiting.front()));
        m_waiting.pop_front();
    }
}

void SoundChannel::start(Request request) {
    m_current = std::move(request);
    m_position = 0;
    m_sounded = 0;
}

void SoundChannel::fill(int16_t* out, int64_t frames, int channels, int64_t atUs) {
    for (int64_t f = 0; f < frames; ++f) {
        if (m_current.samples && m_position >= m_current.samples->size()) {
            if (m_current.looped)
                m_position = 0;
            else
                m_current.samples.reset();
        }
        if (!m_waiting.empty())
            advance(atUs, f);
        int16_t sample = 0;
        if (m_current.samples) {
            sample = (*m_current.samples)[m_position++];
            ++m_sounded;
        }
        for (int c = 0; c < channels; ++c)
            *out++ = sample;
    }
}
