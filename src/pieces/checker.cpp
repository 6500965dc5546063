// Checker: lock, prompt texts, drop target, which prompt shows for the player's level, and the unlock.
#include "pieces/checker.h"

#include <fmt/format.h>

#include "core/game_root.h"
#include "engine/box_area.h"
#include "engine/button.h"
#include "engine/game_object.h"
#include "engine/image.h"
#include "engine/sequence.h"
#include "engine/text.h"
#include "engine/tween_manager.h"
#include "engine/world.h"
#include "pieces/audio_manager.h"
#include "pieces/feedback.h"
#include "pieces/food_item.h"
#include "sdk/tga_event.h"
#include "util/bounded_amount.h"
#include "util/localization.h"

namespace snackboard {

// Runs one board cell: its lock, its level or price prompt, and its purchase. Init stores the
// shared record and calls Refresh, which derives everything shown from that record and the
// player's level and coins. A click on the unlock button changes the record, takes the coins, puts
// a food on the cell and refreshes again. Refresh has to be called after outside changes, as the
// cell does not watch them itself.
void Checker::Awake() {
    if (!unlockButton) return;
    Ref<Checker> self(this);
    unlockButton->AddListener([self] {
        // The handler holds a Ref and tests it, so a click after the cell is gone does nothing.
        if (self) self->OnClickCheckBtn();
    });
}

void Checker::Init(GameRoot* _game, std::shared_ptr<CheckerInfo> _info) {
    game = _game;
    info = std::move(_info);
    collider = Owner()->GetComponent<BoxArea>();
    Refresh();
}

void Checker::Refresh() {
    if (!info) return;
    if (lockImg) lockImg->Owner()->SetActive(info->isLocked);
    // The label's own text is compared too, so a text changed elsewhere is written again even when
    // the number is the same.
    auto stillShown = [](const ShownNumber& shown, const Text& label, int number) {
        return shown.valid && shown.number == number && label.GetText() == shown.text &&
               shown.languageRevision == LanguageRevision();
    };
    if (unlockCoinTxt && !stillShown(shownCoin, *unlockCoinTxt, info->unlockCoin)) {
        unlockCoinTxt->SetText(TrFormat("cell.price", BoundedAmount(info->unlockCoin)));
        shownCoin = {info->unlockCoin, unlockCoinTxt->GetText(), LanguageRevision(), true};
    }
    if (unlockLevelTxt && !stillShown(shownLevel, *unlockLevelTxt, info->unlockLevel)) {
        // Widened before adding 1, so the largest int does not overflow. A stored level of 4 is
        // shown as 5.
        unlockLevelTxt->SetText(TrFormat("cell.level", int64_t{info->unlockLevel} + 1));
        shownLevel = {info->unlockLevel, unlockLevelTxt->GetText(), LanguageRevision(), true};
    }
    if (collider) collider->SetEnabled(!info->isLocked);
    bool levelReached = game && game->PlayerLevel() >= info->unlockLevel;
    // At most one prompt shows: a locked cell for level 3 shows the level prompt at level 2 and
    // the price from level 3 on.
    if (unlockLevel) unlockLevel->SetActive(info->isLocked && !levelReached);
    if (unlockCoin) unlockCoin->SetActive(info->isLocked && levelReached);
    // levelReached is false without a game, so the && stops before game is used.
    ShowForSale(info->isLocked && levelReached && game->Coin() >= BoundedAmount(info->unlockCoin));
    // A running blink owns the colour; setting it here would break into the refusal flash.
    if (unlockCoinTxt && !priceBlink.IsActive()) unlockCoinTxt->color = forSale ? kPriceForSale : kPriceShort;
}

void Checker::ShowForSale(bool on) {
    // Refresh calls this each time, and without the early return every refresh would start another
    // bounce on top of the running one.
    if (on == forSale) return;
    forSale = on;
    if (saleGlow) saleGlow->Owner()->SetActive(on);
    if (on) {
        Bounce();
        return;
    }
    saleBounce.Kill();
    // A bounce killed midway leaves the prompt enlarged, so its scale is put back.
    if (unlockCoin) unlockCoin->SetLocalScale(Vec3::One());
}

// A slow breath of the price and the glow, again and again while the cell stays for sale.
void Checker::Bounce() {
    if (!unlockCoin) return;
    TweenManager& tweens = GetWorld().tweens;
    GameObject* prompt = unlockCoin.Get();
    Ref<Checker> self(this);
    Sequence bounce = tweens.CreateSequence();
    bounce.Append(tweens.Scale(prompt, 1.12f, 0.3f).SetEase(Ease::OutQuad))
        .Append(tweens.Scale(prompt, 1.0f, 0.45f).SetEase(Ease::OutBack));
    if (saleGlow) {
        Ref<Image> glow = saleGlow;
        auto get = [glow] { return glow ? glow->color : Color::White(); };
        auto set = [glow](Color c) {
            if (glow) glow->color = c;
        };
        // The glow brightens along with the 0.3 second growth, then fades for 0.9 seconds,
        // outlasting the 0.45 second shrink.
        bounce.Insert(0, tweens.Fade(get, set, 1.0f, 0.3f)).Insert(0.3f, tweens.Fade(get, set, 0.6f, 0.9f));
    }
    bounce.AppendInterval(0.6f).AppendCallback([self] {
        // Each breath starts the next one, and the chain ends once the cell is no longer for sale.
        if (self && self->forSale) self->Bounce();
    });
    bounce.SetLink(this);
    saleBounce = bounce;
}

void Checker::ShowDropPreview(bool on) {
    if (dropMark) dropMark->SetActive(on);
}

bool Checker::IsDropPreviewShown() const { return dropMark && dropMark->ActiveSelf(); }

void Checker::OnClickCheckBtn() {
    if (!info || !game) return;
    // A negative price would pay the player for the cell.
    const int price = BoundedAmount(info->unlockCoin);
    // The level is not tested here: the button sits inside the coin prompt, which Refresh shows
    // only once the level is reached.
    if (game->Coin() < price) {
        Feedback::Refuse(unlockCoin.Get());
        if (unlockCoinTxt) {
            // The old blink is stopped and the base colour restored first, so quick repeated
            // clicks do not start a blink from a half-changed colour.
            priceBlink.Kill();
            unlockCoinTxt->color = kPriceShort;
            priceBlink = Feedback::Blink(unlockCoinTxt.Get(), kPriceRefused);
        }
        return;
    }
    // Unlocked before the UI update and Refresh below, which read this flag to drop the lock, the
    // prompts and the glow.
    info->isLocked = false;
    game->SetCoin(BoundedAmount(int64_t{game->Coin()} - price));
    TGAEvent::TrackSetUserAddProperty("usegold_num", price);
    TGAEvent::TrackSetUserAddProperty("room_num", 1);
    TGAEvent::LogCustomEvent("use_gold", "way2", 1);
    TGAEvent::LogCustomEvent("unlock_room", "roomID", fmt::format("{}_{}", row, col));
    if (AudioManager* audio = AudioManager::Instance()) audio->PlaySoundByName("unlock");
    if (FoodItem* food = game->CreateFoodItem(row, col, 0, info->spawnFoodId)) food->PlayAppearAnim();
    game->UpdateUI();
    Refresh();
}

}  // namespace snackboard
