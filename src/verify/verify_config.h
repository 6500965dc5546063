// VerifyConfig: where the verification service is, its signing key, the policy page and the request's limits.
#pragma once

#include <functional>
#include <string>

#include "engine/web_request.h"

namespace snackboard {

struct VerifyConfig {
    // The service's base URL; empty means there is no verification in this build.
    std::string baseUrl;
    // Shared with the service; comes from the settings only and is never logged or shown.
    std::string signKey;
    // The government page on minors' play.
    std::string policyUrl;
    WebRequestOptions requestOptions;
    // The analytics distinct id; unset or empty counts as empty text.
    std::function<std::string()> distinctId;

    bool Enabled() const { return !baseUrl.empty(); }
};

}  // namespace snackboard
