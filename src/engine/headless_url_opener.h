// The url opener of runs without a window: a log line for each link, and nothing opened.
#pragma once

#include "engine/url_opener.h"

namespace snackboard {

// A headless, script or simulator run has nobody at a browser; starting the desktop's opener
// from one would open pages on whatever screen the machine has.
class HeadlessUrlOpener : public UrlOpener {
public:
    // Logs the link (as SystemUrlOpener would refuse or open it) and returns false: nothing opened.
    bool Open(const std::string& url) override;
};

}  // namespace snackboard
