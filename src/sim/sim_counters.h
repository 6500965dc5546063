// SimCounters: what a player did, counted from the events the game sends to analytics.
#pragma once

#include <cstdint>

#include "sdk/analytics_sink.h"

namespace snackboard {

class SimCounters : public AnalyticsSink {
public:
    void Record(const std::string& operation, const std::string& name, const SdkJson& properties) override;

    int served = 0;    // requests completed ("get_gold" earned by a request)
    int bought = 0;    // pieces bought with the button
    int recycled = 0;  // pieces sold on the bin
    int64_t earned = 0;
    int64_t spent = 0;
};

}  // namespace snackboard
