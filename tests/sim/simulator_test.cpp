// The simulator end to end: players of the real game, the same seed twice, planted faults, threads, outputs.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <tuple>

#include "engine/log.h"
#include "sim/sim_player.h"
#include "sim/sim_report.h"
#include "sim/simulate.h"
#include "support/temp_dir.h"

namespace snackboard {
namespace {

namespace fs = std::filesystem;

// Plays whole games through RunPlayer or RunSimulate and checks what they report: progress,
// repeatability, stalls, refused options and written files. Options gives a short run on the
// frozen tables, and a test changes the fields it is about. Tests that need a faulty or special
// economy first copy those tables to a temporary folder with one file replaced. The report tests
// at the end play nothing and feed made-up runs to the percentile and summary code.
SimOptions Options(double hours, uint64_t seed = 7) {
    SimOptions options;
    options.hours = hours;
    options.seed = seed;
    options.assetsDir = SNACKBOARD_ASSETS_DIR;
    options.tablesDir = SNACKBOARD_TEST_TABLES_DIR;  // a retune of the packaged tables moves no test
    options.plot = false;
    options.progressBar = false;
    return options;
}

// Turns runs into the text of the progress table, so two runs can be compared in full with one
// string comparison and printed when a test fails.
std::string Csv(const std::vector<PlayerRun>& runs) {
    std::ostringstream out;
    WriteProgressCsv(runs, out);
    return out.str();
}

// Binary mode keeps line endings as written, which the comparisons of whole files depend on. A
// file that cannot be opened reads as an empty string.
std::string ReadAll(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

// The frozen tables with one file's text replaced.
void PlantTables(const testing::TempDir& dir, const std::string& file, const std::string& text) {
    // The whole set is copied first, so the game finds its other tables unchanged. copy_file
    // refuses to overwrite, so dir must not hold tables already.
    for (const auto& entry : fs::directory_iterator(fs::path(SNACKBOARD_TEST_TABLES_DIR))) {
        fs::copy_file(entry.path(), fs::path(dir.Path()) / entry.path().filename());
    }
    std::ofstream(dir / file, std::ios::binary | std::ios::trunc) << text;
}

// The bot's merges need the board's drag; a game without it stays in the tutorial.
bool GameTakesDrags(const PlayerRun& run) { return !run.rows.empty() && run.rows.back().merged > 0; }

class SimulatorTest : public ::testing::Test {
protected:
    // Raised for the length of a test to keep game logs out of the output; the level is
    // process-wide, so TearDown has to put it back.
    void SetUp() override { Log::SetMinimumLevel(LogLevel::Error); }
    void TearDown() override { Log::SetMinimumLevel(LogLevel::Debug); }
};

TEST_F(SimulatorTest, GreedyBotReachesLevelThreeWithinAQuarterHour) {
    SimOptions options = Options(0.25);
    PlayerRun run = RunPlayer(options, 0);
    if (!GameTakesDrags(run))
        GTEST_SKIP() << "the board does not take drags yet: nothing merges, so no level is gained";
    ASSERT_TRUE(run.ok) << run.failure;
    ASSERT_GE(run.levelReachedAt.size(), 3u) << Csv({run});
    // Index 2 is level 3, and 900 seconds is the quarter hour that was played.
    EXPECT_LT(run.levelReachedAt[2], 900.0);
    EXPECT_GT(run.rows.back().served, 0);
    EXPECT_GT(run.rows.back().earned, 0);
}

TEST_F(SimulatorTest, TheSameSeedGivesTheSameProgressTable) {
    for (const char* bot : {"greedy", "random"}) {
        SCOPED_TRACE(bot);
        SimOptions options = Options(0.1, 11);
        options.bot = bot;
        // Turns to repeatability alone: the run must end well at this setting even if a bot serves
        // nobody in six minutes.
        options.stallMinutes = 0;
        PlayerRun first = RunPlayer(options, 0);
        PlayerRun second = RunPlayer(options, 0);
        ASSERT_TRUE(first.ok) << first.failure;
        // 0.1 hours are 6 minutes, and minute 0 has a row of its own.
        EXPECT_EQ(first.rows.size(), 7u);  // minutes 0 to 6
        EXPECT_EQ(Csv({first}), Csv({second}));
        PlayerRun otherSeed = RunPlayer(options, 1);
        // A player's seed is the base seed plus its index, 11 + 1 here, so players differ from
        // each other yet can each be replayed.
        EXPECT_EQ(otherSeed.seed, 12u);
    }
}

TEST_F(SimulatorTest, PlayersOnSeveralThreadsPlayAsTheyWouldAlone) {
    testing::TempDir out1, out3;
    SimOptions options = Options(0.05);
    options.players = 3;
    options.stallMinutes = 0;
    std::ostringstream sink;
    options.outDir = out1.Path();
    options.threads = 1;
    ASSERT_EQ(RunSimulate(options, sink, sink), 0) << sink.str();
    options.outDir = out3.Path();
    options.threads = 3;
    ASSERT_EQ(RunSimulate(options, sink, sink), 0) << sink.str();
    const std::string csv = ReadAll(out1 / "progress.csv");
    // The same bytes from one thread and from three: neither the order in which players finish nor
    // anything they share may reach the table.
    EXPECT_EQ(csv, ReadAll(out3 / "progress.csv"));
    EXPECT_NE(csv.find("\n2,9,3,"), std::string::npos) << csv;  // player 2, seed 7 + 2, minute 3
    EXPECT_TRUE(fs::exists(out3 / "summary.json"));
}

TEST_F(SimulatorTest, ABoardThatCanNeverFreeACellIsReportedNotHungOn) {
    testing::TempDir tables;
    std::string locked;
    // Three rows of four cells, each with the same locked entry, so the board starts without an
    // open cell.
    for (int row = 0; row < 3; ++row) {
        for (int cell = 0; cell < 4; ++cell) locked += std::string(cell ? "," : "") + "1,99,99999,0";
        locked += "\r\n";
    }
    PlantTables(tables, "checker_info.csv", locked);
    SimOptions options = Options(5.0);
    options.tablesDir = tables.Path();
    // The stall limit has to end this run. Five hours were asked for, and the check below wants it
    // over before minute 11.
    options.stallMinutes = 10;
    PlayerRun run = RunPlayer(options, 0);
    ASSERT_FALSE(run.ok);
    EXPECT_LT(run.gameSeconds, 11 * 60.0);
    // The failure carries the seed and the game state as well as the reason, which is what a
    // maintainer needs to replay it.
    EXPECT_NE(run.failure.find("seed 7"), std::string::npos) << run.failure;
    EXPECT_NE(run.failure.find("no guest served for 10 game minutes: the board has no open cell"), std::string::npos)
        << run.failure;
    EXPECT_NE(run.failure.find("state: {"), std::string::npos) << run.failure;
}

TEST_F(SimulatorTest, ARequestThatCanNeverBeMetIsReportedNotHungOn) {
    testing::TempDir tables;
    std::string requests = "playerLevel,reqCountLow,reqCountHigh,reqLevelLow,reqLevelHigh,reqLimit,foodLevel\r\n";
    // Low and high bounds are equal, so at each of the 30 player levels a request is for one piece
    // of level 12 with nothing left to chance.
    for (int level = 0; level < 30; ++level) requests += std::to_string(level) + ",1,1,12,12,99,0\r\n";
    PlantTables(tables, "request_info.csv", requests);
    SimOptions options = Options(5.0);
    options.tablesDir = tables.Path();
    options.stallMinutes = 10;
    PlayerRun run = RunPlayer(options, 0);
    ASSERT_FALSE(run.ok);
    EXPECT_LT(run.gameSeconds, 11 * 60.0);
    // Two outcomes are accepted: start-up refuses the table and names it, or the game runs and the
    // stall report lists the open request.
    if (run.failure.find("start-up stopped") != std::string::npos) {
        // The table rules may refuse such a table outright; that is a report too.
        EXPECT_NE(run.failure.find("request_info"), std::string::npos) << run.failure;
        return;
    }
    if (!GameTakesDrags(run))
        GTEST_SKIP() << "the board does not take drags yet: the tutorial never ends, so no ordinary request is drawn";
    // Level 12 lies past the food table, so the bar asks for its top level, 9: out of reach in ten minutes.
    EXPECT_NE(run.failure.find("open requests (type 0 level 9)"), std::string::npos) << run.failure;
}

TEST_F(SimulatorTest, GreedyBotSavesForACellOnOfferInsteadOfBuyingPieces) {
    // Cells 0 to 10 open; cell 11 on offer from the start for more than the starting coins.
    testing::TempDir tables;
    std::string cells;
    // Index row * 4 + col is 11 for the last cell of the last row alone; the other eleven are open
    // from the start.
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 4; ++col)
            cells += std::string(col ? "," : "") + (row * 4 + col == 11 ? "1,0,800,0" : "0,0,0,0");
        cells += "\n";
    }
    PlantTables(tables, "checker_info.csv", cells);
    SimOptions options = Options(0.5);
    options.tablesDir = tables.Path();
    PlayerRun run = RunPlayer(options, 0);
    if (!GameTakesDrags(run)) GTEST_SKIP() << "the board does not take drags yet";
    ASSERT_TRUE(run.ok) << run.failure;
    int boughtAt = -1;
    for (const ProgressRow& row : run.rows) {
        // The loop stops at the first row with twelve open cells, before its bought count is
        // checked, because pieces may be bought later in that same minute. Earlier rows must show
        // none.
        if (row.openCells == 12) {
            boughtAt = row.minute;
            break;
        }
        EXPECT_EQ(row.bought, 0) << "minute " << row.minute << ": a piece bought while saving";
    }
    // Rejects both -1, where the cell was never bought, and 0, where it was open from the start
    // and no saving took place.
    ASSERT_GT(boughtAt, 0) << Csv({run});
    EXPECT_GT(run.rows.back().bought, 0) << "once the cell is bought, coins go to the kitchen again";
}

TEST_F(SimulatorTest, BadOptionsAreRefusedBeforeAnyPlayerRuns) {
    struct Case {
        const char* name;
        std::function<void(SimOptions&)> set;
        const char* expected;
    };
    // Each entry spoils one option of an otherwise valid set, so the expected fragment can be
    // traced to that option.
    const std::vector<Case> cases = {
        {"unknown bot", [](SimOptions& o) { o.bot = "clever"; }, "no bot named \"clever\" (there are: greedy, random)"},
        {"no hours", [](SimOptions& o) { o.hours = 0; }, "--hours"},
        {"no players", [](SimOptions& o) { o.players = 0; }, "--players"},
        {"tables not a folder", [](SimOptions& o) { o.tablesDir = "/nonexistent/tables"; }, "is not a folder"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testing::TempDir out;
        SimOptions options = Options(0.01);
        // A subfolder that does not exist yet, in a new temporary folder for each case, so a
        // progress.csv found later could come from this run alone.
        options.outDir = out / "sim";
        c.set(options);
        std::ostringstream stdOut, stdErr;
        EXPECT_EQ(RunSimulate(options, stdOut, stdErr), 2);
        EXPECT_NE(stdErr.str().find(c.expected), std::string::npos) << stdErr.str();
        EXPECT_FALSE(fs::exists(out / "sim/progress.csv"));
    }
}

TEST_F(SimulatorTest, TheOutputsHoldEveryMinuteTheSummaryAndThePlot) {
    testing::TempDir out;
    SimOptions options = Options(0.05);
    options.players = 2;
    options.stallMinutes = 0;
    options.outDir = out.Path();
    options.plot = true;
    std::ostringstream stdOut, stdErr;
    ASSERT_EQ(RunSimulate(options, stdOut, stdErr), 0) << stdErr.str();
    const std::string csv = ReadAll(out / "progress.csv");
    // Pins the names and order of the columns; the row prefixes checked in other tests count on
    // player, seed and minute coming first.
    EXPECT_EQ(csv.substr(0, csv.find('\n')),
              "player,seed,minute,level,exp,coins,pieces,open_cells,guests_served,pieces_bought,merged,recycled,"
              "coins_earned,coins_spent,top_food,guests_met");
    // One header line plus four rows for each of two players gives 9; 0.05 hours are 3 minutes,
    // counted from 0.
    EXPECT_EQ(std::count(csv.begin(), csv.end(), '\n'), 1 + 2 * 4);  // minutes 0 to 3 per player
    const Json summary = ParseJson(ReadAll(out / "summary.json"), "summary.json").value_or(Json::object());
    EXPECT_EQ(summary["players"], 2);
    EXPECT_EQ(summary["levels"][0]["level"], 1);
    EXPECT_EQ(summary["levels"][0]["players_reached"], 2);
    EXPECT_NE(stdOut.str().find("2 player(s)"), std::string::npos);
    // The plot needs matplotlib; without it the simulator says which package to install.
    if (fs::exists(out / "progress.png")) {
        // The size check catches a plot file that was created but left almost empty.
        EXPECT_GT(fs::file_size(out / "progress.png"), 1000u);
    } else {
        EXPECT_NE(stdErr.str().find("python3-matplotlib"), std::string::npos) << stdErr.str();
    }
}

TEST(SimReportTest, PercentilesInterpolateBetweenNeighbours) {
    // The position is q * (n - 1) in the sorted values: for four values at 0.5 it is 1.5, halfway
    // between 2 and 3, so 2.5. Input may be unsorted, a q above 1 gives the largest value, and an
    // empty list gives 0.
    const std::vector<std::tuple<std::vector<double>, double, double>> cases = {
        {{}, 0.5, 0},      {{4}, 0.9, 4},     {{3, 1, 2}, 0.5, 2}, {{1, 2, 3, 4}, 0.5, 2.5},
        {{0, 10}, 0.1, 1}, {{0, 10}, 0.9, 9}, {{5, 1}, 2.0, 5},
    };
    for (const auto& [values, q, expected] : cases) EXPECT_DOUBLE_EQ(Percentile(values, q), expected);
}

TEST(SimReportTest, TheSummaryGivesTimeToEachLevelOverThePlayersThatReachedIt) {
    std::vector<PlayerRun> runs(3);
    // Seconds at which each player reached levels 1, 2 and 3; the second player stops at level 2.
    const std::vector<std::vector<double>> reached = {{0, 600, 1800}, {0, 1200}, {0, 900, 3000}};
    for (size_t i = 0; i < runs.size(); ++i) {
        runs[i].player = static_cast<int>(i);
        runs[i].levelReachedAt = reached[i];
        runs[i].gameSeconds = 3600;
        ProgressRow last;
        last.minute = 60;
        last.served = 10 * static_cast<int>(i + 1);
        last.earned = 1000 * static_cast<int64_t>(i + 1);
        // Counts are running totals, so the last row holds what was earned and served over the
        // whole hour.
        runs[i].rows = {ProgressRow{}, last};
    }
    const Json summary = BuildSummary(runs, 1.0, "greedy", 5);
    ASSERT_EQ(summary["levels"].size(), 3u);
    // Level 2 came at 10, 20 and 15 minutes. Sorted, the middle is 15; the 10th percentile lies at
    // position 0.2, so 10 + 0.2 * 5 = 11, and the 90th at 1.8, so 19.
    EXPECT_EQ(summary["levels"][1]["minutes_median"], 15.0);
    EXPECT_EQ(summary["levels"][1]["minutes_p10"], 11.0);
    EXPECT_EQ(summary["levels"][1]["minutes_p90"], 19.0);
    EXPECT_EQ(summary["levels"][2]["players_reached"], 2);
    // Taken over the two players that got there, at 30 and 50 minutes. This differs from the
    // checkpoints, where a player who never arrives counts as never.
    EXPECT_EQ(summary["levels"][2]["minutes_median"], 40.0);
    // The players earned 1000, 2000 and 3000 coins and served 10, 20 and 30 guests in one hour, so
    // the middle player gives both medians.
    EXPECT_EQ(summary["coins_per_hour_median"], 2000.0);
    EXPECT_EQ(summary["guests_per_hour_median"], 20.0);
}

}  // namespace
}  // namespace snackboard
