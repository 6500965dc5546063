// The guest rigs against the guest code: every animation it plays exists, and every animation event has its sound.
#include <gtest/gtest.h>

#include <filesystem>

#include "guests/ani_name.h"
#include "guests/guest_fixture.h"

namespace snackboard {
namespace {

// Holds the rigs in the fixture's list against the animation names in AniName, so that a rig
// lacking one fails here and not in play. The names go into one list first; then each rig is
// searched for them, for its head and mouth bones, and for a sound file behind the events of its
// animations.
TEST(GuestRigs, EveryRigHasTheAnimationsTheGuestPlaysAndASoundForEveryEvent) {
    const std::string sounds = std::string(SNACKBOARD_ASSETS_DIR) + "/sounds/";
    std::vector<std::string> names{AniName::hungryName,    AniName::swallowName,     AniName::dislikeName,
                                   AniName::impatientName, AniName::enterName,       AniName::firstIdleName,
                                   AniName::exitName,      AniName::exitUnservedName};
    names.insert(names.end(), AniName::idleName.begin(), AniName::idleName.end());
    names.insert(names.end(), AniName::eatName.begin(), AniName::eatName.end());
    names.insert(names.end(), AniName::eatStateName.begin(), AniName::eatStateName.end());
    for (const std::string& rigName : testing::kGuestRigs) {
        auto rig = testing::GuestRig(rigName);
        // The lookups below go through this pointer, so a rig that did not load has to end the
        // test here.
        ASSERT_TRUE(rig && rig->IsValid()) << rigName;
        for (const std::string& name : names) EXPECT_NE(rig->FindAnimation(name), nullptr) << rigName << " " << name;
        // FindBone gives an index, and 0 is a valid one, hence the comparison with >= 0.
        EXPECT_GE(rig->FindBone("head"), 0) << rigName;
        EXPECT_GE(rig->FindBone("mouth"), 0) << rigName;
        for (const auto& [name, animation] : rig->Animations()) {
            // An event's name is its sound's file name without the extension: an event "x" needs
            // sounds/x.ogg.
            for (const AnimationEvent& event : animation.events) {
                EXPECT_TRUE(std::filesystem::exists(sounds + event.name + ".ogg"))
                    << rigName << " " << name << ": no sound " << event.name;
            }
        }
        // Every chew and every reaction makes a sound.
        for (const auto* list : {&AniName::eatName, &AniName::eatStateName}) {
            for (const std::string& name : *list) EXPECT_FALSE(rig->FindAnimation(name)->events.empty()) << name;
        }
    }
}

}  // namespace
}  // namespace snackboard
