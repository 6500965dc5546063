// Contacts found by the sweep are exactly the pairs of boxes that overlap, edges included.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <random>
#include <vector>

#include "engine/box_area.h"
#include "engine/kinematic_body.h"
#include "engine/layer_mask.h"
#include "engine/world.h"

namespace snackboard {
namespace {

// The layers these cases name, added as a game adds its own at start-up.
[[maybe_unused]] const int kLayersAdded = (LayerMask::AddLayer("FoodItem"), LayerMask::AddLayer("Checker"));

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
        area->SetSize({0.5f + (random() % 3) * 0.5f, 0.5f + (random() % 3) * 0.5f});
        if (i % 9 == 0) area->SetEnabled(false);
        areas.push_back(area);
    }
    for (int round = 0; round < 3; ++round) {
        world.StepSeconds(0.1);
        int touching = 0;
        for (size_t i = 0; i < areas.size(); ++i) {
            for (size_t j = 0; j < areas.size(); ++j) {
                bool expected = i != j && areas[i]->Enabled() && areas[j]->Enabled() &&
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
        area->SetSize({0.5f + (random() % 3) * 0.5f, 0.5f + (random() % 3) * 0.5f});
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
            case 2: area->SetSize({0.5f + (random() % 3) * 0.5f, 0.5f}); break;
            case 3: area->SetOffset({(random() % 3) * 0.5f, 0}); break;
            case 4: area->SetEnabled(!area->Enabled()); break;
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
    original->AddComponent<BoxArea>()->SetSize({1, 1});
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
            const Vec2 size = sizes[random() % 4];
            areas[random() % areas.size()]->SetSize(size);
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

// Steps look only at areas they were told about: moves, activity and destruction of any ancestor
// (deep trees, roots, objects whose pose is already stale), reparenting, enabling, size, offset,
// layer, removed components, new areas and clones, bodies' moves. After every step the contacts
// and point hits must be those of a sweep over every area from scratch.
TEST(PhysicsContacts, PushedChangesMatchAFullSweepInDeepTrees) {
    World world;
    std::mt19937 random(37);
    auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
    auto cellAt = [&]() { return pick(9) * 0.5f - 2.0f; };
    std::vector<GameObject*> objects;
    std::vector<BoxArea*> areas;
    std::vector<KinematicBody*> bodies;
    auto addArea = [&](GameObject* o) {
        auto* area = o->AddComponent<BoxArea>();
        area->SetSize({0.5f + pick(3) * 0.5f, 0.5f + pick(3) * 0.5f});
        areas.push_back(area);
    };
    auto addObject = [&](GameObject* parent) {
        GameObject* o = world.CreateObject("o", parent);
        o->SetLocalPosition({cellAt(), cellAt(), 0});
        objects.push_back(o);
        return o;
    };
    // Three trees four levels deep, with areas at every level and on roots, two on some objects.
    for (int t = 0; t < 3; ++t) {
        GameObject* root = addObject(nullptr);
        addArea(root);
        for (int i = 0; i < 3; ++i) {
            GameObject* mid = addObject(root);
            if (i != 0) addArea(mid);
            for (int j = 0; j < 2; ++j) {
                GameObject* leaf = addObject(mid);
                addArea(leaf);
                if (j == 1) addArea(leaf);
                GameObject* tip = addObject(leaf);
                addArea(tip);
                if (i == 2) bodies.push_back(tip->AddComponent<KinematicBody>());
            }
        }
    }
    GameObject* original = world.CreateTemplate("boxes/pair");
    original->AddComponent<BoxArea>()->SetSize({1, 1});
    world.CreateObject("inner", original)->AddComponent<BoxArea>()->SetSize({0.5f, 1.5f});

    auto subtree = [](GameObject* top) {
        std::vector<GameObject*> out{top};
        for (size_t i = 0; i < out.size(); ++i) {
            for (const auto& child : out[i]->Children()) out.push_back(child.get());
        }
        return out;
    };
    auto forget = [&](GameObject* top) {
        for (GameObject* o : subtree(top)) {
            std::erase(objects, o);
            std::erase_if(areas, [&](BoxArea* a) { return a->Owner() == o; });
            std::erase_if(bodies, [&](KinematicBody* b) { return b->Owner() == o; });
        }
    };
    auto isBelow = [](const GameObject* o, const GameObject* top) {
        for (; o; o = o->Parent()) {
            if (o == top) return true;
        }
        return false;
    };
    // Point queries answer for now, steps or not.
    auto checkPoints = [&](int round) {
        for (int k = 0; k < 3; ++k) {
            const Vec2 point{cellAt(), cellAt()};
            const LayerMask layers = k == 0 ? LayerMask::GetMask({"FoodItem"}) : LayerMask::Everything();
            std::vector<BoxArea*> expected;
            for (BoxArea* a : areas) {
                if (layers.Contains(a->Layer()) && a->IsInPlay() && a->ContainsPoint(point)) expected.push_back(a);
            }
            std::vector<BoxArea*> found = world.physics.OverlapPointAll(point, layers);
            ASSERT_EQ(world.physics.OverlapPoint(point, layers), found.empty() ? nullptr : found.front())
                << "round " << round;
            std::sort(expected.begin(), expected.end());
            std::sort(found.begin(), found.end());
            ASSERT_EQ(found, expected) << "round " << round;
        }
    };
    auto check = [&](int round) {
        for (BoxArea* a : areas) {
            for (BoxArea* b : areas) {
                bool expected = a != b && a->IsInPlay() && b->IsInPlay() && Overlap(a->WorldRect(), b->WorldRect());
                ASSERT_EQ(a->IsTouching(*b), expected) << "round " << round;
            }
        }
        checkPoints(round);
    };

    world.StepFrames(1);
    for (int round = 0; round < 1500; ++round) {
        for (int change = pick(3); change >= 0; --change) {
            GameObject* o = objects[pick(static_cast<int>(objects.size()))];
            BoxArea* area = areas[pick(static_cast<int>(areas.size()))];
            switch (pick(15)) {
                case 0: o->SetLocalPosition({cellAt(), cellAt(), 0}); break;
                case 1: o->SetLocalScale({0.5f + pick(4) * 0.5f, 0.5f + pick(2) * 0.5f, 1}); break;
                case 2: o->SetLocalRotation(pick(4) * 90.0f); break;  // new pose, same boxes
                case 3: (void)o->Position(); break;  // the pose read between moves, so it is valid again
                case 4: o->SetActive(!o->ActiveSelf()); break;
                case 5: {
                    GameObject* to = pick(4) == 0 ? nullptr : objects[pick(static_cast<int>(objects.size()))];
                    if (!to || !isBelow(to, o)) o->SetParent(to, pick(2) == 0);
                    break;
                }
                case 6: area->SetEnabled(!area->Enabled()); break;
                case 7: area->SetSize({0.5f + pick(3) * 0.5f, 0.5f + pick(3) * 0.5f}); break;
                case 8: area->SetOffset({pick(3) * 0.5f, pick(3) * -0.5f}); break;
                case 9: area->SetLayer(pick(2) == 0 ? "FoodItem" : "Default"); break;
                case 10:
                    if (areas.size() > 12) {
                        world.Destroy(area);
                        std::erase(areas, area);
                    }
                    break;
                case 11:
                    if (objects.size() > 12) {
                        forget(o);
                        world.Destroy(o);
                    }
                    break;
                case 12: {
                    GameObject* clone = world.Instantiate(*original, pick(3) == 0 ? nullptr : o);
                    clone->SetLocalPosition({cellAt(), cellAt(), 0});
                    for (GameObject* c : subtree(clone)) {
                        objects.push_back(c);
                        areas.push_back(c->GetComponent<BoxArea>());
                    }
                    break;
                }
                case 13: addArea(o); break;
                default:
                    if (!bodies.empty()) {
                        KinematicBody* body = bodies[pick(static_cast<int>(bodies.size()))];
                        if (body->IsActiveAndEnabled()) body->MovePosition(Vec2{cellAt(), cellAt()});
                    }
                    break;
            }
        }
        if (pick(3) == 0) {
            checkPoints(round);
            if (HasFatalFailure()) return;
        }
        // A step straight away (removed things still wait for the end of the frame), or a frame.
        if (pick(2) == 0) {
            world.physics.Step(world.time.fixedDeltaTime);
        } else {
            world.Step(world.time.fixedDeltaTime);
        }
        for (KinematicBody* body : bodies) ASSERT_FALSE(body->HasPendingMove()) << "round " << round;
        // Some rounds go unchecked, so changes pile up over steps without a pose being read.
        if (pick(3) == 0) continue;
        check(round);
        if (HasFatalFailure()) return;
    }
}

}  // namespace
}  // namespace snackboard
