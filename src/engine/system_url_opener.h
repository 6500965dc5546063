// Opens web and mail links with the desktop's opener program, never through a shell.
#pragma once

#include <string_view>

#include "engine/url_opener.h"

namespace snackboard {

class SystemUrlOpener : public UrlOpener {
public:
    // `program` is looked up on PATH; tests pass a harmless stand-in.
    explicit SystemUrlOpener(std::string program = "xdg-open");

    // Refuses (with a warning) anything but http, https and mailto links.
    bool Open(const std::string& url) override;

    // http://, https:// (with something after) or mailto:, any letter case; no control characters or spaces.
    static bool IsAllowedUrl(std::string_view url);

private:
    std::string program;
};

}  // namespace snackboard
