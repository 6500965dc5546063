// Scene objects and the frame loop: destroy timing, fixed steps, lifecycle order, clones.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ref_remapper.h"
#include "engine/world.h"

namespace snackboard {
namespace {

struct Recorder : Behaviour<Recorder> {
    std::vector<std::string>* log = nullptr;
    int fixedSteps = 0;
    void Awake() override { Note("awake"); }
    void Start() override { Note("start"); }
    void Update() override { Note("update"); }
    void FixedUpdate() override { ++fixedSteps; }
    void OnDestroy() override { Note("destroy"); }
    void Note(const std::string& what) {
        if (log) log->push_back(Owner()->Name() + ":" + what);
    }
};

struct Linker : Behaviour<Linker> {
    Ref<GameObject> target;
    Ref<Recorder> recorder;
    Ref<GameObject> outside;
    void VisitRefs(RefRemapper& remap) override { remap(target)(recorder)(outside); }
};

TEST(WorldDestroy, HandleEmptyAtOnceObjectFreedBeforeDraw) {
    World world;
    std::vector<std::string> log;
    GameObject* parent = world.CreateObject("parent");
    GameObject* child = world.CreateObject("child", parent);
    child->AddComponent<Recorder>()->log = &log;
    Ref<GameObject> parentRef(parent);
    Ref<GameObject> childRef(child);
    bool childFreedBeforeDraw = false;
    world.onDraw = [&] { childFreedBeforeDraw = world.Roots().empty(); };

    world.Destroy(parent);
    EXPECT_FALSE(parentRef);
    EXPECT_FALSE(childRef);  // children go with their parent
    EXPECT_EQ(world.Roots().size(), 1u);  // memory still there until the frame ends

    world.StepFrames(1);
    EXPECT_TRUE(childFreedBeforeDraw);
    EXPECT_EQ(log, (std::vector<std::string>{"child:destroy"}));  // no Start or Update once dead
    EXPECT_EQ(world.Find("child"), nullptr);
}

TEST(WorldDestroy, DestroyDuringUpdateSkipsLaterUpdatesThatFrame) {
    World world;
    std::vector<std::string> log;
    struct Killer : Behaviour<Killer> {
        Ref<GameObject> victim;
        void Update() override { GetWorld().Destroy(victim); }
    };
    GameObject* a = world.CreateObject("a");
    GameObject* b = world.CreateObject("b");
    a->AddComponent<Killer>()->victim = b;
    b->AddComponent<Recorder>()->log = &log;
    world.StepFrames(2);
    EXPECT_EQ(log, (std::vector<std::string>{"b:destroy"}));  // a updates first and kills b
}

TEST(WorldLifecycle, InactiveObjectWakesOnFirstActivation) {
    World world;
    std::vector<std::string> log;
    GameObject* o = world.CreateObject("o");
    o->SetActive(false);
    o->AddComponent<Recorder>()->log = &log;
    world.StepFrames(2);
    EXPECT_TRUE(log.empty());
    o->SetActive(true);
    world.StepFrames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"o:awake", "o:start", "o:update"}));
}

TEST(WorldFixedStep, FiftyStepsPerSecondAtSixtyFrames) {
    World world;
    auto* r = world.CreateObject("o")->AddComponent<Recorder>();
    world.StepFrames(60);
    EXPECT_EQ(r->fixedSteps, 50);
    world.StepFrames(600);
    EXPECT_EQ(r->fixedSteps, 550);
}

TEST(WorldFixedStep, CatchUpIsCappedAfterALongFrame) {
    World world;
    auto* r = world.CreateObject("o")->AddComponent<Recorder>();
    world.StepFrames(1);  // Start runs before fixed steps count
    int before = r->fixedSteps;
    world.Step(2.0);  // a two-second stall
    EXPECT_EQ(r->fixedSteps - before, world.time.maxFixedStepsPerFrame);
    EXPECT_NEAR(world.time.deltaTime, world.time.maximumDeltaTime, 1e-6);
}

TEST(WorldFixedStep, TimeScaleScalesGameTimeAndSteps) {
    World world;
    auto* r = world.CreateObject("o")->AddComponent<Recorder>();
    world.time.timeScale = 0.5f;
    world.StepFrames(120);
    EXPECT_NEAR(world.time.now, 1.0, 1e-6);
    EXPECT_EQ(r->fixedSteps, 50);
    world.time.timeScale = 0;
    world.StepFrames(10);
    EXPECT_NEAR(world.time.now, 1.0, 1e-6);
}

TEST(WorldTemplates, CloneRemapsReferencesInsideTheTemplate) {
    World world;
    GameObject* templ = world.CreateTemplate("pieces/food");
    GameObject* icon = world.CreateObject("icon", templ);
    auto* rec = icon->AddComponent<Recorder>();
    GameObject* sceneObject = world.CreateObject("scene");
    auto* link = templ->AddComponent<Linker>();
    link->target = icon;
    link->recorder = rec;
    link->outside = sceneObject;

    GameObject* container = world.CreateObject("container");
    GameObject* clone = world.Instantiate(*world.FindTemplate("pieces/food"), container);
    ASSERT_NE(clone, nullptr);
    auto* clonedLink = clone->GetComponent<Linker>();
    ASSERT_NE(clonedLink, nullptr);
    EXPECT_EQ(clonedLink->target.Get(), clone->Find("icon"));
    EXPECT_EQ(clonedLink->recorder.Get(), clone->Find("icon")->GetComponent<Recorder>());
    EXPECT_EQ(clonedLink->outside.Get(), sceneObject);  // outside references stay
    EXPECT_EQ(clone->Parent(), container);
    // The template itself is untouched and never updates.
    EXPECT_EQ(link->target.Get(), icon);
    world.StepFrames(1);
    EXPECT_EQ(world.FindTemplate("pieces/food")->Find("icon"), icon);
}

TEST(WorldTransform, SetParentKeepsWorldPositionOrLocal) {
    World world;
    GameObject* a = world.CreateObject("a");
    a->SetLocalPosition({2, 3});
    a->SetLocalScale({2, 2, 1});
    GameObject* b = world.CreateObject("b");
    b->SetLocalPosition({4, 5});
    b->SetParent(a, true);
    EXPECT_EQ(b->Position(), Vec3(4, 5));
    EXPECT_EQ(b->LocalPosition(), Vec3(1, 1));
    GameObject* c = world.CreateObject("c");
    c->SetLocalPosition({1, 0});
    c->SetParent(a, false);
    EXPECT_EQ(c->Position(), Vec3(4, 3));
    EXPECT_EQ(a->Find("c"), c);
}

}  // namespace
}  // namespace snackboard
