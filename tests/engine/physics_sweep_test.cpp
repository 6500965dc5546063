// Contacts found by the sweep are exactly the pairs of boxes that overlap, edges included.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "engine/box_area.h"
#include "engine/world.h"

namespace snackboard {
namespace {

bool Overlap(const Rect& a, const Rect& b) {
    return a.x <= b.x + b.width && b.x <= a.x + a.width && a.y <= b.y + b.height && b.y <= a.y + a.height;
}

TEST(PhysicsContacts, EveryOverlappingPairAndNoOtherTouches) {
    World world;
    std::mt19937 random(5);
    std::uniform_int_distribution<int> cell(0, 12);
    std::vector<BoxArea*> areas;
    for (int i = 0; i < 60; ++i) {
        GameObject* o = world.CreateObject("a" + std::to_string(i));
        // Half-unit grid positions and sizes, so shared edges and corners come up often.
        o->SetLocalPosition({cell(random) * 0.5f, cell(random) * 0.5f, 0});
        auto* area = o->AddComponent<BoxArea>();
        area->size = {0.5f + (random() % 3) * 0.5f, 0.5f + (random() % 3) * 0.5f};
        if (i % 9 == 0) area->enabled = false;
        areas.push_back(area);
    }
    for (int round = 0; round < 3; ++round) {
        world.StepSeconds(0.1);
        int touching = 0;
        for (size_t i = 0; i < areas.size(); ++i) {
            for (size_t j = 0; j < areas.size(); ++j) {
                bool expected = i != j && areas[i]->enabled && areas[j]->enabled &&
                                Overlap(areas[i]->WorldRect(), areas[j]->WorldRect());
                ASSERT_EQ(areas[i]->IsTouching(*areas[j]), expected) << "areas " << i << " and " << j;
                touching += expected;
            }
        }
        EXPECT_GT(touching, 20) << "the layout makes plenty of contacts";
        // Move some boxes for the next round.
        for (size_t i = 0; i < areas.size(); i += 4) {
            areas[i]->Owner()->SetLocalPosition({cell(random) * 0.5f, cell(random) * 0.5f, 0});
        }
    }
}

}  // namespace
}  // namespace snackboard
