// LevelUpBanner: the short celebration of a new player level: the number and what it brings.
#pragma once

#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/ref.h"
#include "engine/ref_remapper.h"
#include "engine/tween_handle.h"

namespace snackboard {

class GameObject;
class Image;
class Text;

class LevelUpBanner : public Behaviour<LevelUpBanner> {
public:
    static constexpr float kShownSeconds = 2.4f;

    struct Unlocks {
        std::vector<std::string> guestFaces;  // sprite names of the guests who may come now
        int cellsForSale = 0;                 // cells whose price now shows
    };

    Ref<Text> title;        // "level up!" on the ribbon
    Ref<GameObject> badge;  // the new level's badge
    Ref<Text> badgeLevel;
    Ref<GameObject> guestRow;  // the new guest's face and its caption
    Ref<Image> guestFace;
    Ref<Text> guestLabel;
    Ref<GameObject> cellRow;  // a cell for sale and its caption
    Ref<Text> cellLabel;

    void VisitRefs(RefRemapper& remap) override {
        remap(title)(badge)(badgeLevel)(guestRow)(guestFace)(guestLabel)(cellRow)(cellLabel);
    }

    // Pops up for a moment with the level as shown (from 1); shown again while up, it starts over.
    void Show(int shownLevel, const Unlocks& unlocks);
    bool IsShown() const;
    int ShownLevel() const { return shownLevel; }

    // "guests/bear" -> "guest_bear_face".
    static std::string FaceSpriteOf(const std::string& guestPath);

private:
    TweenHandle hideLater;
    int shownLevel = 0;
};

}  // namespace snackboard
