// GameRoot's economy: stored counters, their animations, the screen refresh, feeding and rewards.
#include <fmt/format.h>

#include <string>
#include <tuple>

#include "core/economy_rules.h"
#include "core/game_root.h"
#include "engine/box_area.h"
#include "engine/game_object.h"
#include "engine/kinematic_body.h"
#include "engine/key_value_store.h"
#include "engine/log.h"
#include "engine/sequence.h"
#include "engine/text.h"
#include "engine/ui_animation.h"
#include "engine/world.h"
#include "guests/guest_root.h"
#include "kitchen/purchase_bar.h"
#include "kitchen/request_bar.h"
#include "pieces/audio_manager.h"
#include "pieces/checker.h"
#include "pieces/food_item.h"
#include "pieces/image_progress_bar.h"
#include "sdk/tga_event.h"

namespace snackboard {

namespace {

// The store takes its keys as strings; the level's name is too long to sit inside one, so reads
// (several a frame) reuse one buffer per thread instead of allocating.
int Get(const World& world, IntKey key) {
    thread_local std::string name;
    name.assign(key.name);
    return world.services.store->GetInt(name, key.defaultValue);
}

void PlayGeneral(const char* clip) {
    if (AudioManager* audio = AudioManager::Instance()) audio->PlaySoundByName(clip);
}

void PlayEffect(const char* clip) {
    if (AudioManager* audio = AudioManager::Instance()) audio->PlaySoundByNameEffect(clip);
}

}  // namespace

int GameRoot::ReadCounter(IntKey key, CounterRead& read) const {
    const KeyValueStore* store = GetWorld().services.store.get();
    const uint64_t revision = store->Revision();
    if (read.store != store || read.revision != revision) {
        read.value = Get(GetWorld(), key);
        read.store = store;
        read.revision = revision;
    }
    return read.value;
}

int GameRoot::Coin() const { return ReadCounter(keys::kCoin, counterReads[0]); }

void GameRoot::SetCoin(int value) {
    const int shownFrom = Coin();
    GetWorld()
        .tweens.IntTo([shownFrom] { return shownFrom; },
                      [this](int v) {
                          if (coinTxt) coinTxt->SetText(std::to_string(v));
                      },
                      value, 1.0f)
        .SetLink(this);
    PutProgress(keys::kCoin, value);
}

int GameRoot::Exp() const { return ReadCounter(keys::kExp, counterReads[1]); }

void GameRoot::SetExp(int value) {
    const float p0 = GetProgressFromExp(Exp());
    const float p1 = GetProgressFromExp(value);
    TweenManager& tweens = GetWorld().tweens;
    auto setBar = [this](float v) {
        if (expProgressBar) expProgressBar->SetProgress(v);
    };
    if (p0 <= p1) {
        tweens.FloatFromTo(p0, p1, 1.0f, setBar).SetLink(this);
    } else {
        // The bar wraps: fill to the end, then from empty to the new fraction, one second in all.
        const float span = p1 + 1 - p0;
        auto fillUp = tweens.FloatFromTo(p0, 1, (1 - p0) / span, [setBar](float v) {
            PlayEffect("levelup");
            setBar(v);
        });
        auto fillNew = tweens.FloatFromTo(0, p1, p1 / span, setBar);
        tweens.CreateSequence().Append(fillUp).Append(fillNew).SetLink(this);
    }
    PutProgress(keys::kExp, value);
}

int GameRoot::PlayerLevel() const { return ReadCounter(keys::kPlayerLevel, counterReads[2]); }

void GameRoot::SetPlayerLevel(int value) { PutProgress(keys::kPlayerLevel, value); }

int GameRoot::GetPlayerLevelFromExp(int exp) const { return PlayerLevelFromExp(levelInfoList, exp); }

float GameRoot::GetProgressFromExp(int exp) const { return ProgressFromExp(levelInfoList, exp); }

int GameRoot::DisplayLevel() const {
    const int stored = PlayerLevel();
    const int last = static_cast<int>(levelInfoList.size()) - 1;
    int level = stored;
    if (last >= 0 && stored > last) level = last;
    if (stored < 0) level = 0;
    if (level != stored && !levelClampLogged) {
        levelClampLogged = true;
        Log::Warning("player level {} is outside the level table ({} rows); showing level {}", stored,
                     levelInfoList.size(), level + 1);
    }
    return level;
}

void GameRoot::UpdateUI() {
    if (coinTxt) coinTxt->SetText(std::to_string(Coin()));
    const int level = DisplayLevel();
    if (playerLevelTxt) playerLevelTxt->SetText(std::to_string(level + 1));
    if (expUpdateTxt) {
        const int width = level < static_cast<int>(levelInfoList.size()) ? levelInfoList[level].levelupExp : 0;
        expUpdateTxt->SetText(fmt::format("{}/{}", ExpWithinLevel(levelInfoList, level, Exp()), width));
    }
    for (auto& row : checkerItems) {
        for (auto& cell : row) {
            if (cell) cell->Refresh();
        }
    }
    for (auto& row : foodItems) {
        for (auto& food : row) {
            if (food) food->Refresh();
        }
    }
    if (purchaseBar) purchaseBar->Refresh();
    SaveGameState();
}

void GameRoot::DoEatAction(FoodItem* food) {
    if (!food) return;
    TGAEvent::LogCustomEvent("sale_food", "foodID", food->info.level);
    if (food->row >= 0 && food->row < rows && food->col >= 0 && food->col < columns &&
        foodItems[food->row][food->col] == food) {
        foodItems[food->row][food->col].Reset();
    }
    if (requestBar) requestBar->SetRequestOK(food);
    if (purchaseBar) purchaseBar->Refresh();
    const bool allMet = requestBar ? requestBar->IsAllRequestOK() : false;
    // Owed from the moment the last piece is handed over, so a run that ends while the guest chews
    // or the coins fly still pays it, once.
    if (allMet) owedRewards.push_back(BarReward());
    if (mGuestRoot) mGuestRoot->GuestEat(allMet, food);
    // The piece left the board and its request is ticked: both, with any reward owed, are one moment.
    SaveGameState();
}

void GameRoot::FlyToChecker(FoodItem* food, GameObject* checkerT) {
    if (!food || !checkerT) return;
    auto* cell = checkerT->GetComponent<Checker>();
    auto* body = food->Owner()->GetComponent<KinematicBody>();
    if (!cell) return;
    if (foodItems[cell->row][cell->col]) {
        FlyBack(body);
        return;
    }
    if (foodItems[food->row][food->col] == food) foodItems[food->row][food->col].Reset();
    food->row = cell->row;
    food->col = cell->col;
    food->Owner()->SetName(fmt::format("{}_{}", food->row, food->col));
    foodItems[food->row][food->col] = food;
    food->Owner()->SetParent(checkerT->Parent(), true);
    if (body) {
        Ref<FoodItem> moved(food);
        GetWorld().tweens.LocalMove(food->Owner(), {0, 0, 0}, 0.1f).OnComplete([moved] {
            if (!moved) return;
            moved->ResetSortingOrder();
            PlayGeneral("food_down");
        });
    }
    // Saved like every other change: otherwise a quit puts the piece back where it was.
    SaveGameState();
}

void GameRoot::DoFinishRequest() { StartRoutine(DoFinishRequestRoutine()); }

Routine GameRoot::DoFinishRequestRoutine() {
    InvokeExt([] { PlayEffect("gold_win"); }, 0.2f);
    auto [coin, exp] = BarReward();
    // Each routine pays the oldest reward owed that no other routine has taken: the amounts fixed
    // when the last piece was fed. One started without a feed is owed from here.
    const size_t slot = static_cast<size_t>(rewardsUnderWay++);
    if (slot < owedRewards.size()) {
        std::tie(coin, exp) = owedRewards[slot];
    } else {
        owedRewards.push_back({coin, exp});
    }
    float t = DoExpCoinFlyAnimation(coinPrefab.Get(), coinIcon.Get(), GetFlyCoinCount(coin));
    DoExpCoinFlyAnimation(expPrefab.Get(), expIcon.Get(), GetFlyExpCount(exp));
    if (requestBar) {
        requestBar->Hide();
        requestBar->ResetBar();
    }
    co_await WaitSeconds{t};

    --rewardsUnderWay;
    if (!owedRewards.empty()) owedRewards.erase(owedRewards.begin());
    PayReward(coin, exp);
    // Paid and no longer owed in one commit.
    UpdateUI();
}

void GameRoot::PayReward(int coin, int exp) {
    PlayEffect("gold_get");
    SetExp(Exp() + exp);
    SetCoin(Coin() + coin);
    const int old = PlayerLevel();
    SetPlayerLevel(GetPlayerLevelFromExp(Exp()));
    const int now = PlayerLevel();
    if (now > old && now < static_cast<int>(levelInfoList.size())) {
        for (int id : levelInfoList[now].unlockClientID) {
            if (mGuestRoot) mGuestRoot->UnGuestLock(id);
        }
    }
    if (now >= Get(GetWorld(), keys::kLevelNum)) {
        PutProgress(keys::kLevelNum, now);
        TGAEvent::TrackUserUpdateProperty("level_num", now);
    }
    TGAEvent::TrackSetUserAddProperty("getgold_num", coin);
    TGAEvent::TrackSetUserAddProperty("complete_num", 1);
    TGAEvent::LogCustomEvent("get_gold", "way1", 0);
}

int GameRoot::GetFlyCoinCount(int addCoin) { return FlyCoinCount(addCoin); }

int GameRoot::GetFlyExpCount(int addExp) { return FlyExpCount(addExp); }

float GameRoot::DoExpCoinFlyAnimation(GameObject* prefab, GameObject* target, int count) {
    constexpr float kFlight = 0.3f + 0.5f + 0.6f;
    if (!prefab || !target || !canvas) return kFlight;
    GameObject* pivot = target->Name() == "ExpIcon" ? expFlyPivot.Get() : coinFlyPivot.Get();
    if (!pivot) return kFlight;
    World& world = GetWorld();
    const Vec3 p = pivot->Position();
    const Vec3 end = target->Position();
    Ref<GameObject> targetRef(target);
    for (int i = 0; i < count; ++i) {
        GameObject* icon = world.Instantiate(*prefab, canvas.Get());
        icon->SetPosition(p);
        icon->SetLocalScale({0, 0, 0});
        const float s = i % 2 == 0 ? 1.0f : -1.0f;
        const Vec3 q{2 * p.x + s * static_cast<float>(i), p.y - 1, p.z};
        Ref<GameObject> iconRef(icon);
        world.tweens.CreateSequence()
            .Append(world.tweens.Scale(icon, 1.3f, 0.3f).SetEase(Ease::OutBack))
            .Join(world.tweens.Move(icon, q, 0.3f).SetEase(Ease::OutBack))
            .AppendInterval(0.5f)
            .Append(world.tweens.Path(icon, {end}, 0.6f, 10))
            .Join(world.tweens.Scale(icon, 0.3f, 0.6f))
            .AppendCallback([iconRef, targetRef] {
                if (iconRef) iconRef->GetWorld().Destroy(iconRef.Get());
                if (!targetRef) return;
                if (auto* anim = targetRef->GetComponent<UiAnimation>()) anim->Play("Popup");
            })
            .SetLink(icon);
    }
    return kFlight;
}

void GameRoot::TrackMaxFoodLevel() {
    int highest = -1;
    for (auto& row : foodItems) {
        for (auto& food : row) {
            if (food && food->info.level > highest) highest = food->info.level;
        }
    }
    if (highest < Get(GetWorld(), keys::kMaxFoodNum)) return;
    PutProgress(keys::kMaxFoodNum, highest);
    TGAEvent::TrackUserUpdateProperty("maxfood_num", highest);
}

}  // namespace snackboard
