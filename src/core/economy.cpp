// GameRoot's economy: stored counters, their animations, the screen refresh, feeding and rewards.
#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <tuple>

#include "core/economy_rules.h"
#include "core/game_root.h"
#include "engine/box_area.h"
#include "engine/game_object.h"
#include "engine/key_value_store.h"
#include "engine/kinematic_body.h"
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
#include "pieces/level_up_banner.h"
#include "sdk/tga_event.h"
#include "util/number_text.h"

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

// Asks the store again only when the store object or its revision differs from the last read. The
// key is not part of the test, so each counter needs a CounterRead of its own.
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

// Slot 0 of counterReads belongs to the coins, 1 to the experience and 2 to the player level.
// Sharing a slot would return one counter's value for another.
int GameRoot::Coin() const { return ReadCounter(keys::kCoin, counterReads[0]); }

void GameRoot::SetCoin(int value) {
    value = BoundedAmount(value);
    const int shownFrom = Coin();
    GetWorld()
        .tweens
        .IntTo([shownFrom] { return shownFrom; },
               [this](int v) {
                   if (coinTxt) coinTxt->SetText(CoinCounterText(v));
               },
               value, 1.0f)
        .SetLink(this);
    PutProgress(keys::kCoin, value);
}

int GameRoot::Exp() const { return ReadCounter(keys::kExp, counterReads[1]); }

void GameRoot::SetExp(int value) {
    value = BoundedAmount(value);
    const int oldExp = Exp();
    const float p0 = ShownProgressFromExp(oldExp);
    const float p1 = ShownProgressFromExp(value);
    const int fromLevel = GetPlayerLevelFromExp(oldExp);
    const int toLevel = GetPlayerLevelFromExp(value);
    const int lastLevel = static_cast<int>(levelInfoList.size()) - 1;
    TweenManager& tweens = GetWorld().tweens;
    auto setBar = [this](float v) {
        if (expProgressBar) expProgressBar->SetProgress(v);
    };
    // The labels count along with the bar and land on the stored values when it stops; a bar at
    // the last level or one that jumps levels without a wrap leaves them to the refresh.
    const int turn = ++expLabelsTurn;
    auto follow = [this, setBar, turn](int level) {
        return [this, setBar, level, turn](float v) {
            setBar(v);
            if (turn == expLabelsTurn) ShowLevelLabelsAt(level, v);
        };
    };
    auto land = [this, turn] {
        if (turn == expLabelsTurn) ShowLevelLabels();
    };
    if (p0 <= p1) {
        const bool counts = fromLevel == toLevel && toLevel < lastLevel && p0 < p1;
        std::function<void(float)> update = setBar;
        if (counts) update = follow(toLevel);
        auto fill = tweens.FloatFromTo(p0, p1, 1.0f, update).SetLink(this);
        if (counts) {
            expLabelsTween = fill.OnComplete(land);
        } else if (fromLevel < toLevel) {
            // No wrap (onto the last level's full bar, or past more than a level): the
            // celebration comes when the bar stops.
            expLabelsTween = fill.OnComplete([this, land, fromLevel, toLevel] {
                CelebrateLevel(fromLevel, toLevel);
                land();
            });
        } else {
            expLabelsTween = TweenHandle{};
        }
    } else {
        // The bar wraps: fill to the end, then from empty to the new fraction, one second in all.
        // Each update of the first part restarts the level-up effect; what shows and sounds of it
        // is the celebration, once, when the bar is full.
        const float span = p1 + 1 - p0;
        auto celebrated = std::make_shared<bool>(false);
        auto toFull = follow(fromLevel);
        auto fillUp =
            tweens.FloatFromTo(p0, 1, (1 - p0) / span, [this, toFull, celebrated, fromLevel, toLevel](float v) {
                toFull(v);
                if (v >= 1 && !*celebrated) {
                    *celebrated = true;
                    CelebrateLevel(fromLevel, toLevel);
                }
            });
        auto fillNew = tweens.FloatFromTo(0, p1, p1 / span, follow(toLevel));
        expLabelsTween = tweens.CreateSequence().Append(fillUp).Append(fillNew).OnComplete(land).SetLink(this);
    }
    PutProgress(keys::kExp, value);
}

void GameRoot::ShowLevelLabels() {
    const int level = DisplayLevel();
    if (playerLevelTxt) playerLevelTxt->SetText(std::to_string(level + 1));
    if (expUpdateTxt && level == static_cast<int>(levelInfoList.size()) - 1) {
        expUpdateTxt->SetText("MAX");
    } else if (expUpdateTxt) {
        const int width = level < static_cast<int>(levelInfoList.size()) ? levelInfoList[level].levelupExp : 0;
        expUpdateTxt->SetText(fmt::format("{}/{}", ExpWithinLevel(levelInfoList, level, Exp()), width));
    }
}

void GameRoot::ShowLevelLabelsAt(int level, float progress) {
    if (level < 0 || level >= static_cast<int>(levelInfoList.size())) return;
    const int width = levelInfoList[level].levelupExp;
    if (playerLevelTxt) playerLevelTxt->SetText(std::to_string(level + 1));
    if (expUpdateTxt && level == static_cast<int>(levelInfoList.size()) - 1) {
        expUpdateTxt->SetText("MAX");
    } else if (expUpdateTxt) {
        const int gained = static_cast<int>(std::lround(std::clamp(progress, 0.0f, 1.0f) * static_cast<float>(width)));
        expUpdateTxt->SetText(fmt::format("{}/{}", gained, width));
    }
}

void GameRoot::CelebrateLevel(int fromLevel, int level) {
    // The overlay channel: the reward's "gold_get" on the effect channel plays on to its end.
    if (AudioManager* audio = AudioManager::Instance()) {
        if (audio->soundOn && std::find(audio->clips.begin(), audio->clips.end(), "levelup") != audio->clips.end()) {
            audio->PlaySoundOnce("levelup");
        }
    }
    if (!levelUpBanner || level < 0 || level >= static_cast<int>(levelInfoList.size())) return;
    LevelUpBanner::Unlocks unlocks;
    for (int id : levelInfoList[level].unlockClientID) {
        auto guest =
            std::find_if(guestInfoList.begin(), guestInfoList.end(), [id](const GuestInfo& g) { return g.id == id; });
        if (guest != guestInfoList.end()) {
            unlocks.guestFaces.push_back(LevelUpBanner::FaceSpriteOf(guest->path));
        }
    }
    for (const auto& cell : checkerInfoList) {
        if (cell && cell->isLocked && cell->unlockLevel > fromLevel && cell->unlockLevel <= level)
            ++unlocks.cellsForSale;
    }
    levelUpBanner->Show(level + 1, unlocks);
}

int GameRoot::PlayerLevel() const { return ReadCounter(keys::kPlayerLevel, counterReads[2]); }

void GameRoot::SetPlayerLevel(int value) { PutProgress(keys::kPlayerLevel, value); }

int GameRoot::GetPlayerLevelFromExp(int exp) const { return PlayerLevelFromExp(levelInfoList, exp); }

float GameRoot::GetProgressFromExp(int exp) const { return ProgressFromExp(levelInfoList, exp); }

bool GameRoot::IsAtLastLevel(int exp) const {
    return !levelInfoList.empty() && GetPlayerLevelFromExp(exp) == static_cast<int>(levelInfoList.size()) - 1;
}

float GameRoot::ShownProgressFromExp(int exp) const {
    // At the last level nothing is left to fill: the bar stands full under "MAX".
    return IsAtLastLevel(exp) ? 1.0f : GetProgressFromExp(exp);
}

// Limits the stored level to the rows of the level table for display and leaves the store as it
// is. With 10 rows a stored 12 gives 9, and a negative level gives 0. With an empty table a
// positive level passes unchanged, so UpdateUI tests the range again before indexing.
int GameRoot::DisplayLevel() const {
    const int stored = PlayerLevel();
    const int last = static_cast<int>(levelInfoList.size()) - 1;
    int level = stored;
    if (last >= 0 && stored > last) level = last;
    if (stored < 0) level = 0;
    // Every screen refresh comes through here, so the flag limits the warning to one.
    if (level != stored && !levelClampLogged) {
        levelClampLogged = true;
        Log::Warning("player level {} is outside the level table ({} rows); showing level {}", stored,
                     levelInfoList.size(), level + 1);
    }
    return level;
}

void GameRoot::UpdateUI() {
    if (coinTxt) coinTxt->SetText(CoinCounterText(Coin()));
    // While the experience bar fills, it sets the level labels itself and ends on these values.
    if (!expLabelsTween.IsActive()) ShowLevelLabels();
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
    DoRewardSparks(coinPrefab.Get(), coinIcon.Get(),
                   BurstIconCount(coin, kCoinBurstUnit, kCoinBurstCap) - GetFlyCoinCount(coin));
    DoRewardSparks(expPrefab.Get(), expIcon.Get(),
                   BurstIconCount(exp, kExpBurstUnit, kExpBurstCap) - GetFlyExpCount(exp));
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
    SetExp(BoundedAmount(int64_t{Exp()} + exp));
    SetCoin(BoundedAmount(int64_t{Coin()} + coin));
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

// Sends count icons from the pivot to the target and returns the length of one flight, 0.3 + 0.5 +
// 0.6 = 1.4 seconds. The icons start together, so their number does not change it, and the same
// time is returned when nothing can fly.
float GameRoot::DoExpCoinFlyAnimation(GameObject* prefab, GameObject* target, int count) {
    constexpr float kFlight = 0.3f + 0.5f + 0.6f;
    if (!prefab || !target || !canvas) return kFlight;
    // The starting point hangs on the target's object name; any name other than "ExpIcon" starts
    // at the coin pivot.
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
        // Icons spread to alternate sides: i = 0, 1, 2, 3 adds 0, -1, 2, -3 to x, so they do not
        // lie on top of each other.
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
                // The icon is removed before the target is tested, so it does not stay on the
                // canvas when the target has gone.
                if (iconRef) iconRef->GetWorld().Destroy(iconRef.Get());
                if (!targetRef) return;
                if (auto* anim = targetRef->GetComponent<UiAnimation>()) anim->Play("Popup");
            })
            .SetLink(icon);
    }
    return kFlight;
}

void GameRoot::DoRewardSparks(GameObject* prefab, GameObject* target, int count) {
    if (!prefab || !target || !canvas || count <= 0) return;
    GameObject* pivot = target->Name() == "ExpIcon" ? expFlyPivot.Get() : coinFlyPivot.Get();
    if (!pivot) return;
    World& world = GetWorld();
    const Vec3 p = pivot->Position();
    const Vec3 end = target->Position();
    const std::string name = prefab->Name() == "ExpFly" ? "ExpSpark" : "CoinSpark";
    Ref<GameObject> targetRef(target);
    for (int i = 0; i < count; ++i) {
        GameObject* icon = world.Instantiate(*prefab, canvas.Get());
        icon->SetName(name);
        icon->SetPosition(p);
        icon->SetLocalScale({0, 0, 0});
        // A fan around the pivot, wider for more icons; each leaves a moment after the one before.
        const float angle = 3.14159265f * (0.15f + 0.7f * (static_cast<float>(i) + 0.5f) / static_cast<float>(count));
        const float reach = 1.2f + 0.35f * static_cast<float>(i % 3);
        const Vec3 q{p.x + reach * std::cos(angle) * 1.4f, p.y + reach * std::sin(angle) * 0.8f - 0.6f, p.z};
        const float stagger = 0.03f * static_cast<float>(i);
        const float size = 0.75f + 0.2f * static_cast<float>(i % 2);
        Ref<GameObject> iconRef(icon);
        world.tweens.CreateSequence()
            .AppendInterval(stagger)
            .Append(world.tweens.Scale(icon, size, 0.3f).SetEase(Ease::OutBack))
            .Join(world.tweens.Move(icon, q, 0.3f).SetEase(Ease::OutQuad))
            .AppendInterval(0.5f - stagger)
            .Append(world.tweens.Path(icon, {end}, 0.6f, 10))
            .Join(world.tweens.Scale(icon, 0.25f, 0.6f))
            .AppendCallback([iconRef] {
                if (iconRef) iconRef->GetWorld().Destroy(iconRef.Get());
            })
            .SetLink(icon);
    }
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
