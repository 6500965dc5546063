// PurchaseBar: the kitchen: a free piece per cool-down, a bought piece per press, each flown onto the board.
#pragma once

#include "config/kitchen_info.h"
#include "engine/component.h"
#include "engine/math_types.h"
#include "engine/ref.h"
#include "engine/ref_remapper.h"
#include "engine/tween_handle.h"

namespace snackboard {

class FoodItem;
class GameRoot;
class Image;
class Text;
class GameObject;
class SpeechBubble;

class PurchaseBar : public Behaviour<PurchaseBar> {
public:
    static constexpr float kFlightSeconds = 0.7f;
    static constexpr float kFlightStartScale = 0.3f;
    static constexpr int kFlightSortingOrder = 10;
    static constexpr float kPointerSeconds = 0.8f;
    // The price's two colours; the red is light so that it reads on the dark price label.
    static constexpr Color kPriceRed{1, 0.3f, 0.25f, 1};
    static constexpr Color kPriceWhite = Color::White();

    Ref<Image> foodIcon;           // the food on sale; every flight starts here
    Ref<Image> foodProgress;       // the cool-down fill, 0 to 1
    Ref<Text> foodCoinText;        // the price, red when the player cannot pay it
    Ref<Image> tutorialIcon;       // the tutorial's pointer at the button
    Ref<Text> tutorialText;        // "x" and the presses the tutorial still asks for
    Ref<GameObject> button;        // shakes when a press is refused
    Ref<SpeechBubble> fullBubble;  // "full", over the button, when no cell is free
    Ref<GameRoot> game;
    bool isCountingDown = false;
    bool isInited = false;
    float startTime = 0;  // game time at which the current cool-down began
    KitchenInfo info;     // the first kitchen record
    int tutorial_stage = 0;
    int itemAnimEnd = 0;
    int tutorialClickCount = 2;
    Vec3 lastPosition;

    void VisitRefs(RefRemapper& remap) override;

    void Init(GameRoot* _game);
    // Picture, price and its colour; restarts a stopped cool-down when a cell is free.
    void Refresh();
    // The cool-down step.
    void FixedUpdate() override;
    // Makes one piece in a free cell and flies it there; false when no piece was made.
    bool SpawnOneFood(int& outFoodLevel);
    // The kitchen level: the food level the player's request row gives, within the food table.
    int GetFoodLevel() const;
    // Half the kitchen food's coins, rounded down.
    int Price() const;
    bool CanAfford() const;
    // The price's colour as the last refresh set it (a refused press blinks it for a moment).
    bool IsPriceRed() const { return priceRed; }
    void OnClickPurchaseBtn();
    // One loop at a time: a second start would take its rest position mid-move and drift away.
    void PlayTutorialAnim();

private:
    void Land(FoodItem* piece);
    // The answers to a refused press: a shake and a soft "no", with the price blinking or a
    // "full" bubble.
    void RefuseShortOfCoins();
    void RefuseFullBoard();

    TweenHandle pointerMove;
    TweenHandle priceBlink;
    bool priceRed = false;

    mutable bool warnedFoodTable = false;
};

}  // namespace snackboard
