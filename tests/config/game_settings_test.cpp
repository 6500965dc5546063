// Settings layers: the configuration URL's scheme check and missing slash, and what the log shows.
#include "config/game_settings.h"

#include <gtest/gtest.h>

#include "engine/file_system.h"
#include "engine/log.h"
#include "support/temp_dir.h"

namespace snackboard {
namespace {

// An environment lookup that finds nothing, so variables set on the machine running the tests
// cannot change a result.
std::optional<std::string> NoEnv(const std::string&) { return std::nullopt; }

// Puts the URL in as an override above the packaged settings file. An empty string is still stored
// as a value, and the second case shows that it wins over the packaged URL instead of falling
// through to it.
GameSettings LoadWith(const testing::TempDir& dir, const std::string& commandLineUrl) {
    Folders folders{dir / "data", dir / "assets", dir / "cache"};
    SettingsOverrides overrides;
    overrides.values["config_url"] = commandLineUrl;
    return LoadGameSettings(folders, overrides, NoEnv);
}

TEST(GameSettings, ConfigUrlGetsItsSlashAndOnlyHttpIsTaken) {
    testing::TempDir dir;
    FileSystem::CreateDirectories(dir / "assets");
    FileSystem::WriteFileAtomic(dir / "assets/settings.json", R"({"config_url": "https://packaged.example/cfg/"})");
    struct Case {
        std::string given;
        std::string used;
        std::string logged;  // a fragment of the one warning, empty for none
    };
    // A missing slash is repaired, and it goes at the end of the path, before any query:
    // "/cfg?token=tok" becomes "/cfg/?token=tok". A wrong scheme is not repaired; the value is
    // dropped and the packaged layer's URL is used.
    const std::vector<Case> cases = {
        {"https://cdn.example/cfg/", "https://cdn.example/cfg/", ""},
        {"", "", ""},  // no host at all
        {"https://cdn.example/cfg", "https://cdn.example/cfg/",
         "does not end in \"/\"; using https://cdn.example/cfg/"},
        {"https://ann:pw@cdn.example/cfg?token=tok", "https://ann:pw@cdn.example/cfg/?token=tok",
         "using https://cdn.example/cfg/"},
        {"ftp://cdn.example/cfg/", "https://packaged.example/cfg/",
         "value of \"config_url\" is not valid (\"ftp://cdn.example/cfg/\"), it must be an http:// or https:// URL"},
        {"file:///etc/", "https://packaged.example/cfg/", "it must be an http:// or https:// URL"},
    };
    for (const Case& c : cases) {
        // Created inside the loop and before the load, so the warning count starts from zero for
        // each case.
        LogCapture capture;
        EXPECT_EQ(LoadWith(dir, c.given).configUrl, c.used) << c.given;
        int warnings = 0;
        for (const LogLine& line : capture.Lines()) {
            // The user info and the query must stay in the URL that is used but appear in no log
            // line, whatever its level.
            EXPECT_EQ(line.text.find("pw"), std::string::npos) << line.text;
            EXPECT_EQ(line.text.find("tok"), std::string::npos) << line.text;
            warnings += line.level == LogLevel::Warning ? 1 : 0;
        }
        EXPECT_EQ(warnings, c.logged.empty() ? 0 : 1) << c.given;
        EXPECT_TRUE(c.logged.empty() || capture.Contains(c.logged)) << c.given;
    }
}

}  // namespace
}  // namespace snackboard
