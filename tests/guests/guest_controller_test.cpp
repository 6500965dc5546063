// Guest behaviour: chewing through eaten stages with sounds, reactions, finishing, dislike, idle changes, impatience
// and time-out, walk-out.
#include "guests/guest_controller.h"

#include <gtest/gtest.h>

#include "engine/log.h"
#include "engine/random_source.h"
#include "guests/guest_fixture.h"

namespace snackboard {
namespace {

using testing::Food;
using testing::General;
using testing::GuestFixture;
using testing::GuestScene;
using testing::Special;

// Walks guests up to a simulated counter, feeds them or lets time pass, and checks the animations,
// sounds, flags and callbacks that follow. Many tests call Bear() on the fixture's own scene
// before touching Guest(), which is null while no guest is present; tests that go through several
// cases build a fresh GuestScene for each, so timers and random draws start equal. Waiting is done
// with RunUntil under a frame limit, and a Ref taken beforehand tells when a guest or a food is
// gone.
class GuestControllerTest : public GuestFixture {
protected:
    // One general guest (the bear) who has walked in.
    void Bear(GuestInfo info = General(1)) {
        // The guest's id goes into the level row too, so it counts as unlocked whatever info a
        // test passes in.
        Levels({{info.id}});
        Start({info});
        ASSERT_TRUE(WalkIn());
    }
    // Records every animation the guest starts, by watching its rig each frame.
    std::vector<std::string> RunRecording(const std::function<bool()>& until, int maxFrames = 1200) {
        std::vector<std::string> played;
        float lastTime = 1e9f;
        std::string last;
        // until is tested before the step, so the frame that satisfies it has still been sampled.
        for (int i = 0; i < maxFrames && !until(); ++i) {
            tw.StepFrames(1);
            if (!Guest() || !Guest()->rigAnim) break;
            const std::string& now = Guest()->rigAnim->CurrentAnimation();
            // A name seen twice in a row is told apart by its track time falling back; loops are
            // exempt, so an idle restarted under the same name leaves no second entry.
            float t = Guest()->rigAnim->TrackTime();
            // A new name, or the same one started again (a non-looping one from its end).
            if (now != last || (t < lastTime && !Guest()->rigAnim->IsLooping())) played.push_back(now);
            last = now;
            lastTime = t;
        }
        return played;
    }
};

TEST_F(GuestControllerTest, ChewsThreeTimesThroughEatenStagesTwoToFourWithSounds) {
    Bear();
    guests->GuestEat(false, nullptr);  // nothing handed over: nothing to chew
    tw.StepFrames(2);
    EXPECT_FALSE(Guest()->isActing);
    EXPECT_FALSE(Guest()->isSatisfied);
    tw.Audio().ClearPlays();
    FoodItem* food = MakeFood(Food(0, 1, 3, 2));
    Ref<FoodItem> foodRef(food);
    Ref<BoxArea> area(food->Owner()->GetComponent<BoxArea>());
    guests->GuestEat(false, food);
    EXPECT_TRUE(Guest()->isSatisfied);
    EXPECT_FALSE(area) << "the eaten piece leaves physics for good";
    EXPECT_EQ(food->Owner()->GetComponent<KinematicBody>(), nullptr);
    EXPECT_EQ(Guest()->curState, AnimState::Eating);

    std::vector<std::string> stages;
    std::vector<std::string> played;
    std::string last;
    float lastTime = 1e9f;
    for (int i = 0; i < 600 && foodRef; ++i) {
        tw.StepFrames(1);
        // The step may have destroyed the food, and the lines below dereference it.
        if (!foodRef) break;
        const Sprite* shown = food->foodImg->GetSprite();
        // Stages are noted on change. The pictures run one ahead of the chews: chew 1 shows stage
        // 2, chew 2 stage 3 and chew 3 stage 4.
        if (stages.empty() || stages.back() != shown->name) stages.push_back(shown->name);
        float t = Guest()->rigAnim->TrackTime();
        // The same chew animation plays three times under one name, so a restart shows only in the
        // track time dropping below the last sample.
        if (Playing() != last || t < lastTime) played.push_back(Playing());
        last = Playing();
        lastTime = t;
        EXPECT_TRUE(Guest()->isActing);
        EXPECT_FALSE(food->reqOKIcon->Owner()->ActiveSelf());
    }
    EXPECT_FALSE(foodRef) << "destroyed after the last chew";
    EXPECT_EQ(stages, (std::vector<std::string>{"food0_1_2", "food0_1_3", "food0_1_4"}));
    EXPECT_EQ(played, (std::vector<std::string>{"chi_ruan", "chi_ruan", "chi_ruan"}));
    EXPECT_EQ(GuestSounds(), std::vector<std::string>(9, "chew"));  // three chew events per chew
    tw.StepFrames(2);
    EXPECT_EQ(Guest()->curChewNum, 0);
    EXPECT_FALSE(Guest()->isActing) << "no reaction: waiting for the next food";
    EXPECT_TRUE(AniName::In(AniName::idleName, Playing())) << Playing();
    EXPECT_EQ(ateAll, 0);
}

TEST_F(GuestControllerTest, EatenFoodSitsAtTheMouth) {
    for (const std::string& rig : testing::kGuestRigs) {
        GuestScene s;
        GuestInfo info = General(1, rig);
        s.Levels({{1}});
        s.Start({info});
        ASSERT_TRUE(s.WalkIn());
        FoodItem* food = s.MakeFood(Food(0, 1, 3, 1));
        s.guests->GuestEat(false, food);
        // No frame has run since GuestEat, so the call itself must have moved the piece from its
        // board place at (-3.45, -1.75) to the mouth.
        Vec3 mouth = s.Guest()->rigAnim->BonePosition("mouth");
        Vec3 at = food->Owner()->Position();
        EXPECT_NEAR(at.x, mouth.x, 0.3f) << rig;
        EXPECT_NEAR(at.y, mouth.y, 0.3f) << rig;
        EXPECT_GT(food->Owner()->EffectiveSortingOrder(), s.Guest()->gameObject().EffectiveSortingOrder())
            << rig << ": drawn in front of the guest";
        s.tw.StepFrames(30);
        // Compared with where the piece was put, not with the bone, which may move with the
        // chewing animation.
        EXPECT_NEAR(food->Owner()->Position().y, at.y, 1e-5) << rig << ": stays while chewing";
    }
}

TEST_F(GuestControllerTest, MissingEatenStageHidesThePictureForTheRestOfTheChewing) {
    Bear();
    FoodItem* food = MakeFood(Food(0, 2, 3, 1));  // food0_2 has no stage 3
    Ref<FoodItem> foodRef(food);
    guests->GuestEat(false, food);
    tw.StepFrames(2);
    EXPECT_EQ(food->foodImg->GetSprite()->name, "food0_2_2");
    EXPECT_TRUE(food->foodImg->Owner()->ActiveSelf());
    // curChewNum 1 asks for stage 3, the one the fixture leaves out for food0_2. The image's
    // object is switched off while the chewing runs on to its end, so a missing picture must not
    // keep the food alive.
    ASSERT_TRUE(tw.RunUntil([&] { return Guest()->curChewNum == 1; }));
    tw.StepFrames(2);
    EXPECT_FALSE(food->foodImg->Owner()->ActiveSelf());
    ASSERT_TRUE(tw.RunUntil([&] { return !foodRef; }));
    tw.StepFrames(2);
    EXPECT_FALSE(Guest()->isActing);
}

TEST_F(GuestControllerTest, ReactionsInListOrderThenBackToWaiting) {
    struct Case {
        std::vector<FoodInfo> GuestInfo::*list;
        const char* reaction;
        const char* sound;
    };
    const Case cases[] = {
        {&GuestInfo::likeFood, "fankui_xihuan", "yum"},     {&GuestInfo::hateFood, "fankui_yanwu", "yuck"},
        {&GuestInfo::pepperyFood, "fankui_xinla", "spicy"}, {&GuestInfo::icyFood, "fankui_bingleng", "icy"},
        {&GuestInfo::belchFood, "fankui_dage", "burp"},
    };
    for (const Case& c : cases) {
        GuestScene s;
        GuestInfo info = General(1);
        (info.*c.list).push_back(Food(0, 1));
        if (c.list != &GuestInfo::likeFood) info.likeFood.push_back(Food(0, 5));  // another food
        s.Levels({{1}});
        s.Start({info});
        ASSERT_TRUE(s.WalkIn());
        s.tw.Audio().ClearPlays();
        // One chew of chewType 3 gives three crunch sounds before the reaction's own. The listed
        // food has chewType 1, so the match cannot depend on that field.
        s.guests->GuestEat(false, s.MakeFood(Food(0, 1, 1, 3)));
        ASSERT_TRUE(s.tw.RunUntil([&] { return s.Playing() == c.reaction; }, 300)) << c.reaction;
        EXPECT_TRUE(s.Guest()->isActing) << "the reaction is not interrupted";
        ASSERT_TRUE(s.tw.RunUntil([&] { return !s.Guest()->isActing; }, 300));
        EXPECT_EQ(s.GuestSounds(), (std::vector<std::string>{"crunch", "crunch", "crunch", c.sound}));
        s.tw.StepFrames(1);
        EXPECT_TRUE(AniName::In(AniName::idleName, s.Playing())) << s.Playing();
    }

    // A food on two lists gets the earlier list's reaction.
    GuestInfo both = General(1);
    // Filling hateFood first shows that the order of filling does not count: the like reaction
    // still wins.
    both.hateFood.push_back(Food(0, 1));
    both.likeFood.push_back(Food(0, 1));
    Levels({{1}});
    Start({both});
    ASSERT_TRUE(WalkIn());
    guests->GuestEat(false, MakeFood(Food(0, 1)));
    EXPECT_TRUE(tw.RunUntil([&] { return Playing() == "fankui_xihuan"; }, 300));
}

TEST_F(GuestControllerTest, LastFoodOfAllRequestsHandsOverOnceAndWalksOut) {
    GuestInfo info = General(1);
    info.likeFood.push_back(Food(0, 1));
    for (bool reacts : {true, false}) {
        GuestScene s;
        s.Levels({{1, 2}});
        s.Start({reacts ? info : General(1), General(2, "cat")});
        ASSERT_TRUE(s.WalkIn());
        // s.Guest() changes to the next guest once this one has left, so the test follows the
        // first through its own Ref.
        Ref<GuestController> first(s.Guest());
        s.guests->GuestEat(true, s.MakeFood(Food(0, 1, 2, 1)));
        std::vector<std::string> seen;
        ASSERT_TRUE(s.tw.RunUntil(
            [&] {
                // The wait condition doubles as the recorder. Equal neighbours are merged, so the
                // two chews of this food appear as a single chi_zhishui.
                if (first && (seen.empty() || seen.back() != first->rigAnim->CurrentAnimation())) {
                    seen.push_back(first->rigAnim->CurrentAnimation());
                }
                return first && first->isExiting;
            },
            600));
        EXPECT_EQ(s.ateAll, 1);
        ASSERT_FALSE(seen.empty());
        EXPECT_TRUE(AniName::In(AniName::idleName, seen.front())) << seen.front();
        std::vector<std::string> expected{seen.front(), "chi_zhishui"};
        if (reacts) expected.push_back("fankui_xihuan");
        expected.push_back("chuchang");  // straight after the last chew or the reaction
        EXPECT_EQ(seen, expected) << reacts;
        EXPECT_TRUE(first->isActing);
        ASSERT_TRUE(s.tw.RunUntil([&] { return !first; }, 200));
        EXPECT_EQ(s.ateAll, 1);
        EXPECT_EQ(s.Guest()->mGuestInfo.id, 2) << "the next guest comes at once";
        EXPECT_TRUE(s.guests->isEntering);
    }
}

TEST_F(GuestControllerTest, DislikePlaysOnceThenAnIdleLoop) {
    Bear();
    tw.Audio().ClearPlays();
    // Sets the state directly, as no food is involved; the guest picks it up in the next frame,
    // plays the refusal and puts itself back to Idle.
    Guest()->curState = AnimState::Dislike;
    tw.StepFrames(1);
    EXPECT_EQ(Playing(), "buchi");
    EXPECT_FALSE(Guest()->isActing) << "a refusal can be interrupted";
    ASSERT_TRUE(tw.RunUntil([&] { return Playing() != "buchi"; }, 200));
    EXPECT_TRUE(AniName::In(AniName::idleName, Playing()));
    EXPECT_EQ(Guest()->curState, AnimState::Idle);
    EXPECT_EQ(GuestSounds(), std::vector<std::string>{"refuse"});
}

TEST_F(GuestControllerTest, IdleLoopIsChosenAgainEverySevenSeconds) {
    Bear();
    // The guest draws from the game's one random source: a copy predicts every idle it picks.
    RandomSource twin = *world().services.random;
    int seconds = Guest()->guestOpenTime;
    std::vector<std::string> expected;
    std::vector<std::string> seen;
    // With the walk-in over before second 7, the range up to 29 holds the multiples 7, 14, 21 and
    // 28: four picks.
    for (int tick = seconds + 1; tick <= 29; ++tick) {
        ASSERT_TRUE(tw.RunUntil([&] { return Guest()->guestOpenTime == tick; }, 120));
        if (tick % 7 != 0) continue;
        // The twin was copied after the walk-in and draws once per pick, so it stays in step with
        // the guest. Any other draw from the shared source during this time would shift the
        // predictions.
        expected.push_back(AniName::idleName[twin.Range(0, 3)]);
        seen.push_back(Playing());
        EXPECT_LT(Guest()->rigAnim->TrackTime(), 0.05f) << "started again at " << tick;
        EXPECT_EQ(Guest()->prevState, AnimState::Idle);
    }
    EXPECT_EQ(seen, expected);
    EXPECT_EQ(seen.size(), 4u);
    EXPECT_EQ(Guest()->curState, AnimState::Idle) << "idle loop ends change nothing";
}

TEST_F(GuestControllerTest, SameSeedReplaysTheSameIdles) {
    auto run = [](uint64_t seed) {
        GuestScene s(seed);
        s.Levels({{1, 2, 3}});
        s.Start({General(1), General(2, "cat"), General(3, "rabbit")});
        std::vector<std::string> idles;
        for (int i = 0; i < 6; ++i) {
            s.tw.StepSeconds(7);
            // Guest id and animation are joined, so two runs differ if either the guest or its
            // idle does.
            idles.push_back(std::to_string(s.GuestId()) + s.Playing());
        }
        return idles;
    };
    EXPECT_EQ(run(42), run(42));
}

TEST_F(GuestControllerTest, SpecialGuestGrowsImpatientUnlessFedSinceTheLastCheck) {
    Bear(Special(101, 0, 0));
    ASSERT_TRUE(tw.RunUntil([&] { return Guest()->guestOpenTime == 10; }, 700));
    // The timer ticks after the frame's updates, so the impatience shows one step after the count
    // reaches 10.
    tw.StepFrames(1);
    EXPECT_EQ(Playing(), "daiji_teshu") << "nothing eaten in the first ten seconds";
    EXPECT_TRUE(tw.RunUntil([&] { return AniName::In(AniName::idleName, Playing()); }, 200));

    // Fed between the checks at 10 and 20: calm at 20, impatient at 30.
    guests->GuestEat(false, MakeFood(Food(0, 1, 1, 1)));
    // Recording starts at 19 and ends at 31, which takes in the checks at 20 and 30. The one
    // outburst allowed is that at 30; the capture opened here leaves out the earlier one at 10.
    ASSERT_TRUE(tw.RunUntil([&] { return Guest()->guestOpenTime == 19; }, 700));
    LogCapture capture;
    std::vector<std::string> played = RunRecording([&] { return Guest()->guestOpenTime == 31; }, 900);
    EXPECT_EQ(std::count(played.begin(), played.end(), "daiji_teshu"), 1);
    EXPECT_EQ(capture.Count("播放不耐烦动画"), 1);
    EXPECT_FALSE(Guest()->isSatisfied);
}

TEST_F(GuestControllerTest, SpecialGuestLeavesWhenItsTimeIsUpUnlessBusy) {
    struct Case {
        bool allServed;
        bool busyAtSixty;
        const char* walkOut;
        int leavesAt;
    };
    const Case cases[] = {
        {false, false, "chuchang_teshu", 60},
        {true, false, "chuchang", 60},
        {false, true, "chuchang_teshu", 120},  // chewing at 60: stays to the next multiple
    };
    for (const Case& c : cases) {
        GuestScene s;
        s.Levels({{}});
        s.Start({Special(101, 0, 60), General(1)});  // nobody unlocked: the first record comes
        ASSERT_TRUE(s.WalkIn());
        ASSERT_EQ(s.GuestId(), 101);
        // Unlocked after the special guest has arrived, so that it can follow without having been
        // a choice at the start.
        s.guests->UnGuestLock(1);
        s.guests->isAllRequestOK = c.allServed;
        if (c.busyAtSixty) {
            ASSERT_TRUE(s.tw.RunUntil([&] { return s.Guest()->guestOpenTime == 59; }, 4000));
            // Five chews begun at 59 are still going at 60. The exit is then passed over, and the
            // next chance is 2 * 60 = 120.
            FoodInfo slow = Food(0, 1, 5, 5);
            s.guests->GuestEat(false, s.MakeFood(slow));
            s.guests->isAllRequestOK = c.allServed;
        }
        Ref<GuestController> special(s.Guest());
        ASSERT_TRUE(s.tw.RunUntil([&] { return special->isExiting; }, 8000));
        EXPECT_EQ(special->guestOpenTime, c.leavesAt);
        s.tw.StepFrames(1);
        EXPECT_EQ(special->rigAnim->CurrentAnimation(), c.walkOut);
        // Leaving by time does not fire the eat-end callback, even with all requests served.
        EXPECT_EQ(s.ateAll, 0);
        ASSERT_TRUE(s.tw.RunUntil([&] { return !special; }, 200));
        EXPECT_EQ(s.GuestId(), 1);
    }
}

TEST_F(GuestControllerTest, AFoodHandedOverInTheFrameTheTimeRunsOutIsEatenBeforeTheGuestLeaves) {
    // The drop is handled in the frame's updates, the idle timer ticks after them: the guest
    // has the food but no chew has started when its time is up.
    auto start = [](GuestScene& s) {
        s.Levels({{}});
        s.Start({Special(101, 0, 12), General(1)});
        EXPECT_TRUE(s.WalkIn());
        s.guests->UnGuestLock(1);
    };
    // Finds the exact frame in which the count turns 12. A scene with the same seed and set-up
    // reaches it at the same frame number, so the cases below can stop just before it.
    GuestScene probe;
    start(probe);
    ASSERT_TRUE(probe.tw.RunUntil([&] { return probe.Guest()->guestOpenTime == 12; }, 900));
    const int64_t tickFrame = probe.world().time.frameCount;

    struct Case {
        bool allServed;
        const char* walkOut;
        int ateAll;
    };
    for (const Case& c : {Case{true, "chuchang", 1}, Case{false, "chuchang_teshu", 0}}) {
        GuestScene s;
        start(s);
        // Stops one frame short: if tickFrame were 900 and the walk-in done at 150, 749 steps
        // would lead to frame 899.
        s.tw.StepFrames(static_cast<int>(tickFrame - 1 - s.world().time.frameCount));
        Ref<GuestController> special(s.Guest());
        ASSERT_EQ(special->guestOpenTime, 11);
        Ref<FoodItem> food(s.MakeFood(Food(0, 1, 2, 1)));
        s.guests->GuestEat(c.allServed, food.Get());
        s.tw.StepFrames(1);
        ASSERT_EQ(special->guestOpenTime, 12) << "the time ran out in this frame";
        EXPECT_FALSE(special->isExiting) << c.allServed;
        EXPECT_EQ(s.Playing(), "chi_zhishui") << c.allServed;
        ASSERT_TRUE(s.tw.RunUntil([&] { return special->isExiting; }, 3000)) << c.allServed;
        EXPECT_FALSE(food) << "eaten up before leaving";
        EXPECT_EQ(s.ateAll, c.ateAll) << c.allServed;
        // Served, it leaves straight after the meal; otherwise at the next multiple of its time.
        if (c.allServed) {
            // 24 is the second multiple of 12: being served lets the guest go without waiting for
            // the timer to reach it.
            EXPECT_LT(special->guestOpenTime, 24);
        } else {
            EXPECT_EQ(special->guestOpenTime, 24);
        }
        s.tw.StepFrames(1);
        EXPECT_EQ(special->rigAnim->CurrentAnimation(), c.walkOut) << c.allServed;
    }
}

TEST_F(GuestControllerTest, GeneralGuestNeverLeavesByTimeNorGrowsImpatient) {
    GuestInfo patient = General(1);
    patient.time = 5;  // read only for special guests
    Bear(patient);
    // Forty seconds pass many multiples of 5 and the ten-second checks at 10, 20 and 30, at which
    // an unfed special guest would have reacted.
    std::vector<std::string> played = RunRecording([&] { return Guest()->guestOpenTime >= 40; }, 3000);
    EXPECT_FALSE(Guest()->isExiting);
    EXPECT_EQ(std::count(played.begin(), played.end(), "daiji_teshu"), 0);
}

TEST_F(GuestControllerTest, WalkOutGoesRightThenTheObjectIsGone) {
    Bear();
    Ref<GuestController> guest(Guest());
    GameObject* watch = guest->watchFollower.Get();
    const float y = guest->gameObject().Position().y;
    guest->ExitGuest();
    guest->ExitGuest();  // a second call changes nothing
    EXPECT_TRUE(guest->isExiting);
    EXPECT_TRUE(guest->isActing);
    // Checked before any step, so ExitGuest itself must have moved the watch away.
    EXPECT_NEAR(watch->Position().x, 20, 1e-4);
    tw.StepSeconds(1.2);
    EXPECT_GT(guest->gameObject().Position().x, 0);
    EXPECT_NEAR(guest->gameObject().Position().y, y, 1e-5);
    ASSERT_TRUE(tw.RunUntil([&] { return !guest; }, 100));
    // The clock has run since the scene was made: 2.63 + 2.33 + 1/60 is about 4.98 s for walk-in,
    // walk-out and one frame, with 0.2 s of leeway.
    EXPECT_NEAR(world().time.now, 2.63 + 2.33 + 1.0 / 60, 0.2);
    EXPECT_EQ(GuestId(), 1) << "the only general guest comes again";
}

TEST_F(GuestControllerTest, RigWithoutTheChewFinishesTheFoodInsteadOfHanging) {
    Bear();
    LogCapture capture;
    // A missing animation cannot report its end, so the meal has to finish without it: both chews
    // are used up and the food is destroyed all the same.
    FoodItem* food = MakeFood(Food(0, 1, 2, 9));  // no such eating animation
    Ref<FoodItem> foodRef(food);
    guests->GuestEat(false, food);
    ASSERT_TRUE(tw.RunUntil([&] { return !foodRef; }, 600));
    tw.StepFrames(2);
    EXPECT_FALSE(Guest()->isActing);
    EXPECT_GE(capture.Count("chewType 9"), 1);
}

}  // namespace
}  // namespace snackboard
