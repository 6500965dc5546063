// FoodItem: what a piece shows, how it levels up, and the shake, popup and tutorial-ghost motions.
#include "pieces/food_item.h"

#include "core/game_root.h"
#include "engine/box_area.h"
#include "engine/game_object.h"
#include "engine/image.h"
#include "engine/rect_transform.h"
#include "engine/sequence.h"
#include "engine/sprite.h"
#include "engine/tween_manager.h"
#include "engine/ui_animation.h"
#include "engine/world.h"
#include "pieces/res_mgr.h"

namespace snackboard {

namespace {

// Null when there is no ResMgr or when its list has no such name; type 3 at level 2 asks for
// "food3_2".
const Sprite* PictureOf(const FoodInfo& info) {
    ResMgr* res = ResMgr::Instance();
    return res ? res->LoadSprite(info.type, info.level) : nullptr;
}

}  // namespace

// Refresh() comes last because it reads both `info` and `game`. A null game is accepted: the
// record then gets no table and the request mark stays off. Row and column are not set here.
void FoodItem::Init(GameRoot* _game, int _type, int _level) {
    game = _game;
    canvas = Owner();
    info.Init(_game ? &_game->foodInfoList : nullptr, _type, _level);
    animator = Owner()->GetComponent<UiAnimation>();
    Refresh();
}

void FoodItem::Refresh() {
    if (foodImg) {
        foodImg->SetSprite(PictureOf(info));
        foodImg->SetNativeSize();
    }
    if (fullLevelIcon) fullLevelIcon->Owner()->SetActive(info.level >= FoodInfo::maxLevel);
    if (reqOKIcon) {
        reqOKIcon->Owner()->SetActive(game && game->IsFoodAsked(info));
    }
}

// Row 0 draws at 1, row 1 at 2, so a piece in a higher-numbered row covers its neighbour in the
// row before.
void FoodItem::ResetSortingOrder() { SetSortingOrder(row + 1); }

void FoodItem::SetSortingOrder(int order) {
    if (canvas) canvas->SetSortingOrder(order);
}

int FoodItem::SortingOrder() const { return canvas ? canvas->sortingOrder : 0; }

void FoodItem::PlayHintAnimation() {
    if (animator) animator->Play("Shake");
}

void FoodItem::PlayAppearAnim() {
    if (animator) animator->PlayIfNotPlaying("Popup");
}

void FoodItem::DoLevelUp() {
    info.level = info.level + 1;
    // A piece at 8 becomes 9; one at 9 reaches 10 for a moment and is put back to 9. The 10 here
    // is maxLevel + 1, so the two must change together.
    if (info.level >= 10) info.level = maxLevel;
    ResetSortingOrder();
    // The level must be final before this and before PictureOf(), which builds the sprite name
    // from it. The full-level and request marks are not set here; they follow with the piece's
    // next Refresh().
    info.Refresh();
    if (foodImg) {
        foodImg->SetSprite(PictureOf(info));
        foodImg->preserveAspect = true;
    }
    PlayAppearAnim();
    PlaySparkle();
}

// A twinkle that grows, turns a little and fades over the new piece.
void FoodItem::PlaySparkle() {
    if (!sparkleImg) return;
    GameObject* sparkle = sparkleImg->Owner();
    TweenManager& tweens = GetWorld().tweens;
    // A second merge may come while the twinkle still runs, so old tweens are stopped before
    // scale, turn and colour go back to their starting values.
    tweens.KillTweensOf(sparkle);
    sparkle->SetActive(true);
    sparkle->SetLocalScale({0.4f, 0.4f, 1});
    sparkle->SetLocalRotation(0);
    sparkleImg->color = Color::White();
    Ref<Image> glint = sparkleImg;
    auto get = [glint] { return glint ? glint->color : Color::White(); };
    auto set = [glint](Color c) {
        if (glint) glint->color = c;
    };
    // Growing and turning share the whole 0.5 s. The fade starts at 0.175 s and lasts 0.325 s, so
    // it ends together with them, and the callback then switches the object off, which is what
    // IsSparkling() looks at.
    tweens.CreateSequence()
        .Append(tweens.Scale(sparkle, 1.25f, kSparkleSeconds).SetEase(Ease::OutQuad))
        .Join(tweens.LocalRotate(sparkle, 35, kSparkleSeconds))
        .Insert(kSparkleSeconds * 0.35f, tweens.Fade(get, set, 0, kSparkleSeconds * 0.65f))
        .AppendCallback([glint] {
            if (glint) glint->Owner()->SetActive(false);
        })
        .SetLink(sparkle);
}

// The target is looked up again for every lap through a Ref, so the other piece may move or
// disappear while the ghost is under way. The 1 is the tutorialState in which the laps go on.
void FoodItem::PlayMergeTutorialAnim(FoodItem* item) {
    if (!item || !item->tutorialImg) return;
    Ref<FoodItem> other(item);
    GlideGhost(item->tutorialImg->Owner()->Position(), 1, [other]() -> Vec3 {
        return other && other->tutorialImg ? other->tutorialImg->Owner()->Position() : Vec3{};
    });
}

void FoodItem::PlayGuestTutorialAnim(GuestController* mGuest) {
    if (!mGuest || !game) return;
    auto touch = game->TrackGuestTouch(mGuest);
    // Without a touch point now there is nothing to aim at and no lap starts. Later laps ask again
    // through `target`, which falls back to the origin if the point has gone.
    if (!touch()) return;
    auto target = [touch]() -> Vec3 {
        std::optional<Vec3> at = touch();
        return at ? *at + Vec3{0, kGuestGhostRise, 0} : Vec3{};
    };
    GlideGhost(target(), 2, target);
}

// One lap of the ghost. The completion callback starts the next lap with a fresh target while the
// tutorial is still at `whileStep`, so the loop ends by itself at the first lap that finishes in
// another step.
void FoodItem::GlideGhost(Vec3 target, int whileStep, std::function<Vec3()> retarget) {
    if (!tutorialImg || !foodImg) return;
    GameObject* ghost = tutorialImg->Owner();
    tutorialImg->SetSprite(foodImg->GetSprite());
    tutorialImg->SetNativeSize();
    // A hidden ghost still flies its laps, so it reappears in rhythm when SetGhostHidden(false)
    // comes.
    ghost->SetActive(!ghostHidden);
    ghostGliding = true;
    Ref<FoodItem> self(this);
    GetWorld()
        .tweens.Move(ghost, target, 1.0f)
        .SetEase(Ease::Linear)
        .OnComplete([self, whileStep, retarget = std::move(retarget)] {
            if (!self) return;
            self->ghostGliding = false;
            if (self->tutorialImg) {
                self->tutorialImg->Owner()->SetActive(false);
                // Back to the picture before the next lap begins, since the move starts from where
                // the ghost stands.
                if (self->foodImg) self->tutorialImg->Owner()->SetPosition(self->foodImg->Owner()->Position());
            }
            if (self->game && self->game->tutorialState == whileStep) self->GlideGhost(retarget(), whileStep, retarget);
        });
}

void FoodItem::SetGhostHidden(bool hidden) {
    ghostHidden = hidden;
    // Between glides only the flag changes; the next lap reads it. Showing the ghost here without
    // a glide would leave it standing still on the board.
    if (tutorialImg && ghostGliding) tutorialImg->Owner()->SetActive(!hidden);
}

void FoodItem::StopGhost() {
    if (!tutorialImg) return;
    GameObject* ghost = tutorialImg->Owner();
    // The move has to end first, or it would go on carrying the ghost away from the picture after
    // it is put back below.
    GetWorld().tweens.KillTweensOf(ghost);
    ghostGliding = false;
    ghost->SetActive(false);
    if (foodImg) ghost->SetPosition(foodImg->Owner()->Position());
}

namespace {

constexpr float kLiftScale = 1.12f;
constexpr float kLiftSeconds = 0.08f;
constexpr float kLiftRise = 0.12f;  // world units the picture rises over its shadow

}  // namespace

void FoodItem::SetLifted(bool lift) {
    // Asking for the state it already has does nothing, so the tutorial guides and tweens are
    // touched once per real change.
    if (lift == lifted || !foodImg) return;
    lifted = lift;
    // A held piece hides the tutorial's ghosts: they would show a move over the player's own.
    if (game) game->HideTutorialGuides(lift);
    GameObject* picture = foodImg->Owner();
    TweenManager& tweens = GetWorld().tweens;
    // A quick pick-up and drop can overlap; the old tweens go so that they do not pull against the
    // new ones. The new targets are absolute, with the picture resting at scale 1 and local
    // position 0.
    tweens.KillTweensOf(picture);
    tweens.Scale(picture, lift ? kLiftScale : 1.0f, kLiftSeconds);
    tweens.LocalMove(picture, {0, lift ? kLiftRise : 0.0f, 0}, kLiftSeconds);
    if (shadowImg) shadowImg->Owner()->SetActive(lift);
}

void FoodItem::ShowPreview(Preview show) {
    preview = show;
    if (mergeGlow) mergeGlow->SetActive(show == Preview::Merge);
    if (dropMark) dropMark->SetActive(show == Preview::Swap);
}

void FoodItem::StartMove(TweenHandle move) {
    // The old move is killed before its handle is overwritten, so two moves never pull the piece
    // to different places.
    StopMoving();
    moveTween = std::move(move);
}

void FoodItem::StopMoving() {
    moveTween.Kill();
    moveTween = {};
}

}  // namespace snackboard
