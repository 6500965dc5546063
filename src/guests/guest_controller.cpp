// GuestController: the state routine, idle timer, chewing and reactions, walk-out and the rig's sounds.
#include "guests/guest_controller.h"

#include "core/game_root.h"
#include "engine/box_area.h"
#include "engine/game_object.h"
#include "engine/image.h"
#include "engine/kinematic_body.h"
#include "engine/log.h"
#include "engine/random_source.h"
#include "engine/ref_remapper.h"
#include "engine/skeleton_animation.h"
#include "engine/world.h"
#include "guests/ani_name.h"
#include "guests/guest_root.h"
#include "pieces/audio_manager.h"
#include "pieces/food_item.h"
#include "pieces/res_mgr.h"

namespace snackboard {

// Runs a guest through a small state machine: other code sets curState, and the OnIdle routine
// plays the matching animation once isActing no longer holds the rig. The rig reports each
// finished animation to OnAnimationComplete, which counts chews, chooses a reaction or returns the
// guest to Idle. Awake must come first, since it hooks up the rig and starts the seconds counter;
// OnInit follows after the walk-in, and until then mGuest is empty and no state is played. A
// leaving guest goes through ExitGuest and ExitAnim, which hands control back to GuestRoot once
// the object is marked for destruction.
const char* AnimStateName(AnimState state) {
    switch (state) {
        case AnimState::Idle: return "Idle";
        case AnimState::Hungry: return "Hungry";
        case AnimState::Dislike: return "Dislike";
        case AnimState::Eating: return "Eating";
        case AnimState::Swallow: return "Swallow";
        case AnimState::Impatient: return "Impatient";
        case AnimState::None: break;
    }
    return "None";
}

void GuestController::VisitRefs(RefRemapper& remap) {
    remap(watchFollower)(hangryIcon)(mouseCollider)(rigAnim)(mGuest)(foodItem);
}

// Starting with prevState at None makes Idle count as a new state, so OnIdle has something to play
// on its first pass. The rig callbacks hold a Ref instead of a bare pointer, so a completion or
// event that arrives after this guest is destroyed does nothing.
void GuestController::Awake() {
    curState = AnimState::Idle;
    prevState = AnimState::None;
    rigAnim = gameObject().GetComponent<SkeletonAnimation>();
    if (rigAnim) {
        Ref<GuestController> self(this);
        rigAnim->onComplete = [self](const std::string& name) {
            if (self) self->OnAnimationComplete(name);
        };
        rigAnim->onEvent = [self](const std::string& name) {
            if (self) self->HandleEvent(0, name);
        };
        if (watchFollower) rigAnim->SetLookTarget(watchFollower);
    } else {
        Log::Warning("guest {}: no skeletal animation on {}", mGuestInfo.id, gameObject().Name());
    }
    idleTimer = StartRoutine(IdleTimer());
}

void GuestController::OnInit(GuestRoot* guest) {
    mGuest = guest;
    stateRoutine = StartRoutine(OnIdle());
}

Routine GuestController::OnIdle() {
    // Asked once a frame at this routine's turn, as a loop over frames would; the routine itself
    // wakes only when there is a state to play.
    WaitUntil stateToPlay{[this] { return HasStateToPlay(); }};
    for (;;) {
        if (HasStateToPlay()) {
            // Recorded before playing, because PlayStateAnimation can reach OnAnimationComplete
            // directly and change curState. Recorded afterwards, a change to Idle made there would
            // look already played, and the idle animation would not start.
            prevState = curState;
            PlayStateAnimation();
        }
        co_await stateToPlay;
    }
}

// Counts seconds from Awake, walk-in and busy time included, and acts only on exact multiples. A
// multiple reached while busy is skipped, not postponed: a type 1 guest with time 30 that is
// chewing at second 30 gets its next chance to leave at 60.
Routine GuestController::IdleTimer() {
    co_await WaitSeconds{1};
    for (;;) {
        ++guestOpenTime;
        // A food handed over counts as busy before its first chew starts and between chews,
        // when isActing is briefly clear: leaving then would swallow the food unpaid.
        const bool busy = isActing || isExiting || foodItem;
        if (!busy) {
            if (guestOpenTime % kIdleChangeSeconds == 0 && curState == AnimState::Idle) switchIdleAnim();
            if (mGuestInfo.type == 1) {
                if (guestOpenTime % kImpatienceSeconds == 0) {
                    // Being fed buys one pass: a guest fed at second 5 loses isSatisfied at 10 and
                    // turns impatient at 20 unless it is fed again or busy at that moment.
                    if (isSatisfied) {
                        isSatisfied = false;
                    } else {
                        curState = AnimState::Impatient;
                    }
                }
                // A guest still walking in finishes its walk first.
                if (mGuestInfo.time != 0 && guestOpenTime % mGuestInfo.time == 0 && mGuest) {
                    ExitGuest();
                    co_return;
                }
            }
        }
        co_await WaitSeconds{1};
    }
}

bool GuestController::Play(const std::string& name, bool loop) {
    // Also false when the guest has no rig, so eating and reactions, which wait for a completion,
    // can go on without one.
    return rigAnim && rigAnim->SetAnimation(0, name, loop);
}

void GuestController::switchIdleAnim() {
    int index = GetWorld().services.random->Range(0, static_cast<int>(AniName::idleName.size()));
    Play(AniName::idleName[index], true);
}

void GuestController::PlayStateAnimation() {
    // Only Eating and Swallow raise this again below. The other states leave it clear, so a new
    // curState can cut their animation short.
    isActing = false;
    switch (curState) {
        case AnimState::Idle: switchIdleAnim(); break;
        case AnimState::Hungry: Play(AniName::hungryName, false); break;
        case AnimState::Dislike: Play(AniName::dislikeName, false); break;
        case AnimState::Eating: {
            ShowNextEatenStage();
            int chewType = eatenFood.chewType;
            if (chewType < 1 || chewType > static_cast<int>(AniName::eatName.size())) {
                Log::Warning("guest {}: food {}_{} has chewType {} with no eating animation; chewing as 1",
                             mGuestInfo.id, eatenFood.type, eatenFood.level, chewType);
                chewType = 1;
            }
            // Must be set before the fallback call below, which clears it again between chews. Set
            // afterwards, it would hold the state routine with no animation left to release it.
            isActing = true;
            const std::string& name = AniName::eatName[chewType - 1];
            // A rig without this chew must not leave the guest chewing forever.
            if (!Play(name, false)) OnAnimationComplete(name);
            break;
        }
        case AnimState::Swallow:
            Play(AniName::swallowName, false);
            isActing = true;
            break;
        case AnimState::Impatient:
            Play(AniName::impatientName, false);
            Log::Info("播放不耐烦动画");
            break;
        case AnimState::None: break;
    }
}

void GuestController::ShowNextEatenStage() {
    // The first chew shows stage 2, as curChewNum is still 0; a food with chewNum 3 goes through
    // stages 2, 3 and 4. The value is stored even if the food object is gone, because GuestRoot
    // reads it to tell whether the guest is busy with a food.
    eatenStage = curChewNum + 2;
    if (!foodItem) return;
    if (foodItem->reqOKIcon) foodItem->reqOKIcon->Owner()->SetActive(false);
    if (!foodItem->foodImg) return;
    const ResMgr* res = ResMgr::Instance();
    const Sprite* stage = res ? res->LoadEatSprite(eatenFood.type, eatenFood.level, eatenStage) : nullptr;
    if (stage) {
        foodItem->foodImg->SetSprite(stage);
        foodItem->foodImg->SetNativeSize();
    } else {
        foodItem->foodImg->Owner()->SetActive(false);
    }
}

// Takes the food over and lets the state routine start the first chew. The info is copied because
// the reaction lists are checked after the food object has been destroyed. The removal loops
// depend on GetComponent no longer returning a component that Destroy has marked.
void GuestController::SetElt(FoodItem* food) {
    if (!food) {
        Log::Warning("guest {}: handed no food; nothing to eat", mGuestInfo.id);
        return;
    }
    isSatisfied = true;
    foodItem = food;
    eatenFood = food->info;
    GameObject& piece = food->gameObject();
    // Out of physics for good: it can no longer be picked, hit, or moved by a drag still pending.
    while (auto* area = piece.GetComponent<BoxArea>()) GetWorld().Destroy(area);
    while (auto* body = piece.GetComponent<KinematicBody>()) GetWorld().Destroy(body);
    // In front of the guest, however it was handed over.
    food->SetSortingOrder(FoodItem::kLiftedSortingOrder);
    if (hangryIcon) {
        Vec3 at = hangryIcon->Position();
        // With hangryIcon at (1, 4, 0) the food lands at (1.5, 0.7, 0).
        piece.SetPosition({at.x + kFoodOffsetX, at.y + kFoodOffsetY, at.z});
    }
    curState = AnimState::Eating;
}

bool GuestController::checkGuestSpecialList(const std::vector<FoodInfo>& list) const {
    for (const FoodInfo& food : list) {
        if (food.type == eatenFood.type && food.level == eatenFood.level) return true;
    }
    return false;
}

void GuestController::SwitchEatFeedbackAnim() {
    const std::vector<FoodInfo>* lists[] = {&mGuestInfo.likeFood, &mGuestInfo.hateFood, &mGuestInfo.pepperyFood,
                                            &mGuestInfo.icyFood, &mGuestInfo.belchFood};
    // The lists above must keep the order of eatStateName, since one index serves both. The first
    // match wins: a food that is both liked and icy gets only the liked reaction. When a reaction
    // plays, its completion does the finishing instead of the lines below.
    for (size_t i = 0; i < AniName::eatStateName.size(); ++i) {
        if (!checkGuestSpecialList(*lists[i])) continue;
        if (Play(AniName::eatStateName[i], false)) return;
        break;  // the rig lacks this reaction: finish without it
    }
    curChewNum = 0;
    DoFinishEating();
}

void GuestController::OnAnimationComplete(const std::string& name) {
    // Idle animations loop, so their completion must not reach the end of this method: it could
    // overwrite a state set a moment ago, such as Eating, with Idle before OnIdle has played it.
    if (AniName::In(AniName::idleName, name)) return;
    if (AniName::In(AniName::eatName, name)) {
        ++curChewNum;
        // With chewNum 3, the first two completions release the rig and Eating is played again,
        // which HasStateToPlay allows although the state is unchanged. The third destroys the food
        // and moves on to the reaction. A chewNum of 0 still takes one chew.
        if (curChewNum >= eatenFood.chewNum) {
            if (foodItem) GetWorld().Destroy(foodItem->Owner());
            foodItem.Reset();
            SwitchEatFeedbackAnim();
        } else {
            curState = AnimState::Eating;
            isActing = false;
        }
        return;
    }
    if (AniName::In(AniName::eatStateName, name)) {
        curChewNum = 0;
        DoFinishEating();
        return;
    }
    // The walk-out animation loops too; going on here would free the rig and let the idle
    // animation replace it.
    if (isExiting) return;
    curState = AnimState::Idle;
    isActing = false;
}

void GuestController::DoFinishEating() {
    eatenStage = 0;
    if (mGuest && mGuest->isAllRequestOK) {
        if (mGuest->onEatEndCallback) {
            // Runs a copy, so the callback may replace or clear onEatEndCallback while it is
            // running.
            auto callback = mGuest->onEatEndCallback;
            callback();
        }
        ExitGuest();
        return;
    }
    curState = AnimState::Idle;
    isActing = false;
}

void GuestController::ExitGuest() {
    if (isExiting) return;
    StopRoutine(idleTimer);
    StartRoutine(ExitAnim());
    // Leaving: a restart from here brings the next guest, not this one again.
    if (mGuest && mGuest->mGame) mGuest->mGame->SaveCounterState();
}

Routine GuestController::ExitAnim() {
    // isActing keeps OnIdle from playing another state, and isExiting keeps completions from
    // clearing it.
    isActing = true;
    isExiting = true;
    if (watchFollower) {
        GetWorld().tweens.KillTweensOf(watchFollower.Get());
        // Beyond kExitX, so the point stays ahead of the guest for the whole walk. Running tweens
        // are stopped first or they would move it away again.
        watchFollower->SetPosition({20, 0, 0});
    }
    bool served = mGuestInfo.type != 1 || (mGuest && mGuest->isAllRequestOK);
    Play(served ? AniName::exitName : AniName::exitUnservedName, true);
    GameObject& object = gameObject();
    GetWorld().tweens.Move(&object, {kExitX, object.Position().y, 0}, kExitSeconds);
    co_await WaitSeconds{kExitSeconds};
    // Copied to locals before the object is marked destroyed; what follows uses only these, and
    // GuestExit may bring in the next guest straight away.
    GuestInfo left = mGuestInfo;
    Ref<GuestRoot> root = mGuest;
    GetWorld().Destroy(&object);
    if (root) root->GuestExit(left);
}

void GuestController::HandleEvent(int trackIndex, const std::string& eventName) {
    (void)trackIndex;
    // The rig's event name serves directly as the sound name.
    if (AudioManager* audio = AudioManager::Instance()) audio->PlaySoundByName(eventName, audio->guestSource);
}

void GuestController::RestoreWatchFollower() {
    if (!watchFollower) return;
    GetWorld().tweens.KillTweensOf(watchFollower.Get());
    GetWorld().tweens.Move(watchFollower.Get(), gameObject().Position(), kRestoreLookSeconds);
}

}  // namespace snackboard
