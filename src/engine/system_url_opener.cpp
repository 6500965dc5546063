// Spawns the opener with the link as its single argument and reaps it off the main thread.
#include "engine/system_url_opener.h"

#include "engine/log.h"
#include "engine/url_text.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#else
#include <spawn.h>
#include <sys/wait.h>
#endif

#include <cctype>
#include <cstring>
#include <thread>

#ifdef __EMSCRIPTEN__
// The page has no programs to start: the browser opens the link in a tab of its own, with no
// way back to the game's page.
// clang-format off
EM_JS(void, OpenInBrowser, (const char* url), {
    window.open(UTF8ToString(url), "_blank", "noopener,noreferrer");
});
// clang-format on
#else
extern char** environ;
#endif

namespace snackboard {
namespace {

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
    }
    return true;
}

}  // namespace

SystemUrlOpener::SystemUrlOpener(std::string opener) : program(std::move(opener)) {}

bool SystemUrlOpener::IsAllowedUrl(std::string_view url) {
    for (char c : url) {
        auto u = static_cast<unsigned char>(c);
        if (u <= 0x20 || u == 0x7f) return false;
    }
    for (std::string_view scheme : {std::string_view("http://"), std::string_view("https://")}) {
        if (StartsWithNoCase(url, scheme)) return url.size() > scheme.size();
    }
    return StartsWithNoCase(url, "mailto:") && url.size() > 7;
}

bool SystemUrlOpener::Open(const std::string& url) {
    if (!IsAllowedUrl(url)) {
        Log::Warning("url opener: refused \"{}\" (only http, https and mailto links open)",
                     RedactUrl(url.substr(0, 200)));
        return false;
    }
#ifdef __EMSCRIPTEN__
    // With "noopener" the browser tells nothing back, not even a blocked pop-up.
    OpenInBrowser(url.c_str());
    Log::Info("url opener: opened {}", RedactUrl(url));
    return true;
#else
    std::string programArg = program;
    std::string urlArg = url;
    char* argv[] = {programArg.data(), urlArg.data(), nullptr};
    pid_t pid = 0;
    int rc = posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv, environ);
    if (rc != 0) {
        Log::Error("url opener: could not start {} ({})", program, std::strerror(rc));
        return false;
    }
    // The opener may linger while the browser starts; wait for it elsewhere so no zombie is left.
    std::thread([pid] {
        int status = 0;
        waitpid(pid, &status, 0);
    }).detach();
    Log::Info("url opener: opened {}", RedactUrl(url));
    return true;
#endif
}

}  // namespace snackboard
