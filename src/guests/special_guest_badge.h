// SpecialGuestBadge: a special guest's patience as a ring of dots that empties, and its coin bonus.
#pragma once

#include <vector>

#include "engine/component.h"
#include "engine/ref.h"
#include "engine/ref_remapper.h"

namespace snackboard {

class GameObject;
class GuestController;
class GuestRoot;
class Image;
class Text;

class SpecialGuestBadge : public Behaviour<SpecialGuestBadge> {
public:
    static constexpr int kDots = 12;
    static constexpr float kRingRadius = 0.64f;  // world units, on the ring picture's track
    static constexpr float kDotSize = 0.24f;

    Ref<GuestRoot> guests;
    Ref<GameObject> badge;      // hidden for a general guest and once the guest leaves
    Ref<GameObject> dotParent;  // the dots are made here, clockwise from the top
    Ref<Text> bonusText;

    void VisitRefs(RefRemapper& remap) override;
    void Update() override;

    // The special guest at the counter who is waiting, or null.
    GuestController* WaitingGuest() const;
    // Share of the wait left: 1 on arrival, 0 when the guest gives up.
    float ShareLeft() const;
    int SecondsLeft() const;
    int DotsShown() const { return dotsShown; }

private:
    void BuildDots();
    double Elapsed() const;

    std::vector<Ref<Image>> dots;
    Ref<GuestController> seen;
    double seenSince = 0;
    int dotsShown = -1;
};

}  // namespace snackboard
