// One served guest on the whole scene and the virtual clock: walk-in, request bar, feeding, chewing, reward, walk-out,
// next guest.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "config/game_settings.h"
#include "core/game_root.h"
#include "engine/box_area.h"
#include "engine/resource_registry.h"
#include "engine/skeleton_animation.h"
#include "guests/guest_controller.h"
#include "guests/guest_root.h"
#include "kitchen/request_bar.h"
#include "kitchen/request_item.h"
#include "pieces/audio_manager.h"
#include "pieces/food_item.h"
#include "scene/scene_builder.h"
#include "sdk/bridge_registry.h"
#include "sdk/tga_event.h"
#include "support/temp_dir.h"
#include "support/test_world.h"

namespace snackboard {
namespace {

// Plays whole visits on the built scene, from a guest's walk-in through its requests, feeding and
// pay-out to the next guest. SetUp registers a recording bridge, builds the scene and runs the
// clock until startup is done; the tests then place requested pieces on the board and hand them
// over, by a direct call or by a simulated drag. Results are read from the coins, the experience,
// the request bar, the rotation and the recorded events. Most steps wait with RunUntil, whose
// limit turns a stalled guest into a failed test.
const std::string kAssets = SNACKBOARD_ASSETS_DIR;

class ServedGuestScenario : public ::testing::Test {
protected:
    void SetUp() override {
        // The level cap is static and shared by the whole test program, so it is reset here and
        // again in TearDown.
        FoodInfo::maxLevel = FoodInfo::initialMaxLevel;
        BridgeClass bridge;
        for (const char* op : {"SetThinkTrackEvent", "SetThinkUserAdd", "SetThinkUserOnce", "SetThinkUser"}) {
            // Calls are recorded as the operation's name, a space and the arguments as JSON, the
            // text that Sent searches. The lambda holds this fixture's address, so TearDown has to
            // unregister the bridge before the fixture is gone.
            bridge.Define(op, [this, op](const BridgeArgs& args) {
                sent.push_back(std::string(op) + " " + nlohmann::ordered_json(args).dump());
            });
        }
        BridgeRegistry::Global().Register(TGAEvent::kBridgeClass, bridge);
        tw.GetWorld().services.resources->LoadSpriteFolder(kAssets + "/sprites");
        tw.Audio().SetAcceptAnyClip(true);
        tw.Store().SetInt("tutorial_show", 1);  // a returning player: ordinary requests
        root = BuildScene(tw.GetWorld(), kAssets, settings);
        ASSERT_NE(root, nullptr);
        // The folders are set after the scene is built but before the clock runs, because startup
        // goes on over the following frames and has to find the test tables and a temporary
        // download folder.
        root->packagedFolder = SNACKBOARD_TEST_TABLES_DIR;
        root->cacheFolder = dir.Path() + "/download/";
        ASSERT_TRUE(tw.RunUntil([this] { return root->startupState == StartupState::Running; }, 400));
        guests = root->mGuestRoot.Get();
        ASSERT_NE(guests, nullptr);
    }
    void TearDown() override {
        BridgeRegistry::Global().Unregister(TGAEvent::kBridgeClass);
        FoodInfo::maxLevel = FoodInfo::initialMaxLevel;
    }

    // Counts the records that contain the fragment; a record holding it twice still counts once.
    int Sent(const std::string& fragment) const {
        int n = 0;
        for (const auto& s : sent) n += s.find(fragment) != std::string::npos;
        return n;
    }
    // Both conditions matter: between two guests there may be none at all, and a guest who is
    // still entering does not take food yet.
    bool WalkedIn() {
        return tw.RunUntil([this] { return guests->curGuest && !guests->isEntering; }, 400);
    }
    // A piece of that food on the first free open cell.
    FoodItem* Piece(const FoodInfo& food) {
        auto free = root->GetEmptyCheckerList();
        // A full board gives null, which callers can check before they use the piece.
        if (free.empty()) return nullptr;
        return root->CreateFoodItem(free.front().x, free.front().y, food.type, food.level);
    }

    // Declared before the world and so destroyed after it, since the scene's cache folder lies
    // inside this directory.
    testing::TempDir dir;
    testing::TestWorld tw{7};
    GameSettings settings;
    GameRoot* root = nullptr;
    GuestRoot* guests = nullptr;
    std::vector<std::string> sent;
};

TEST_F(ServedGuestScenario, FromWalkInToTheNextGuestsWalkIn) {
    ASSERT_TRUE(WalkedIn());
    // The Ref turns empty when the guest is destroyed, which is how the test later sees that it
    // has gone. Its id is copied now because it is compared after that.
    Ref<GuestController> first = guests->curGuest;
    const int firstId = first->mGuestInfo.id;
    RequestBar& bar = *root->requestBar;
    tw.StepFrames(2);
    EXPECT_TRUE(bar.isShow) << "the bar comes with the walk-in";
    ASSERT_FALSE(bar.requestList.empty());

    const int coinsBefore = root->Coin();
    const int expBefore = root->Exp();
    auto [coin, exp] = bar.GetBarCoinAndExp();
    // Worked out while the guest is present, because the bonus is that guest's own and is not
    // added once nobody is there.
    const int paid = guests->getCoinAdditionResult(coin, exp);
    // The wanted foods are copied, so the loop does not depend on the bar while its slots are
    // being fulfilled.
    std::vector<FoodInfo> wanted;
    for (const auto& slot : bar.requestList) wanted.push_back(slot->info);

    tw.Audio().ClearPlays();
    for (size_t i = 0; i < wanted.size(); ++i) {
        ASSERT_TRUE(tw.RunUntil([&] { return !first->isActing; }, 900)) << "ready for food " << i;
        FoodItem* piece = Piece(wanted[i]);
        ASSERT_NE(piece, nullptr);
        Ref<FoodItem> pieceRef(piece);
        // The guest watches a requested piece while it is held over the board.
        guests->lookAt(piece->Owner()->Position());
        tw.StepSeconds(0.5);
        EXPECT_NE(first->rigAnim->LookOffsetDegrees(), 0.0f);
        first->RestoreWatchFollower();
        root->DoEatAction(piece);
        EXPECT_FALSE(root->foodItems[piece->row][piece->col]) << "the piece leaves the board at once";
        // The bar counts a food as met on hand-over, before it is chewed. With three wanted foods
        // the answers are false, false, true.
        EXPECT_EQ(bar.IsAllRequestOK(), i + 1 == wanted.size());
        // The piece outlives its place on the board: it is destroyed when the guest has eaten it,
        // and then the Ref turns empty.
        ASSERT_TRUE(tw.RunUntil([&] { return !pieceRef; }, 900)) << "eaten " << i;
    }
    // Chewing sounds come from the rig's events on the guest channel.
    int chewSounds = 0;
    for (const auto& play : tw.Audio().Plays()) chewSounds += play.channel == AudioManager::kGuest;
    EXPECT_GT(chewSounds, 0);
    EXPECT_EQ(Sent("sale_food"), static_cast<int>(wanted.size()));

    ASSERT_TRUE(tw.RunUntil([&] { return first && first->isExiting; }, 600));
    tw.StepSeconds(1.5);  // the flight, then the pay-out
    // The coins include the guest's bonus, while the experience on the next line is the bar's
    // plain sum.
    EXPECT_EQ(root->Coin(), coinsBefore + paid);
    EXPECT_EQ(root->Exp(), expBefore + exp);
    EXPECT_EQ(root->PlayerLevel(), root->GetPlayerLevelFromExp(root->Exp()));
    EXPECT_EQ(Sent("get_gold"), 1);
    EXPECT_EQ(Sent("complete_num"), 1);
    // The braces make the fragment a complete JSON object, so the amount has to match in full: 12
    // would not be found in a record of 120.
    EXPECT_EQ(Sent("{\"getgold_num\":" + std::to_string(paid) + "}"), 1) << "the coins paid, after the bonus";
    EXPECT_EQ(Sent("{\"level_num\":" + std::to_string(root->PlayerLevel()) + "}"), 1);
    EXPECT_FALSE(bar.isShow) << "the bar slides away with its paid set";

    ASSERT_TRUE(tw.RunUntil([&] { return !first; }, 300)) << "walked out and gone";
    ASSERT_TRUE(WalkedIn());
    EXPECT_NE(guests->curGuest->mGuestInfo.id, firstId) << "two general guests at level 0 alternate";
    tw.StepFrames(2);
    EXPECT_TRUE(bar.isShow);
    // The next guest's requests must start open, with nothing carried over from the set just paid.
    for (const auto& slot : bar.requestList) EXPECT_FALSE(slot->isFinished);
}

// The same road with the player's hand: each requested piece dragged from its cell onto the guest.
TEST_F(ServedGuestScenario, FedByDraggingEachRequestedPieceOntoTheGuest) {
    ASSERT_TRUE(WalkedIn());
    Ref<GuestController> first = guests->curGuest;
    RequestBar& bar = *root->requestBar;
    tw.StepFrames(2);
    std::vector<FoodInfo> wanted;
    for (const auto& slot : bar.requestList) wanted.push_back(slot->info);
    const int coinsBefore = root->Coin();
    auto [coin, exp] = bar.GetBarCoinAndExp();
    const int paid = guests->getCoinAdditionResult(coin, exp);

    for (size_t i = 0; i < wanted.size(); ++i) {
        ASSERT_TRUE(tw.RunUntil([&] { return !first->isActing; }, 900)) << "ready for food " << i;
        FoodItem* piece = Piece(wanted[i]);
        ASSERT_NE(piece, nullptr);
        Ref<FoodItem> pieceRef(piece);
        tw.StepFrames(2);  // its area joins the physics
        const Vec2 from = piece->Owner()->Position().XY();
        const Vec2 mouth = first->mouseCollider->WorldRect().Center();
        tw.Press(from);
        // The drag takes eight equal steps, step 4 being half way, so the piece passes over the
        // board as under a moving finger and does not jump.
        for (int step = 1; step <= 8; ++step) tw.DragTo(from + (mouth - from) * (step / 8.0f));
        // While held, the guest watches the piece.
        Vec3 watched = first->watchFollower->Position();
        EXPECT_NEAR(watched.x, piece->Owner()->Position().x, 0.2f);
        EXPECT_NEAR(watched.y, piece->Owner()->Position().y, 0.2f);
        // The piece rests on the mouth for a few more steps, because contacts come from the
        // physics step and the release needs one to be known.
        for (int hold = 0; hold < 3; ++hold) tw.DragTo(mouth);
        tw.Release(mouth);
        EXPECT_FALSE(root->foodItems[piece->row][piece->col]) << "handed over, not flown back";
        ASSERT_TRUE(tw.RunUntil([&] { return !pieceRef; }, 900)) << "eaten " << i;
    }
    ASSERT_TRUE(tw.RunUntil([&] { return !first; }, 900)) << "walked out and gone";
    EXPECT_EQ(root->Coin(), coinsBefore + paid);
    ASSERT_TRUE(WalkedIn());
}

// An unrequested piece dropped on the waiting guest is refused and flies home.
TEST_F(ServedGuestScenario, UnrequestedPieceOnTheGuestIsRefused) {
    ASSERT_TRUE(WalkedIn());
    tw.StepFrames(2);
    FoodInfo other = root->requestBar->requestList.front()->info;
    // Starts five levels away, wrapping within 0 to 9: level 7 gives 12 % 10 = 2. If another slot
    // happens to want that food, the loop moves on to 3 and so forth until no request matches.
    other.level = (other.level + 5) % 10;
    while (root->requestBar->IsMeetOneRequest(other)) other.level = (other.level + 1) % 10;
    FoodItem* piece = Piece(other);
    ASSERT_NE(piece, nullptr);
    tw.StepFrames(2);
    const Vec2 from = piece->Owner()->Position().XY();
    const Vec2 mouth = guests->curGuest->mouseCollider->WorldRect().Center();
    tw.Audio().ClearPlays();
    tw.Press(from);
    for (int step = 1; step <= 8; ++step) tw.DragTo(from + (mouth - from) * (step / 8.0f));
    for (int hold = 0; hold < 3; ++hold) tw.DragTo(mouth);
    tw.Release(mouth);
    tw.StepFrames(2);
    EXPECT_EQ(guests->curGuest->rigAnim->CurrentAnimation(), "buchi");
    // The cell must still hold the piece, unlike after an accepted food, which leaves its cell at
    // once.
    EXPECT_TRUE(root->foodItems[piece->row][piece->col]) << "still on the board";
}

// A reward that reaches the next level unlocks that level's guests; a general one joins the end
// of the rotation.
TEST_F(ServedGuestScenario, LevelUpAtThePayOutUnlocksTheNewLevelsGuests) {
    ASSERT_TRUE(WalkedIn());
    tw.StepFrames(2);
    const auto& levels = root->levelInfoList;
    // Row 0 is open from the start, so the search for a level that unlocks someone begins at 1.
    size_t next = 1;
    while (next < levels.size() && levels[next].unlockClientID.empty()) ++next;
    ASSERT_LT(next, levels.size());
    int below = 0;
    // Adds up the experience needed to reach that level. If rows 0 and 1 need 10 and 20 and the
    // level is 2, the sum is 30, and the player is set to level 1 with 29 points.
    for (size_t k = 0; k < next; ++k) below += levels[k].levelupExp;
    tw.Store().SetInt("merged_player_level", static_cast<int>(next) - 1);
    tw.Store().SetInt("merged_exp", below - 1);  // one point short of the level that unlocks someone
    // The guests must still be locked here, or the check after the pay-out would prove nothing.
    for (int id : levels[next].unlockClientID) ASSERT_FALSE(guests->IsUnlocked(id)) << id;

    Ref<GuestController> first = guests->curGuest;
    const int firstId = first->mGuestInfo.id;
    std::vector<FoodInfo> wanted;
    for (const auto& slot : root->requestBar->requestList) wanted.push_back(slot->info);
    for (const FoodInfo& food : wanted) {
        ASSERT_TRUE(tw.RunUntil([&] { return !first->isActing; }, 900));
        root->DoEatAction(Piece(food));
    }
    ASSERT_TRUE(tw.RunUntil([&] { return !first; }, 900));
    EXPECT_EQ(root->PlayerLevel(), static_cast<int>(next));
    for (int id : levels[next].unlockClientID) EXPECT_TRUE(guests->IsUnlocked(id)) << id;
    // Unlocked at the pay-out, before the walk-out ended: then the guest who left went to the end.
    std::vector<int> rotation;
    for (const GuestInfo* g : guests->mGeneralGuest) rotation.push_back(g->id);
    // The two general guests from level 0 and the newly unlocked one.
    EXPECT_EQ(rotation.size(), 3u);
    EXPECT_EQ(rotation.back(), firstId);
    // The last id in the row has to belong to a general guest, since special ones stay out of the
    // rotation.
    EXPECT_NE(std::find(rotation.begin(), rotation.end(), levels[next].unlockClientID.back()), rotation.end());
}

}  // namespace
}  // namespace snackboard
