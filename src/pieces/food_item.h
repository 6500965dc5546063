// FoodItem: one food piece on the board: its picture, marks, level-up, hint shake and tutorial ghosts.
#pragma once

#include <functional>

#include "config/food_info.h"
#include "engine/component.h"
#include "engine/game_object.h"
#include "engine/image.h"
#include "engine/math_types.h"
#include "engine/ref.h"
#include "engine/ref_remapper.h"
#include "engine/tween_handle.h"

namespace snackboard {

class GameObject;
class GameRoot;
class GuestController;
class Image;
class UiAnimation;

class FoodItem final : public Behaviour<FoodItem> {
public:
    // The highest level a merge produces.
    static constexpr int maxLevel = 9;
    // Equal pieces at this level or above stay apart: the food table's last level, but never
    // above what a merge can make, or a merge of two such pieces would give back one.
    static int TopLevel() { return FoodInfo::maxLevel < maxLevel ? FoodInfo::maxLevel : maxLevel; }
    // Drawing order of a held piece or one in flight; resting pieces draw at row + 1.
    static constexpr int kLiftedSortingOrder = 10;
    // The guest ghost aims this far above the guest's mouth area.
    static constexpr float kGuestGhostRise = 4;

    int row = 0;
    int col = 0;
    FoodInfo info;  // the piece's own record, not shared with the table
    Ref<Image> tutorialImg;
    Ref<Image> foodImg;
    Ref<Image> fullLevelIcon;
    Ref<Image> reqOKIcon;
    Ref<GameObject> canvas;  // the object whose drawing order is the piece's
    Ref<GameRoot> game;
    Ref<UiAnimation> animator;

    // Presentation of a drag: the shadow under a lifted piece, the glow of a merge partner and
    // the light mark of a swap partner.
    Ref<Image> shadowImg;
    Ref<GameObject> mergeGlow;
    Ref<GameObject> dropMark;
    Ref<Image> sparkleImg;  // the twinkle of a merge

    void VisitRefs(RefRemapper& remap) override {
        remap(tutorialImg)(foodImg)(
            fullLevelIcon)(reqOKIcon)(canvas)(game)(animator)(shadowImg)(mergeGlow)(dropMark)(sparkleImg);
    }

    void Init(GameRoot* _game, int _type, int _level);
    // Picture at its own size, the full-level mark and the request mark.
    void Refresh();
    // Drawing order back to row + 1.
    void ResetSortingOrder();
    void SetSortingOrder(int order);
    int SortingOrder() const;
    // "Shake" from its beginning.
    void PlayHintAnimation();
    // "Popup", unless it is already playing.
    void PlayAppearAnim();
    // The survivor of a merge: one level up (at most maxLevel), new values and picture, popup
    // and a twinkle.
    void DoLevelUp();
    static constexpr float kSparkleSeconds = 0.5f;
    bool IsSparkling() const { return sparkleImg && sparkleImg->Owner()->ActiveSelf(); }
    // Tutorial ghosts: the picture glides to the other piece's ghost, or to the guest's mouth,
    // once a second while the tutorial stays on that step.
    void PlayMergeTutorialAnim(FoodItem* item);
    void PlayGuestTutorialAnim(GuestController* mGuest);

    // Whether a ghost glide is under way (for tests and the debug dump).
    bool IsGhostGliding() const { return ghostGliding; }
    // While the player holds a piece the ghosts step aside (they keep their rhythm, unseen).
    void SetGhostHidden(bool hidden);
    // The step the ghost shows is done: it goes at once, not at the end of its glide.
    void StopGhost();

    // Held: the picture a little larger over a soft shadow. Only the picture scales, never the
    // piece's physics area.
    void SetLifted(bool lifted);
    bool IsLifted() const { return lifted; }
    enum class Preview { None, Merge, Swap };
    void ShowPreview(Preview preview);
    Preview ShownPreview() const { return preview; }

    // The board move under way (fly back, swap, move to a cell); a new one replaces it.
    void StartMove(TweenHandle move);
    void StopMoving();

private:
    void PlaySparkle();
    void GlideGhost(Vec3 target, int whileStep, std::function<Vec3()> retarget);

    bool ghostGliding = false;
    bool ghostHidden = false;
    bool lifted = false;
    Preview preview = Preview::None;
    TweenHandle moveTween;
};

}  // namespace snackboard
