// SpecialGuestBadge: follows the guest at the counter and empties its ring with the guest's time.
#include "guests/special_guest_badge.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

#include "engine/game_object.h"
#include "engine/image.h"
#include "engine/rect_transform.h"
#include "engine/text.h"
#include "engine/world.h"
#include "guests/guest_controller.h"
#include "guests/guest_root.h"
#include "util/localization.h"

namespace snackboard {

namespace {

// Green while there is time, then amber, then red, each also lighter or darker than the next.
Color DotColor(float share) {
    // Both comparisons are strict, so a share of exactly 0.5 is already amber and one of exactly
    // 0.25 is already red.
    if (share > 0.5f) return {0.42f, 0.75f, 0.44f, 1};
    if (share > 0.25f) return {0.95f, 0.63f, 0.23f, 1};
    return {0.76f, 0.22f, 0.18f, 1};
}

}  // namespace

void SpecialGuestBadge::VisitRefs(RefRemapper& remap) {
    remap(guests)(badge)(dotParent)(bonusText)(seen);
    for (auto& dot : dots) remap(dot);
}

GuestController* SpecialGuestBadge::WaitingGuest() const {
    GuestController* guest = guests ? guests->curGuest.Get() : nullptr;
    // The check that the time is above 0 also keeps ShareLeft from dividing by zero, since it
    // divides only after this method returned a guest.
    if (!guest || guest->isExiting || guest->mGuestInfo.type != 1 || guest->mGuestInfo.time <= 0) return nullptr;
    return guest;
}

double SpecialGuestBadge::Elapsed() const { return GetWorld().time.now - seenSince; }

float SpecialGuestBadge::ShareLeft() const {
    const GuestController* guest = WaitingGuest();
    // A new guest that Update has not taken up yet gives 0, because seenSince still belongs to the
    // guest before it.
    if (!guest || guest != seen.Get()) return 0;
    // A guest with a time of 30 who has waited 12 seconds gives 1 - 12 / 30 = 0.6. Past the end of
    // the wait the share turns negative, and the clamp holds it at 0.
    const double share = 1 - Elapsed() / guest->mGuestInfo.time;
    return static_cast<float>(std::clamp(share, 0.0, 1.0));
}

int SpecialGuestBadge::SecondsLeft() const {
    const GuestController* guest = WaitingGuest();
    if (!guest) return 0;
    // Rounds up, so 9.2 seconds left reads as 10. The small subtraction keeps a rounding error
    // just above a whole number from adding a second.
    return std::max(0, static_cast<int>(std::ceil(guest->mGuestInfo.time - Elapsed() - 1e-6)));
}

void SpecialGuestBadge::BuildDots() {
    // The ring is built once, for the first guest that needs it; later guests reuse the dots.
    if (!dotParent || !dots.empty()) return;
    World& world = GetWorld();
    for (int i = 0; i < kDots; ++i) {
        GameObject* dot = world.CreateObject("Dot" + std::to_string(i), dotParent.Get());
        // Sine goes to x and cosine to y, so dot 0 sits at (0, 0.64) and dot 3, a quarter turn on,
        // at (0.64, 0).
        const float angle = static_cast<float>(i) * 2 * std::numbers::pi_v<float> / kDots;
        dot->SetLocalPosition({kRingRadius * std::sin(angle), kRingRadius * std::cos(angle), 0});
        RectTransform::Of(*dot).SetSize({kDotSize, kDotSize});
        auto* image = dot->AddComponent<Image>();
        image->resources = world.services.resources.get();
        image->SetSprite("patience_dot");
        image->raycastTarget = false;
        dots.emplace_back(image);
    }
}

void SpecialGuestBadge::Update() {
    GuestController* guest = WaitingGuest();
    if (!guest) {
        if (badge && badge->ActiveSelf()) badge->SetActive(false);
        // Forgetting the guest makes the next one count as new and start a fresh clock, even if it
        // is the same controller object.
        seen.Reset();
        return;
    }
    if (guest != seen.Get()) {
        // Its clock starts when it comes into play, as the guest's own one-second count does.
        seen = guest;
        seenSince = GetWorld().time.now;
        // The count computed below is at least 0, so -1 never matches it and the dots are redrawn
        // for the new guest.
        dotsShown = -1;
        BuildDots();
        if (bonusText) {
            const int bonus = guest->mGuestInfo.addition;
            bonusText->SetText(bonus > 0 ? TrFormat("guest.bonus", bonus) : std::string());
        }
        if (badge) badge->SetActive(true);
    }
    const float share = ShareLeft();
    // Rounds up, so a dot stays until its whole twelfth is used: 0.6 * 12 = 7.2 shows 8 dots. The
    // small subtraction keeps a product a hair above 6 from showing 7, and a share of 0 shows
    // none.
    const int shown = static_cast<int>(std::ceil(share * kDots - 1e-4f));
    // The colour is chosen below this return, so it changes only together with the number of dots.
    if (shown == dotsShown) return;
    dotsShown = shown;
    const Color color = DotColor(share);
    for (int i = 0; i < static_cast<int>(dots.size()); ++i) {
        if (!dots[i]) continue;
        // The highest index goes dark first, so the ring empties back towards dot 0 at the top.
        dots[i]->Owner()->SetActive(i < shown);
        dots[i]->color = color;
    }
}

}  // namespace snackboard
