// The verification request: its signature, its exact JSON body, its header and which service addresses are allowed.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/web_request.h"

namespace snackboard {

// Body members in the order they are written; an absent value is written as null.
using VerifyPostData = std::vector<std::pair<std::string, std::optional<std::string>>>;

struct VerifyRequest {
    static constexpr const char* kPackageName = "com.plumbite.cn";
    static constexpr const char* kPath = "/anti/identity/check";

    // MD5 of key, package id, name, number and distinct id, joined without separators.
    static std::string Sign(const std::string& signKey, const std::string& name, const std::string& id,
                            const std::string& distinctId);
    static VerifyPostData Body(const std::string& name, const std::string& id, const std::string& distinctId,
                               const std::string& sign);
    // Compact JSON in member order, every character outside printable ASCII as a lower-case \u escape.
    static std::string Write(const VerifyPostData& postData);
    static WebHeaders Headers();

    // The service's base URL with the check's path.
    static std::string Url(const std::string& baseUrl);
    // HTTPS, or plain HTTP to this machine only (a local service in tests); anything else would
    // send a name and an identity number in the clear. The reason when refused.
    static std::optional<std::string> RefuseReason(const std::string& url);

    // The answer's records.adult when it says the identity is valid (code "6000", valid 1);
    // nothing for any other text.
    static std::optional<int> ReadAnswer(std::string_view text);
};

}  // namespace snackboard
