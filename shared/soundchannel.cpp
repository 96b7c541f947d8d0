#include "shared/soundchannel.h"

#include <algorithm>
#include <limits>

namespace {

constexpr int64_t never = std::numeric_limits<int64_t>::max();

int64_t saturatingAdd(int64_t a, int64_t b) {
    return a > never - b ? never : a + b;
}

} // namespace

void SoundChannel::play(Samples samples, bool looped, int64_t askedAtUs) {
    if (samples && samples->empty())
        samples.reset(); // nothing to hear: it cuts off the clip before it all the same
    m_waiting.push_back({std::move(samples), looped, askedAtUs});
    advance();
}

int64_t SoundChannel::gapFrames(const Request& earlier, const Request& later) const {
    const int64_t gapUs = std::max<int64_t>(0, later.askedAtUs - earlier.askedAtUs);
    return gapUs * m_rate / 1000000;
}

int64_t SoundChannel::framesToGive(const Request& request, std::size_t position, int64_t sounded,
                                   const Request* next) const {
    if (!request.samples)
        return 0;
    int64_t left = never;
    if (!request.looped)
        left = int64_t(request.samples->size() - std::min(position, request.samples->size()));
    // A request that is followed gives no more than the game let it: the delay an
    // output that fell behind builds up never grows past how far it fell behind.
    if (next)
        left = std::min(left, std::max<int64_t>(0, gapFrames(request, *next) - sounded));
    return left;
}

int64_t SoundChannel::framesLeft() const {
    if (m_waiting.empty())
        return framesToGive(m_current, m_position, m_sounded, nullptr);
    return saturatingAdd(framesBehind(), framesToGive(m_waiting.back(), 0, 0, nullptr));
}

int64_t SoundChannel::framesBehind() const {
    if (m_waiting.empty())
        return 0;
    int64_t behind = framesToGive(m_current, m_position, m_sounded, &m_waiting.front());
    for (std::size_t i = 0; i + 1 < m_waiting.size(); ++i)
        behind = saturatingAdd(behind, framesToGive(m_waiting[i], 0, 0, &m_waiting[i + 1]));
    return behind;
}

void SoundChannel::advance() {
    while (!m_waiting.empty()) {
        if (framesToGive(m_current, m_position, m_sounded, &m_waiting.front()) > 0)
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

void SoundChannel::fill(int16_t* out, int64_t frames, int channels) {
    for (int64_t f = 0; f < frames; ++f) {
        if (m_current.samples && m_position >= m_current.samples->size()) {
            if (m_current.looped)
                m_position = 0;
            else
                m_current.samples.reset();
        }
        if (!m_waiting.empty())
            advance();
        int16_t sample = 0;
        if (m_current.samples) {
            sample = (*m_current.samples)[m_position++];
            ++m_sounded;
        }
        for (int c = 0; c < channels; ++c)
            *out++ = sample;
    }
}
