// LevelUpBanner: fills its rows, centres what shows, pops in and leaves by itself.
#include "pieces/level_up_banner.h"

#include "engine/game_object.h"
#include "engine/image.h"
#include "engine/text.h"
#include "pieces/timed_popup.h"
#include "util/localization.h"

namespace snackboard {

namespace {

// Where the card's items sit: the badge at the left with the rows beside it, or alone in the middle.
constexpr float kRowY = -0.42f;
constexpr float kBadgeX = -2.75f;
constexpr float kOneRowX = 0.3f;
constexpr float kTwoRowsX[] = {-0.65f, 2.2f};

}  // namespace

std::string LevelUpBanner::FaceSpriteOf(const std::string& guestPath) {
    const size_t slash = guestPath.find_last_of('/');
    return "guest_" + guestPath.substr(slash == std::string::npos ? 0 : slash + 1) + "_face";
}

void LevelUpBanner::Show(int level, const Unlocks& unlocks) {
    GameObject* banner = Owner();
    if (!banner) return;
    shownLevel = level;
    if (title) title->SetText(Tr("feel.level_up"));
    if (badgeLevel) badgeLevel->SetText(std::to_string(level));
    bool face = false;
    if (guestFace && !unlocks.guestFaces.empty()) face = guestFace->SetSprite(unlocks.guestFaces.front());
    if (guestLabel) guestLabel->SetText(Tr("feel.new_guest"));
    if (cellLabel) cellLabel->SetText(Tr("feel.cell_for_sale"));
    const bool cell = unlocks.cellsForSale > 0;
    const bool both = face && cell;
    if (badge) badge->SetLocalPosition({face || cell ? kBadgeX : 0.0f, kRowY, 0});
    if (guestRow) {
        guestRow->SetActive(face);
        guestRow->SetLocalPosition({both ? kTwoRowsX[0] : kOneRowX, kRowY, 0});
    }
    if (cellRow) {
        cellRow->SetActive(cell);
        cellRow->SetLocalPosition({both ? kTwoRowsX[1] : kOneRowX, kRowY, 0});
    }

    PopUpForAWhile(*banner, kShownSeconds, *this, hideLater, true);
}

bool LevelUpBanner::IsShown() const { return IsPoppedUp(Owner()); }

}  // namespace snackboard
