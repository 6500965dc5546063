// Checker: one board cell: shows its lock and its level or price prompt.
#pragma once

#include "config/checker_info.h"
#include "engine/component.h"
#include "engine/ref.h"
#include "engine/ref_remapper.h"

namespace snackboard {

class BoxArea;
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
    CheckerInfo* info = nullptr;  // the entry of the game's cell list, so an unlock changes what is saved
    Ref<GameRoot> game;
    Ref<BoxArea> collider;
    int row = 0;
    int col = 0;

    void VisitRefs(RefRemapper& remap) override {
        remap(unlockCoin)(unlockLevel)(lockImg)(unlockCoinTxt)(unlockLevelTxt)(game)(collider);
    }

    void Init(GameRoot* _game, CheckerInfo* _info);
    void Refresh();
};

}  // namespace snackboard
