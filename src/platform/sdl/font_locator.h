// Finds a font file with Chinese glyphs: the configured path first, then the usual system places.
#pragma once

#include <string>
#include <vector>

namespace snackboard {

class FontLocator {
public:
    // Fonts with CJK coverage that Debian-like and other common desktops install, best first.
    static const std::vector<std::string>& KnownPaths();
    // The configured path when that file exists (a missing one is logged), else the first known
    // path that exists; empty when there is none.
    static std::string Find(const std::string& configuredPath);
};

}  // namespace snackboard
