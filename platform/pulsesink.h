// The sound output's device on the sound server the sound library finds.
#pragma once

#include "platform/soundoutput.h"

// A playback stream for frames at `rate`, keeping `writeAheadMs` written ahead of the
// moment heard; none when no server answers within half a second, or as soon as it can
// once `quitting` is set.
std::unique_ptr<SoundSink> openPulseSink(int rate, int writeAheadMs,
                                         const std::atomic<bool>& quitting);
