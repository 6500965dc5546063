// The two hooks the attribution client calls: an attribution arrived or changed, and the client started.
#pragma once

#include <string>

#include "sdk/sdk_json.h"

namespace Lumakit {

struct AdjustAttribution {
    std::string adid;
    std::string network;
    std::string adgroup;
    std::string campaign;
    std::string creative;
    std::string clickLabel;
    std::string trackerName;
    std::string trackerToken;

    // From the client's JSON text form: a field that is missing or not a text is the empty text.
    static AdjustAttribution FromJson(const snackboard::SdkJson& json);
};

class AdjustAttributionHooks {
public:
    // `overwriteTracker` is the tracker the client was started with; empty when none.
    static void OnAttributionChanged(const AdjustAttribution& attribution, const std::string& overwriteTracker);
    // `adid` is the one the attribution service already knows, or empty.
    static void OnClientStarted(const std::string& adid);
};

}  // namespace Lumakit
