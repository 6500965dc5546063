// Checker: one board cell: shows its lock and its level or price prompt.
#pragma once

#include <memory>
#include <string>

#include "config/checker_info.h"
#include "engine/component.h"
#include "engine/math_types.h"
#include "engine/ref.h"
#include "engine/ref_remapper.h"
#include "engine/tween_handle.h"

namespace snackboard {

class BoxArea;
class Button;
class GameObject;
class GameRoot;
class Image;
class Text;

class Checker : public Behaviour<Checker> {
public:
    Ref<GameObject> unlockCoin;   // the coin prompt
    Ref<GameObject> unlockLevel;  // the level prompt
    Ref<Image> lockImg;
    Ref<Text> unlockCoinTxt;
    Ref<Text> unlockLevelTxt;
    // The same record as the game's cell list holds, so an unlock changes what is saved.
    std::shared_ptr<CheckerInfo> info;
    Ref<GameRoot> game;
    Ref<BoxArea> collider;
    int row = 0;
    int col = 0;
    Ref<Button> unlockButton;  // inside the coin prompt; each cell binds its own handler on waking
    Ref<GameObject> dropMark;  // shown while a held piece would move into this empty cell
    Ref<Image> saleGlow;       // pulses while the player can buy the cell now

    // The price's colours: green while the coins suffice; without them a dark red-brown, darker
    // as well as redder, so the two read apart without colour.
    static constexpr Color kPriceForSale{0.09f, 0.55f, 0.22f, 1};
    static constexpr Color kPriceShort{0.45f, 0.13f, 0.08f, 1};
    static constexpr Color kPriceRefused{0.93f, 0.22f, 0.14f, 1};

    void VisitRefs(RefRemapper& remap) override {
        remap(unlockCoin)(unlockLevel)(
            lockImg)(unlockCoinTxt)(unlockLevelTxt)(game)(collider)(unlockButton)(dropMark)(saleGlow);
    }

    void Awake() override;

    void Init(GameRoot* _game, std::shared_ptr<CheckerInfo> _info);
    void Refresh();
    // The unlock purchase, bound to the cell's unlock button.
    void OnClickCheckBtn();
    void ShowDropPreview(bool on);
    bool IsDropPreviewShown() const;
    // Locked, its level reached and the coins enough: the price is green and the cell glows.
    bool IsForSale() const { return forSale; }

private:
    void ShowForSale(bool on);
    void Bounce();

    bool forSale = false;
    TweenHandle saleBounce;
    TweenHandle priceBlink;

    // A prompt's text as last formatted. Every board refresh asks each cell, and the numbers seldom
    // change: the text is formatted again only when its number changed or the label holds another.
    struct ShownNumber {
        int number = 0;
        std::string text;
        unsigned languageRevision = 0;  // a change of language writes the words again
        bool valid = false;
    };
    ShownNumber shownCoin;
    ShownNumber shownLevel;
};

}  // namespace snackboard
