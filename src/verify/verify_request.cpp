// Signature, body writer, header and the address check of the verification request.
#include "verify/verify_request.h"

#include <algorithm>
#include <cctype>

#include "engine/json_fields.h"
#include "engine/log.h"
#include "engine/md5.h"

namespace snackboard {

namespace {

// "6000" as the service writes it; a number 6000 reads the same as text.
bool IsSuccessCode(const Json& code) {
    // The text must match exactly, so "06000" fails; a number written 6000.0 fails too, as the
    // JSON library holds it as floating point.
    if (code.is_string()) return code.get<std::string>() == "6000";
    if (code.is_number_integer()) return code.get<int64_t>() == 6000;
    return false;
}

std::string Lower(std::string text) {
    // The lambda takes unsigned char because std::tolower is undefined for the negative values
    // that non-ASCII bytes have where char is signed.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// The host of scheme://[user@]host[:port]/..., lower case, brackets kept for IPv6.
std::string HostOf(const std::string& url, size_t afterScheme) {
    // The authority is cut off before '@' is searched for, so an '@' in the path or query cannot
    // change the host.
    size_t end = url.find_first_of("/?#", afterScheme);
    std::string authority = url.substr(afterScheme, end == std::string::npos ? std::string::npos : end - afterScheme);
    // The last '@' ends the user part: "u@localhost:8080" becomes "localhost:8080", and the port
    // is cut below.
    if (size_t at = authority.rfind('@'); at != std::string::npos) authority = authority.substr(at + 1);
    if (!authority.empty() && authority.front() == '[') {
        // An IPv6 host has colons of its own, so the bracket marks its end: "[::1]:8080" gives
        // "[::1]". Without a closing bracket the whole rest is kept, which IsLoopback does not
        // match.
        size_t close = authority.find(']');
        return Lower(authority.substr(0, close == std::string::npos ? std::string::npos : close + 1));
    }
    return Lower(authority.substr(0, authority.find(':')));
}

bool IsLoopback(const std::string& host) {
    if (host == "localhost" || host == "[::1]") return true;
    // 127.0.0.0/8 written as four plain numbers.
    if (host.rfind("127.", 0) != 0) return false;
    int parts = 0;
    size_t start = 0;
    // The "<=" allows one more turn after a trailing dot: "127.0.0." then yields an empty part and
    // is rejected.
    while (start <= host.size()) {
        size_t dot = host.find('.', start);
        std::string part = host.substr(start, dot == std::string::npos ? std::string::npos : dot - start);
        // Length and digits are tested before std::stoi, which would throw on other text. A name
        // that merely begins with "127." fails here at its first part that is not a number.
        if (part.empty() || part.size() > 3 || !std::all_of(part.begin(), part.end(), ::isdigit) ||
            std::stoi(part) > 255) {
            return false;
        }
        ++parts;
        if (dot == std::string::npos) break;
        start = dot + 1;
    }
    // Short forms such as "127.1" have too few parts and do not count as loopback.
    return parts == 4;
}

}  // namespace

std::string VerifyRequest::Sign(const std::string& signKey, const std::string& name, const std::string& id,
                                const std::string& distinctId) {
    // The order is part of the signature and no separators are added; another order gives another
    // hash. The name, number and distinct id must be the ones Body sends. The key goes into the
    // hash only, not into the body.
    return Md5Hex(signKey + kPackageName + name + id + distinctId);
}

VerifyPostData VerifyRequest::Body(const std::string& name, const std::string& id, const std::string& distinctId,
                                   const std::string& sign) {
    return {{"packageName", kPackageName},
            {"name", name},
            {"cardNo", id},
            {"shushuDistinctId", distinctId},
            {"sign", sign}};
}

std::string VerifyRequest::Write(const VerifyPostData& postData) {
    Json body = Json::object();
    // A field without a value is written as null, so its key still appears in the body.
    for (const auto& [key, value] : postData) body[key] = value ? Json(*value) : Json(nullptr);
    return DumpJson(body, true);
}

WebHeaders VerifyRequest::Headers() { return {{"Content-Type", "application/json;charset=utf-8"}}; }

std::string VerifyRequest::Url(const std::string& baseUrl) {
    // Trailing slashes are dropped, so a base with or without them gives the same address.
    std::string base = baseUrl;
    while (!base.empty() && base.back() == '/') base.pop_back();
    return base + kPath;
}

std::optional<std::string> VerifyRequest::RefuseReason(const std::string& url) {
    std::string lower = Lower(url);
    if (lower.rfind("https://", 0) == 0) {
        if (HostOf(url, 8).empty()) return "the address has no host";
        return std::nullopt;
    }
    if (lower.rfind("http://", 0) == 0) {
        if (IsLoopback(HostOf(url, 7))) return std::nullopt;
        return "plain HTTP is allowed only to this machine; the service must use HTTPS";
    }
    return "the address is not HTTPS";
}

std::optional<int> VerifyRequest::ReadAnswer(std::string_view text) {
    // Parsed without the logging reader: an answer may echo what was sent.
    Json answer = Json::parse(text, nullptr, false);
    // With exceptions turned off, bad JSON comes back as a discarded value instead of a throw.
    if (answer.is_discarded() || !answer.is_object()) return std::nullopt;
    auto code = answer.find("code");
    auto records = answer.find("records");
    if (code == answer.end() || !IsSuccessCode(*code) || records == answer.end() || !records->is_object()) {
        return std::nullopt;
    }
    // Starting at 0 makes an answer without "valid" count as none, which Post treats as a failed
    // attempt.
    int32_t valid = 0;
    int32_t adult = 0;  // an answer without it reads as a minor, the cautious side
    if (auto v = records->find("valid"); v != records->end()) json_detail::Convert(*v, valid);
    if (valid != 1) return std::nullopt;
    // A missing "adult" keeps the 0 silently; the warning is for one that is present but does not
    // convert.
    if (auto a = records->find("adult"); a != records->end() && !json_detail::Convert(*a, adult)) {
        // Only the kind is logged: the answer is the service's word on a person.
        Log::Warning("verification answer: \"adult\" is {} instead of a whole number; stored as a minor (0)",
                     a->is_number() ? std::string("a number that is no 32-bit whole number")
                                    : std::string("of type ") + a->type_name());
    }
    return adult;
}

}  // namespace snackboard
