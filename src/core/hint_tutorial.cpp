// GameRoot's guides: the idle hint that shakes a pair, and the steps that open the game to a new player.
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
            if (x.type == y.type && x.level == y.level && x.level < FoodInfo::maxLevel) return {pieces[b], pieces[a]};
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

void GameRoot::TutorialMergeDone(FoodItem* merged) {
    if (isGameReady || tutorialState != 1) return;
    TGAEvent::LogCustomEvent("guide_step", "guideID", 1);
    tutorialState = 2;
    Log::Info("tutorial: merged, the guest is next");
    GuestController* guest = mGuestRoot ? mGuestRoot->curGuest.Get() : nullptr;
    if (merged && guest) merged->PlayGuestTutorialAnim(guest);
}

bool GameRoot::TutorialFeedDone() {
    if (isGameReady || !isOpenMerge || tutorialState != 2) return false;
    TGAEvent::LogCustomEvent("guide_step", "guideID", 2);
    tutorialState = 0;
    isGameReady = true;
    // No save of its own: the feed that follows commits it with the board.
    GetWorld().services.store->SetInt(keys::kTutorialShow.name, 1);
    Log::Info("tutorial: complete, the game is ready");
    return true;
}

void GameRoot::CheckHint() {
    if (GetWorld().time.now - lastOprationTime > kHintIdleSeconds && !isHintAnimPlaying) PlayHintAnimation();
}

int GameRoot::GetHintLevel() const {
    if (FoodInfo::maxLevel < 0) return -1;
    std::vector<int> count(static_cast<size_t>(FoodInfo::maxLevel) + 1, 0);
    for (const auto& row : foodItems) {
        for (const auto& slot : row) {
            const FoodItem* food = slot.Get();
            if (!food || food->info.level < 0 || food->info.level > FoodInfo::maxLevel) continue;
            ++count[static_cast<size_t>(food->info.level)];
        }
    }
    for (size_t level = 0; level < count.size(); ++level) {
        if (count[level] >= 2) return static_cast<int>(level);
    }
    return -1;
}

void GameRoot::PlayHintAnimation() {
    isHintAnimPlaying = true;
    lastHintLevel = GetHintLevel();
    // Without a pair the flag stays on: no idle hint until a later call (the one after the next
    // merge) finds a pair and schedules the flag's end.
    if (lastHintLevel == -1) return;
    std::vector<FoodItem*> candidates;
    for (const auto& row : foodItems) {
        for (const auto& slot : row) {
            FoodItem* food = slot.Get();
            if (food && food->info.level == lastHintLevel) candidates.push_back(food);
        }
    }
    RandomSource* random = GetWorld().services.random.get();
    for (int shaken = 0; shaken < 2 && !candidates.empty(); ++shaken) {
        int n = static_cast<int>(candidates.size());
        int pick = random ? random->Range(0, n) : 0;
        candidates[static_cast<size_t>(pick)]->PlayHintAnimation();
        candidates.erase(candidates.begin() + pick);
    }
    lastOprationTime = static_cast<float>(GetWorld().time.now);
    InvokeExt([this] { isHintAnimPlaying = false; }, kHintSeconds);
}

void GameRoot::UpdateAnimState() {
    if (!isHintAnimPlaying || lastHintLevel < 0) return;
    for (const auto& row : foodItems) {
        for (const auto& slot : row) {
            FoodItem* food = slot.Get();
            if (food && food->info.level == lastHintLevel) food->PlayHintAnimation();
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
