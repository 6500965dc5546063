// Logs the links a headless run is asked to open, in their log form.
#include "engine/headless_url_opener.h"

#include "engine/log.h"
#include "engine/system_url_opener.h"
#include "engine/url_text.h"

namespace snackboard {

bool HeadlessUrlOpener::Open(const std::string& url) {
    if (!SystemUrlOpener::IsAllowedUrl(url)) {
        Log::Warning("url opener: refused \"{}\" (only http, https and mailto links open)",
                     RedactUrl(url.substr(0, 200)));
        return false;
    }
    Log::Info("url opener: not opened in a run without a window: {}", RedactUrl(url));
    return false;
}

}  // namespace snackboard
