// Where the game keeps persistent data, finds its packaged data and caches temporary files.
#pragma once

#include <functional>
#include <optional>
#include <string>

namespace snackboard {

struct Folders {
    std::string persistentDataPath;   // saved game, key-value store
    std::string streamingAssetsPath;  // data packaged with the game, read only
    std::string temporaryCachePath;   // may be wiped at any time
    // The data folder is removed when the run ends (the simulator's players): nothing in it has
    // to survive a power cut.
    bool throwawayData = false;
};

// Folders given on the command line (--data-dir, --assets-dir, --cache-dir).
struct FolderOverrides {
    std::optional<std::string> dataDir;
    std::optional<std::string> assetsDir;
    std::optional<std::string> cacheDir;
};

// Returns an environment variable, or nothing when it is unset.
using EnvLookup = std::function<std::optional<std::string>(const std::string& name)>;

std::optional<std::string> SystemEnv(const std::string& name);

// Each folder comes from the command line, else SNACKBOARD_DATA_DIR / SNACKBOARD_ASSETS_DIR /
// SNACKBOARD_CACHE_DIR, else the XDG base folders (or the source tree's assets). Empty values
// count as unset. Paths come back without a trailing slash. Nothing is created here.
Folders ResolveFolders(const FolderOverrides& overrides = {}, const EnvLookup& env = SystemEnv);

}  // namespace snackboard
