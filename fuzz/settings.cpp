// Fuzz target: a settings.json text over the packaged defaults.
#include <cmath>
#include <cstddef>
#include <cstdint>

#include "config/game_settings.h"
#include "fuzz_input.h"

using namespace snackboard;
using namespace snackboard::fuzz;

namespace {

// Applies the input over default settings and then checks the values the game would use.
// CheckSeconds holds each of the four time-outs to more than 0 and at most 3600.
void CheckSeconds(float value) {
    Expect(std::isfinite(value) && value > 0 && value <= 3600, "time-outs stay positive and bounded");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    QuietLogs();
    GameSettings settings;
    ApplySettingsText(settings, AsText(data, size), "settings.json");
    // These run whether or not the text was accepted, so the defaults must pass them too.
    CheckSeconds(settings.tableConnectTimeout);
    CheckSeconds(settings.tableTotalTimeout);
    CheckSeconds(settings.webConnectTimeout);
    CheckSeconds(settings.webTotalTimeout);
    Expect(settings.analyticsAppId.empty() || GameSettings::IsValidAppId(settings.analyticsAppId),
           "an analytics id is empty or well formed");
    return 0;
}
