// Opening a page in the system's browser, as a service the game calls.
#pragma once

#include <string>

namespace snackboard {

class UrlOpener {
public:
    virtual ~UrlOpener() = default;
    // True when the request was handed on; the browser's own outcome is not known.
    virtual bool Open(const std::string& url) = 0;
};

}  // namespace snackboard
