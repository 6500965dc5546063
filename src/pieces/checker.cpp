// Checker: lock, prompt texts, drop target and which prompt shows for the player's level.
#include "pieces/checker.h"

#include <fmt/format.h>

#include "core/game_root.h"
#include "engine/box_area.h"
#include "engine/game_object.h"
#include "engine/image.h"
#include "engine/text.h"

namespace snackboard {

void Checker::Init(GameRoot* _game, CheckerInfo* _info) {
    game = _game;
    info = _info;
    collider = Owner()->GetComponent<BoxArea>();
    Refresh();
}

void Checker::Refresh() {
    if (!info) return;
    if (lockImg) lockImg->Owner()->SetActive(info->isLocked);
    if (unlockCoinTxt) unlockCoinTxt->SetText(fmt::format("{}金币", info->unlockCoin));
    if (unlockLevelTxt) unlockLevelTxt->SetText(fmt::format("Lv{}解锁", info->unlockLevel + 1));
    if (collider) collider->enabled = !info->isLocked;
    bool levelReached = game && game->PlayerLevel() >= info->unlockLevel;
    if (unlockLevel) unlockLevel->SetActive(info->isLocked && !levelReached);
    if (unlockCoin) unlockCoin->SetActive(info->isLocked && levelReached);
}

}  // namespace snackboard
