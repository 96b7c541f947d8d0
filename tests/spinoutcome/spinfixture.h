// Puts chosen stops on the reels through the engine's own steps, so a test can state
// a window by its stops.
#pragma once

#include "spinoutcome/outcomerecords.h"
#include "spinoutcome/spinengine.h"

#include <array>
#include <cstdint>

using Stops = std::array<int, 5>;

inline spinoutcome::OutcomeRecords recordsAt(const Stops& stops, std::int16_t logomorph = 2,
                                             std::int16_t freespinson = 0) {
    spinoutcome::OutcomeRecords records;
    spinoutcome::resetOutcome(records);
    for (int reel = 1; reel <= 5; ++reel) {
        if (reel == 3)
            records.logomorph = logomorph;
        spinoutcome::recordReelStop(reel, stops[static_cast<std::size_t>(reel - 1)], records,
                                    freespinson);
    }
    return records;
}
