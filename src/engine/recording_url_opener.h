// A url opener for tests and headless runs: keeps every link it is asked to open.
#pragma once

#include <vector>

#include "engine/url_opener.h"

namespace snackboard {

class RecordingUrlOpener : public UrlOpener {
public:
    bool Open(const std::string& url) override {
        opened.push_back(url);
        return result;
    }

    const std::vector<std::string>& Opened() const { return opened; }
    void SetResult(bool value) { result = value; }
    void Clear() { opened.clear(); }

private:
    std::vector<std::string> opened;
    bool result = true;
};

}  // namespace snackboard
