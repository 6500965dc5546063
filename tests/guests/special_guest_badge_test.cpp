// A special guest's badge: the ring of dots empties over the guest's time, the bonus shows, and a
// general guest or a leaving one shows nothing.
#include "guests/special_guest_badge.h"

#include <gtest/gtest.h>

#include "engine/game_object.h"
#include "engine/image.h"
#include "engine/text.h"
#include "guests/guest_controller.h"
#include "guests/guest_fixture.h"
#include "util/localization.h"

namespace snackboard {
namespace {

using testing::General;
using testing::Special;

// Ties a badge to the scheduler of a guest scene and checks what it shows while special and
// general guests come and go. SetUp builds the ring, its dots and the bonus text by hand and wires
// them into the component, which then follows the guest on stage as frames run. The tests
// therefore step a frame after a change before they read the badge.
class SpecialGuestBadgeTest : public ::testing::Test, public testing::GuestScene {
protected:
    void SetUp() override {
        World& w = world();
        auto* strings = w.CreateObject("Localization")->AddComponent<Localization>();
        // The {0} in the pattern is replaced by the guest's bonus, so 50 reads "+50%".
        strings->table.Load(R"({"languages": ["zh"], "texts": {"guest.bonus": {"zh": "+{0}%"}}})", "test");
        GameObject* ring = w.CreateObject("SpecialBadge");
        GameObject* dots = w.CreateObject("Dots", ring);
        auto* text = w.CreateObject("BonusText", ring)->AddComponent<Text>();
        // The ring starts hidden, so if it is visible later, the badge has switched it on.
        ring->SetActive(false);
        badge = guests->Owner()->AddComponent<SpecialGuestBadge>();
        badge->guests = guests;
        badge->badge = ring;
        badge->dotParent = dots;
        badge->bonusText = text;
    }
    int LitDots() {
        int lit = 0;
        for (const auto& child : badge->dotParent->Children()) lit += child->ActiveSelf() ? 1 : 0;
        return lit;
    }

    SpecialGuestBadge* badge = nullptr;
};

TEST_F(SpecialGuestBadgeTest, TheRingEmptiesOverTheGuestsTimeAndShowsItsBonus) {
    Levels({{}});
    Start({Special(101, 0, 60, 50), General(1)});
    ASSERT_TRUE(WalkIn());
    ASSERT_EQ(GuestId(), 101);
    // Guest 1 is unlocked after 101 has come, so the rotation has a general guest ready for the
    // last part of the test.
    guests->UnGuestLock(1);
    tw.StepFrames(1);
    EXPECT_TRUE(badge->badge->ActiveSelf());
    EXPECT_EQ(badge->bonusText->GetText(), "+50%");
    EXPECT_EQ(LitDots(), SpecialGuestBadge::kDots) << "a dot goes every five seconds";
    // Two whole seconds passed during the walk-in: 60 - 2 = 58. At five seconds a dot, rounded up,
    // that is still 12.
    EXPECT_EQ(badge->SecondsLeft(), 58) << "the walk-in counts";

    struct Mark {
        int secondsLeft;
        int dots;
    };
    // 12 dots for 60 seconds: one goes every five.
    const Mark marks[] = {{43, 9}, {28, 6}, {13, 3}, {2, 1}};
    GuestController* guest = Guest();
    // The dots are rounded up: 43 / 5 = 8.6 gives 9, and 2 / 5 = 0.4 still leaves 1.
    for (const Mark& m : marks) {
        ASSERT_TRUE(tw.RunUntil([&] { return badge->SecondsLeft() == m.secondsLeft; }, 8000)) << m.secondsLeft;
        tw.StepFrames(1);
        EXPECT_EQ(LitDots(), m.dots) << m.secondsLeft;
        EXPECT_EQ(badge->DotsShown(), m.dots) << m.secondsLeft;
    }
    // The last dots turn red as well as fewer.
    const Image* last = badge->dotParent->Child(0)->GetComponent<Image>();
    EXPECT_GT(last->color.r, 0.6f);
    EXPECT_LT(last->color.g, 0.4f);

    // A Ref, because the guest may be destroyed while the clock runs.
    Ref<GuestController> leaving(guest);
    ASSERT_TRUE(tw.RunUntil([&] { return leaving && leaving->isExiting; }, 400));
    tw.StepFrames(1);
    EXPECT_FALSE(badge->badge->ActiveSelf()) << "gone with the guest";
    ASSERT_TRUE(tw.RunUntil([&] { return GuestId() == 1 && !guests->isEntering; }, 800));
    tw.StepFrames(1);
    EXPECT_FALSE(badge->badge->ActiveSelf()) << "a general guest has no ring";
}

TEST_F(SpecialGuestBadgeTest, ASpecialGuestWithoutATimeShowsNoRing) {
    Levels({{}});
    Start({Special(101, 0, 0, 0)});
    ASSERT_TRUE(WalkIn());
    tw.StepFrames(1);
    EXPECT_FALSE(badge->badge->ActiveSelf()) << "no time: it never leaves, nothing to count";
}

}  // namespace
}  // namespace snackboard
