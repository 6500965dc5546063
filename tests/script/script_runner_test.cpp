// The script runner: its line grammar, opening sets, error lines and exit codes, and identical runs.
#include "script/script_runner.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "engine/file_system.h"
#include "engine/json_fields.h"
#include "engine/log.h"
#include "script/script_command.h"
#include "support/script_run_fixture.h"
#include "support/temp_dir.h"

namespace snackboard {
namespace {

using Kind = ScriptCommand::Kind;

// Checks first which kind a line becomes, then what ends up in the fields of the command. An empty
// line and a comment parse successfully as Blank, so a caller need not treat them as errors.
TEST(ScriptLine, CommandsAndTheirArguments) {
    struct Case {
        const char* line;
        Kind kind;
    };
    // The value decides between the two kinds of set: a bare whole number gives SetInt and a
    // quoted text SetText. Spaces around a command and a trailing carriage return are ignored, so
    // scripts with Windows line ends work.
    const Case cases[] = {
        {"", Kind::Blank},
        {"   # note", Kind::Blank},
        {"wait 1.5", Kind::Wait},
        {"frames 3", Kind::Frames},
        {"set coins 5", Kind::SetInt},
        {"set name \"a b\"", Kind::SetText},
        {"quit", Kind::Quit},
        {"press 1 -2.5", Kind::Press},
        {"move 0 0", Kind::Move},
        {"release 3 4", Kind::Release},
        {"drag 0,1 bin", Kind::Drag},
        {"click unlock 1,2", Kind::Click},
        {"screenshot out/a b.png", Kind::Screenshot},
        {"dump", Kind::Dump},
        {"  dump  \r", Kind::Dump},
        {"splash 30", Kind::Splash},
        {"tap 0,1", Kind::Tap},
        {"flick 0,1 0,2", Kind::Flick},
    };
    for (const Case& c : cases) {
        ScriptParse p = ParseScriptLine(c.line);
        ASSERT_TRUE(p.ok) << c.line << ": " << p.error;
        EXPECT_EQ(p.command.kind, c.kind) << c.line;
    }
    EXPECT_DOUBLE_EQ(ParseScriptLine("wait 1.5").command.seconds, 1.5);
    EXPECT_EQ(ParseScriptLine("set merged_coin -3").command.intValue, -3);
    EXPECT_EQ(ParseScriptLine(R"(set FirstEnter "say \"hi\" \\ ok")").command.text, R"(say "hi" \ ok)");
    EXPECT_EQ(ParseScriptLine("press 1 -2.5").command.point, Vec2(1, -2.5f));
    // The words of a target are joined by single spaces, so later matching need not care how the
    // line was spaced. A screenshot path may contain a space and still be one argument.
    EXPECT_EQ(ParseScriptLine("click   unlock   1,2").command.text, "unlock 1,2");
    EXPECT_EQ(ParseScriptLine("screenshot out/a b.png").command.text, "out/a b.png");
    ScriptParse drag = ParseScriptLine("drag 0,1 bin");
    EXPECT_EQ(drag.command.from, "0,1");
    EXPECT_EQ(drag.command.to, "bin");
    ScriptParse flick = ParseScriptLine("flick 0,1 guest");
    EXPECT_EQ(flick.command.from, "0,1");
    EXPECT_EQ(flick.command.to, "guest");
    EXPECT_EQ(ParseScriptLine("tap unlock 1,2").command.text, "unlock 1,2");
}

TEST(ScriptLine, MalformedLinesSayWhatIsWrong) {
    // Each line is paired with a part of its message. Numbers are refused, not clamped or wrapped:
    // 99999999999 is beyond a 32-bit int, and 1e300 and -1e39 are beyond the range of a float, so
    // they count as out of range. nan and inf are not accepted as numbers at all. In the set line
    // the script holds a backslash followed by n, which is no known escape.
    const std::pair<const char*, const char*> cases[] = {
        {"jump 3", "unknown command \"jump\""},
        {"wait", "wait takes a number"},
        {"wait soon", "wait takes a number"},
        {"wait -1", "out of range"},
        {"wait nan", "wait takes a number"},
        {"wait 1e9", "out of range"},
        {"frames 1.5", "whole number"},
        {"frames -2", "out of range"},
        {"splash", "splash takes a whole number"},
        {"splash -1", "splash -1 is out of range"},
        {"set merged_coin", "set takes a key and a value"},
        {"set merged_coin 1.5", "whole number or a quoted text"},
        {"set merged_coin 99999999999", "whole number or a quoted text"},
        {"set name \"open", "no closing quote"},
        {"set name \"a\" b", "after the closing quote"},
        {"set name \"a\\n\"", "backslash"},
        {"press 1", "X Y"},
        {"press a b", "numbers"},
        {"press 1 inf", "numbers"},
        {"release 1 1e300", "out of range"},
        {"move -1e39 0", "out of range"},
        {"drag 0,1", "two targets"},
        {"click", "click takes a target"},
        {"tap", "tap takes a target"},
        {"flick 0,1", "flick takes two targets"},
        {"screenshot", "file path"},
        {"quit now", "takes nothing"},
        {"dump 2", "takes nothing"},
    };
    for (auto [line, fragment] : cases) {
        ScriptParse p = ParseScriptLine(line);
        EXPECT_FALSE(p.ok) << line;
        // Only a fragment is looked for, so the wording around it can change without touching the
        // table. The full error is printed when it is missing.
        EXPECT_NE(p.error.find(fragment), std::string::npos) << line << ": " << p.error;
    }
}

class ScriptRunTest : public testing::ScriptRunFixture {};

TEST_F(ScriptRunTest, OpeningSetsShapeTheStartUpAndLaterOnesApplyWhenReached) {
    // The sets before the first other command are applied ahead of start-up, so the first dump
    // shows 777 both in the store and on the screen. The later set runs in its place and changes
    // the store only.
    ASSERT_EQ(Run("# begin past the tutorial\nset tutorial_show 1\nset merged_coin 777\n\ndump\n"
                  "set merged_coin 5\ndump\n"),
              0)
        << err.str();
    auto dumps = Dumps();
    ASSERT_EQ(dumps.size(), 2u);
    EXPECT_EQ(dumps[0]["isGameReady"], true);
    EXPECT_EQ(dumps[0]["coin"], 777);
    EXPECT_EQ(dumps[0]["coinText"], "777");
    EXPECT_EQ(dumps[1]["coin"], 5);
    EXPECT_EQ(dumps[1]["coinText"], "777") << "a store write alone does not refresh the screen";
    const std::vector<std::string> keys = {"time",          "coin",    "exp",         "level",       "coinText",
                                           "levelText",     "expText", "isGameReady", "isOpenMerge", "isOpenClick",
                                           "tutorialState", "pieces",  "cells"};
    std::vector<std::string> first;
    // Walks the keys in stored order and stops after the 13 expected ones, so further keys may
    // follow them. This relies on Json keeping insertion order; in a sorted map "time" could not
    // come first.
    for (auto it = dumps[0].begin(); it != dumps[0].end() && first.size() < keys.size(); ++it)
        first.push_back(it.key());
    EXPECT_EQ(first, keys) << "the board's keys lead every dump, in this order";
    EXPECT_EQ(dumps[0]["cells"].size(), 12u);
}

TEST_F(ScriptRunTest, PageButtonsLogTheirLinkAndOpenNothing) {
    // A stand-in for the desktop's opener, first on PATH: it leaves a mark when anything starts it.
    testing::TempDir bin;
    const std::string mark = bin / "opened";
    {
        // The inner block closes the script before it is used. That flushes it, and a file still
        // open for writing cannot be executed on Linux.
        std::ofstream opener(bin / "xdg-open");
        opener << "#!/bin/sh\necho \"$1\" >> '" << mark << "'\n";
    }
    std::filesystem::permissions(bin / "xdg-open", std::filesystem::perms::owner_all);
    // Copied into a string, because setenv may invalidate the pointer that getenv returned. The
    // copy is also what PATH is set back to after the loop.
    const std::string path = std::getenv("PATH") ? std::getenv("PATH") : "";
    ::setenv("PATH", (bin.Path() + ":" + path).c_str(), 1);

    struct Case {
        const char* target;
        const char* setting;
        const char* url;
        const char* logged;
    };
    // The https addresses are logged as not opened, while the file: address gets a different
    // message, "refused". Each address goes in through the setting of the button that is clicked.
    const Case cases[] = {
        {"privacy", "privacy_policy_url", "https://pages.example/privacy?lang=zh",
         "not opened in a run without a window: https://pages.example/privacy"},
        {"terms", "terms_of_service_url", "https://pages.example/terms",
         "not opened in a run without a window: https://pages.example/terms"},
        {"terms", "terms_of_service_url", "file:///etc/passwd", "refused \"file:///etc/passwd\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        // A fresh capture for each case, so the count of 1 below belongs to this case alone.
        LogCapture log;
        RunOptions options = Options();
        options.settings.values[c.setting] = c.url;
        // The page buttons are reached through the settings, so the script opens those first and
        // waits before it clicks.
        ASSERT_EQ(
            Run(std::string("set tutorial_show 1\nclick settings\nwait 1\nclick ") + c.target + "\nwait 1\n", options),
            0)
            << err.str();
        EXPECT_EQ(log.Count(c.logged), 1);
    }
    ::setenv("PATH", path.c_str(), 1);
    // An opener started by any case has had time to leave its mark.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    // One check covers all the cases, as any of them would have left the mark. On failure the
    // file's content names the addresses that were opened.
    EXPECT_FALSE(std::filesystem::exists(mark)) << FileSystem::ReadFile(mark).bytes;
}

TEST_F(ScriptRunTest, ErrorsNameTheLineAndExitWithTwo) {
    // Lines are counted from 1. A word that is no target, a cell that does not exist and a known
    // target that is not on screen each have a message of their own, and an unknown target is
    // quoted whole, as in "bin now". In the last case the dump has already run the start-up, so
    // nothing is left for splash to step through.
    const std::pair<const char*, const char*> cases[] = {
        {"dump\nfrobnicate\ndump\n", "script:2: unknown command \"frobnicate\""},
        {"set tutorial_show 1\nclick reset\n", "script:2: target reset is not on screen"},
        {"click unlock 1,1\n", "script:1: target unlock 1,1 is not on screen"},
        {"click 3,0\n", "script:1: no board cell 3,0"},
        {"drag 0,0 nowhere\n", "script:1: unknown target \"nowhere\""},
        {"click bin now\n", "script:1: unknown target \"bin now\""},
        {"set x \"y\n", "script:1: set: the text has no closing quote"},
        {"dump\nsplash 10\n", "script:2: splash: the start-up is over"},
    };
    for (auto [script, message] : cases) {
        EXPECT_EQ(Run(script), 2) << script;
        EXPECT_NE(err.str().find(message), std::string::npos) << script << "\n" << err.str();
    }
    // What ran before the bad line was printed.
    Run("dump\nfrobnicate\ndump\n");
    // One dump, not two: lines are parsed as they are reached, so the first still runs, and the
    // error ends the script before the third.
    EXPECT_EQ(Dumps().size(), 1u);
}

TEST_F(ScriptRunTest, OpeningSplashLinesRunPartOfTheStartUpAndItsScreenshotsShowTheSplash) {
    const std::string early = data / "early.png";
    const std::string late = data / "late.png";
    // Both screenshots are taken by a script that opens with splash lines. The first stops 20 into
    // the start-up; 100000 is meant to be more than the start-up lasts, to show that a splash line
    // ends with it.
    const std::string script =
        "set tutorial_show 1\nsplash 20\nscreenshot " + early + "\nsplash 100000\nscreenshot " + late + "\ndump\n";
    ASSERT_EQ(Run(script), 0) << err.str();
    auto dumps = Dumps();
    ASSERT_EQ(dumps.size(), 1u);
    EXPECT_EQ(dumps[0]["isGameReady"], true) << "the sets still came first";
    ASSERT_TRUE(FileSystem::Exists(early));
    ASSERT_TRUE(FileSystem::Exists(late));
    // The second splash line ran to the end of the start-up and no further: the board is up.
    EXPECT_NE(FileSystem::ReadFile(early).bytes, FileSystem::ReadFile(late).bytes);
    // A screenshot that opens a script without a splash line still waits for the board.
    ASSERT_EQ(Run("screenshot " + early + "\ndump\n"), 0) << err.str();
    // The second run has overwritten early.png, so this compares its first picture with the
    // earlier run's picture of the finished board. Equal bytes mean that it waited for the board.
    EXPECT_EQ(FileSystem::ReadFile(early).bytes, FileSystem::ReadFile(late).bytes);
}

TEST_F(ScriptRunTest, DebugStripTargetsExistOnlyWithTheDebugFlag) {
    RunOptions options = Options();
    options.debug = true;
    // The same click on reset without the flag fails with "not on screen" in the error cases
    // above.
    ASSERT_EQ(Run("set merged_coin 42\nclick debug\nclick reset\ndump\n", options), 0) << err.str();
    EXPECT_EQ(Dumps().at(0)["coin"], 500);
    // The 42 is replaced by 500 in the store and in the label, so the reset refreshes the screen,
    // which a plain set does not.
    EXPECT_EQ(Dumps().at(0)["coinText"], "500");
}

TEST_F(ScriptRunTest, QuitFlushesTheSavedGameAndStopsReading) {
    // Level 1 and 100 coins are exactly what cell 1,1 asks for, as the saved record below shows.
    // The last line is no command and would end the run with 2, so the 0 proves that reading
    // stopped at quit.
    ASSERT_EQ(Run("set tutorial_show 1\nset merged_player_level 1\nset merged_coin 100\nclick unlock 1,1\nquit\n"
                  "this line is never read\n"),
              0)
        << err.str();
    std::string saved = FileSystem::ReadFile(data / "saved_game").bytes;
    // Matched as raw text, so the check also depends on the key order and on there being no spaces
    // in the saved JSON.
    EXPECT_NE(saved.find(R"("type":0,"level":1)"), std::string::npos) << saved;
    EXPECT_NE(saved.find(R"({"isLocked":false,"unlockLevel":1,"unlockCoin":100,"spawnFoodId":1})"), std::string::npos);
}

TEST_F(ScriptRunTest, TwoRunsOfOneScriptWithOneSeedPrintTheSameDumps) {
    // Uses both ways of passing time, frames and wait, with a purchase in between, so a difference
    // in either would show in the dumps.
    const std::string script =
        "set tutorial_show 1\nset merged_player_level 1\nset merged_coin 400\ndump\n"
        "click unlock 1,1\nframes 7\ndump\nwait 2\ndump\n";
    ASSERT_EQ(Run(script), 0) << err.str();
    const std::string first = out.str();
    testing::TempDir otherData;
    RunOptions options = Options();
    // The first run leaves its saved game in the data folder. Starting the second from there would
    // give it another opening state, so it gets an empty folder.
    options.folders.dataDir = otherData.Path();
    ASSERT_EQ(Run(script, options), 0) << err.str();
    // Run starts the output afresh, so this compares the second run alone with the first. The
    // count after it rules out two outputs that agree because both fell short.
    EXPECT_EQ(out.str(), first);
    EXPECT_EQ(Dumps().size(), 3u);
}

TEST_F(ScriptRunTest, AStartUpThatFailsExitsWithOneAndItsMessage) {
    // A packaged food table that cannot be parsed, and no configuration host to fall back on.
    testing::TempDir assets;
    namespace fs = std::filesystem;
    // Everything but the tables is linked to the real assets. The tables are copied, because
    // writing through a link would damage the real food table.
    for (const auto& entry : fs::directory_iterator(SNACKBOARD_ASSETS_DIR)) {
        if (entry.path().filename() != "tables")
            fs::create_symlink(entry.path(), assets / entry.path().filename().string());
    }
    fs::create_directories(assets / "tables");
    for (const auto& entry : fs::directory_iterator(std::string(SNACKBOARD_ASSETS_DIR) + "/tables")) {
        fs::copy_file(entry.path(), assets / ("tables/" + entry.path().filename().string()));
    }
    // The temporary stream closes at the end of this statement, so the table is on disk before the
    // run. "lots" stands where a number of coins is expected.
    std::ofstream(assets / "tables/food_info.csv", std::ios::trunc) << "food,coins_0\nsweets,lots\n";
    RunOptions options = Options();
    options.folders.assetsDir = assets.Path();
    LogCapture quiet;
    // 1 stands for a start-up that failed, in contrast to 2 for a bad script line.
    EXPECT_EQ(Run("dump\n", options), 1);
    EXPECT_NE(err.str().find("food_info.csv"), std::string::npos) << err.str();
    // The dump was not reached, so standard output stays empty and the message goes to the error
    // stream alone.
    EXPECT_TRUE(out.str().empty());
}

}  // namespace
}  // namespace snackboard
