// Folder resolution: command line over environment over XDG defaults.
#include "engine/folders.h"

#include <cstdlib>

#include "engine/log.h"

#ifndef SNACKBOARD_ASSETS_DIR
// Resolves three folders independently through Pick, which takes the first non-empty value from
// the command line, then the environment, and only then runs the fallback. The data and cache
// fallbacks go through XdgBase, which may log warnings, so an explicit folder avoids them. The
// assets fallback is this macro, a path relative to the working folder unless the build defines
// another.
#define SNACKBOARD_ASSETS_DIR "assets"
#endif

namespace snackboard {
namespace {

std::string WithoutTrailingSlash(std::string path) {
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    return path;
}

std::optional<std::string> NonEmpty(const std::optional<std::string>& value) {
    if (value && !value->empty()) return value;
    return std::nullopt;
}

// XDG base folders must be absolute; a relative one is ignored like an unset one.
std::string XdgBase(const EnvLookup& env, const char* variable, const char* homeRelative) {
    // NonEmpty has already dropped an empty string, so front() below has a character to look at.
    std::optional<std::string> base = NonEmpty(env(variable));
    if (base && base->front() == '/') return WithoutTrailingSlash(*base);
    if (base) Log::Warning("ignoring {}={}: not an absolute path", variable, *base);
    std::optional<std::string> home = NonEmpty(env("HOME"));
    if (!home) {
        Log::Warning("HOME is not set; using the current folder in place of {}", variable);
        // Relative on purpose of the fallback: data then lands in .local/share/snackboard below
        // the working folder.
        return homeRelative;
    }
    return WithoutTrailingSlash(*home) + "/" + homeRelative;
}

// The fallback is a callable so that its lookups and warnings happen only when both other sources
// are empty.
std::string Pick(const std::optional<std::string>& commandLine, const EnvLookup& env, const char* variable,
                 const std::function<std::string()>& fallback) {
    if (auto value = NonEmpty(commandLine)) return WithoutTrailingSlash(*value);
    if (auto value = NonEmpty(env(variable))) return WithoutTrailingSlash(*value);
    return fallback();
}

}  // namespace

std::optional<std::string> SystemEnv(const std::string& name) {
    const char* value = std::getenv(name.c_str());
    if (!value) return std::nullopt;
    // Copied, because a later change to the environment may invalidate getenv's pointer.
    return std::string(value);
}

Folders ResolveFolders(const FolderOverrides& overrides, const EnvLookup& env) {
    Folders folders;
    folders.persistentDataPath = Pick(overrides.dataDir, env, "SNACKBOARD_DATA_DIR",
                                      [&] { return XdgBase(env, "XDG_DATA_HOME", ".local/share") + "/snackboard"; });
    folders.streamingAssetsPath = Pick(overrides.assetsDir, env, "SNACKBOARD_ASSETS_DIR",
                                       [] { return WithoutTrailingSlash(SNACKBOARD_ASSETS_DIR); });
    folders.temporaryCachePath = Pick(overrides.cacheDir, env, "SNACKBOARD_CACHE_DIR",
                                      [&] { return XdgBase(env, "XDG_CACHE_HOME", ".cache") + "/snackboard"; });
    return folders;
}

}  // namespace snackboard
