// GameRoot's hand on the board: pick up, drag and drop a piece; merge, swap, move, recycle, fly back.
#include <fmt/format.h>

#include "core/economy_rules.h"
#include "core/game_layers.h"
#include "core/game_root.h"
#include "engine/box_area.h"
#include "engine/camera.h"
#include "engine/game_object.h"
#include "engine/image.h"
#include "engine/input.h"
#include "engine/kinematic_body.h"
#include "engine/layer_mask.h"
#include "engine/text.h"
#include "engine/tween_manager.h"
#include "engine/world.h"
#include "guests/guest_controller.h"
#include "guests/guest_root.h"
#include "kitchen/request_bar.h"
#include "pieces/audio_manager.h"
#include "pieces/checker.h"
#include "pieces/feedback.h"
#include "pieces/food_item.h"
#include "pieces/speech_bubble.h"
#include "sdk/tga_event.h"
#include "util/localization.h"

namespace snackboard {

namespace {

// Built-in layers: their masks need no look-up by name on every drag frame.
constexpr float kFlyBackSeconds = 0.3f;
constexpr float kSwapOtherSeconds = 0.15f;
constexpr float kHintAfterMergeSeconds = 1.0f;

// Without an AudioManager the sound is skipped and play goes on.
void PlayGeneral(const char* clip) {
    if (AudioManager* audio = AudioManager::Instance()) audio->PlaySoundByName(clip);
}

}  // namespace

// The label over the bin and the payment at the release both use this, so the player gets the
// amount that was shown.
int GameRoot::RecycleValue(const FoodInfo& info) { return RecycleValueOf(info.coins); }

Vec2 GameRoot::PointerWorld() const { return ScreenToWorld(GetWorld().input.MousePosition()); }

Vec2 GameRoot::ScreenToWorld(Vec2 screen) const {
    Camera* camera = mainCamera ? mainCamera.Get() : Camera::Main(GetWorld());
    return camera ? camera->ScreenToWorldPoint(screen).XY() : screen;
}

GuestController* GameRoot::CurrentGuest() const { return mGuestRoot ? mGuestRoot->curGuest.Get() : nullptr; }

bool GameRoot::IsFoodAsked(const FoodInfo& info) const {
    RequestBar* bar = requestBar.Get();
    return bar && bar->isShow && bar->IsMeetOneRequest(info);
}

std::function<std::optional<Vec3>()> GameRoot::TrackGuestTouch(GuestController* guest) const {
    Ref<GuestController> held(guest);
    return [held]() -> std::optional<Vec3> {
        if (!held || !held->mouseCollider) return std::nullopt;
        return held->mouseCollider->Owner()->Position();
    };
}

void GameRoot::Update() {
    if (!isOpenMerge) return;
    World& world = GetWorld();
    const Input& input = world.input;
    const float now = static_cast<float>(world.time.now);
    // A held piece that was destroyed meanwhile (merged into, fed, sold) ends the drag.
    if (isDragging && !draggingFood) EndDrag();

    if (input.GetMouseButtonDown()) {
        lastOprationTime = now;
        // Where the finger came down, not where it is at the end of the frame: a quick flick
        // reports its press and its first move together.
        const Vec2 pointer = ScreenToWorld(input.PressPosition());
        BoxArea* area = world.physics.OverlapPoint(pointer, GameLayers::FoodItems());
        auto* food = area ? area->Owner()->GetComponent<FoodItem>() : nullptr;
        if (food && !isSettingShow) {
            // A new press abandons a drag still under way where it is.
            if (draggingFood && draggingFood != food) draggingFood->SetLifted(false);
            ClearPreview();
            offset = pointer - area->Owner()->Position().XY();
            hitRb = area->Owner()->GetComponent<KinematicBody>();
            hitCollier = area;
            draggingFood = food;
            food->StopMoving();  // a piece still flying home is caught where it is
            food->SetSortingOrder(FoodItem::kLiftedSortingOrder);
            food->SetLifted(true);
            isDragging = true;
        }
        // Down and up in one frame is a tap: the piece settles at once instead of staying lifted.
        if (isDragging && input.GetMouseButtonUp() && !input.GetMouseButton() && !isSettingShow) {
            if (!ReleaseDraggedPiece(now)) return;
        }
    } else if (input.GetMouseButton() && isDragging && !isSettingShow) {
        HoldDraggedPiece(now);
    } else if (input.GetMouseButtonUp() && isDragging && !isSettingShow) {
        if (!ReleaseDraggedPiece(now)) return;  // fed or sold: no hint test this frame
    }
    CheckHint();
}

void GameRoot::HoldDraggedPiece(float now) {
    lastOprationTime = now;
    const Vec2 pointer = PointerWorld();
    const Vec2 target = pointer - offset;
    GameObject* piece = draggingFood->Owner();
    // The picture follows at once; the body's move lands at the next physics step, where the
    // contacts with the bin and the guest are found.
    piece->SetPosition({target.x, target.y, piece->Position().z});
    if (hitRb) hitRb->MovePosition(target);
    draggingFood->SetSortingOrder(FoodItem::kLiftedSortingOrder);

    GuestController* guest = CurrentGuest();
    if (requestBar && mGuestRoot && requestBar->IsMeetOneRequest(draggingFood.Get())) {
        mGuestRoot->lookAt({pointer.x - offset.x, pointer.y - offset.y, 0});
    }
    const bool overBin = hitCollier && recycleCollider && hitCollier->IsTouching(*recycleCollider);
    if (overBin) {
        if (recycleCoin) {
            recycleCoin->SetActive(true);
            // Up and to the left of the held piece: clear of it, of the kitchen's price below and
            // of the corner cell's label above.
            const Vec3 at = piece->Position();
            recycleCoin->SetPosition(
                {at.x + kRecycleLabelOffset.x, at.y + kRecycleLabelOffset.y, recycleCoin->Position().z});
        }
        if (recycleCoinText) recycleCoinText->SetText(fmt::format("+{}", RecycleValue(draggingFood->info)));
    } else {
        if (recycleCoin) recycleCoin->SetActive(false);
        if (guest) guest->curState = AnimState::Idle;
    }
    UpdatePreview(pointer);
    SetBinOpen(overBin && isGameReady);
}

void GameRoot::SetBinOpen(bool open) {
    if (open == binOpen || !recycleCollider) return;
    binOpen = open;
    if (auto* bin = recycleCollider->Owner()->GetComponent<Image>())
        bin->SetSprite(open ? "recycle_bin_open" : "recycle_bin");
}

bool GameRoot::ReleaseDraggedPiece(float now) {
    World& world = GetWorld();
    if (GuestController* guest = CurrentGuest()) guest->RestoreWatchFollower();
    lastOprationTime = now;
    if (recycleCoin) recycleCoin->SetActive(false);
    isDragging = false;
    ClearPreview();
    FoodItem* food = draggingFood.Get();
    food->SetLifted(false);
    // The last hold's move may not have landed: the drop's own motion must not be undone by it.
    if (hitRb) hitRb->CancelPendingMove();
    const Vec2 pointer = PointerWorld();

    if (mGuestRoot && mGuestRoot->TouchesBusyGuest(hitCollier.Get())) AnswerBusyGuest();
    const DropPlan drop = ClassifyDrop(pointer);
    switch (drop.kind) {
        case DropKind::Feed:
            TutorialFeedDone();  // the first feed ends the tutorial
            DoEatAction(food);
            return false;
        case DropKind::Dislike:
            if (GuestController* guest = CurrentGuest()) guest->curState = AnimState::Dislike;
            FlyBack(hitRb.Get());
            return false;
        case DropKind::Recycle: {
            const int value = RecycleValue(food->info);
            if (AudioManager* audio = AudioManager::Instance()) audio->PlaySoundByNameEffect("lajitong");
            SetCoin(BoundedAmount(int64_t{Coin()} + value));
            TGAEvent::TrackSetUserAddProperty("getgold_num", value);
            TGAEvent::LogCustomEvent("recovery_food", "foodID", food->info.level);
            TGAEvent::LogCustomEvent("get_gold", "way1", 1);
            if (foodItems[food->row][food->col] == food) foodItems[food->row][food->col].Reset();
            world.Destroy(food->Owner());
            UpdateUI();
            return false;
        }
        case DropKind::Merge: DoMergeFood(food, drop.other); break;
        case DropKind::Swap: SwapFoodItem(food, drop.other); break;
        case DropKind::TopLevelPair:
            AnswerTopLevelPair(drop.other);
            FlyBack(hitRb.Get());
            break;
        case DropKind::Move: FlyToChecker(food, drop.cell->Owner()); break;
        case DropKind::FlyBack: FlyBack(hitRb.Get()); break;
    }
    return true;
}

// The guest comes first, then the bin, then a piece under the pointer, then an empty open cell.
GameRoot::DropPlan GameRoot::ClassifyDrop(Vec2 pointer) const {
    const FoodItem* held = draggingFood.Get();
    if (!held) return {};
    if (mGuestRoot && mGuestRoot->checkTouchGuest(hitCollier.Get())) {
        const bool asked = requestBar && requestBar->IsMeetOneRequest(held);
        return {asked ? DropKind::Feed : DropKind::Dislike};
    }
    if (hitCollier && recycleCollider && hitCollier->IsTouching(*recycleCollider) && isGameReady) {
        return {DropKind::Recycle};
    }
    if (FoodItem* other = OtherPieceAt(pointer)) {
        if (other->info.type != held->info.type || other->info.level != held->info.level) {
            return {DropKind::Swap, other};
        }
        return {held->info.level < FoodItem::TopLevel() ? DropKind::Merge : DropKind::TopLevelPair, other};
    }
    BoxArea* area = GetWorld().physics.OverlapPoint(pointer, GameLayers::Checkers());
    Checker* cell = area ? area->Owner()->GetComponent<Checker>() : nullptr;
    // An occupied cell (its own, or one whose piece is away) sends the piece home.
    if (cell && cell->info && !cell->info->isLocked && !foodItems[cell->row][cell->col]) {
        return {DropKind::Move, nullptr, cell};
    }
    return {};
}

FoodItem* GameRoot::OtherPieceAt(Vec2 pointer) const {
    const std::string& held = draggingFood ? draggingFood->Owner()->Name() : std::string();
    BoxArea* area = GetWorld().physics.OverlapPoint(pointer, GameLayers::FoodItems(), [&](const BoxArea& a) {
        return a.Owner()->Name() != held && a.Owner()->GetComponent<FoodItem>() != nullptr;
    });
    return area ? area->Owner()->GetComponent<FoodItem>() : nullptr;
}

void GameRoot::AnswerBusyGuest() {
    Feedback::PlayRefuseSound();
    if (chewBubble) chewBubble->Show(Tr("feel.guest_chewing"));
}

void GameRoot::AnswerTopLevelPair(FoodItem* other) {
    Feedback::Refuse(other && other->foodImg ? other->foodImg->Owner() : nullptr);
}

// For a drag whose piece no longer exists, so it touches only the flag, the coin label and the
// marks, not the piece.
void GameRoot::EndDrag() {
    isDragging = false;
    if (recycleCoin) recycleCoin->SetActive(false);
    ClearPreview();
}

// What the release would do now, shown on its target: a glow for a merge, a light mark for a swap
// or a move; nothing where the piece would be fed, sold or sent home.
void GameRoot::UpdatePreview(Vec2 pointer) {
    const DropPlan drop = ClassifyDrop(pointer);
    FoodItem* piece = nullptr;
    FoodItem::Preview kind = FoodItem::Preview::None;
    if (drop.kind == DropKind::Merge || drop.kind == DropKind::Swap) {
        piece = drop.other;
        kind = drop.kind == DropKind::Merge ? FoodItem::Preview::Merge : FoodItem::Preview::Swap;
    }
    Checker* cell = drop.kind == DropKind::Move ? drop.cell : nullptr;
    if (previewPiece.Get() != piece || (piece && piece->ShownPreview() != kind)) {
        if (previewPiece) previewPiece->ShowPreview(FoodItem::Preview::None);
        previewPiece = piece;
        if (piece) piece->ShowPreview(kind);
    }
    if (previewCell.Get() != cell) {
        if (previewCell) previewCell->ShowDropPreview(false);
        previewCell = cell;
        if (cell) cell->ShowDropPreview(true);
    }
}

void GameRoot::ClearPreview() {
    SetBinOpen(false);
    if (previewPiece) previewPiece->ShowPreview(FoodItem::Preview::None);
    if (previewCell) previewCell->ShowDropPreview(false);
    previewPiece.Reset();
    previewCell.Reset();
}

// dest stays on its cell and levels up, while src disappears. The caller has already checked equal
// type and level and the maximum; only null is tested here.
void GameRoot::DoMergeFood(FoodItem* src, FoodItem* dest) {
    if (!src || !dest) return;
    // The slot is emptied before the level scan and the save in UpdateUI, both of which read
    // foodItems.
    if (foodItems[src->row][src->col] == src) foodItems[src->row][src->col].Reset();
    GetWorld().Destroy(src->Owner());
    dest->DoLevelUp();
    TrackMaxFoodLevel();
    PlayGeneral("food_merge");
    UpdateUI();
    Invoke("PlayHintAnimation", kHintAfterMergeSeconds);
    // Set one second ahead, to the moment the delayed hint is due, so idle time counted from this
    // stamp does not begin before it.
    lastOprationTime = static_cast<float>(GetWorld().time.now) + kHintAfterMergeSeconds;
    TutorialMergeDone(dest);
}

void GameRoot::SwapFoodItem(FoodItem* f1, FoodItem* f2) {
    if (!f1 || !f2) return;
    GameObject* a = f1->Owner();
    GameObject* b = f2->Owner();
    GameObject* oldContainer = a->Parent();
    const std::string name = a->Name();
    a->SetName(b->Name());
    b->SetName(name);
    const int row1 = f1->row, col1 = f1->col;
    f1->row = f2->row;
    f1->col = f2->col;
    f2->row = row1;
    f2->col = col1;
    foodItems[f1->row][f1->col] = f1;
    foodItems[f2->row][f2->col] = f2;
    f1->ResetSortingOrder();
    f2->ResetSortingOrder();
    a->SetParent(b->Parent(), true);
    b->SetParent(oldContainer, true);
    TweenManager& tweens = GetWorld().tweens;
    f1->StartMove(tweens.LocalMove(a, {0, 0, 0}, 0));
    f2->StartMove(tweens.LocalMove(b, {0, 0, 0}, kSwapOtherSeconds));
    PlayGeneral("food_down");
    // Saved like every other change: otherwise a quit undoes the swap.
    SaveGameState();
}

// A drag changes neither slot, name nor parent, so moving to the local origin brings the piece
// back to its own cell. Without a body nothing happens.
void GameRoot::FlyBack(KinematicBody* rb) {
    if (!rb) return;
    auto* food = rb->Owner()->GetComponent<FoodItem>();
    // The callback runs after the flight, when the piece may be gone, so it holds a Ref to test
    // instead of a bare pointer.
    Ref<FoodItem> ref(food);
    TweenHandle move = GetWorld().tweens.LocalMove(rb->Owner(), {0, 0, 0}, kFlyBackSeconds).OnComplete([ref] {
        if (ref) ref->ResetSortingOrder();
    });
    // The piece is given the handle so that a press in mid-flight can stop this move through
    // StopMoving.
    if (food) food->StartMove(move);
}

}  // namespace snackboard
