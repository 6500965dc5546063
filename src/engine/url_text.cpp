// URL text helpers, on the plain syntax scheme://[user[:password]@]host[:port]/path[?query][#fragment].
#include "engine/url_text.h"

#include <algorithm>
#include <cctype>

#include "engine/log_text.h"

namespace snackboard {
namespace {

struct UrlParts {
    std::string_view scheme;     // with "://", empty when there is none
    std::string_view authority;  // host and port, user information removed
    std::string_view path;
    std::string_view rest;  // "?query#fragment" or "#fragment" or empty
};

// The authority runs to the first '/', and the user information to the last '@' in it, so a
// password holding '?', '#' or '@' never leaks into the host.
UrlParts Split(std::string_view url) {
    UrlParts parts;
    size_t schemeEnd = url.find("://");
    std::string_view rest = url;
    if (schemeEnd != std::string_view::npos) {
        parts.scheme = url.substr(0, schemeEnd + 3);
        rest = url.substr(schemeEnd + 3);
        std::string_view authority = rest.substr(0, rest.find('/'));
        size_t at = authority.rfind('@');
        if (at != std::string_view::npos) rest.remove_prefix(at + 1);
    }
    size_t tail = std::min(rest.find_first_of("?#"), rest.size());
    parts.rest = rest.substr(tail);
    rest = rest.substr(0, tail);
    if (schemeEnd == std::string_view::npos) {
        parts.path = rest;
        return parts;
    }
    size_t slash = std::min(rest.find('/'), rest.size());
    parts.authority = rest.substr(0, slash);
    parts.path = rest.substr(slash);
    return parts;
}

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() && std::equal(prefix.begin(), prefix.end(), text.begin(), [](char a, char b) {
               return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
           });
}

}  // namespace

std::string RedactUrl(std::string_view url) {
    UrlParts parts = Split(url);
    std::string out;
    out.reserve(url.size());
    out.append(parts.scheme).append(parts.authority).append(parts.path);
    if (out.size() > kShownValueMaxBytes) return ShownText(out);
    return out;
}

bool IsHttpUrl(std::string_view url) {
    if (!StartsWithNoCase(url, "http://") && !StartsWithNoCase(url, "https://")) return false;
    UrlParts parts = Split(url);
    return !parts.authority.empty() && parts.authority.front() != ':';
}

bool HasFolderPath(std::string_view url) {
    std::string_view path = Split(url).path;
    return !path.empty() && path.back() == '/';
}

std::string WithFolderPath(std::string_view url) {
    if (HasFolderPath(url)) return std::string(url);
    return AppendToPath(url, "/");
}

std::string AppendToPath(std::string_view url, std::string_view name) {
    size_t tail = url.size() - Split(url).rest.size();
    std::string out(url.substr(0, tail));
    out.append(name).append(url.substr(tail));
    return out;
}

}  // namespace snackboard
