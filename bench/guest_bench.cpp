// Guests on the whole scene: a frame with a guest idling or chewing, and one served guest from feeding to the next
// walk-in.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "bench_session.h"
#include "core/game_root.h"
#include "engine/key_value_store.h"
#include "engine/log.h"
#include "guests/guest_controller.h"
#include "guests/guest_root.h"
#include "kitchen/request_bar.h"
#include "kitchen/request_item.h"
#include "pieces/food_item.h"
#include "scene/game_session.h"

namespace snackboard {
namespace {

struct Counter {
    std::string dir = (std::filesystem::temp_directory_path() / "snackboard-guest-bench").string();
    std::unique_ptr<GameSession> session;
    GameRoot* root = nullptr;

    Counter() {
        Log::SetQuiet(true);
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
        session = std::make_unique<GameSession>(BenchSessionOptions(dir, dir + "/cache"));
        root = session->Root();
        session->GetWorld().services.store->SetInt("tutorial_show", 1);
        Until([&] { return root->startupState == StartupState::Running; });
        WalkedIn();
    }
    ~Counter() {
        root->FlushSavedGame();
        session.reset();
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }

    World& world() { return session->GetWorld(); }
    GuestRoot& guests() { return *root->mGuestRoot; }
    template <typename F>
    void Until(F done, int maxFrames = 100000) {
        for (int i = 0; i < maxFrames && !done(); ++i) world().StepFrames(1);
    }
    void WalkedIn() {
        Until([&] { return guests().curGuest && !guests().isEntering; });
    }
    // A piece of that food; the kitchen keeps filling the board, so a full board gives up a piece.
    FoodItem* Piece(const FoodInfo& food) {
        auto free = root->GetEmptyCheckerList();
        if (free.empty()) {
            for (auto& row : root->foodItems) {
                for (auto& item : row) {
                    if (!item || !free.empty()) continue;
                    free.push_back({item->row, item->col});
                    world().Destroy(item->Owner());
                    item.Reset();
                }
            }
        }
        return free.empty() ? nullptr : root->CreateFoodItem(free.front().x, free.front().y, food.type, food.level);
    }
    // Feeds every request of the bar and waits for the next guest.
    void ServeOne() {
        Ref<GuestController> guest = guests().curGuest;
        std::vector<FoodInfo> wanted;
        for (const auto& slot : root->requestBar->requestList) wanted.push_back(slot->info);
        for (const FoodInfo& food : wanted) {
            Until([&] { return !guest || !guest->isActing; });
            FoodItem* piece = Piece(food);
            if (!guest || !piece) {
                served = -1000000;
                return;
            }
            root->DoEatAction(piece);
        }
        Until([&] { return !guest; });
        WalkedIn();
        ++served;
    }
    int served = 0;
};

void BM_GuestIdleFrame(benchmark::State& state) {
    Counter counter;
    for (auto _ : state) counter.world().StepFrames(1);
}
BENCHMARK(BM_GuestIdleFrame);

void BM_GuestChewingFrame(benchmark::State& state) {
    Counter counter;
    FoodInfo food = counter.root->requestBar->requestList.front()->info;
    for (auto _ : state) {
        state.PauseTiming();
        GuestController* guest = counter.guests().curGuest.Get();
        if (!guest->isActing) counter.guests().GuestEat(false, counter.Piece(food));
        state.ResumeTiming();
        counter.world().StepFrames(1);
    }
}
BENCHMARK(BM_GuestChewingFrame);

// Wall time to play one served guest (feeding, chewing, reward, walk-out, walk-in) on the virtual clock.
void BM_ServedGuestCycle(benchmark::State& state) {
    Counter counter;
    for (auto _ : state) counter.ServeOne();
    if (counter.served != static_cast<int>(state.iterations())) state.SkipWithError("a guest was not served");
}
BENCHMARK(BM_ServedGuestCycle)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace snackboard

BENCHMARK_MAIN();
