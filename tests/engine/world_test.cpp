// Scene objects and the frame loop: destroy timing, fixed steps, lifecycle order, clones.
#include "engine/world.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/box_area.h"
#include "engine/log.h"
#include "engine/ref_remapper.h"

namespace snackboard {
namespace {

// Steps a World by hand and checks what its objects and components went through. Recorder turns
// lifecycle calls into strings such as "child:destroy" in a vector owned by the test, so one
// comparison covers order, repeats and omissions; without a log it just counts fixed steps. Each
// test builds its own World, changes the scene, advances it where frames matter, then reads the
// log, handles or transforms.
struct Recorder : Behaviour<Recorder> {
    std::vector<std::string>* log = nullptr;
    int fixedSteps = 0;
    void Awake() override { Note("awake"); }
    void Start() override { Note("start"); }
    void Update() override { Note("update"); }
    void FixedUpdate() override { ++fixedSteps; }
    void OnDestroy() override { Note("destroy"); }
    // Reads the owner's name at the moment of the event, OnDestroy included, so the owner must
    // still exist when its components get that call.
    void Note(const std::string& what) {
        if (log) log->push_back(Owner()->Name() + ":" + what);
    }
};

struct Linker : Behaviour<Linker> {
    Ref<GameObject> target;
    Ref<Recorder> recorder;
    Ref<GameObject> outside;
    // The remapper gets the Refs themselves and can rewrite them in place; a new Ref field has to
    // join this chain to be offered to it.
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
    // parent is the sole root, so an empty root list at draw time means the tree was removed
    // earlier in the same frame. The flag starts false, so a draw that never ran fails too.
    world.onDraw = [&] { childFreedBeforeDraw = world.Roots().empty(); };

    world.Destroy(parent);
    EXPECT_FALSE(parentRef);
    EXPECT_FALSE(childRef);               // children go with their parent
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
        // In the second frame victim already reads empty and is passed to Destroy again; the
        // single destroy entry below shows that this adds nothing.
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
    // Attached while the object is inactive, so Awake is still to come and lands in the log; on an
    // active object it would have run before log was set.
    o->AddComponent<Recorder>()->log = &log;
    world.StepFrames(2);
    EXPECT_TRUE(log.empty());
    o->SetActive(true);
    world.StepFrames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"o:awake", "o:start", "o:update"}));
}

TEST(WorldDestroyComponent, ComponentGoesForGoodWhileItsObjectStays) {
    World world;
    std::vector<std::string> log;
    GameObject* piece = world.CreateObject("piece");
    auto* recorder = piece->AddComponent<Recorder>();
    recorder->log = &log;
    auto* area = piece->AddComponent<BoxArea>();
    GameObject* mouth = world.CreateObject("mouth");
    auto* mouthArea = mouth->AddComponent<BoxArea>();
    int ticks = 0;
    struct Ticker : Behaviour<Ticker> {
        int* ticks = nullptr;
        Routine Tick() {
            for (;;) {
                ++*ticks;
                co_await NextFrame{};
            }
        }
    };
    auto* ticker = piece->AddComponent<Ticker>();
    ticker->ticks = &ticks;
    ticker->StartRoutine(ticker->Tick());
    // Two frames give the recorder its start and updates and let the routine tick, so the checks
    // after removal concern things that were really running.
    world.StepFrames(2);
    ASSERT_TRUE(area->IsTouching(*mouthArea));
    ASSERT_EQ(world.physics.OverlapPointAll({0, 0}).size(), 2u);
    log.clear();

    Ref<BoxArea> areaRef(area);
    Ref<Recorder> recorderRef(recorder);
    world.Destroy(area);
    world.Destroy(recorder);
    world.Destroy(ticker);
    world.Destroy(recorder);  // twice is harmless
    // At once: the handles read empty, the area is out of play, the object keeps no such component.
    EXPECT_FALSE(areaRef);
    EXPECT_FALSE(recorderRef);
    // Dereferences area after its Destroy, so this has to come before StepFrames, after which the
    // memory may be gone.
    EXPECT_FALSE(mouthArea->IsTouching(*area));
    EXPECT_EQ(world.physics.OverlapPointAll({0, 0}), std::vector<BoxArea*>{mouthArea});
    EXPECT_EQ(piece->GetComponent<BoxArea>(), nullptr);
    int ticksWhenRemoved = ticks;

    world.StepFrames(3);
    EXPECT_EQ(log, (std::vector<std::string>{"piece:destroy"}));  // no update after removal, one OnDestroy
    EXPECT_EQ(ticks, ticksWhenRemoved);                           // its routines stopped
    EXPECT_TRUE(piece->IsAlive());
    EXPECT_TRUE(piece->Components().empty());
    EXPECT_EQ(world.physics.AreaCount(), 1u);
    EXPECT_EQ(world.Instantiate(*piece)->Components().size(), 0u);  // clones no longer carry it
}

TEST(WorldDestroyComponent, WithItsObjectInTheSameFrameOrOnATemplate) {
    World world;
    std::vector<std::string> log;
    GameObject* o = world.CreateObject("o");
    auto* r = o->AddComponent<Recorder>();
    r->log = &log;
    // Component first, then its object: both requests are pending when the frame runs, and
    // OnDestroy must still be called a single time.
    world.Destroy(r);
    world.Destroy(o);
    world.StepFrames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"o:destroy"}));  // once, not twice
    EXPECT_TRUE(world.Roots().empty());

    LogCapture capture;
    GameObject* templ = world.CreateTemplate("prefabs/piece");
    auto* kept = templ->AddComponent<Recorder>();
    // A template does not give up a component this way: the call leaves it alive and logs a
    // warning instead.
    world.Destroy(kept);
    EXPECT_TRUE(kept->IsAlive());
    EXPECT_TRUE(capture.Contains(LogLevel::Warning, "template"));
}

// A clone of a template stored inactive wakes only when activated, so whoever clones it can set
// it up first; a template stored active wakes inside Instantiate.
TEST(WorldTemplates, CloneOfAnInactiveTemplateWakesWhenActivated) {
    World world;
    struct Guest : Behaviour<Guest> {
        int id = 0;
        // Tells three outcomes apart: -1 means Awake has not run, 0 that it ran inside Instantiate
        // before the id was set, 7 that it ran afterwards.
        int idSeenAtAwake = -1;
        int awakes = 0;
        void Awake() override {
            idSeenAtAwake = id;
            ++awakes;
        }
    };
    for (bool storedActive : {false, true}) {
        GameObject* templ = world.CreateTemplate(storedActive ? "guests/active" : "guests/inactive");
        templ->AddComponent<Guest>();
        templ->SetActive(storedActive);
        GameObject* clone = world.Instantiate(*templ, world.CreateObject("root"));
        auto* guest = clone->GetComponent<Guest>();
        EXPECT_EQ(guest->awakes, storedActive ? 1 : 0);
        guest->id = 7;
        world.StepFrames(2);
        EXPECT_EQ(guest->awakes, storedActive ? 1 : 0) << "an inactive clone sleeps";
        // Switching on, off and on again shows that Awake belongs to the first activation; the
        // clone of the active template, already woken, stays at 1.
        clone->SetActive(true);
        clone->SetActive(false);
        clone->SetActive(true);
        EXPECT_EQ(guest->awakes, 1);
        EXPECT_EQ(guest->idSeenAtAwake, storedActive ? 0 : 7) << storedActive;
    }
}

TEST(WorldFixedStep, FiftyStepsPerSecondAtSixtyFrames) {
    World world;
    auto* r = world.CreateObject("o")->AddComponent<Recorder>();
    // Sixty frames of 1/60 s make one second, or 50 steps of 0.02 s. A frame is worth 0.83 of a
    // step, so remainders must carry over; 600 more frames add 500 steps.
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
    // Uncapped, two seconds would owe 100 fixed steps. The step count stops at
    // maxFixedStepsPerFrame and the frame's own deltaTime at maximumDeltaTime.
    world.Step(2.0);  // a two-second stall
    EXPECT_EQ(r->fixedSteps - before, world.time.maxFixedStepsPerFrame);
    EXPECT_NEAR(world.time.deltaTime, world.time.maximumDeltaTime, 1e-6);
}

TEST(WorldFixedStep, TimeScaleScalesGameTimeAndSteps) {
    World world;
    auto* r = world.CreateObject("o")->AddComponent<Recorder>();
    world.time.timeScale = 0.5f;
    // 120 frames are two real seconds; at half speed that is 1.0 s of game time and 50 fixed
    // steps.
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
    // icon and rec sit under the template and have counterparts in a clone, so these two
    // references must move; sceneObject has none.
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
    // Keeps the world position, so the local one is solved from the parent's position and scale:
    // (4 - 2) / 2 = 1 and (5 - 3) / 2 = 1.
    b->SetParent(a, true);
    EXPECT_EQ(b->Position(), Vec3(4, 5));
    EXPECT_EQ(b->LocalPosition(), Vec3(1, 1));
    GameObject* c = world.CreateObject("c");
    c->SetLocalPosition({1, 0});
    // Keeps the local position, so the world one follows from the parent: 2 + 1 * 2 = 4 and 3 + 0
    // * 2 = 3.
    c->SetParent(a, false);
    EXPECT_EQ(c->Position(), Vec3(4, 3));
    EXPECT_EQ(a->Find("c"), c);
}

}  // namespace
}  // namespace snackboard
