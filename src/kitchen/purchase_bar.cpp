// PurchaseBar: the kitchen's cool-down, purchases, flights onto the board and the tutorial pointer.
#include "kitchen/purchase_bar.h"

#include <algorithm>
#include <string>

#include "core/game_root.h"
#include "engine/box_area.h"
#include "engine/game_object.h"
#include "engine/image.h"
#include "engine/log.h"
#include "engine/random_source.h"
#include "engine/text.h"
#include "engine/world.h"
#include "kitchen/request_rows.h"
#include "pieces/audio_manager.h"
#include "pieces/checker.h"
#include "pieces/feedback.h"
#include "pieces/food_item.h"
#include "pieces/res_mgr.h"
#include "pieces/speech_bubble.h"
#include "sdk/tga_event.h"
#include "util/bounded_amount.h"
#include "util/localization.h"

namespace snackboard {

namespace {

// With no kitchen record the bar still needs a pace; this is the packaged kitchen's.
constexpr int kFallbackCdTime = 5;

}  // namespace

void PurchaseBar::VisitRefs(RefRemapper& remap) {
    remap(foodIcon)(foodProgress)(foodCoinText)(tutorialIcon)(tutorialText)(button)(fullBubble)(game);
}

void PurchaseBar::Init(GameRoot* _game) {
    game = _game;
    if (game && !game->kitchenInfoList.empty()) {
        // This is a copy, so later changes to the table do not reach the bar until Init runs
        // again.
        info = game->kitchenInfoList.front();
    } else {
        Log::Warning("kitchen: the kitchen table is empty; a free piece comes every {} seconds", kFallbackCdTime);
        info = KitchenInfo{};
        info.cdTime = kFallbackCdTime;
    }
    // Set before Refresh, which may start the countdown but does not touch the start time itself.
    startTime = static_cast<float>(GetWorld().time.now);
    Refresh();
    isInited = true;
}

int PurchaseBar::GetFoodLevel() const {
    if (!game) return 0;
    RowClamp rowClamp;
    // Two steps, each held within its table: the player's level picks a request row, then that
    // row's foodLevel picks a food. The second result is used as an index by Price.
    RequestInfo row = RequestRowAt(game->requestInfoList, game->PlayerLevel(), rowClamp);
    RowClamp foodClamp;
    int level = ClampFoodIndex(game->foodInfoList, row.foodLevel, foodClamp);
    if ((foodClamp.levelBeyondTable || foodClamp.tableEmpty) && !warnedFoodTable) {
        // The flag limits the warning to one per bar, as this method runs on each refresh, price
        // query and spawn. It is mutable because the method is const.
        warnedFoodTable = true;
        Log::Warning("kitchen: kitchen level {} is beyond the food table ({} rows); level {} is made instead",
                     row.foodLevel, game->foodInfoList.size(), level);
    }
    return level;
}

int PurchaseBar::Price() const {
    // An empty food table has to be caught before the index below, since no level would be valid.
    // A food worth 25 coins costs 25 / 2 = 12.
    if (!game || game->foodInfoList.empty()) return 0;
    // A food of negative worth is free, never a payment.
    return BoundedAmount(game->foodInfoList[static_cast<size_t>(GetFoodLevel())].coins / 2);
}

bool PurchaseBar::CanAfford() const { return game && game->Coin() >= Price(); }

void PurchaseBar::Refresh() {
    if (!game) return;
    int level = GetFoodLevel();
    int price = Price();
    if (foodIcon) {
        ResMgr* res = ResMgr::Instance();
        foodIcon->SetSprite(res ? res->LoadSprite(0, level) : nullptr);
    }
    if (foodCoinText) foodCoinText->SetText(std::to_string(price));
    // Only the flag is set. The start time stays as it was, so a cool-down that ran out on a full
    // board gives its piece on the next step.
    if (!isCountingDown && !game->GetEmptyCheckerList().empty()) isCountingDown = true;
    priceRed = game->Coin() < price;
    // A blink still running would go on changing the colour, so it is stopped before the steady
    // one is set.
    priceBlink.Kill();
    if (foodCoinText) foodCoinText->color = priceRed ? kPriceRed : kPriceWhite;
}

void PurchaseBar::FixedUpdate() {
    // No free pieces while the tutorial runs.
    if (!isInited || !isCountingDown || !game || !game->isGameReady) return;
    float now = static_cast<float>(GetWorld().time.now);
    float elapsed = now - startTime;
    if (elapsed >= static_cast<float>(info.cdTime)) {
        int level = 0;
        if (SpawnOneFood(level)) {
            // Restarts from the current step and not from the moment the piece fell due: with a
            // cool-down of 5, a piece made at 5.02 puts the next at 10.02.
            startTime = now;
            TGAEvent::LogCustomEvent("get_food", "foodID", level, "way", 0);
            if (AudioManager* audio = AudioManager::Instance()) audio->PlaySoundByName("food_get");
        } else {
            // Stopped with the old start time: the next free cell restarts it already due.
            isCountingDown = false;
        }
        return;
    }
    // Only reached while elapsed is below cdTime, so the divisor is above zero.
    if (foodProgress) foodProgress->fillAmount = std::clamp(elapsed / static_cast<float>(info.cdTime), 0.0f, 1.0f);
}

bool PurchaseBar::SpawnOneFood(int& outFoodLevel) {
    if (!game) return false;
    std::vector<Vec2Int> cells = game->GetEmptyCheckerList();
    if (cells.empty()) return false;
    World& world = GetWorld();
    // Without a random source the first free cell is taken.
    int pick = world.services.random ? world.services.random->Range(0, static_cast<int>(cells.size())) : 0;
    Vec2Int cell = cells[static_cast<size_t>(pick)];
    if (!game->isGameReady) {
        // The tutorial makes exactly two pieces, in the lowest free cells, so the merge step finds them.
        if (tutorial_stage >= 2) return false;
        // Replaces the random pick made above. The counter then limits the tutorial to two
        // attempts, whether they come from presses or any other call.
        cell = cells.front();
        ++tutorial_stage;
    }
    int level = GetFoodLevel();
    FoodItem* piece = game->CreateFoodItem(cell.x, cell.y, 0, level);
    if (!piece) {
        Log::Warning("kitchen: no piece could be made in cell {}_{}", cell.x, cell.y);
        return false;
    }
    // The piece belongs to its cell from now on, flight or not.
    game->SaveGameState();
    // Raised for the flight only; Land sets the order back.
    piece->SetSortingOrder(kFlightSortingOrder);
    outFoodLevel = level;

    GameObject& object = piece->gameObject();
    Vec3 start = foodIcon ? foodIcon->Owner()->Position() : Owner()->Position();
    // Cannot be picked up while it flies.
    if (auto* area = object.GetComponent<BoxArea>()) area->SetEnabled(false);
    object.SetPosition(start);
    object.SetLocalScale({kFlightStartScale, kFlightStartScale, 1});

    // The board is indexed by x first, then y. If the cell has no checker, the flight ends at the
    // piece's parent, and with no parent it stays at the start.
    Checker* checker = game->checkerItems[static_cast<size_t>(cell.x)][static_cast<size_t>(cell.y)].Get();
    Vec3 end = checker ? checker->Owner()->Position() : (object.Parent() ? object.Parent()->Position() : start);
    // Bulge up, and sideways towards the middle of the board.
    float side = end.x > 0 ? -1.0f : 1.0f;
    // From (0, -4) to (2, 2) the side is -1, so the middle point is (1 - 1, -1 + 2) = (0, 1): left
    // of the straight line and above it.
    Vec3 mid{(start.x + end.x) / 2 + side, (start.y + end.y) / 2 + 2, (start.z + end.z) / 2};

    Ref<FoodItem> flying(piece);
    Ref<PurchaseBar> self(this);
    world.tweens.CreateSequence()
        .Append(world.tweens.Path(&object, {mid, end}, kFlightSeconds, 10).SetEase(Ease::InOutSine))
        .Join(world.tweens.Scale(&object, 1.0f, kFlightSeconds))
        .OnComplete([self, flying] {
            // Both are held as Refs and tested here, because the bar or the piece may be gone by
            // the time the flight ends.
            if (self && flying) self->Land(flying.Get());
        });
    return true;
}

void PurchaseBar::Land(FoodItem* piece) {
    piece->ResetSortingOrder();
    piece->Refresh();
    // Undoes the disabling done at take-off; without it the landed piece could not be picked up.
    if (auto* area = piece->Owner()->GetComponent<BoxArea>()) area->SetEnabled(true);
    if (!game || game->isGameReady) return;
    ++itemAnimEnd;
    // Waits for both tutorial pieces to be made and to have landed. Testing for equality opens the
    // merge step at the second landing and not again at a later one.
    if (tutorial_stage == 2 && itemAnimEnd == 2) game->OpenMerge();
}

void PurchaseBar::OnClickPurchaseBtn() {
    if (!game || !game->isOpenClick) return;
    // Read before the spawn, so the amount checked against the purse is the same one that is
    // charged below.
    int price = Price();
    if (game->Coin() < price) {
        RefuseShortOfCoins();
        return;
    }
    int level = 0;
    // The piece and its price reach the store together.
    GameRoot::SaveBatch batch(*game);
    if (!SpawnOneFood(level)) {
        // A spawn can also fail with cells still free, for instance when no piece could be made;
        // the "full" bubble is kept for a board that really has none. No coins have been taken at
        // this point.
        if (game->GetEmptyCheckerList().empty()) RefuseFullBoard();
        return;
    }
    if (game->isGameReady) {
        // Tutorial presses skip this and are free, though they still had to pass the price check
        // above. The subtraction is done in 64 bits so that it cannot overflow before
        // BoundedAmount limits it.
        game->SetCoin(BoundedAmount(int64_t{game->Coin()} - price));
        TGAEvent::TrackSetUserAddProperty("usegold_num", price);
        TGAEvent::LogCustomEvent("get_food", "foodID", GetFoodLevel(), "way", 1);
        TGAEvent::LogCustomEvent("use_gold", "way2", 0);
    }
    game->UpdateUI();
    if (AudioManager* audio = AudioManager::Instance()) audio->PlaySoundByNameUI("ui_click");
    if (!game->isGameReady && game->tutorialState == 0) {
        --tutorialClickCount;
        // Starting from 2, the first press changes the text to "x1" and the second hides the
        // pointer.
        if (tutorialClickCount == 0) {
            if (tutorialIcon) tutorialIcon->Owner()->SetActive(false);
        } else if (tutorialText) {
            tutorialText->SetText("x" + std::to_string(tutorialClickCount));
        }
    }
}

void PurchaseBar::PlayTutorialAnim() {
    if (!tutorialIcon || pointerMove.IsActive()) return;
    GameObject* pointer = tutorialIcon->Owner();
    // Once the presses are used up the pointer stays hidden, even if the loop goes round again.
    if (tutorialClickCount != 0) pointer->SetActive(true);
    lastPosition = pointer->Position();
    Ref<PurchaseBar> self(this);
    Ref<GameObject> pointerRef(pointer);
    pointerMove = GetWorld()
                      .tweens.Move(pointer, lastPosition + Vec3{-0.5f, 0.5f, 0}, kPointerSeconds)
                      .SetEase(Ease::Linear)
                      .SetLink(this)
                      .OnComplete([self, pointerRef] {
                          if (!self || !pointerRef) return;
                          pointerRef->SetActive(false);
                          // Back to rest before the next round reads the position; otherwise each
                          // round would begin another (-0.5, 0.5) further off.
                          pointerRef->SetPosition(self->lastPosition);
                          GameRoot* g = self->game.Get();
                          // The loop keeps itself going from here and ends when the tutorial
                          // leaves its first state or the game becomes ready.
                          if (g && !g->isGameReady && g->tutorialState == 0) self->PlayTutorialAnim();
                      });
}

void PurchaseBar::RefuseShortOfCoins() {
    Feedback::Refuse(button.Get());
    // Blinks towards white: the price is red already when coins are short.
    priceBlink.Kill();
    // A blink stopped halfway may leave a mixed colour, so the steady one is restored before the
    // new blink starts from it.
    if (foodCoinText) foodCoinText->color = priceRed ? kPriceRed : kPriceWhite;
    priceBlink = Feedback::Blink(foodCoinText.Get(), priceRed ? kPriceWhite : kPriceRed);
}

void PurchaseBar::RefuseFullBoard() {
    Feedback::Refuse(button.Get());
    if (fullBubble) fullBubble->Show(Tr("feel.board_full"));
}

}  // namespace snackboard
