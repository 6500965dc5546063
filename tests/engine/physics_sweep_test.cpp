// Contacts found by the sweep are exactly the pairs of boxes that overlap, edges included.
#include <gtest/gtest.h>

#include <cmath>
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

// Steps reuse the last step's boxes and contacts when nothing changed: every kind of change
// between two steps (moves of a parent, scale, size, offset, enabling, activity, destruction,
// new areas) must still show in the contacts, and a step without changes must keep them.
TEST(PhysicsContacts, FollowEveryKindOfChangeBetweenSteps) {
    World world;
    std::mt19937 random(11);
    std::uniform_int_distribution<int> cell(0, 10);
    std::vector<GameObject*> parents;
    std::vector<BoxArea*> areas;
    auto addArea = [&](GameObject* parent) {
        GameObject* o = world.CreateObject("a", parent);
        o->SetLocalPosition({cell(random) * 0.5f, cell(random) * 0.5f, 0});
        auto* area = o->AddComponent<BoxArea>();
        area->size = {0.5f + (random() % 3) * 0.5f, 0.5f + (random() % 3) * 0.5f};
        areas.push_back(area);
    };
    for (int p = 0; p < 5; ++p) {
        parents.push_back(world.CreateObject("p" + std::to_string(p)));
        for (int i = 0; i < 8; ++i) addArea(parents.back());
    }
    auto check = [&](int round) {
        for (BoxArea* a : areas) {
            for (BoxArea* b : areas) {
                bool expected = a != b && a->IsInPlay() && b->IsInPlay() && Overlap(a->WorldRect(), b->WorldRect());
                ASSERT_EQ(a->IsTouching(*b), expected) << "round " << round;
            }
        }
    };
    for (int round = 0; round < 400; ++round) {
        const int kind = static_cast<int>(random() % 9);
        BoxArea* area = areas[random() % areas.size()];
        GameObject* parent = parents[random() % parents.size()];
        switch (kind) {
            case 0: parent->SetLocalPosition({cell(random) * 0.25f, cell(random) * 0.25f, 0}); break;
            case 1: parent->SetLocalScale({0.5f + (random() % 4) * 0.5f, 1, 1}); break;
            case 2: area->size = {0.5f + (random() % 3) * 0.5f, 0.5f}; break;
            case 3: area->offset = {(random() % 3) * 0.5f, 0}; break;
            case 4: area->enabled = !area->enabled; break;
            case 5: parent->SetActive(!parent->ActiveSelf()); break;
            case 6: area->Owner()->SetLocalPosition(area->Owner()->LocalPosition()); break;  // same place
            case 7:
                if (areas.size() > 10) {
                    world.Destroy(area->Owner());
                    std::erase(areas, area);
                }
                break;
            default: addArea(parent); break;
        }
        world.StepFrames(2);  // the destroyed go at the end of the first frame
        check(round);
        if (HasFatalFailure()) return;
    }
}

// Boxes moved between parents, clones joining and areas leaving from the middle of the list: each
// area's record of its last box must stay with that area.
TEST(PhysicsContacts, FollowReparentingClonesAndLeavers) {
    World world;
    std::mt19937 random(23);
    std::uniform_int_distribution<int> cell(0, 8);
    std::vector<GameObject*> parents;
    for (int p = 0; p < 4; ++p) {
        parents.push_back(world.CreateObject("p" + std::to_string(p)));
        parents.back()->SetLocalPosition({p * 0.75f, p * -0.5f, 0});
    }
    GameObject* original = world.CreateTemplate("boxes/box");
    original->AddComponent<BoxArea>()->size = {1, 1};
    std::vector<BoxArea*> areas;
    auto check = [&](int round) {
        for (BoxArea* a : areas) {
            for (BoxArea* b : areas) {
                bool expected = a != b && a->IsInPlay() && b->IsInPlay() && Overlap(a->WorldRect(), b->WorldRect());
                ASSERT_EQ(a->IsTouching(*b), expected) << "round " << round;
            }
        }
    };
    for (int round = 0; round < 300; ++round) {
        const int kind = static_cast<int>(random() % 5);
        if (kind == 4 && areas.size() >= 6) {
            // Sizes equal as numbers but not as bits, and a size that is no number at all.
            const Vec2 sizes[] = {{-0.0f, 1}, {0.0f, 1}, {std::nanf(""), 1}, {1, 1}};
            areas[random() % areas.size()]->size = sizes[random() % 4];
        } else if (kind == 0 || areas.size() < 6) {
            GameObject* clone = world.Instantiate(*original, parents[random() % parents.size()]);
            clone->SetLocalPosition({cell(random) * 0.5f, cell(random) * 0.5f, 0});
            areas.push_back(clone->GetComponent<BoxArea>());
        } else if (kind == 1) {
            BoxArea* area = areas[random() % areas.size()];
            area->Owner()->SetParent(parents[random() % parents.size()], random() % 2 == 0);
        } else if (kind == 2) {
            BoxArea* area = areas[random() % areas.size()];
            world.Destroy(area->Owner());
            std::erase(areas, area);
        } else {
            parents[random() % parents.size()]->SetLocalPosition({cell(random) * 0.25f, 0, 0});
        }
        world.StepFrames(2);
        check(round);
        if (HasFatalFailure()) return;
    }
}

}  // namespace
}  // namespace snackboard
