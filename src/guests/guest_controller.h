// GuestController: one guest at the counter — idle loops, watching, chewing through eaten stages, reactions,
// impatience, walk-out.
#pragma once

#include <string>
#include <vector>

#include "config/food_info.h"
#include "config/guest_info.h"
#include "engine/component.h"
#include "engine/ref.h"
#include "guests/anim_state.h"

namespace snackboard {

class BoxArea;
class FoodItem;
class GameObject;
class GuestRoot;
class SkeletonAnimation;

class GuestController : public Behaviour<GuestController> {
public:
    static constexpr float kExitSeconds = 2.33f;
    static constexpr float kExitX = 10.0f;
    static constexpr float kRestoreLookSeconds = 0.2f;
    static constexpr int kIdleChangeSeconds = 7;
    static constexpr int kImpatienceSeconds = 10;
    // Where an eaten food sits relative to hangryIcon.
    static constexpr float kFoodOffsetX = 0.5f;
    static constexpr float kFoodOffsetY = -3.3f;

    Ref<GameObject> watchFollower;  // the point the head turns toward
    Ref<GameObject> hangryIcon;
    Ref<BoxArea> mouseCollider;  // where a dropped food reaches the guest
    bool isActing = false;       // an animation runs that nothing may interrupt
    AnimState curState = AnimState::None;
    AnimState prevState = AnimState::None;
    Ref<SkeletonAnimation> rigAnim;
    Ref<GuestRoot> mGuest;
    GuestInfo mGuestInfo;
    int guestOpenTime = 0;  // seconds since the guest became active
    bool isExiting = false;
    bool isSatisfied = false;
    Ref<FoodItem> foodItem;
    int curChewNum = 0;

    // The eaten stage shown last for the current food, 0 when none.
    int EatenStage() const { return eatenStage; }
    // The food being (or last) eaten; stays readable after its object is gone.
    const FoodInfo& EatenFood() const { return eatenFood; }

    void Awake() override;  // start-up: first active, during the walk-in
    void setGuestInfo(const GuestInfo& info) { mGuestInfo = info; }
    void OnInit(GuestRoot* guest);
    Routine OnIdle();
    Routine IdleTimer();
    void switchIdleAnim();
    void PlayStateAnimation();
    void SwitchEatFeedbackAnim();
    bool checkGuestSpecialList(const std::vector<FoodInfo>& list) const;
    void ExitGuest();
    Routine ExitAnim();
    void HandleEvent(int trackIndex, const std::string& eventName);
    void OnAnimationComplete(const std::string& animationName);
    void RestoreWatchFollower();
    void SetIdle() { curState = AnimState::Idle; }
    void SetDislike() { curState = AnimState::Dislike; }
    void SetElt2() { curState = AnimState::Swallow; }
    void SetElt(FoodItem* food);
    void DoFinishEating();

    void VisitRefs(RefRemapper& remap) override;

private:
    // Plays on track 0; false (already logged by the rig) when the rig lacks the animation.
    bool Play(const std::string& name, bool loop);
    void ShowNextEatenStage();
    // A new state to play, or the eating one to play again, with no animation holding the rig.
    bool HasStateToPlay() const { return !isActing && (curState == AnimState::Eating || curState != prevState); }

    FoodInfo eatenFood;
    int eatenStage = 0;
    RoutineHandle idleTimer;
    RoutineHandle stateRoutine;
};

}  // namespace snackboard
