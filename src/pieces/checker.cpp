// Checker: lock, prompt texts, drop target, which prompt shows for the player's level, and the unlock.
#include "pieces/checker.h"

#include <fmt/format.h>

#include "core/game_root.h"
#include "engine/box_area.h"
#include "engine/button.h"
#include "engine/game_object.h"
#include "engine/image.h"
#include "engine/text.h"
#include "pieces/audio_manager.h"
#include "pieces/food_item.h"
#include "sdk/tga_event.h"
#include "util/localization.h"

namespace snackboard {

void Checker::Awake() {
    if (!unlockButton) return;
    Ref<Checker> self(this);
    unlockButton->AddListener([self] {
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
    auto stillShown = [](const ShownNumber& shown, const Text& label, int number) {
        return shown.valid && shown.number == number && label.GetText() == shown.text &&
               shown.languageRevision == LanguageRevision();
    };
    if (unlockCoinTxt && !stillShown(shownCoin, *unlockCoinTxt, info->unlockCoin)) {
        unlockCoinTxt->SetText(TrFormat("cell.price", info->unlockCoin));
        shownCoin = {info->unlockCoin, unlockCoinTxt->GetText(), LanguageRevision(), true};
    }
    if (unlockLevelTxt && !stillShown(shownLevel, *unlockLevelTxt, info->unlockLevel)) {
        unlockLevelTxt->SetText(TrFormat("cell.level", info->unlockLevel + 1));
        shownLevel = {info->unlockLevel, unlockLevelTxt->GetText(), LanguageRevision(), true};
    }
    if (collider) collider->SetEnabled(!info->isLocked);
    bool levelReached = game && game->PlayerLevel() >= info->unlockLevel;
    if (unlockLevel) unlockLevel->SetActive(info->isLocked && !levelReached);
    if (unlockCoin) unlockCoin->SetActive(info->isLocked && levelReached);
}

void Checker::ShowDropPreview(bool on) {
    if (dropMark) dropMark->SetActive(on);
}

bool Checker::IsDropPreviewShown() const { return dropMark && dropMark->ActiveSelf(); }

void Checker::OnClickCheckBtn() {
    if (!info || !game) return;
    if (game->Coin() < info->unlockCoin) return;
    info->isLocked = false;
    game->SetCoin(game->Coin() - info->unlockCoin);
    TGAEvent::TrackSetUserAddProperty("usegold_num", info->unlockCoin);
    TGAEvent::TrackSetUserAddProperty("room_num", 1);
    TGAEvent::LogCustomEvent("use_gold", "way2", 1);
    TGAEvent::LogCustomEvent("unlock_room", "roomID", fmt::format("{}_{}", row, col));
    if (AudioManager* audio = AudioManager::Instance()) audio->PlaySoundByName("unlock");
    if (FoodItem* food = game->CreateFoodItem(row, col, 0, info->spawnFoodId)) food->PlayAppearAnim();
    game->UpdateUI();
    Refresh();
}

}  // namespace snackboard
