// Shared pieces of the fuzz targets: quiet logging, splitting one input into parts, hard checks.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "engine/log.h"

namespace snackboard::fuzz {

inline std::string_view AsText(const uint8_t* data, size_t size) { return {reinterpret_cast<const char*>(data), size}; }

// Log lines are still formatted (that code runs too) but never printed: millions of runs.
inline void QuietLogs() {
    static bool done = [] {
        Log::SetQuiet(true);
        return true;
    }();
    (void)done;
}

// Parts of an input separated by lines holding only "====", so seeds stay plain text files.
inline std::vector<std::string_view> SplitParts(std::string_view text, size_t count) {
    std::vector<std::string_view> parts;
    constexpr std::string_view kSeparator = "\n====\n";
    while (parts.size() + 1 < count) {
        size_t at = text.find(kSeparator);
        if (at == std::string_view::npos) break;
        parts.push_back(text.substr(0, at));
        text.remove_prefix(at + kSeparator.size());
    }
    parts.push_back(text);
    parts.resize(count);
    return parts;
}

// A broken promise of a reader is a finding just like a crash.
[[noreturn]] inline void Broken(const char* what) {
    std::fprintf(stderr, "fuzz: broken promise: %s\n", what);
    std::abort();
}

inline void Expect(bool holds, const char* what) {
    if (!holds) Broken(what);
}

}  // namespace snackboard::fuzz
