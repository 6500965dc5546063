// GuestRoot: which guest stands at the counter — unlocking, the rotation and the special queue, walk-in, and the next
// guest.
#pragma once

#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "config/guest_info.h"
#include "engine/component.h"
#include "engine/math_types.h"
#include "engine/ref.h"

namespace snackboard {

class GameRoot;
class GuestController;
class BoxArea;
class FoodItem;

class GuestRoot : public Behaviour<GuestRoot> {
public:
    static constexpr float kEnterDelay = 0.3f;
    static constexpr float kWalkSeconds = 2.33f;
    static constexpr float kEnterStartX = -15.0f;
    static constexpr float kDropBelowTemplate = 1.0f;

    std::function<void()> onEatEndCallback;    // the current guest ate its last requested food
    std::function<void()> onEnterEndCallback;  // a guest finished walking in
    Ref<GameRoot> mGame;
    // The whole guest table in file order; the lists below point into it.
    std::vector<GuestInfo> mAllGuestInfo;
    // The unlocked guests in the order they were unlocked (ids are unique).
    std::vector<const GuestInfo*> mGuestInfo;
    // Unlocked general guests; every departure reorders it.
    std::vector<const GuestInfo*> mGeneralGuest;
    // Special guests waiting to come, first in first out; a record may stand in it several times.
    std::vector<const GuestInfo*> mSpecialGuest;
    int gameNum = 0;  // seconds ticked since Init
    Ref<GuestController> curGuest;
    Ref<BoxArea> clientCollider;
    bool isAllRequestOK = false;
    bool isEntering = false;
    bool isDebug = false;  // unlock every level's guests at start
    // The counter of the last run, set before Init: the guest that stood at it comes back first,
    // and the special guests waiting then wait again. Ids the table has, checked by the caller.
    std::optional<int> returningGuestId;
    std::vector<int> returningQueue;

    void Init(GameRoot* game, const std::vector<GuestInfo>& guestInfo);
    void LoadData();
    Routine GameTimer();
    void UnGuestLock(int guestId);
    void CheckSpecialGuest();
    // The coins a served guest pays for `coin` (its bonus adds `addition` percent).
    int getCoinAdditionResult(int coin, int exp) const;
    bool checkTouchGuest(const BoxArea* hitCollier) const;
    bool checkTouchGuest(const Ref<BoxArea>& hitCollier) const;
    // The area touches a guest that stands at the counter but is busy with a food (chewing it,
    // reacting to it), so a drop there is not taken.
    bool TouchesBusyGuest(const BoxArea* hitCollier) const;
    // False (logged once per guest) when the guest's template cannot be made into a guest.
    bool CreateGuest(const GuestInfo& info);
    Routine EnterAnim();
    void lookAt(Vec3 pos);
    void resetLook();
    void GuestIdle();
    void GuestEat(bool allRequestOK, FoodItem* food);
    void GuestEat(bool allRequestOK, const Ref<FoodItem>& food);
    void GuestExit(GuestInfo guest);

    bool IsUnlocked(int guestId) const;
    void VisitRefs(RefRemapper& remap) override;

private:
    // Creates the queued or drawn guest; guests whose template is broken are dropped and the
    // choice is made again. False when no guest can come.
    bool BringGuest(const GuestInfo* preferred);
    const GuestInfo* DrawFromRotation(size_t excludeLast);
    void ForgetBrokenGuest(int guestId);
    void NoGuestCanCome();

    std::set<int> brokenGuests;
    bool reportedNoGuest = false;
};

}  // namespace snackboard
