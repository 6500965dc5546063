// The checkpoint table: reading it from Markdown, measuring players against it, and a run that leaves a band.
#include "sim/balance_targets.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>

#include "engine/log.h"
#include "sim/simulate.h"
#include "support/temp_dir.h"

namespace snackboard {
namespace {

std::string Doc(const std::string& rows) {
    return "# Pace\n\nText | with a pipe.\n\n<!-- checkpoints -->\n| Checkpoint | Measure | From | To | Why |\n"
           "|---|---|---|---|---|\n" +
           rows + "<!-- /checkpoints -->\n\n| Other | table |\n|---|---|\n| x | `level 1` |\n";
}

TEST(BalanceTargets, ReadsTheRowsBetweenTheMarkers) {
    std::string error;
    auto parsed =
        ParseCheckpoints(Doc("| Level 5 | `level 5` | 10 | 20 | early |\n| End | `level last` | 1200 | 2400.5 | |\n"
                             "| Purse | `purse` | 0 | 90 | |\n"),
                         error);
    ASSERT_TRUE(parsed) << error;
    // The row of the second table, past the closing marker, would make this four if it were read.
    ASSERT_EQ(parsed->size(), 3u);
    EXPECT_EQ((*parsed)[0].name, "Level 5");
    EXPECT_EQ((*parsed)[0].measure, "level 5");
    EXPECT_EQ((*parsed)[0].low, 10);
    EXPECT_EQ((*parsed)[0].line, 8);
    EXPECT_EQ((*parsed)[1].high, 2400.5);
    EXPECT_EQ((*parsed)[2].measure, "purse");
}

TEST(BalanceTargets, AMalformedTableNamesItsLine) {
    // Each entry pairs the rows with a fragment of the error they must give. The faults are a
    // missing column, missing backticks, an unknown measure, a reversed band, a bound that is no
    // number or is negative, and no rows at all.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"| Level 5 | level 5 | 10 | 20 |\n", "line 8: a checkpoint row is"},
        {"| Level 5 | `level 5` | 10 |\n", "line 8: a checkpoint row is"},
        {"| Level 5 | `level five` | 10 | 20 |\n", "line 8: unknown measure \"level five\""},
        {"| Cells | `cells some` | 10 | 20 |\n", "unknown measure"},
        {"| Level 5 | `level 5` | 20 | 10 |\n", "line 8: the band \"20\" to \"10\""},
        {"| Level 5 | `level 5` | ten | 20 |\n", "is not two minutes"},
        {"| Level 5 | `level 5` | -1 | 20 |\n", "is not two minutes"},
        {"", "no checkpoint rows"},
    };
    for (const auto& [rows, expected] : cases) {
        std::string error;
        EXPECT_FALSE(ParseCheckpoints(Doc(rows), error)) << rows;
        EXPECT_NE(error.find(expected), std::string::npos) << rows << " -> " << error;
    }
    std::string error;
    EXPECT_FALSE(ParseCheckpoints("| Level 5 | `level 5` | 10 | 20 |\n", error))
        << "rows outside the markers count for nothing";
}

// A player whose level n (as shown) came at n * 10 minutes, with one row per minute.
PlayerRun Player(int levels, int minutes) {
    PlayerRun run;
    // These totals are what "level last", "cells all", "guests all" and "food top" are measured
    // against; a player of 4 levels out of 25 never reaches the last one.
    run.tableLevels = 25;
    run.tableCells = 12;
    run.tableGuests = 8;
    run.tableTopFood = 9;
    // Index 0 holds level 1 and times are in seconds, so level 4 sits at index 3 with 1800 s,
    // which is 30 minutes.
    for (int level = 1; level <= levels; ++level) run.levelReachedAt.push_back((level - 1) * 600.0);
    for (int minute = 0; minute <= minutes; ++minute) {
        ProgressRow row;
        row.minute = minute;
        // Each count jumps to its table total at one minute, 30 for cells, 45 for guests and 50
        // for food, and that minute is the expected measure.
        row.openCells = minute >= 30 ? 12 : 5;
        row.guestsMet = minute >= 45 ? 8 : 2;
        row.topFood = minute >= 50 ? 9 : 3;
        row.earned = minute * 100;  // 6000 an hour
        // One rich minute amid rows of 50 coins: 9000 coins at 6000 an hour are 1.5 hours of
        // earnings, hence a purse of 90. The run goes on to minute 130, so reading just the last
        // row would miss it.
        row.coins = minute == 120 ? 9000 : 50;
        run.rows.push_back(row);
    }
    return run;
}

TEST(BalanceTargets, EachMeasureReadsTheRunInMinutes) {
    const PlayerRun run = Player(4, 130);
    const std::vector<std::pair<std::string, double>> cases = {
        {"level 1", 0},     {"level 4", 30},  {"level 5", INFINITY}, {"level last", INFINITY}, {"cells all", 30},
        {"guests all", 45}, {"food top", 50}, {"purse", 90},  // 9000 coins after an hour of 6000
    };
    // An unreached measure is infinity, which equals itself, so exact comparison works for those
    // cases too.
    for (const auto& [measure, minutes] : cases) EXPECT_EQ(MeasureMinutes(run, measure), minutes) << measure;
}

TEST(BalanceTargets, TheMedianDecidesAndPlayersThatNeverGotThereCountAsNever) {
    // Level 3 comes at 20 minutes for all; level 4 only for two of five players.
    std::vector<PlayerRun> runs = {Player(4, 60), Player(4, 60), Player(3, 60), Player(3, 60), Player(3, 60)};
    // "Early" shares its measure with "Three" but ends at 5 minutes, so the same median of 20 is
    // in one band and outside the other.
    std::vector<Checkpoint> checkpoints = {
        {"Three", "level 3", 10, 30, 1}, {"Four", "level 4", 0, 1000, 2}, {"Early", "level 3", 0, 5, 3}};
    auto results = MeasureCheckpoints(runs, checkpoints);
    ASSERT_EQ(results.size(), 3u);
    EXPECT_TRUE(results[0].inBand);
    EXPECT_EQ(results[0].median, 20);
    EXPECT_EQ(results[0].reached, 5);
    EXPECT_FALSE(results[1].inBand);
    // Sorted, the times are 30, 30, never, never, never: the middle one is never, although the
    // 10th percentile still falls between the two 30s.
    EXPECT_TRUE(std::isinf(results[1].median));
    EXPECT_EQ(results[1].p10, 30);
    EXPECT_EQ(results[1].reached, 2);
    EXPECT_FALSE(results[2].inBand);
    const std::string text = FormatCheckpoints(results);
    EXPECT_NE(text.find("checkpoint \"Four\" (level 4): median never, 10th-90th 30.0 min to never, band 0 to 1000 min, "
                        "2 of 5 players: OUT OF BAND"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("checkpoint \"Three\" (level 3): median 20.0 min"), std::string::npos) << text;
}

TEST(BalanceTargets, TheBalanceDocumentIsATableTheSimulatorReads) {
    std::ifstream file(std::string(SNACKBOARD_ASSETS_DIR) + "/../docs/BALANCE.md");
    std::stringstream text;
    text << file.rdbuf();
    std::string error;
    auto parsed = ParseCheckpoints(text.str(), error);
    ASSERT_TRUE(parsed) << error;
    std::vector<std::string> measures;
    for (const Checkpoint& c : *parsed) measures.push_back(c.measure);
    // Further measures may be added to the document freely; dropping one of these fails the test.
    for (const char* needed : {"level 5", "level 10", "level 17", "cells all", "level last", "purse"}) {
        EXPECT_NE(std::find(measures.begin(), measures.end(), needed), measures.end()) << needed;
    }
}

TEST(BalanceTargets, ARunOutsideABandFailsNamingTheCheckpointAndItsMinutes) {
    Log::SetMinimumLevel(LogLevel::Error);
    testing::TempDir dir;
    std::ofstream(dir / "targets.md") << Doc(
        "| Second level | `level 2` | 0 | 60 | |\n| Last level | `level last` | 0 | 1 | |\n");
    SimOptions options;
    // Three game minutes: the last level stays out of reach, so its median is never and its band
    // of 0 to 1 is missed.
    options.hours = 0.05;
    options.assetsDir = SNACKBOARD_ASSETS_DIR;
    options.tablesDir = SNACKBOARD_TEST_TABLES_DIR;
    options.outDir = dir / "out";
    options.plot = false;
    options.progressBar = false;
    options.targetsFile = dir / "targets.md";
    std::ostringstream out, err;
    // Status 1 means the run finished but left a band; an unreadable targets file gives 2 further
    // down.
    EXPECT_EQ(RunSimulate(options, out, err), 1) << err.str();
    EXPECT_NE(out.str().find("checkpoint \"Second level\" (level 2): median "), std::string::npos) << out.str();
    EXPECT_NE(err.str().find("targets.md:9: checkpoint \"Last level\" (level last): median never"), std::string::npos)
        << err.str();
    // The checkpoint within its band is reported on the ordinary output and must not appear among
    // the errors.
    EXPECT_EQ(err.str().find("Second level"), std::string::npos) << err.str();

    options.targetsFile = dir / "missing.md";
    // Fresh streams, so the message found below can come from the second run alone.
    std::ostringstream out2, err2;
    EXPECT_EQ(RunSimulate(options, out2, err2), 2);
    EXPECT_NE(err2.str().find("missing.md: cannot be read"), std::string::npos) << err2.str();
    Log::SetMinimumLevel(LogLevel::Debug);
}

}  // namespace
}  // namespace snackboard
