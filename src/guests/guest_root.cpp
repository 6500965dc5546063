// GuestRoot: unlocking, the one-second timer and special queue, creating and walking in a guest, the bonus and the next
// guest.
#include "guests/guest_root.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "core/game_root.h"
#include "engine/box_area.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/random_source.h"
#include "engine/ref_remapper.h"
#include "engine/skeleton_animation.h"
#include "engine/world.h"
#include "guests/ani_name.h"
#include "guests/guest_controller.h"
#include "pieces/food_item.h"

namespace snackboard {

// Keeps one guest at a time at the counter and decides who comes next. Init stores the guest
// table, LoadData fills the lists and brings the first guest, and CreateGuest and EnterAnim walk
// it in before GuestController takes over. When that guest has walked out it calls GuestExit,
// which serves the special queue before the general rotation, while GameTimer adds to that queue
// once a second. The lists hold pointers into mAllGuestInfo, so that table must not change without
// rebuilding them. The touch checks depend on curGuest, clientCollider and isEntering being
// updated together.
void GuestRoot::VisitRefs(RefRemapper& remap) { remap(mGame)(curGuest)(clientCollider); }

void GuestRoot::Init(GameRoot* game, const std::vector<GuestInfo>& guestInfo) {
    mGame = game;
    mAllGuestInfo = guestInfo;
    // The lists point into the table just stored.
    mGuestInfo.clear();
    mGeneralGuest.clear();
    mSpecialGuest.clear();
    // A new table gives every guest another try, and lets the lack of guests be reported again.
    brokenGuests.clear();
    reportedNoGuest = false;
    gameNum = 0;
    LoadData();
    StartRoutine(GameTimer());
}

bool GuestRoot::IsUnlocked(int guestId) const {
    return std::any_of(mGuestInfo.begin(), mGuestInfo.end(), [&](const GuestInfo* g) { return g->id == guestId; });
}

// Unlocking an id twice adds nothing. Type 0 guests also join the end of the rotation, where
// DrawFromRotation(1) passes over the newest one while others are available. Other types stay in
// mGuestInfo only, where CheckSpecialGuest looks for type 1.
void GuestRoot::UnGuestLock(int guestId) {
    for (const GuestInfo& record : mAllGuestInfo) {
        if (record.id == guestId && !IsUnlocked(record.id)) mGuestInfo.push_back(&record);
    }
    for (const GuestInfo* guest : mGuestInfo) {
        if (guest->type != 0 || brokenGuests.count(guest->id)) continue;
        if (std::find(mGeneralGuest.begin(), mGeneralGuest.end(), guest) == mGeneralGuest.end()) {
            mGeneralGuest.push_back(guest);
        }
    }
}

void GuestRoot::LoadData() {
    if (mGame) {
        const auto& levels = mGame->levelInfoList;
        size_t count = levels.size();
        if (!isDebug) {
            // Level entries count from 0, so a player at level 2 unlocks entries 0, 1 and 2. A
            // negative level counts as 0, and isDebug unlocks the whole list.
            int reached = std::max(0, mGame->PlayerLevel());
            count = std::min(count, static_cast<size_t>(reached) + 1);
        }
        for (size_t k = 0; k < count; ++k) {
            for (int id : levels[k].unlockClientID) UnGuestLock(id);
        }
    }
    auto record = [&](int id) -> const GuestInfo* {
        for (const GuestInfo& g : mAllGuestInfo) {
            if (g.id == id) return &g;
        }
        return nullptr;
    };
    // Saved ids are turned back into table pointers in their old order; an id the table no longer
    // has is dropped. The queue is then cleared so it is used only once.
    for (int id : returningQueue) {
        if (const GuestInfo* queued = record(id)) mSpecialGuest.push_back(queued);
    }
    returningQueue.clear();
    // Back where it stood, before any draw; a broken template falls back to the draw in BringGuest.
    const GuestInfo* first = returningGuestId ? record(*returningGuestId) : nullptr;
    returningGuestId.reset();
    // Without a returning guest the rotation decides. If that is empty too, the first record of
    // the table comes even if it is not unlocked, and only an empty table leaves first null.
    if (!first && !mGeneralGuest.empty()) {
        first = DrawFromRotation(1);
    } else if (!first && !mAllGuestInfo.empty()) {
        first = &mAllGuestInfo.front();
    }
    BringGuest(first);
}

const GuestInfo* GuestRoot::DrawFromRotation(size_t excludeLast) {
    if (mGeneralGuest.empty()) return nullptr;
    // The last `excludeLast` entries are never drawn, unless that would leave nothing.
    int n = static_cast<int>(mGeneralGuest.size());
    // With four guests and excludeLast 1 the draw covers indexes 0 to 2. With a single guest, 1 -
    // 1 would leave nothing, so max keeps that guest drawable.
    int candidates = std::max(1, n - static_cast<int>(excludeLast));
    int r = GetWorld().services.random->Range(0, candidates);
    return mGeneralGuest[r];
}

Routine GuestRoot::GameTimer() {
    co_await WaitSeconds{1};
    for (;;) {
        CheckSpecialGuest();
        co_await WaitSeconds{1};
    }
}

// gameNum counts seconds, so a type 1 guest with cd 30 is queued at 30, 60, 90 and so on, even if
// it is already waiting. A cd of 0 is skipped, which also keeps the modulo from dividing by zero.
// The loop only appends, so a changed size means someone joined and the counter state is worth
// saving.
void GuestRoot::CheckSpecialGuest() {
    ++gameNum;
    const size_t waiting = mSpecialGuest.size();
    for (const GuestInfo* guest : mGuestInfo) {
        if (guest->type != 1 || guest->cd == 0 || brokenGuests.count(guest->id)) continue;
        if (gameNum % guest->cd == 0) mSpecialGuest.push_back(guest);
    }
    if (mSpecialGuest.size() != waiting && mGame) mGame->SaveCounterState();
}

int GuestRoot::getCoinAdditionResult(int coin, int exp) const {
    (void)exp;  // the bonus is a share of the coins alone
    if (!curGuest || curGuest->mGuestInfo.addition == 0) return coin;
    // The addition is a percentage: 15 coins with addition 10 give 15 * 110 / 100 = 16, the
    // fraction being cut off. The product is formed in 64 bits so it cannot overflow before the
    // clamp.
    int64_t paid = static_cast<int64_t>(coin) * (100 + static_cast<int64_t>(curGuest->mGuestInfo.addition)) / 100;
    paid = std::clamp<int64_t>(paid, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max());
    return static_cast<int>(paid);
}

bool GuestRoot::checkTouchGuest(const BoxArea* hitCollier) const {
    if (!curGuest || isEntering) return false;
    // A guest holding a food is busy before its first chew and between chews too: a second food
    // handed over then would push the first one out of its hands, eaten by nobody.
    if (curGuest->isActing || curGuest->isExiting || curGuest->foodItem) return false;
    if (!clientCollider || !hitCollier) return false;
    return hitCollier->IsTouching(*clientCollider);
}

bool GuestRoot::checkTouchGuest(const Ref<BoxArea>& hitCollier) const { return checkTouchGuest(hitCollier.Get()); }

// True only for a guest occupied with a food, so it cannot hold together with checkTouchGuest.
// During a reaction foodItem is already empty, but isActing is still set and EatenStage stays
// above 0 until DoFinishEating.
bool GuestRoot::TouchesBusyGuest(const BoxArea* hitCollier) const {
    if (!curGuest || isEntering || curGuest->isExiting) return false;
    if (!curGuest->isActing && !curGuest->foodItem) return false;
    // Busy with a food (chewing it or reacting to it), not with a frown at a wrong one.
    if (!curGuest->foodItem && curGuest->EatenStage() == 0) return false;
    return clientCollider && hitCollier && hitCollier->IsTouching(*clientCollider);
}

// A missing template returns false before any member changes, so callers can simply try another
// guest.
bool GuestRoot::CreateGuest(const GuestInfo& info) {
    GameObject* prefab = GetWorld().FindTemplate(info.path);
    if (!prefab || !prefab->GetComponent<GuestController>()) {
        Log::Error("guest {}: no guest template at \"{}\"; this guest is skipped", info.id, info.path);
        return false;
    }
    if (prefab->ActiveSelf()) {
        // An active clone wakes inside Instantiate, before it knows which guest it is.
        Log::Warning("guest template \"{}\" is stored active; its clone is woken early", info.path);
    }
    isEntering = true;
    isAllRequestOK = false;  // the new guest has eaten nothing yet
    GameObject* clone = GetWorld().Instantiate(*prefab, Owner());
    // Keeps the clone asleep until EnterAnim activates it, by which time mGuestInfo is filled in
    // for Awake and the idle timer.
    clone->SetActive(false);
    GuestController* guest = clone->GetComponent<GuestController>();
    curGuest = guest;
    Vec3 placed = clone->Position();
    // Must happen before EnterAnim starts, as that routine reads this height and keeps it for the
    // whole walk.
    clone->SetPosition({placed.x, placed.y - kDropBelowTemplate, placed.z});
    clientCollider = guest->mouseCollider;
    guest->mGuestInfo = info;
    StartRoutine(EnterAnim());
    if (mGame) mGame->SaveCounterState();
    return true;
}

Routine GuestRoot::EnterAnim() {
    // The routine keeps its own Ref and tests it after each wait, because the guest can be
    // destroyed in the meantime.
    Ref<GuestController> guest = curGuest;
    if (!guest) co_return;
    GameObject& object = guest->gameObject();
    const float y = object.Position().y;
    lookAt({20, 0, 0});
    object.SetActive(true);
    object.SetPosition({kEnterStartX, y, 0});
    co_await WaitSeconds{kEnterDelay};
    if (!guest) co_return;
    if (guest->rigAnim) guest->rigAnim->SetAnimation(0, AniName::enterName, true);
    GetWorld().tweens.Move(&object, {0, y, 0}, kWalkSeconds).SetLink(guest.Get());
    co_await WaitSeconds{kWalkSeconds};
    if (!guest) co_return;
    lookAt({0, 0, 0});
    if (guest->rigAnim) guest->rigAnim->SetAnimation(0, AniName::firstIdleName, true);
    if (mGame && !mGame->isGameReady) mGame->OpenClick();
    // Cleared before the callback, so a touch check made from there already sees a guest that can
    // be served. OnInit waits until now because it starts the state routine, whose idle animation
    // would replace the walk.
    isEntering = false;
    guest->OnInit(this);
    if (onEnterEndCallback) {
        auto callback = onEnterEndCallback;
        callback();
    }
}

void GuestRoot::lookAt(Vec3 pos) {
    if (!curGuest || !curGuest->watchFollower) return;
    // A glide back to rest still running would pull the point away again.
    GetWorld().tweens.KillTweensOf(curGuest->watchFollower.Get());
    curGuest->watchFollower->SetPosition(pos);
}

void GuestRoot::resetLook() {
    if (curGuest) curGuest->RestoreWatchFollower();
}

void GuestRoot::GuestIdle() {
    if (curGuest) curGuest->curState = AnimState::Idle;
}

void GuestRoot::GuestEat(bool allRequestOK, FoodItem* food) {
    // Read again only when the eating is over: DoFinishEating then sends the guest off if it is
    // true, or back to Idle if not.
    isAllRequestOK = allRequestOK;
    if (curGuest) curGuest->SetElt(food);
}

void GuestRoot::GuestEat(bool allRequestOK, const Ref<FoodItem>& food) { GuestEat(allRequestOK, food.Get()); }

void GuestRoot::GuestExit(GuestInfo guest) {
    curGuest.Reset();
    clientCollider.Reset();
    isEntering = false;
    while (!mSpecialGuest.empty()) {
        const GuestInfo* next = mSpecialGuest.front();
        // Removed before the attempt, since ForgetBrokenGuest may erase more entries of the same
        // id. The pointer stays usable because it refers to the table, not to the queue.
        mSpecialGuest.erase(mSpecialGuest.begin());
        if (CreateGuest(*next)) return;
        ForgetBrokenGuest(next->id);
    }
    if (mGeneralGuest.size() <= 1) {
        BringGuest(mGeneralGuest.empty() ? nullptr : mGeneralGuest.front());
        return;
    }
    auto it =
        std::find_if(mGeneralGuest.begin(), mGeneralGuest.end(), [&](const GuestInfo* g) { return g->id == guest.id; });
    const GuestInfo* left = nullptr;
    if (it != mGeneralGuest.end()) {
        left = *it;
        mGeneralGuest.erase(it);
    }
    // With A, B, C, D in rotation and B leaving, the draw is between A and C, and the order
    // becomes A, C, D, B. If A comes and leaves next, B is last and is passed over, so a guest
    // does not return right after a single other one while enough are left.
    const GuestInfo* next = DrawFromRotation(1);
    // Only a guest taken out of the rotation goes back in: a special guest never stood in it.
    if (left) mGeneralGuest.push_back(left);
    BringGuest(next);
}

// Ends because each failed guest is struck from the rotation, and DrawFromRotation returns null
// once that is empty. A null preferred guest goes straight to NoGuestCanCome.
bool GuestRoot::BringGuest(const GuestInfo* preferred) {
    const GuestInfo* next = preferred;
    while (next) {
        if (CreateGuest(*next)) return true;
        ForgetBrokenGuest(next->id);
        next = DrawFromRotation(1);
    }
    NoGuestCanCome();
    return false;
}

void GuestRoot::ForgetBrokenGuest(int guestId) {
    // Remembering the id keeps UnGuestLock and CheckSpecialGuest from adding the guest again; it
    // stays in mGuestInfo and still counts as unlocked.
    brokenGuests.insert(guestId);
    auto broken = [&](const GuestInfo* g) { return g->id == guestId; };
    mGeneralGuest.erase(std::remove_if(mGeneralGuest.begin(), mGeneralGuest.end(), broken), mGeneralGuest.end());
    mSpecialGuest.erase(std::remove_if(mSpecialGuest.begin(), mSpecialGuest.end(), broken), mSpecialGuest.end());
}

void GuestRoot::NoGuestCanCome() {
    // With these cleared, both touch checks answer false while the counter is empty.
    curGuest.Reset();
    clientCollider.Reset();
    isEntering = false;
    if (reportedNoGuest) return;
    reportedNoGuest = true;
    Log::Error("guests: no guest can come to the counter; the board stays playable");
}

}  // namespace snackboard
