// Skeletal animation: rig parsing and its errors, loops with completions and events, replacement,
// key curves, the look-at and the posed bones.
#include "engine/skeleton_animation.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "engine/log.h"
#include "engine/world.h"

namespace snackboard {
namespace {

// Head points up (its x axis turned 90 degrees); the mouth sits half a unit along it.
constexpr const char* kRig = R"({
  "name": "bear", "pixelsPerUnit": 100,
  "bones": [
    {"name": "root", "parent": "", "x": 0, "y": 0, "rotation": 0, "scaleX": 1, "scaleY": 1, "sprite": "", "order": 0},
    {"name": "body", "parent": "root", "y": 1, "sprite": "bear_body"},
    {"name": "head", "parent": "body", "y": 2, "rotation": 90, "sprite": "bear_head", "order": 2},
    {"name": "mouth", "parent": "head", "x": 0.5},
    {"name": "arm", "parent": "body", "x": 1, "sprite": "bear_arm", "order": -1}
  ],
  "animations": {
    "idle": {"duration": 1, "events": [{"time": 0.5, "name": "mid"}, {"time": 0, "name": "start"}]},
    "bite": {"duration": 0.125, "events": [{"time": 0.0625, "name": "bite"}]},
    "keys": {"duration": 1, "bones": {
      "head": {"rotate": [{"time": 0, "value": 0}, {"time": 1, "value": 10}]},
      "body": {"translate": [{"time": 0, "x": 0, "y": 0, "curve": "stepped"}, {"time": 0.5, "x": 1, "y": 0}]},
      "arm": {"rotate": [{"time": 0.25, "value": 3}, {"time": 0.75, "value": 7}],
              "scale": [{"time": 0, "x": 1, "y": 1}, {"time": 1, "x": 2, "y": 0.5}]}}},
    "empty": {"duration": 0, "events": [{"time": 0, "name": "ping"}]},
    "undated": {"bones": {"head": {"rotate": [{"time": 0.75, "value": 1}]}}}
  }
})";

struct Rigged {
    World world;
    GameObject* bear = world.CreateObject("bear");
    SkeletonAnimation* anim = bear->AddComponent<SkeletonAnimation>();
    std::vector<std::string> heard;

    Rigged() {
        anim->SetSkeleton(SkeletonData::Parse(kRig, "bear.json"));
        anim->onComplete = [this](const std::string& name) { heard.push_back("c:" + name); };
        anim->onEvent = [this](const std::string& name) { heard.push_back("e:" + name); };
    }
    void Frames(int n, double seconds = 0.25) {
        for (int i = 0; i < n; ++i) world.Step(seconds);
    }
    const BonePose& Pose(const std::string& bone) {
        static BonePose none;
        poses = anim->PosedBones();
        for (const BonePose& p : poses) {
            if (p.bone->name == bone) return p;
        }
        ADD_FAILURE() << "no bone " << bone;
        return none;
    }
    std::vector<BonePose> poses;
};

using Heard = std::vector<std::string>;

TEST(SkeletonData, ParsesTheRigFormat) {
    auto rig = SkeletonData::Parse(kRig, "bear.json");
    ASSERT_TRUE(rig->IsValid());
    EXPECT_EQ(rig->Name(), "bear");
    EXPECT_EQ(rig->Bones().size(), 5u);
    EXPECT_EQ(rig->Bones()[rig->FindBone("head")].parent, rig->FindBone("body"));
    EXPECT_EQ(rig->FindAnimation("idle")->events[0].name, "start");   // sorted by time
    EXPECT_FLOAT_EQ(rig->FindAnimation("undated")->duration, 0.75f);  // the last key's time
    EXPECT_EQ(rig->FindAnimation("nope"), nullptr);

    // The example rig as the art tools write it.
    auto example = SkeletonData::Parse(R"({ "name": "bear", "pixelsPerUnit": 100,
      "bones": [ {"name": "root", "parent": "", "x": 0, "y": 0, "rotation": 0, "scaleX": 1, "scaleY": 1, "sprite": "", "order": 0},
                 {"name": "head", "parent": "root", "y": 2} ],
      "animations": { "daiji": { "duration": 1.2,
        "bones": { "head": { "rotate": [ {"time": 0, "value": 0, "curve": "linear"}, {"time": 0.6, "value": 4} ],
                             "translate": [ {"time": 0, "x": 0, "y": 0, "curve": "stepped"} ],
                             "scale": [ {"time": 0, "x": 1, "y": 1} ] } },
        "events": [ {"time": 0.4, "name": "chew"} ] } } })",
                                       "example.json");
    ASSERT_TRUE(example->IsValid());
    EXPECT_FLOAT_EQ(example->FindAnimation("daiji")->duration, 1.2f);
    EXPECT_EQ(example->FindAnimation("daiji")->bones[0].rotate.keys.size(), 2u);
}

TEST(SkeletonData, BadRigsLogWhereAndGiveAnEmptyRig) {
    const std::string deep = std::string(300, '[') + std::string(300, ']');
    struct Case {
        std::string text;
        const char* fragment;
    };
    const Case cases[] = {
        {"not json at all", "not valid JSON"},
        {deep, "not valid JSON"},
        {"[1, 2]", "the document: must be an object"},
        {R"({"bones": []})", "bones: must be a non-empty array"},
        {R"({"bones": [{"name": "a"}], "pixelsPerUnit": 0})", "pixelsPerUnit: must be above 0"},
        {R"({"bones": [{"name": "a", "parent": "b"}, {"name": "b"}]})",
         "bones[0].parent: \"b\" is not a bone listed before it"},
        {R"({"bones": [{"name": "a"}, {"name": "a"}]})", "bones[1].name: \"a\" is listed twice"},
        {R"({"bones": [{"parent": ""}]})", "bones[0].name: is missing or empty"},
        {R"({"bones": [{"name": "a", "x": "1"}]})", "bones[0].x: must be a number"},
        {R"({"bones": [{"name": "a", "order": 1.5}]})", "bones[0].order: must be a whole number"},
        {R"({"bones": [{"name": "a"}], "animations": {"x": {"bones": {"b": {}}}}})",
         "animations.x.bones.b: names no bone"},
        {R"({"bones": [{"name": "a"}], "animations": {"x": {"bones": {"a": {"rotate": [{"value": 1}]}}}}})",
         "animations.x.bones.a.rotate[0]: has no time"},
        {R"({"bones": [{"name": "a"}], "animations": {"x": {"bones": {"a": {"rotate": [{"time": -1}]}}}}})",
         "rotate[0].time: must not be negative"},
        {R"({"bones": [{"name": "a"}], "animations": {"x": {"bones": {"a": {"scale": [{"time": 1}, {"time": 0.5}]}}}}})",
         "scale[1].time: is earlier than the key before it"},
        {R"({"bones": [{"name": "a"}], "animations": {"x": {"bones": {"a": {"translate": [{"time": 0, "curve": "bezier"}]}}}}})",
         "\"bezier\" is neither \"linear\" nor \"stepped\""},
        {R"({"bones": [{"name": "a"}], "animations": {"x": {"duration": 1, "events": [{"time": 2, "name": "late"}]}}})",
         "\"late\" lies after the end"},
        {R"({"bones": [{"name": "a"}], "animations": {"x": {"duration": -1}}})",
         "animations.x.duration: must not be negative"},
        {R"({"bones": [{"name": "a"}], "animations": {"x": {"events": [{"time": 0}]}}})",
         "animations.x.events[0].name: is missing or empty"},
        {R"({"bones": [{"name": "a", "y": 1e300}]})", "bones[0].y: is out of range"},
    };
    for (const Case& c : cases) {
        LogCapture capture;
        auto rig = SkeletonData::Parse(c.text, "rigs/test.json");
        EXPECT_FALSE(rig->IsValid()) << c.fragment;
        EXPECT_TRUE(rig->Bones().empty()) << c.fragment;
        EXPECT_TRUE(rig->Animations().empty()) << c.fragment;
        EXPECT_TRUE(capture.Contains(LogLevel::Error, "rig rigs/test.json")) << c.fragment;
        EXPECT_TRUE(capture.Contains(c.fragment)) << c.fragment;

        World world;
        auto* anim = world.CreateObject("guest")->AddComponent<SkeletonAnimation>();
        anim->SetSkeleton(rig);
        EXPECT_FALSE(anim->SetAnimation(0, "daiji", true));
        anim->SetLookTarget(Vec3{1, 1, 0});
        world.StepFrames(2);
        EXPECT_TRUE(anim->PosedBones().empty());
        EXPECT_EQ(anim->BonePosition("mouth"), (Vec3{0, 0, 0}));
    }

    LogCapture capture;
    EXPECT_FALSE(SkeletonData::Load("/nonexistent/rigs/bear.json")->IsValid());
    EXPECT_TRUE(capture.Contains(LogLevel::Error, "rig /nonexistent/rigs/bear.json: cannot read"));
}

TEST(SkeletonAnimationPlayback, LoopCompletesAndReplaysEventsEveryLoop) {
    Rigged r;
    ASSERT_TRUE(r.anim->SetAnimation(0, "idle", true));
    r.Frames(8);
    EXPECT_EQ(r.heard, (Heard{"e:start", "e:mid", "c:idle", "e:start", "e:mid", "c:idle", "e:start"}));
    EXPECT_FALSE(r.anim->IsComplete());
    EXPECT_EQ(r.anim->CurrentAnimation(), "idle");
}

TEST(SkeletonAnimationPlayback, BigFramesPassSeveralLoopsInOrder) {
    Rigged r;
    r.anim->SetAnimation(0, "bite", true);
    r.world.Step(0.3125);  // two and a half loops of 0.125 s
    EXPECT_EQ(r.heard, (Heard{"e:bite", "c:bite", "e:bite", "c:bite", "e:bite"}));

    // Non-looping: one completion however far the frame goes, then the last pose holds.
    r.heard.clear();
    r.anim->SetAnimation(0, "keys", false);
    r.anim->timeScale = 4;
    r.world.Step(0.3125);
    EXPECT_EQ(r.heard, (Heard{"c:keys"}));
    EXPECT_TRUE(r.anim->IsComplete());
    EXPECT_FLOAT_EQ(r.anim->TrackTime(), 1);
    r.Frames(3);
    EXPECT_EQ(r.heard, (Heard{"c:keys"}));
    EXPECT_NEAR(r.Pose("head").rotation, 100, 1e-3);

    // An empty looping animation plays once per frame, not forever within one.
    r.heard.clear();
    r.anim->timeScale = 1;
    r.anim->SetAnimation(0, "empty", true);
    r.Frames(2);
    EXPECT_EQ(r.heard, (Heard{"e:ping", "c:empty", "e:ping", "c:empty"}));
}

TEST(SkeletonAnimationPlayback, ReplacedAnimationGetsNoCompletion) {
    Rigged r;
    r.anim->SetAnimation(0, "idle", true);
    r.Frames(3);
    r.anim->SetAnimation(0, "idle", false);  // the same name also starts over
    r.Frames(3);
    r.anim->SetAnimation(0, "bite", false);
    r.Frames(4);
    EXPECT_EQ(r.heard, (Heard{"e:start", "e:mid", "e:start", "e:mid", "e:bite", "c:bite"}));

    // A listener that plays something else ends the old animation's notifications for that frame.
    r.heard.clear();
    r.anim->onComplete = [&](const std::string& name) {
        r.heard.push_back("c:" + name);
        r.anim->SetAnimation(0, "idle", true);
    };
    r.anim->SetAnimation(0, "bite", true);
    r.world.Step(0.3125);
    EXPECT_EQ(r.heard, (Heard{"e:bite", "c:bite"}));
    EXPECT_EQ(r.anim->CurrentAnimation(), "idle");
    EXPECT_FLOAT_EQ(r.anim->TrackTime(), 0);
    r.Frames(1);
    EXPECT_EQ(r.heard.back(), "e:start");
}

TEST(SkeletonAnimationPlayback, UnknownNameOrTrackWarnsAndChangesNothing) {
    Rigged r;
    r.anim->SetAnimation(0, "idle", true);
    r.Frames(1);
    LogCapture capture;
    EXPECT_FALSE(r.anim->SetAnimation(0, "nope", false));
    EXPECT_TRUE(capture.Contains(LogLevel::Warning, "rig \"bear\" has no animation \"nope\""));
    EXPECT_FALSE(r.anim->SetAnimation(1, "bite", false));
    EXPECT_TRUE(capture.Contains(LogLevel::Warning, "only track 0"));
    EXPECT_EQ(r.anim->CurrentAnimation(), "idle");
    r.Frames(1);
    EXPECT_EQ(r.heard, (Heard{"e:start", "e:mid"}));  // carried on, not restarted
}

TEST(SkeletonAnimationPose, LinearAndSteppedKeysOnTheRestPose) {
    struct Row {
        float time;
        float headDegrees;  // rest 90 plus the linear key
        float bodyX;        // stepped: jumps at 0.5
        float armDegrees;   // first key at 0.25 holds before it
        float armScaleX;
    };
    const Row rows[] = {
        {0, 90, 0, 3, 1},  {0.25f, 92.5f, 0, 3, 1.25f}, {0.5f, 95, 1, 5, 1.5f}, {0.75f, 97.5f, 1, 7, 1.75f},
        {1, 100, 1, 7, 2}, {1.5f, 100, 1, 7, 2},
    };
    Rigged r;
    r.anim->SetAnimation(0, "keys", false);
    float at = 0;
    for (const Row& row : rows) {
        while (at < row.time) {
            r.world.Step(0.25);
            at += 0.25f;
        }
        EXPECT_NEAR(r.Pose("head").rotation, row.headDegrees, 1e-3) << row.time;
        EXPECT_NEAR(r.anim->BonePosition("body").x, row.bodyX, 1e-5) << row.time;
        EXPECT_NEAR(r.anim->BonePosition("body").y, 1, 1e-5) << row.time;
        EXPECT_NEAR(r.Pose("arm").rotation, row.armDegrees, 1e-3) << row.time;
        EXPECT_NEAR(r.Pose("arm").scale.x, row.armScaleX, 1e-5) << row.time;
    }
}

TEST(SkeletonAnimationPose, BonesInWorldSpaceAndDrawOrder) {
    struct Case {
        Vec3 position;
        float rotation;
        Vec3 scale;
        Vec3 mouth;
    };
    const Case cases[] = {
        {{0, 0, 0}, 0, {1, 1, 1}, {0, 3.5f, 0}},
        {{2, 1, 5}, 0, {2, 2, 1}, {2, 8, 5}},
        {{2, 1, 0}, 90, {2, 2, 1}, {-5, 1, 0}},
        {{0, 0, 0}, 0, {-1, 1, 1}, {0, 3.5f, 0}},  // mirrored guests still have their mouth on top
    };
    for (const Case& c : cases) {
        Rigged r;
        r.bear->SetPosition(c.position);
        r.bear->SetLocalRotation(c.rotation);
        r.bear->SetLocalScale(c.scale);
        Vec3 mouth = r.anim->BonePosition("mouth");
        EXPECT_NEAR(mouth.x, c.mouth.x, 1e-4) << c.rotation;
        EXPECT_NEAR(mouth.y, c.mouth.y, 1e-4) << c.rotation;
        EXPECT_EQ(mouth.z, c.mouth.z);
    }

    Rigged r;
    std::vector<std::string> order;
    for (const BonePose& p : r.anim->PosedBones()) order.push_back(p.bone->name);
    EXPECT_EQ(order, (std::vector<std::string>{"arm", "root", "body", "mouth", "head"}));
    EXPECT_EQ(r.Pose("head").bone->sprite, "bear_head");

    LogCapture capture;
    r.bear->SetPosition({4, 4, 0});
    EXPECT_EQ(r.anim->BonePosition("tail"), (Vec3{4, 4, 0}));
    EXPECT_TRUE(capture.Contains(LogLevel::Warning, "no bone \"tail\""));
}

// Bones are composed only when read: a rig read after every frame and one read only now and then
// must show the very same pose at each read, through animation changes, look targets and bone renames.
TEST(SkeletonAnimationPose, BonesReadNowAndThenEqualBonesReadEveryFrame) {
    Rigged often;
    Rigged seldom;
    auto same = [&](int step) {
        const std::vector<BonePose> a = often.anim->PosedBones();
        const std::vector<BonePose> b = seldom.anim->PosedBones();
        ASSERT_EQ(a.size(), b.size()) << step;
        for (size_t i = 0; i < a.size(); ++i) {
            EXPECT_EQ(a[i].index, b[i].index) << step;
            EXPECT_EQ(a[i].position.x, b[i].position.x) << step;
            EXPECT_EQ(a[i].position.y, b[i].position.y) << step;
            EXPECT_EQ(a[i].rotation, b[i].rotation) << step;
            EXPECT_EQ(a[i].scale.x, b[i].scale.x) << step;
            EXPECT_EQ(a[i].scale.y, b[i].scale.y) << step;
        }
        EXPECT_EQ(often.anim->BonePosition("mouth").x, seldom.anim->BonePosition("mouth").x) << step;
    };
    for (int step = 0; step < 60; ++step) {
        for (Rigged* r : {&often, &seldom}) {
            if (step == 0) r->anim->SetAnimation(0, "keys", true);
            if (step == 7) r->anim->SetLookTarget(Vec3{3, 1, 0});
            if (step == 19) r->anim->SetAnimation(0, "bite", false);
            if (step == 23) r->anim->lookBone = "arm";
            if (step == 31) r->bear->SetLocalPosition({1, 2, 0});
            if (step == 37) r->anim->SetAnimation(0, "keys", false);
            if (step == 41) r->anim->ClearLookTarget();
            if (step == 47) r->anim->SetSkeleton(SkeletonData::Parse(kRig, "bear.json"));
            r->Frames(1, 0.0625);
        }
        often.anim->PosedBones();
        if (step % 9 == 0 || step == 59) same(step);
    }
}

// Steps the player and a copy made just now, which has kept nothing, placed where the player
// stands; the caller compares the two and destroys the copy's object.
SkeletonAnimation* AdvanceBesideFreshCopy(Rigged& r, float frame) {
    GameObject* twin = r.world.CreateObject("twin");
    twin->SetLocalPosition(r.bear->LocalPosition());
    twin->SetLocalRotation(r.bear->LocalRotation());
    auto* fresh = twin->AddComponent<SkeletonAnimation>(*r.anim);
    r.anim->Advance(frame);
    fresh->Advance(frame);
    return fresh;
}

// The look-at keeps the head's chain, the target in the owner's space and the ease between frames;
// a fresh copy, which keeps nothing, must turn the head to the very same angle after every kind of
// change: animations with and without keys on the chain, moves of the owner and the target, another
// look bone, another sharpness, another frame time.
TEST(SkeletonAnimationLook, KeptChainGivesTheTurnAFreshPlayerComputes) {
    // "sway" moves the body under a still head, "nod" turns the head alone, "rest" keys nothing.
    constexpr const char* kSwayRig = R"({"name": "bear", "bones": [
        {"name": "root", "parent": ""},
        {"name": "body", "parent": "root", "y": 1},
        {"name": "head", "parent": "body", "y": 2, "rotation": 90},
        {"name": "mouth", "parent": "head", "x": 0.5},
        {"name": "arm", "parent": "body", "x": 1}],
      "animations": {
        "sway": {"duration": 1, "bones": {"body": {"translate": [{"time": 0, "x": 0, "y": 0}, {"time": 1, "x": 1, "y": 0.5}],
                                                   "rotate": [{"time": 0, "value": 0}, {"time": 1, "value": 20}]}}},
        "nod": {"duration": 0.5, "bones": {"head": {"rotate": [{"time": 0, "value": 0}, {"time": 0.5, "value": 30}]}}},
        "rest": {"duration": 1}}})";
    Rigged r;
    r.anim->SetSkeleton(SkeletonData::Parse(kSwayRig, "sway.json"));
    const char* const kAnimations[] = {"sway", "nod", "rest"};
    GameObject* watch = r.world.CreateObject("watch");
    std::mt19937 random(3);
    auto coin = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
    float frame = 1.0f / 60;
    r.anim->SetAnimation(0, "sway", true);
    r.anim->SetLookTarget(Vec3{2, 3, 0});
    for (int step = 0; step < 400; ++step) {
        switch (coin(12)) {
            case 0: r.anim->SetAnimation(0, kAnimations[coin(3)], coin(2) == 0); break;
            case 1: r.bear->SetLocalPosition({coin(5) * 0.5f, coin(5) * 0.5f, 0}); break;
            case 2: r.bear->SetLocalRotation(static_cast<float>(coin(4) * 15)); break;
            case 3: r.anim->SetLookTarget(Vec3{coin(9) - 4.0f, coin(9) - 4.0f, 0}); break;
            case 4: r.anim->SetLookTarget(Ref<GameObject>(watch)); break;
            case 5: watch->SetLocalPosition({coin(9) - 4.0f, coin(9) - 4.0f, 0}); break;
            case 6: r.anim->lookBone = coin(3) == 0 ? "arm" : "head"; break;
            case 7: r.anim->lookSharpness = static_cast<float>(4 + coin(3) * 4); break;
            case 8: frame = coin(2) ? 1.0f / 60 : 1.0f / 30; break;
            case 9: r.anim->ClearLookTarget(); break;
            default: break;  // frames without changes keep what they kept
        }
        SkeletonAnimation* fresh = AdvanceBesideFreshCopy(r, frame);
        ASSERT_EQ(r.anim->LookOffsetDegrees(), fresh->LookOffsetDegrees()) << "step " << step;
        ASSERT_EQ(r.anim->BonePosition("mouth").x, fresh->BonePosition("mouth").x) << "step " << step;
        ASSERT_EQ(r.anim->BonePosition("mouth").y, fresh->BonePosition("mouth").y) << "step " << step;
        r.world.Destroy(fresh->Owner());
    }
}

// Chains with stepped, held, one-key and coinciding keys, for the kept look-at state.
constexpr const char* kBusyRig = R"({"name": "fox", "bones": [
        {"name": "root"},
        {"name": "base", "parent": "root", "y": 0.5},
        {"name": "body", "parent": "base", "y": 1},
        {"name": "head", "parent": "body", "y": 2, "rotation": 90},
        {"name": "mouth", "parent": "head", "x": 0.5},
        {"name": "arm", "parent": "body", "x": 1}],
      "animations": {
        "walk": {"duration": 1.2, "bones": {
          "base": {"translate": [{"time": 0, "x": 0, "y": 0}, {"time": 0.2, "x": 0.1, "y": 0.05, "curve": "stepped"},
                                 {"time": 0.4, "x": 0.2, "y": 0}, {"time": 0.4, "x": -0.1, "y": 0}, {"time": 1.2, "x": 0, "y": 0}]},
          "body": {"rotate": [{"time": 0, "value": 0}, {"time": 0.6, "value": 8}, {"time": 1.2, "value": 0}]},
          "head": {"rotate": [{"time": 0.1, "value": -5}, {"time": 0.3, "value": 5}, {"time": 0.8, "value": 5}, {"time": 1.0, "value": -5}]}}},
        "chew": {"duration": 0.9, "bones": {
          "head": {"translate": [{"time": 0, "x": 0, "y": 0}, {"time": 0.1, "x": 0, "y": -0.1}, {"time": 0.2, "x": 0, "y": 0},
                                 {"time": 0.35, "x": 0, "y": -0.1, "curve": "stepped"}, {"time": 0.5, "x": 0, "y": 0},
                                 {"time": 0.6, "x": 0, "y": -0.1}, {"time": 0.7, "x": 0, "y": 0}, {"time": 0.82, "x": 0, "y": 0}],
                   "rotate": [{"time": 0.3, "value": 3}]},
          "body": {"scale": [{"time": 0, "x": 1, "y": 1}, {"time": 0.2, "x": 1.05, "y": 0.95}, {"time": 0.7, "x": 1.05, "y": 0.95},
                             {"time": 0.9, "x": 1, "y": 1}]},
          "arm": {"rotate": [{"time": 0, "value": 0}, {"time": 0.9, "value": 40}]}}},
        "hold": {"duration": 0.5, "bones": {"body": {"rotate": [{"time": 0.2, "value": 12}]},
                                            "head": {"scale": [{"time": 0, "x": 1, "y": 1, "curve": "stepped"}, {"time": 0.25, "x": 1.2, "y": 0.9}]}}},
        "still": {"duration": 1}}})";

// The same through many keys and every way time moves: the head's chain samples each track from
// where it stopped last frame and skips what cannot have moved, and the head's place is kept by
// animation and time (plays replay the same times); a fresh copy keeps nothing and computes anew.
TEST(SkeletonAnimationLook, KeptSegmentsGiveWhatAFreshPlayerComputes) {
    Rigged r;
    r.anim->SetSkeleton(SkeletonData::Parse(kBusyRig, "fox.json"));
    const char* const kAnimations[] = {"walk", "chew", "hold", "still"};
    GameObject* hand = r.world.CreateObject("hand");
    GameObject* watch = r.world.CreateObject("watch", hand);
    std::mt19937 random(5);
    auto coin = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
    const float kFrames[] = {1.0f / 60, 1.0f / 60, 1.0f / 30, 0, 0.7f};
    const float kScales[] = {1, 1, 0, 0.5f, 2.5f};
    float frame = 1.0f / 60;
    r.anim->SetAnimation(0, "walk", true);
    r.anim->SetLookTarget(Ref<GameObject>(watch));
    r.anim->lookAxisDegrees = -90;
    r.anim->lookLean = true;
    for (int step = 0; step < 1500; ++step) {
        switch (coin(19)) {
            case 0: r.anim->SetAnimation(0, kAnimations[coin(4)], coin(3) != 0); break;
            case 1: r.bear->SetLocalPosition({coin(5) * 0.5f, coin(5) * 0.5f, 0}); break;
            case 2: r.bear->SetLocalRotation(static_cast<float>(coin(4) * 15)); break;
            case 3: r.anim->SetLookTarget(Vec3{coin(9) - 4.0f, coin(9) - 4.0f, 0}); break;
            case 4: r.anim->SetLookTarget(Ref<GameObject>(watch)); break;
            case 5: watch->SetLocalPosition({coin(9) - 4.0f, coin(9) - 4.0f, 0}); break;
            case 6: hand->SetLocalPosition({coin(5) - 2.0f, coin(5) - 2.0f, 0}); break;  // moves the watch too
            case 7: r.anim->lookBone = coin(4) == 0 ? "arm" : "head"; break;
            case 8: frame = kFrames[coin(5)]; break;
            case 9: r.anim->timeScale = kScales[coin(5)]; break;
            case 10: r.anim->ClearLookTarget(); break;
            case 11: {
                // A new watch; until it is set, the destroyed one counts as no target.
                const Vec3 was = watch->Position();
                r.world.Destroy(watch);
                watch = r.world.CreateObject("watch", hand);
                watch->SetPosition({-was.x, was.y + 1, 0});
                if (coin(2) == 0) r.anim->SetLookTarget(Ref<GameObject>(watch));
                break;
            }
            case 12:
                // Measured from the chin and leaning, as guests do, so targets below stay within the limit.
                r.anim->lookAxisDegrees = coin(3) == 0 ? 0.0f : -90.0f;
                r.anim->lookLean = r.anim->lookAxisDegrees != 0;
                r.anim->lookLimitDegrees = coin(2) == 0 ? 25.0f : 80.0f;
                break;
            case 13: {
                // Another rig with the same animations on other bones: nothing kept may carry over.
                std::string text = kBusyRig;
                const std::string head = "\"y\": 2, \"rotation\": 90";
                if (coin(2) == 0) text.replace(text.find(head), head.size(), "\"y\": 2.5, \"rotation\": 80");
                r.anim->SetSkeleton(SkeletonData::Parse(text, "fox.json"));
                r.anim->SetAnimation(0, kAnimations[coin(4)], true);
                break;
            }
            default: break;  // most frames change nothing but the time
        }
        SkeletonAnimation* fresh = AdvanceBesideFreshCopy(r, frame);
        ASSERT_EQ(std::bit_cast<uint32_t>(r.anim->LookOffsetDegrees()),
                  std::bit_cast<uint32_t>(fresh->LookOffsetDegrees()))
            << "step " << step;
        const Vec3 mouth = r.anim->BonePosition("mouth");
        const Vec3 freshMouth = fresh->BonePosition("mouth");
        ASSERT_EQ(mouth.x, freshMouth.x) << "step " << step;
        ASSERT_EQ(mouth.y, freshMouth.y) << "step " << step;
        r.world.Destroy(fresh->Owner());
    }
}

// Plays replay the same times, so the head's place is kept by animation and time: replays at
// frame lengths and time scales whose times nearly meet must each get their own time's place.
TEST(SkeletonAnimationLook, HeadPlaceKeptFromEarlierPlaysMatchesAFreshPlayer) {
    Rigged r;
    r.anim->SetSkeleton(SkeletonData::Parse(kBusyRig, "fox.json"));
    r.anim->lookAxisDegrees = -90;
    r.anim->lookLean = true;
    r.anim->lookLimitDegrees = 80;
    r.anim->SetLookTarget(Vec3{1.5f, -3, 0});
    const char* const kAnimations[] = {"walk", "chew", "hold"};
    const float kFrames[] = {1.0f / 60, 1.0f / 59, 1.0f / 61, 1.0f / 30};
    const float kScales[] = {1, 1.01f, 0.99f};
    std::mt19937 random(9);
    auto coin = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
    for (int play = 0; play < 120; ++play) {
        r.anim->SetAnimation(0, kAnimations[coin(3)], true);
        r.anim->timeScale = kScales[coin(3)];
        const float frame = kFrames[coin(4)];
        if (coin(8) == 0) r.anim->lookBone = r.anim->lookBone == "head" ? "arm" : "head";
        for (int step = 0; step < 40; ++step) {
            GameObject* twin = r.world.CreateObject("twin");
            auto* fresh = twin->AddComponent<SkeletonAnimation>(*r.anim);
            r.anim->Advance(frame);
            fresh->Advance(frame);
            ASSERT_EQ(std::bit_cast<uint32_t>(r.anim->LookOffsetDegrees()),
                      std::bit_cast<uint32_t>(fresh->LookOffsetDegrees()))
                << "play " << play << " step " << step;
            r.world.Destroy(twin);
        }
    }
}

// Advances the guest's player and a fresh copy of it (which keeps nothing) standing where it
// stands; true when both turn the head and place the mouth to the same bits.
bool AdvanceMatchesFreshCopy(World& world, GameObject& guest, float frame) {
    auto* played = guest.GetComponent<SkeletonAnimation>();
    GameObject* twin = world.CreateObject("twin");
    twin->SetLocalPosition(guest.LocalPosition());
    auto* fresh = twin->AddComponent<SkeletonAnimation>(*played);
    played->Advance(frame);
    fresh->Advance(frame);
    const Vec3 mouth = played->BonePosition("mouth");
    const Vec3 freshMouth = fresh->BonePosition("mouth");
    const bool same =
        std::bit_cast<uint32_t>(played->LookOffsetDegrees()) == std::bit_cast<uint32_t>(fresh->LookOffsetDegrees()) &&
        std::bit_cast<uint32_t>(mouth.x) == std::bit_cast<uint32_t>(freshMouth.x) &&
        std::bit_cast<uint32_t>(mouth.y) == std::bit_cast<uint32_t>(freshMouth.y);
    world.Destroy(twin);
    return same;
}

// A guest template whose head watches a child of its own, as the guests' templates are built.
SkeletonAnimation* AddWatchingFox(World& world) {
    GameObject* prefab = world.CreateTemplate("guests/fox");
    world.CreateObject("watch", prefab)->SetLocalPosition({0.5f, -3, 0});
    auto* rigAnim = prefab->AddComponent<SkeletonAnimation>();
    rigAnim->SetSkeleton(SkeletonData::Parse(kBusyRig, "fox.json"));
    rigAnim->SetLookTarget(Ref<GameObject>(prefab->Find("watch")));
    rigAnim->initialAnimation = "walk";
    return rigAnim;
}

// Clones of one template share the head's places and aims that any of them computed: each must
// still turn its head and pose its bones as a fresh copy, which keeps nothing, does. Guests stand
// on a few shared spots, play with other look bones, time scales and frame lengths (enough odd
// ones for a table to grow and start over), take a rig of their own, and the template takes a new
// rig after its first clones.
TEST(SkeletonAnimationLook, ClonesSharingHeadPlacesTurnAsAFreshCopyDoes) {
    World world;
    SkeletonAnimation* rigAnim = AddWatchingFox(world);
    GameObject* prefab = rigAnim->Owner();
    rigAnim->lookAxisDegrees = -90;
    rigAnim->lookLean = true;
    rigAnim->lookLimitDegrees = 80;
    std::string otherRig = kBusyRig;
    const std::string head = "\"y\": 2, \"rotation\": 90";
    otherRig.replace(otherRig.find(head), head.size(), "\"y\": 2.5, \"rotation\": 80");

    const char* const kAnimations[] = {"walk", "chew", "hold", "still"};
    const Vec3 kSpots[] = {{-2, 1, 0}, {0, 1, 0}, {2, 1, 0}};
    const float kScales[] = {1, 1, 1, 0.5f, 1.01f};
    std::mt19937 random(11);
    auto coin = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
    std::vector<GameObject*> guests;
    auto arrive = [&] {
        GameObject* guest = world.Instantiate(*prefab);
        guest->SetLocalPosition(kSpots[coin(3)]);
        guests.push_back(guest);
    };
    for (int i = 0; i < 4; ++i) arrive();
    float frame = 1.0f / 60;
    for (int step = 0; step < 4000; ++step) {
        GameObject* guest = guests[static_cast<size_t>(coin(static_cast<int>(guests.size())))];
        auto* anim = guest->GetComponent<SkeletonAnimation>();
        switch (coin(24)) {
            case 0: anim->SetAnimation(0, kAnimations[coin(4)], coin(4) != 0); break;
            case 1: anim->timeScale = kScales[coin(5)]; break;
            case 2: anim->lookBone = coin(4) == 0 ? "arm" : "head"; break;
            case 3: guest->SetLocalPosition(kSpots[coin(3)]); break;
            case 4: guest->Find("watch")->SetLocalPosition({coin(3) - 1.0f, -3, 0}); break;
            case 5:
                // Odd frame lengths give times no play repeats.
                frame = coin(2) == 0 ? 1.0f / 60 : static_cast<float>(1 + coin(400)) / 7919;
                break;
            case 6:
                if (coin(4) == 0) {
                    anim->SetSkeleton(SkeletonData::Parse(coin(2) == 0 ? otherRig : kBusyRig, "fox.json"));
                    anim->SetAnimation(0, kAnimations[coin(4)], true);
                }
                break;
            case 7:
                if (coin(8) == 0) {
                    rigAnim->SetSkeleton(SkeletonData::Parse(coin(2) == 0 ? otherRig : kBusyRig, "fox.json"));
                    world.Destroy(guests.front());
                    guests.erase(guests.begin());
                    arrive();
                }
                break;
            default: break;
        }
        for (GameObject* g : guests) ASSERT_TRUE(AdvanceMatchesFreshCopy(world, *g, frame)) << "step " << step;
    }
}

// A clone replaying another's frames finds the places the other kept, through a table that grows
// and one so full that it starts over; both turn as a fresh copy does.
TEST(SkeletonAnimationLook, CloneReplayingOddFramesThroughFullTablesTurnsAsAFreshCopyDoes) {
    World world;
    SkeletonAnimation* rigAnim = AddWatchingFox(world);
    GameObject* prefab = rigAnim->Owner();
    rigAnim->lookLimitDegrees = 80;
    GameObject* lead = world.Instantiate(*prefab);
    GameObject* follower = world.Instantiate(*prefab);
    std::mt19937 random(13);
    // About 70 loops of times that never repeat: several thousand places.
    for (int step = 0; step < 5000; ++step) {
        const float frame = static_cast<float>(1 + random() % 997) / 30011;
        ASSERT_TRUE(AdvanceMatchesFreshCopy(world, *lead, frame)) << "step " << step;
        ASSERT_TRUE(AdvanceMatchesFreshCopy(world, *follower, frame)) << "step " << step;
    }
}

// A rig parsed after the last one was dropped may sit where it sat, animations and all: nothing
// found or kept for the old rig (its head bone, the head's places) may answer for the new one.
TEST(SkeletonAnimationLook, RigParsedWhereTheDroppedOneLayFindsItsOwnHead) {
    Rigged r;
    std::string moved = kBusyRig;
    const std::string head = "\"y\": 2, \"rotation\": 90";
    moved.replace(moved.find(head), head.size(), "\"y\": 2.5, \"rotation\": 80");
    r.anim->SetLookTarget(Vec3{1.5f, -3, 0});
    r.anim->lookAxisDegrees = -90;
    r.anim->lookLean = true;
    r.anim->lookLimitDegrees = 80;
    for (int round = 0; round < 6; ++round) {
        r.anim->SetSkeleton(nullptr);
        r.anim->SetSkeleton(SkeletonData::Parse(round % 2 == 0 ? kBusyRig : moved, "fox.json"));
        r.anim->SetAnimation(0, "walk", true);
        for (int step = 0; step < 30; ++step) {
            SkeletonAnimation* fresh = AdvanceBesideFreshCopy(r, 1.0f / 60);
            ASSERT_EQ(std::bit_cast<uint32_t>(r.anim->LookOffsetDegrees()),
                      std::bit_cast<uint32_t>(fresh->LookOffsetDegrees()))
                << "round " << round << " step " << step;
            fresh->SetSkeleton(nullptr);  // the player alone holds the rig, so dropping it frees it
            r.world.Destroy(fresh->Owner());
        }
    }
}

TEST(SkeletonAnimationLook, HeadTurnsTowardTheTargetWithinLimits) {
    struct Case {
        Vec3 target;
        float expected;  // degrees added to the head, which points up from (0, 3)
    };
    const Case cases[] = {
        {{0, 100, 0}, 0},       {{1, 13, 0}, -5.7106f},  // atan(1/10): inside the limit
        {{-1, 13, 0}, 5.7106f}, {{100, 3, 0}, -25},      // a quarter turn asked, the limit given
        {{-100, 3, 0}, 25},     {{1, -100, 0}, -25},     // food below and to the right: the head tips right
        {{-1, -100, 0}, 25},
    };
    for (const Case& c : cases) {
        Rigged r;
        r.anim->SetLookTarget(c.target);
        r.world.StepFrames(1);
        float first = r.anim->LookOffsetDegrees();
        if (c.expected != 0) {
            EXPECT_GT(std::fabs(first), 0.01f) << c.target.x;
            EXPECT_LT(std::fabs(first), std::fabs(c.expected) * 0.5f) << "eases, does not jump";
        }
        r.world.StepFrames(120);
        EXPECT_NEAR(r.anim->LookOffsetDegrees(), c.expected, 1e-3) << c.target.x << "," << c.target.y;
        EXPECT_NEAR(r.Pose("head").rotation, 90 + c.expected, 1e-3);
        r.anim->ClearLookTarget();
        r.world.StepFrames(120);
        EXPECT_NEAR(r.anim->LookOffsetDegrees(), 0, 1e-3);
    }
}

// A guest's head: its x axis points right, the face is drawn upright, so the turn is measured from
// the chin and leans the crown toward the target.
TEST(SkeletonAnimationLook, HeadMeasuredFromItsChinTipsTowardFoodOnEitherSideAndRestsBelow) {
    constexpr const char* kUprightRig = R"({"name": "cat", "bones": [
      {"name": "root"}, {"name": "body", "parent": "root", "y": 1}, {"name": "head", "parent": "body", "y": 2}],
      "animations": {"idle": {"duration": 1}}})";
    struct Case {
        Vec3 target;
        float expected;  // the head sits at (0, 3)
    };
    const Case cases[] = {
        {{0, 0, 0}, 0},                             // the guest's own feet: at rest
        {{0, -8, 0}, 0},                            // a piece straight below
        {{1, -7, 0}, -5.7106f},                     // below and a little right: tips right, within the limit
        {{-1, -7, 0}, 5.7106f}, {{-4, -5, 0}, 25},  // board pieces far to the left and right: the limit, each its side
        {{4, -5, 0}, -25},      {{20, 0, 0}, -25},  // walking off to the right
    };
    for (const Case& c : cases) {
        World world;
        GameObject* cat = world.CreateObject("cat");
        auto* anim = cat->AddComponent<SkeletonAnimation>();
        anim->SetSkeleton(SkeletonData::Parse(kUprightRig, "cat.json"));
        anim->lookAxisDegrees = -90;
        anim->lookLean = true;
        GameObject* watch = world.CreateObject("watchFollower", cat);
        anim->SetLookTarget(Ref<GameObject>(watch));
        watch->SetPosition({-4, -5, 0});  // turned one way first
        world.StepFrames(120);
        watch->SetPosition(c.target);
        world.StepFrames(120);
        EXPECT_NEAR(anim->LookOffsetDegrees(), c.expected, 1e-3) << c.target.x << "," << c.target.y;
    }
}

TEST(SkeletonAnimationLook, FollowsAnObjectUntilItIsDestroyed) {
    Rigged r;
    GameObject* watch = r.world.CreateObject("watchFollower");
    watch->SetPosition({100, 3, 0});
    r.anim->SetLookTarget(Ref<GameObject>(watch));
    r.world.StepFrames(120);
    EXPECT_NEAR(r.anim->LookOffsetDegrees(), -25, 1e-3);
    watch->SetPosition({-100, 3, 0});
    r.world.StepFrames(120);
    EXPECT_NEAR(r.anim->LookOffsetDegrees(), 25, 1e-3);
    r.world.Destroy(watch);
    r.world.StepFrames(120);
    EXPECT_NEAR(r.anim->LookOffsetDegrees(), 0, 1e-3);

    LogCapture capture;
    r.anim->lookBone = "neck";
    r.anim->SetLookTarget(Vec3{5, 5, 0});
    r.world.StepFrames(3);
    EXPECT_EQ(capture.Count("has no bone \"neck\""), 1);
}

TEST(SkeletonAnimationClone, CloneDropsListenersAndLooksAtItsOwnPoint) {
    World world;
    GameObject* prefab = world.CreateTemplate("guests/bear");
    GameObject* watch = world.CreateObject("watchFollower", prefab);
    watch->SetLocalPosition({100, 3, 0});
    auto* rigAnim = prefab->AddComponent<SkeletonAnimation>();
    rigAnim->SetSkeleton(SkeletonData::Parse(kRig, "bear.json"));
    rigAnim->SetLookTarget(Ref<GameObject>(watch));
    int templateHeard = 0;
    rigAnim->onComplete = [&](const std::string&) { ++templateHeard; };
    rigAnim->initialAnimation = "bite";

    GameObject* guest = world.Instantiate(*prefab);
    auto* cloneAnim = guest->GetComponent<SkeletonAnimation>();
    EXPECT_FALSE(cloneAnim->onComplete);
    EXPECT_EQ(cloneAnim->CurrentAnimation(), "bite");  // the initial animation starts on waking
    int cloneHeard = 0;
    cloneAnim->onComplete = [&](const std::string&) { ++cloneHeard; };
    guest->Find("watchFollower")->SetLocalPosition({-100, 3, 0});
    world.StepFrames(120);
    EXPECT_NEAR(cloneAnim->LookOffsetDegrees(), 25, 1e-3);  // its own point, not the template's
    EXPECT_GT(cloneHeard, 0);
    EXPECT_EQ(templateHeard, 0);
    EXPECT_EQ(rigAnim->CurrentAnimation(), "");  // the template never plays
}

}  // namespace
}  // namespace snackboard
