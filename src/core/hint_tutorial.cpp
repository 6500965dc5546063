// GameRoot's guides: the idle hint that shakes a pair, and the steps that open the game to a new player.
#include <algorithm>
#include <array>
#include <vector>

#include "core/game_root.h"
#include "engine/key_value_store.h"
#include "engine/log.h"
#include "engine/random_source.h"
#include "engine/world.h"
#include "guests/guest_controller.h"
#include "guests/guest_root.h"
#include "kitchen/purchase_bar.h"
#include "pieces/food_item.h"
#include "sdk/tga_event.h"

namespace snackboard {

void GameRoot::InitTutorial() {
    bool done = GetWorld().services.store->GetInt(keys::kTutorialShow.name, keys::kTutorialShow.defaultValue) != 0;
    isGameReady = done;
    isOpenMerge = done;
    isOpenClick = done;
    tutorialState = 0;
}

void GameRoot::OpenClick() {
    if (!isOpenClick) Log::Info("tutorial: a guest is at the counter, the purchase button opens");
    isOpenClick = true;
    if (purchaseBar) purchaseBar->PlayTutorialAnim();
}

std::pair<FoodItem*, FoodItem*> GameRoot::TutorialMergePair() const {
    // The kitchen puts the tutorial's two pieces into the lowest free cells: row 0, columns 0
    // and 1 on a fresh board. When those cells were taken or locked the pieces landed further on,
    // so look for the first two equal pieces in cell order instead of fixed cells.
    std::vector<FoodItem*> pieces;
    for (const auto& row : foodItems) {
        for (const auto& slot : row) {
            if (FoodItem* food = slot.Get()) pieces.push_back(food);
        }
    }
    for (size_t a = 0; a < pieces.size(); ++a) {
        for (size_t b = a + 1; b < pieces.size(); ++b) {
            const FoodInfo& x = pieces[a]->info;
            const FoodInfo& y = pieces[b]->info;
            if (x.type == y.type && x.level == y.level && x.level < FoodItem::TopLevel()) return {pieces[b], pieces[a]};
        }
    }
    return {nullptr, nullptr};
}

void GameRoot::OpenMerge() {
    if (isOpenMerge) return;
    TGAEvent::LogCustomEvent("guide_step", "guideID", 0);
    // The later piece shows its ghost gliding onto the earlier one: drag this there.
    auto [mover, target] = TutorialMergePair();
    if (mover && target) {
        mover->PlayMergeTutorialAnim(target);
    } else {
        Log::Warning("tutorial: no two equal pieces on the board to show the merge with");
    }
    isOpenMerge = true;
    tutorialState = 1;
    Log::Info("tutorial: both pieces are on the board, the board opens for the merge");
}

void GameRoot::SkipTutorialWithoutRoom() {
    if (isGameReady) return;
    const size_t room = GetEmptyCheckerList().size();
    if (room >= 2) return;
    Log::Warning(
        "tutorial: {} free open cell(s) on the board at a first start, and its two pieces need two; "
        "the tutorial is skipped and the game is ready",
        room);
    isGameReady = true;
    isOpenMerge = true;
    isOpenClick = true;
    tutorialState = 0;
    // Lasting with the store's next save, like a completed tutorial.
    GetWorld().services.store->SetInt(keys::kTutorialShow.name, 1);
}

void GameRoot::TutorialMergeDone(FoodItem* merged) {
    if (isGameReady || tutorialState != 1) return;
    TGAEvent::LogCustomEvent("guide_step", "guideID", 1);
    tutorialState = 2;
    Log::Info("tutorial: merged, the guest is next");
    StopTutorialGhosts();
    GuestController* guest = mGuestRoot ? mGuestRoot->curGuest.Get() : nullptr;
    if (merged && guest) merged->PlayGuestTutorialAnim(guest);
}

bool GameRoot::TutorialFeedDone() {
    if (isGameReady || !isOpenMerge || tutorialState != 2) return false;
    TGAEvent::LogCustomEvent("guide_step", "guideID", 2);
    tutorialState = 0;
    isGameReady = true;
    StopTutorialGhosts();
    // No save of its own: the feed that follows commits it with the board.
    GetWorld().services.store->SetInt(keys::kTutorialShow.name, 1);
    Log::Info("tutorial: complete, the game is ready");
    return true;
}

void GameRoot::ForEachTutorialPiece(const std::function<void(FoodItem&)>& visit) {
    for (auto& row : foodItems) {
        for (auto& slot : row) {
            if (slot) visit(*slot);
        }
    }
    // The held piece has left the grid when it is fed.
    if (draggingFood &&
        !(draggingFood->row >= 0 && draggingFood->row < rows && draggingFood->col >= 0 && draggingFood->col < columns &&
          foodItems[draggingFood->row][draggingFood->col] == draggingFood)) {
        visit(*draggingFood);
    }
}

void GameRoot::StopTutorialGhosts() {
    ForEachTutorialPiece([](FoodItem& food) { food.StopGhost(); });
}

void GameRoot::HideTutorialGuides(bool hidden) {
    ForEachTutorialPiece([hidden](FoodItem& food) { food.SetGhostHidden(hidden); });
}

void GameRoot::CheckHint() {
    if (GetWorld().time.now - lastOprationTime > kHintIdleSeconds && !isHintAnimPlaying) PlayHintAnimation();
}

namespace {

// Only two pieces of one type and level below the top merge: nothing else is worth a shake.
std::pair<int, int> LowestMergeablePair(const std::array<std::array<Ref<FoodItem>, 4>, 3>& board) {
    std::pair<int, int> best{-1, -1};  // type, level
    std::vector<const FoodInfo*> seen;
    for (const auto& row : board) {
        for (const auto& slot : row) {
            const FoodItem* food = slot.Get();
            if (!food || food->info.level < 0 || food->info.level >= FoodInfo::maxLevel) continue;
            const FoodInfo& info = food->info;
            bool paired = std::any_of(seen.begin(), seen.end(), [&](const FoodInfo* other) {
                return other->type == info.type && other->level == info.level;
            });
            if (paired && (best.second < 0 || info.level < best.second)) best = {info.type, info.level};
            seen.push_back(&info);
        }
    }
    return best;
}

}  // namespace

int GameRoot::GetHintLevel() const { return LowestMergeablePair(foodItems).second; }

void GameRoot::PlayHintAnimation() {
    auto [type, level] = LowestMergeablePair(foodItems);
    lastHintType = type;
    lastHintLevel = level;
    lastOprationTime = static_cast<float>(GetWorld().time.now);
    // Without a pair the hint ends at once: the board is looked at again after the next idle
    // spell, so a pair made by a purchase gets its hint without waiting for a merge.
    if (lastHintLevel == -1) {
        isHintAnimPlaying = false;
        return;
    }
    isHintAnimPlaying = true;
    std::vector<FoodItem*> candidates;
    for (const auto& row : foodItems) {
        for (const auto& slot : row) {
            FoodItem* food = slot.Get();
            if (food && food->info.level == lastHintLevel && food->info.type == lastHintType) {
                candidates.push_back(food);
            }
        }
    }
    RandomSource* random = GetWorld().services.random.get();
    for (int shaken = 0; shaken < 2 && !candidates.empty(); ++shaken) {
        int n = static_cast<int>(candidates.size());
        int pick = random ? random->Range(0, n) : 0;
        candidates[static_cast<size_t>(pick)]->PlayHintAnimation();
        candidates.erase(candidates.begin() + pick);
    }
    InvokeExt([this] { isHintAnimPlaying = false; }, kHintSeconds);
}

void GameRoot::UpdateAnimState() {
    if (!isHintAnimPlaying || lastHintLevel < 0) return;
    for (const auto& row : foodItems) {
        for (const auto& slot : row) {
            FoodItem* food = slot.Get();
            if (food && food->info.level == lastHintLevel && food->info.type == lastHintType) {
                food->PlayHintAnimation();
            }
        }
    }
}

bool GameRoot::HandleMessage(const std::string& method, const std::string& argument) {
    // The hint one second after a merge is called by its name.
    if (method == "PlayHintAnimation") {
        PlayHintAnimation();
        return true;
    }
    return Behaviour<GameRoot>::HandleMessage(method, argument);
}

}  // namespace snackboard
