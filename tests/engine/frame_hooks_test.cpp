// The frame loop visits only the hooks a component has, and still in creation order with Start first.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/world.h"

namespace snackboard {
namespace {

std::vector<std::string>* journal = nullptr;

void Note(const Component& c, const char* what) {
    if (journal) journal->push_back(c.Owner()->Name() + ":" + what);
}

struct Plain : Behaviour<Plain> {};
struct StartOnly : Behaviour<StartOnly> {
    void Start() override { Note(*this, "start"); }
};
struct UpdateOnly : Behaviour<UpdateOnly> {
    void Update() override { Note(*this, "update"); }
};
struct FixedOnly : Behaviour<FixedOnly> {
    void FixedUpdate() override { Note(*this, "fixed"); }
};
struct Everything : Behaviour<Everything> {
    void Start() override { Note(*this, "start"); }
    void Update() override { Note(*this, "update"); }
    void FixedUpdate() override { Note(*this, "fixed"); }
};
// Derives from a finished component and adds a hook its base does not have.
struct MoreThanItsBase : StartOnly {
    void Update() override { Note(*this, "update"); }
};
// Its hook is private: the loop cannot tell, so it visits it.
class HiddenUpdate : public Behaviour<HiddenUpdate> {
    void Update() override { Note(*this, "update"); }
};

class FrameHooks : public testing::Test {
protected:
    void SetUp() override { journal = &lines; }
    void TearDown() override { journal = nullptr; }
    // One frame at 50 frames a second: exactly one fixed step.
    std::vector<std::string> Frame() {
        lines.clear();
        world.Step(0.02);
        return lines;
    }
    World world;
    std::vector<std::string> lines;
};

TEST_F(FrameHooks, EachHookRunsInCreationOrderAndOnlyWhereItExists) {
    world.CreateObject("a")->AddComponent<Everything>();
    world.CreateObject("b")->AddComponent<Plain>();
    world.CreateObject("c")->AddComponent<FixedOnly>();
    world.CreateObject("d")->AddComponent<StartOnly>();
    world.CreateObject("e")->AddComponent<UpdateOnly>();
    world.CreateObject("f")->AddComponent<MoreThanItsBase>();
    world.CreateObject("g")->AddComponent<HiddenUpdate>();
    EXPECT_EQ(world.ComponentCount(), 7u);

    // No component has started before the first fixed step, so no FixedUpdate runs yet.
    EXPECT_EQ(Frame(), (std::vector<std::string>{"a:start", "a:update", "d:start", "e:update", "f:start", "f:update",
                                                 "g:update"}));
    EXPECT_EQ(Frame(),
              (std::vector<std::string>{"a:fixed", "c:fixed", "a:update", "e:update", "f:update", "g:update"}));
    EXPECT_EQ(Frame(),
              (std::vector<std::string>{"a:fixed", "c:fixed", "a:update", "e:update", "f:update", "g:update"}));
}

TEST_F(FrameHooks, InactiveStartWaitsAndClonesKeepTheirHooks) {
    GameObject* sleeper = world.CreateObject("s");
    sleeper->AddComponent<StartOnly>();
    sleeper->AddComponent<FixedOnly>();
    sleeper->SetActive(false);
    EXPECT_TRUE(Frame().empty());
    EXPECT_TRUE(Frame().empty());
    sleeper->SetActive(true);
    EXPECT_EQ(Frame(), (std::vector<std::string>{"s:start"}));
    EXPECT_EQ(Frame(), (std::vector<std::string>{"s:fixed"}));

    GameObject* prefab = world.CreateTemplate("prefabs/p");
    prefab->AddComponent<UpdateOnly>();
    prefab->AddComponent<Plain>();
    GameObject* clone = world.Instantiate(*prefab);
    clone->SetName("k");
    EXPECT_EQ(Frame(), (std::vector<std::string>{"s:fixed", "k:update"}));

    world.Destroy(clone);
    EXPECT_EQ(Frame(), (std::vector<std::string>{"s:fixed"}));
    EXPECT_EQ(world.ComponentCount(), 2u);
}

}  // namespace
}  // namespace snackboard
