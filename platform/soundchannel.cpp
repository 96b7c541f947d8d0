#include "platform/soundchannel.h"

#include <limits>

namespace {

constexpr int64_t never = std::numeric_limits<int64_t>::max();

int64_t saturatingAdd(int64_t a, int64_t b) {
    return a > never - b ? never : a + b;
}

} // namespace

int64_t SoundChannel::lengthOf(const Request& request) {
    if (!request.samples)
        return 0;
    return request.looped ? never : int64_t(request.samples->size());
}

int64_t SoundChannel::request(Samples samples, bool looped, int64_t askedAtUs, const Moment& at) {
    if (samples && samples->empty())
        samples.reset(); // nothing to hear: it cuts off the clip before it all the same
    // Its place on the game's time, rounded up so that it never falls before it.
    const int64_t untilDueUs = askedAtUs + m_latencyUs - at.nowUs;
    const int64_t due = at.heard + (untilDueUs > 0 ? (untilDueUs * m_rate + 999999) / 1000000
                                                   : -((-untilDueUs) * m_rate / 1000000));
    int64_t start = std::max(at.writable, due);
    if (!m_requests.empty()) {
        // The clip before sounds its gap, or to its end when that comes first, however
        // late this request reached the output.
        const Request& before = m_requests.back();
        const int64_t gap = std::max<int64_t>(0, askedAtUs - before.askedAtUs) * m_rate / 1000000;
        const int64_t handOver = std::min(saturatingAdd(before.start, gap),
                                          saturatingAdd(before.start, lengthOf(before)));
        start = std::max(start, handOver);
    }
    m_requests.push_back({std::move(samples), looped, askedAtUs, start});
    return start;
}

void SoundChannel::render(int16_t* out, int64_t from, int64_t frames, int channels) const {
    // The request sounding at a frame is the last that began by then.
    std::size_t next = 0;
    const Request* current = nullptr;
    for (int64_t f = from; f < from + frames; ++f) {
        while (next < m_requests.size() && m_requests[next].start <= f)
            current = &m_requests[next++];
        int16_t sample = 0;
        if (current && current->samples) {
            const std::vector<int16_t>& clip = *current->samples;
            const auto offset = uint64_t(f - current->start);
            if (current->looped)
                sample = clip[offset % clip.size()];
            else if (offset < clip.size())
                sample = clip[offset];
        }
        for (int c = 0; c < channels; ++c)
            *out++ = sample;
    }
}

int64_t SoundChannel::end() const {
    if (m_requests.empty())
        return 0;
    const Request& last = m_requests.back();
    return saturatingAdd(last.start, lengthOf(last));
}

void SoundChannel::forget(int64_t frame) {
    while (m_requests.size() > 1 && m_requests[1].start <= frame)
        m_requests.pop_front();
}
