// The string table: lookups with their fallbacks, filled-in values, locales, and bad files.
#include "util/string_table.h"

#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/log.h"

namespace snackboard {
namespace {

// "only.zh" has no English text, to force the fallback. "bad.pattern" is broken in two ways: an
// unclosed brace in Chinese, and in English an index beyond the single value passed.
constexpr const char* kSmall = R"({
  "languages": ["zh", "en"],
  "texts": {
    "settings.title": {"zh": "设置", "en": "Settings"},
    "only.zh": {"zh": "只有中文"},
    "cell.price": {"zh": "{0}金币", "en": "{0} coins"},
    "bad.pattern": {"zh": "{0", "en": "{1}"}
  }
})";

TEST(StringTable, LooksUpByLanguageAndFallsBackToChineseThenToTheKey) {
    StringTable table;
    ASSERT_TRUE(table.Load(kSmall, "test"));
    LogCapture capture;
    // No language has been chosen yet, so this is what a fresh load starts with.
    EXPECT_EQ(table.Language(), "zh");
    EXPECT_EQ(table.Get("settings.title"), "设置");
    ASSERT_TRUE(table.SetLanguage("en"));
    EXPECT_EQ(table.Get("settings.title"), "Settings");
    EXPECT_EQ(table.Get("only.zh"), "只有中文");
    EXPECT_EQ(table.Get("no.such.key"), "no.such.key");
    // The repeat is deliberate: two lookups of one missing key must leave a single log line, or a
    // text drawn each frame would flood the log.
    EXPECT_EQ(table.Get("no.such.key"), "no.such.key");
    EXPECT_EQ(capture.Count("no text \"no.such.key\""), 1) << "logged once";
    // GetIn reads the named language while English stays the current one.
    EXPECT_EQ(table.GetIn("settings.title", "zh"), "设置");

    EXPECT_FALSE(table.SetLanguage("fr"));
    EXPECT_EQ(table.Language(), "en") << "an unknown language leaves the current one";
}

TEST(StringTable, FillsInValuesAndShowsABrokenPatternAsItIs) {
    StringTable table;
    ASSERT_TRUE(table.Load(kSmall, "test"));
    // {0} takes the first value, so 250 in "{0}金币" gives "250金币".
    EXPECT_EQ(table.Format("cell.price", 250), "250金币");
    table.SetLanguage("en");
    EXPECT_EQ(table.Format("cell.price", 250), "250 coins");
    LogCapture capture;
    EXPECT_EQ(table.Format("bad.pattern", 1), "{1}");  // asks for a second value it never gets
    table.SetLanguage("zh");
    EXPECT_EQ(table.Format("bad.pattern", 1), "{0");
    EXPECT_TRUE(capture.Contains("does not take its values"));
}

TEST(StringTable, BadFilesKeepWhatCanBeRead) {
    // `loads` is what Load must return and `log` a piece of the line it must leave. The last two
    // cases load and still complain: a fault in one entry does not cost the whole table.
    struct Case {
        const char* text;
        bool loads;
        const char* log;
    };
    const Case cases[] = {
        {"not json", false, "not a JSON object"},
        {R"({"languages": ["en"]})", false, "no \"texts\" object"},
        {R"({"texts": {"a": {"zh": "甲"}}})", true, "no \"languages\" list"},
        {R"({"languages": ["zh"], "texts": {"a": "甲", "b": {"zh": 5, "en": "B"}}})", true,
         "\"b\".\"zh\" is not a text"},
    };
    for (const Case& c : cases) {
        LogCapture capture;
        StringTable table;
        EXPECT_EQ(table.Load(c.text, "test"), c.loads) << c.text;
        EXPECT_TRUE(capture.Contains(c.log)) << c.text;
        // Holds after a failed load too, and for the file whose list names only "en".
        EXPECT_TRUE(table.HasLanguage("zh")) << "Chinese is always offered";
    }
}

TEST(StringTable, TheLanguageOfALocale) {
    struct Case {
        const char* locale;
        const char* want;
    };
    // The language is the part before the first separator, in lower case: "en_GB.UTF-8" gives
    // "en". An empty result means that the locale names no language, as with "C" and "POSIX".
    const Case cases[] = {
        {"en_GB.UTF-8", "en"},
        {"zh_CN.UTF-8", "zh"},
        {"zh-Hans-CN", "zh"},
        {"EN", "en"},
        {"C", ""},
        {"POSIX", ""},
        {"C.UTF-8", ""},
        {"", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(StringTable::LanguageOfLocale(c.locale), c.want) << c.locale;
}

// The packaged table: every key has a text in every language it offers, with the same values.
TEST(StringTable, ThePackagedTableIsCompleteInEveryLanguage) {
    std::ifstream in(std::string(SNACKBOARD_ASSETS_DIR) + "/strings.json");
    ASSERT_TRUE(in);
    std::stringstream text;
    text << in.rdbuf();
    nlohmann::json doc = nlohmann::json::parse(text.str());
    const auto languages = doc["languages"].get<std::vector<std::string>>();
    ASSERT_EQ(languages.front(), "zh");
    for (const auto& [key, byLanguage] : doc["texts"].items()) {
        // get throws if the entry is not a text, which ends the test as a failure.
        const std::string zh = byLanguage["zh"].get<std::string>();
        for (const std::string& l : languages) {
            ASSERT_TRUE(byLanguage.contains(l)) << key << " lacks " << l;
            const std::string t = byLanguage[l].get<std::string>();
            EXPECT_FALSE(t.empty()) << key << " " << l;
            // The placeholder must be in both texts or in neither: "coins" beside "{0}金币" would
            // fail, since the number would be lost in translation.
            EXPECT_EQ(t.find("{0}") != std::string::npos, zh.find("{0}") != std::string::npos) << key << " " << l;
        }
    }
}

}  // namespace
}  // namespace snackboard
