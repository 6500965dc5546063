// The counter across a restart: the guest and its ticked order come back after a quit, and a fed
// order's reward is paid exactly once however the run ended.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/game_process.h"
#include "engine/file_system.h"
#include "support/temp_dir.h"

namespace snackboard {
namespace {

using testing::DriveGame;
using testing::GameRun;

class CounterRestart : public ::testing::Test {
protected:
    snackboard::testing::TempDir dir;
    std::string assets = snackboard::testing::FrozenTablesAssets(dir.Path());
    std::string board;
    int runs = 0;

    void SetUp() override {
        // The first guest's order, so the board can hold it.
        std::vector<std::string> probe = testing::OrderOpening();
        probe.insert(probe.end(), {"wait 3", "dump"});
        GameRun asked = DriveGame(probe, Folder(), assets);
        ASSERT_EQ(asked.dumps.size(), 1u) << asked.errors;
        std::vector<int> order;
        for (const Json& r : asked.dumps[0]["requests"]) order.push_back(r[1].get<int>());
        ASSERT_EQ(order.size(), 4u);
        board = testing::OrderBoard(order);
    }

    std::string Folder() {
        const std::string data = dir / ("run" + std::to_string(runs++));
        std::filesystem::create_directories(data);
        return data;
    }
    std::string Prepared() {
        const std::string data = Folder();
        EXPECT_TRUE(FileSystem::WriteFileAtomic(data + "/saved_game", board).ok);
        return data;
    }
    // Feeds cells 0,0 to 0,`count - 1` to the guest, waiting out each chew but the last.
    static std::vector<std::string> Feeds(int first, int count) {
        std::vector<std::string> lines;
        for (int i = first; i < first + count; ++i) {
            lines.push_back("drag 0," + std::to_string(i) + " guest");
            if (i + 1 < first + count) lines.push_back("wait 5");
        }
        return lines;
    }
    static std::vector<std::string> Then(std::vector<std::string> a, const std::vector<std::string>& b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    }
};

TEST_F(CounterRestart, AnOrderUnderWayComesBackWithItsGuestAndTicks) {
    const std::string data = Prepared();
    GameRun first =
        DriveGame(Then(testing::OrderOpening(), Then({"wait 3"}, Then(Feeds(0, 1), {"frames 10", "dump", "quit"}))),
                  data, assets);
    ASSERT_EQ(first.exitCode, 0) << first.errors;
    ASSERT_EQ(first.dumps.size(), 1u);
    const Json& left = first.dumps[0];
    ASSERT_TRUE(left["requests"][0][2].get<bool>()) << "the first request was met";

    GameRun next = DriveGame({"wait 3", "dump", "quit"}, data, assets);
    ASSERT_EQ(next.exitCode, 0) << next.errors;
    ASSERT_EQ(next.dumps.size(), 1u);
    const Json& back = next.dumps[0];
    EXPECT_EQ(back["guest"]["id"], left["guest"]["id"]);
    EXPECT_EQ(back["requests"], left["requests"]) << "the same order with the same tick";
    EXPECT_EQ(back["coin"], left["coin"]);
    EXPECT_EQ(back["exp"], left["exp"]);
    EXPECT_EQ(back["pieces"], left["pieces"]) << "the fed piece stays eaten";
}

// However the run ends after the last feed (chewing, the reward's wait, after the pay; a quit or a
// kill), the next start plus a while shows the coins and experience of one payment.
TEST_F(CounterRestart, AFedOrderIsPaidOnceHoweverTheRunEnds) {
    const std::vector<std::string> served = Then(testing::OrderOpening(), Then({"wait 3"}, Feeds(0, 4)));
    GameRun whole = DriveGame(Then(served, {"wait 12", "dump", "quit"}), Prepared(), assets);
    ASSERT_EQ(whole.dumps.size(), 1u) << whole.errors;
    const int paidCoin = whole.dumps[0]["coin"].get<int>();
    const int paidExp = whole.dumps[0]["exp"].get<int>();
    ASSERT_GT(paidCoin, 100000) << "the uninterrupted run is paid";

    struct Case {
        const char* when;
        const char* wait;  // after the last feed
        bool kill;
    };
    const Case cases[] = {
        {"quit while the guest chews", "wait 1", false},  {"killed while the guest chews", "wait 1", true},
        {"quit in the reward's wait", "wait 5.4", false}, {"killed in the reward's wait", "wait 5.4", true},
        {"quit after the pay", "wait 8", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.when);
        const std::string data = Prepared();
        GameRun first = DriveGame(Then(served, {c.wait, "dump", "quit"}), data, assets, c.kill ? 1 : 0);
        ASSERT_EQ(first.dumps.size(), 1u) << first.errors;
        GameRun next = DriveGame({"dump", "wait 12", "dump", "quit"}, data, assets);
        ASSERT_EQ(next.exitCode, 0) << next.errors;
        ASSERT_EQ(next.dumps.size(), 2u);
        for (const Json& dump : next.dumps) {
            EXPECT_EQ(dump["coin"].get<int>(), paidCoin);
            EXPECT_EQ(dump["exp"].get<int>(), paidExp);
        }
        EXPECT_FALSE(next.dumps[0]["requests"][0][2].get<bool>()) << "the next order is a new one";
    }
}

}  // namespace
}  // namespace snackboard
