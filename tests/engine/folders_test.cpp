// Folder resolution: command line over SNACKBOARD_* variables over XDG defaults.
#include "engine/folders.h"

#include <gtest/gtest.h>

#include <map>

#include "engine/log.h"

namespace snackboard {
namespace {

using Env = std::map<std::string, std::string>;

// The lambda holds its own copy of env, so the lookup stays valid after a temporary map such as
// the {} below is gone. An absent name gives nullopt and a name set to "" gives an empty string,
// which lets the table test both.
EnvLookup LookupIn(const Env& env) {
    return [env](const std::string& name) -> std::optional<std::string> {
        auto it = env.find(name);
        if (it == env.end()) return std::nullopt;
        return it->second;
    };
}

// Both overrides and expected are filled in the order data, assets, cache. env holds all the
// variables the resolver can see in that row; the real process environment plays no part.
struct Case {
    const char* name;
    FolderOverrides overrides;
    Env env;
    Folders expected;
};

// Fixed by the build, so it is the expected assets folder in each row where neither the command
// line nor the environment names one. HOME and XDG have no say in it.
const std::string kAssets = SNACKBOARD_ASSETS_DIR;

TEST(ResolveFolders, PriorityTable) {
    const Env home{{"HOME", "/home/ann"}};
    // All sources are set at once with different values, so a wrong priority shows in the path.
    // "/env/assets/" also has to come back without its last slash.
    const Env all{{"HOME", "/home/ann"},
                  {"XDG_DATA_HOME", "/xdg/data"},
                  {"XDG_CACHE_HOME", "/xdg/cache/"},
                  {"SNACKBOARD_DATA_DIR", "/env/data"},
                  {"SNACKBOARD_ASSETS_DIR", "/env/assets/"},
                  {"SNACKBOARD_CACHE_DIR", "/env/cache"}};
    // HOME and XDG values are bases that get "snackboard" appended: "/xdg/data/" becomes
    // "/xdg/data/snackboard". Command line and SNACKBOARD_* values are the folder itself and only
    // lose a trailing slash, except that "/" must not shrink to nothing.
    const Case cases[] = {
        {"home defaults", {}, home, {"/home/ann/.local/share/snackboard", kAssets, "/home/ann/.cache/snackboard"}},
        {"home with trailing slash",
         {},
         {{"HOME", "/home/ann/"}},
         {"/home/ann/.local/share/snackboard", kAssets, "/home/ann/.cache/snackboard"}},
        {"xdg over home",
         {},
         {{"HOME", "/home/ann"}, {"XDG_DATA_HOME", "/xdg/data/"}, {"XDG_CACHE_HOME", "/xdg/c"}},
         {"/xdg/data/snackboard", kAssets, "/xdg/c/snackboard"}},
        {"empty and relative xdg ignored",
         {},
         {{"HOME", "/h"}, {"XDG_DATA_HOME", ""}, {"XDG_CACHE_HOME", "rel"}},
         {"/h/.local/share/snackboard", kAssets, "/h/.cache/snackboard"}},
        {"env over xdg", {}, all, {"/env/data", "/env/assets", "/env/cache"}},
        {"command line over env",
         {"/cli/data/", "/cli/assets", "/cli/cache"},
         all,
         {"/cli/data", "/cli/assets", "/cli/cache"}},
        {"each folder on its own",
         {std::nullopt, "/cli/assets", std::nullopt},
         {{"HOME", "/h"}, {"SNACKBOARD_CACHE_DIR", "/env/cache"}},
         {"/h/.local/share/snackboard", "/cli/assets", "/env/cache"}},
        {"empty values count as unset",
         {"", "", ""},
         {{"HOME", "/h"}, {"SNACKBOARD_DATA_DIR", ""}, {"SNACKBOARD_CACHE_DIR", "/env/cache"}},
         {"/h/.local/share/snackboard", kAssets, "/env/cache"}},
        {"root stays root", {"/", std::nullopt, std::nullopt}, home, {"/", kAssets, "/home/ann/.cache/snackboard"}},
    };
    for (const Case& c : cases) {
        Folders got = ResolveFolders(c.overrides, LookupIn(c.env));
        EXPECT_EQ(got.persistentDataPath, c.expected.persistentDataPath) << c.name;
        EXPECT_EQ(got.streamingAssetsPath, c.expected.streamingAssetsPath) << c.name;
        EXPECT_EQ(got.temporaryCachePath, c.expected.temporaryCachePath) << c.name;
    }
}

TEST(ResolveFolders, MissingHomeWarnsAndStaysRelative) {
    LogCapture log;
    // With no overrides and no variables, the default loses its prefix:
    // "/h/.local/share/snackboard" becomes ".local/share/snackboard", with no leading slash that
    // would place it at the file system root.
    Folders got = ResolveFolders({}, LookupIn({}));
    EXPECT_EQ(got.persistentDataPath, ".local/share/snackboard");
    EXPECT_EQ(got.temporaryCachePath, ".cache/snackboard");
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "HOME is not set"));
}

}  // namespace
}  // namespace snackboard
