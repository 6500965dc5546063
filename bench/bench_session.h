// Options of a headless game session for benchmarks: its own folders and a fixed seed.
#pragma once

#include <string>

#include "scene/run_options.h"

namespace snackboard {

inline RunOptions BenchSessionOptions(const std::string& dataDir, const std::string& cacheDir) {
    RunOptions options;
    options.folders.dataDir = dataDir;
    options.folders.cacheDir = cacheDir;
    options.seed = 1;
    return options;
}

}  // namespace snackboard
