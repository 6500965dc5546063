// Guest scheduling: unlocking, the rotation and its first guest, the special queue, the walk-in, drops, the bonus and
// broken templates.
#include "guests/guest_root.h"

#include <gtest/gtest.h>

#include <limits>
#include <set>

#include "engine/log.h"
#include "guests/guest_fixture.h"

namespace snackboard {
namespace {

using testing::General;
using testing::GuestFixture;
using testing::GuestScene;
using testing::Special;

// Drives the guest scheduler on a test world with hand-made guest tables and checks who comes, in
// what order, and when the guest on stage accepts a drop. A scene gets its unlock rows from
// Levels, then its guest records from Start; WalkIn, NextGuest and Visits run the clock through
// arrivals and departures. Unlocked guests are kept in mGuestInfo and the general ones also in
// mGeneralGuest, the rotation, while special guests whose cooldown is due wait in mSpecialGuest
// and are served first. Tests that loop over cases build a fresh GuestScene per case, so no state
// carries over.
class GuestRootTest : public GuestFixture {};

// Makes guests with the ids 1 to count. The rig index is taken modulo 6, so ids 1 to 6 get rigs 0
// to 5 and an id of 7 would start again at rig 0.
std::vector<GuestInfo> Generals(int count) {
    std::vector<GuestInfo> table;
    for (int i = 1; i <= count; ++i) table.push_back(General(i, testing::kGuestRigs[(i - 1) % 6]));
    return table;
}

// Both ends are included: Range(1, 3) gives 1, 2, 3. A start above the end gives an empty list.
std::vector<int> Range(int from, int to) {
    std::vector<int> ids;
    for (int i = from; i <= to; ++i) ids.push_back(i);
    return ids;
}

TEST_F(GuestRootTest, RotationWithOneTwoThreeAndMoreGeneralGuests) {
    for (int count : {1, 2, 3, 5}) {
        SCOPED_TRACE(count);
        GuestScene f(static_cast<uint64_t>(count));
        f.Levels({Range(1, count)});
        f.Start(Generals(count));
        ASSERT_TRUE(f.WalkIn());
        // The guest already on stage is the first entry and the 12 visits follow, so 13 ids are
        // compared.
        std::vector<int> seen{f.GuestId()};
        for (int id : f.Visits(12)) seen.push_back(id);
        // An id of -1 stands for a departure after which nobody came; it has to be ruled out
        // before the ids are compared as guests.
        ASSERT_EQ(std::count(seen.begin(), seen.end(), -1), 0);
        for (size_t i = 1; i < seen.size(); ++i) {
            if (count == 1) {
                EXPECT_EQ(seen[i], 1);
            } else {
                EXPECT_NE(seen[i], seen[i - 1]) << "replaced by itself at visit " << i;
            }
            if (count >= 3 && i >= 2) {
                EXPECT_NE(seen[i], seen[i - 2]) << "replaced by the one before it at " << i;
            }
        }
        if (count == 2) {
            for (size_t i = 2; i < seen.size(); ++i) EXPECT_EQ(seen[i], seen[i - 2]);  // strict alternation
        }
        // Once the last two guests are ruled out, three guests leave a single choice, so the order
        // repeats: 2, 1, 3, 2, 1, 3.
        if (count == 3) {
            for (size_t i = 4; i < seen.size(); ++i) {
                EXPECT_EQ(seen[i], seen[i - 3]) << "a fixed cycle";
            }
        }
        if (count == 5) {
            EXPECT_EQ(std::set<int>(seen.begin(), seen.end()).size(), 5u) << "everyone comes in turn";
        }
        EXPECT_EQ(f.guests->mGeneralGuest.size(), static_cast<size_t>(count));
    }
}

TEST_F(GuestRootTest, FirstGuestIsNeverTheLastOfTheRotation) {
    std::set<int> firsts;
    // The first guest depends on the seed, so thirty seeds are tried: 1 and 2 must both turn up,
    // and 3 under none of them.
    for (uint64_t seed = 1; seed <= 30; ++seed) {
        GuestScene f(seed);
        f.Levels({{1, 2}, {3}});
        f.SetPlayerLevel(1);
        f.Start(Generals(3));
        ASSERT_NE(f.Guest(), nullptr);
        firsts.insert(f.GuestId());
    }
    EXPECT_EQ(firsts, (std::set<int>{1, 2}));  // guest 3, unlocked last, never opens the day
}

TEST_F(GuestRootTest, UnlockingByLevelAndWithTheDebugSwitch) {
    struct Case {
        int level;
        bool debug;
        std::vector<int> unlocked;
        std::vector<int> rotation;
    };
    const Case cases[] = {
        {0, false, {1, 2}, {1, 2}},
        {1, false, {1, 2, 101}, {1, 2}},
        {2, false, {1, 2, 101, 3}, {1, 2, 3}},
        {9, false, {1, 2, 101, 3, 4}, {1, 2, 3, 4}},  // past the last row: every row
        {0, true, {1, 2, 101, 3, 4}, {1, 2, 3, 4}},
    };
    // A level opens the rows from 0 up to its own index. Level 1 opens {1, 2} and {101}: three
    // guests are unlocked, but 101 is special, so the rotation stays {1, 2}. Id 99 has no record
    // and drops out of both lists.
    for (const Case& c : cases) {
        GuestScene f;
        f.Levels({{1, 2}, {101}, {3}, {4, 99}});  // 99 names no guest
        f.SetPlayerLevel(c.level);
        f.guests->isDebug = c.debug;
        f.Start({General(1), General(2, "cat"), General(3, "rabbit"), General(4, "fox"), Special(101, 5, 60)});
        EXPECT_EQ(f.Ids(f.guests->mGuestInfo), c.unlocked) << c.level << c.debug;
        EXPECT_EQ(f.Ids(f.guests->mGeneralGuest), c.rotation) << c.level << c.debug;
        EXPECT_TRUE(f.guests->mSpecialGuest.empty()) << "unlocking queues nobody";
    }
}

TEST_F(GuestRootTest, UnlockAtLevelUpJoinsTheRotationAtItsEndOnce) {
    Levels({{1, 2}});
    Start({General(1), General(2, "cat"), General(3, "rabbit"), Special(101, 0, 0)});
    // Guest 3 is unlocked twice but may be listed once, 77 has no record and changes nothing, and
    // 101 is special, so it counts as unlocked without joining the rotation.
    guests->UnGuestLock(3);
    guests->UnGuestLock(3);
    guests->UnGuestLock(77);
    guests->UnGuestLock(101);
    EXPECT_EQ(Ids(guests->mGuestInfo), (std::vector<int>{1, 2, 3, 101}));
    EXPECT_EQ(Ids(guests->mGeneralGuest), (std::vector<int>{1, 2, 3}));
}

TEST_F(GuestRootTest, SpecialQueueByCooldownServedBeforeTheRotation) {
    Levels({{1, 2, 101, 102, 103}});
    // 103 has cd 0 and never comes; 101 and 102 are due together every other second.
    Start({General(1), General(2, "cat"), Special(101, 1, 0), Special(102, 2, 0, 0, "pig"), Special(103, 0, 0)});
    ASSERT_TRUE(WalkIn());
    EXPECT_EQ(guests->mSpecialGuest.size(), 3u);  // ticks 1 and 2 have run
    tw.StepSeconds(2.0);
    EXPECT_EQ(guests->gameNum, 4);
    // A guest is queued on the ticks its cooldown divides. Tick 1 adds 101, tick 2 adds 101 and
    // 102, tick 3 adds 101, tick 4 adds 101 and 102: six entries, in table order within a tick.
    // The same guest may stand in the queue several times.
    EXPECT_EQ(Ids(guests->mSpecialGuest), (std::vector<int>{101, 101, 102, 101, 101, 102}));
    // After every departure the queue comes first, in its order, whoever is waiting in the rotation.
    std::vector<int> next = Visits(4);
    EXPECT_EQ(next, (std::vector<int>{101, 101, 102, 101}));
    // Four entries have been served; those still queued, with any added during the visits, must
    // not include the guest without a cooldown.
    for (const GuestInfo* g : guests->mSpecialGuest) {
        EXPECT_NE(g->id, 103);
    }
    EXPECT_EQ(Ids(guests->mGeneralGuest).size(), 2u) << "special guests never join the rotation";
}

TEST_F(GuestRootTest, WalkInFromTheLeftThenReachableAfterTwoPointSixThreeSeconds) {
    Levels({{1}});
    // With the game not ready, isOpenClick is expected to stay false during the walk and to turn
    // true on arrival.
    game->isGameReady = false;
    Start({General(1)});
    GuestController* guest = Guest();
    ASSERT_NE(guest, nullptr);
    GameObject& object = guest->gameObject();
    EXPECT_EQ(object.Parent(), guests->Owner());
    EXPECT_TRUE(guests->isEntering);
    EXPECT_EQ(guest->mGuestInfo.id, 1);
    // The scheduler's collider must be the one of the guest on stage, since drops are tested
    // against that guest.
    EXPECT_EQ(guests->clientCollider.Get(), guest->mouseCollider.Get());
    const float y = object.Position().y;
    EXPECT_NEAR(y, 0.9f - 1.0f, 1e-5) << "the template's place under the scheduler, one unit lower";
    EXPECT_NEAR(object.Position().x, -15, 1e-5);
    EXPECT_TRUE(object.ActiveSelf());

    // The four checks fall at 0.25, 0.35, 1.55 and 2.75 s: before the 0.3 s wait ends, just after
    // it, in mid-walk, and past the 2.63 s at which the guest can be reached.
    tw.StepSeconds(0.25);
    EXPECT_NEAR(object.Position().x, -15, 1e-5) << "waits 0.3 s";
    tw.StepSeconds(0.1);
    EXPECT_EQ(Playing(), "ruchang");
    tw.StepSeconds(1.2);
    EXPECT_GT(object.Position().x, -15);
    EXPECT_LT(object.Position().x, 0);
    EXPECT_TRUE(guests->isEntering);
    EXPECT_EQ(entered, 0);
    EXPECT_FALSE(game->isOpenClick);

    tw.StepSeconds(1.2);
    EXPECT_FALSE(guests->isEntering);
    EXPECT_NEAR(object.Position().x, 0, 1e-4);
    EXPECT_NEAR(object.Position().y, y, 1e-5);
    EXPECT_EQ(entered, 1);
    EXPECT_TRUE(game->isOpenClick) << "the tutorial opens the purchase button";
    EXPECT_TRUE(guest->mGuest);
    // The idle animation is one out of a list, so the test asks for membership and not for a fixed
    // name.
    EXPECT_TRUE(AniName::In(AniName::idleName, Playing())) << Playing();
    // On arrival the watch point lies at the origin, although the guest itself stands at y = -0.1.
    EXPECT_NEAR(guest->watchFollower->Position().x, 0, 1e-5);
    EXPECT_NEAR(guest->watchFollower->Position().y, 0, 1e-5);
}

TEST_F(GuestRootTest, DropsReachTheGuestOnlyWhileItWaits) {
    GuestInfo bear = General(1);
    bear.likeFood.push_back(testing::Food(0, 3));
    Levels({{1}});
    Start({bear});
    GameObject* held = world().CreateObject("held");
    auto* heldArea = held->AddComponent<BoxArea>();
    // Puts the held area on the guest's mouth. The guest moves while it walks in or leaves, so
    // this has to be called again before a check that depends on contact; otherwise a refusal
    // could come from a missed overlap and not from the guest's state.
    auto overMouth = [&] {
        held->SetPosition(Vec3(Guest()->mouseCollider->WorldRect().Center()));
        tw.StepFrames(2);  // contacts come from the next physics step
    };
    GameObject* away = world().CreateObject("away");
    away->SetPosition({4, -6, 0});
    auto* awayArea = away->AddComponent<BoxArea>();

    EXPECT_FALSE(guests->checkTouchGuest(nullptr));
    overMouth();
    EXPECT_FALSE(guests->checkTouchGuest(heldArea)) << "walking in";
    ASSERT_TRUE(WalkIn());
    overMouth();
    EXPECT_TRUE(guests->checkTouchGuest(heldArea));
    EXPECT_TRUE(guests->checkTouchGuest(Ref<BoxArea>(heldArea)));
    EXPECT_FALSE(guests->checkTouchGuest(awayArea)) << "not touching";

    guests->GuestEat(false, MakeFood(testing::Food(0, 1, 2, 2)));
    tw.StepFrames(2);
    overMouth();
    EXPECT_TRUE(Guest()->isActing);
    EXPECT_FALSE(guests->checkTouchGuest(heldArea)) << "eating";
    ASSERT_TRUE(tw.RunUntil([&] { return !Guest()->isActing; }, 600));
    overMouth();
    EXPECT_TRUE(guests->checkTouchGuest(heldArea)) << "waiting again";

    // This food is the liked one, so a reaction follows the chewing. Right after the call isActing
    // is still false, yet a drop must already be refused: isActing alone does not tell whether the
    // guest is free.
    guests->GuestEat(false, MakeFood(testing::Food(0, 3, 1, 1)));
    EXPECT_FALSE(Guest()->isActing);
    EXPECT_FALSE(guests->checkTouchGuest(heldArea)) << "holding a food it has not started on";
    ASSERT_TRUE(tw.RunUntil([&] { return Playing() == "fankui_xihuan"; }, 300));
    overMouth();
    EXPECT_FALSE(guests->checkTouchGuest(heldArea)) << "reacting";
    ASSERT_TRUE(tw.RunUntil([&] { return !Guest()->isActing; }, 300));

    Guest()->ExitGuest();
    tw.StepFrames(1);
    overMouth();
    EXPECT_FALSE(guests->checkTouchGuest(heldArea)) << "leaving";
}

TEST_F(GuestRootTest, CoinBonusAddsTheGuestsPercentage) {
    struct Case {
        int addition;
        int coin;
        int exp;
        int paid;
    };
    // The bonus is coin * addition / 100 in whole coins: 120 at 50 percent gives 60 more, so 180,
    // while 99 at 1 percent gives 0 more and stays 99.
    const Case cases[] = {
        {0, 120, 30, 120},
        {50, 120, 30, 180},
        {200, 120, 30, 360},
        {50, 120, 0, 180},  // no experience in the requests: the bonus still counts
        {1, 99, 30, 99},    // integer percent, rounded down
        {100, std::numeric_limits<int>::max(), 5, std::numeric_limits<int>::max()},  // clamped, not wrapped
        {50, 0, 10, 0},
    };
    EXPECT_EQ(guests->getCoinAdditionResult(120, 30), 120) << "no guest present";
    for (const Case& c : cases) {
        GuestScene f;
        f.Levels({{101}});
        f.Start({Special(101, 0, 0, c.addition)});
        // Without a guest the plain amount comes back, as checked above, so the cases need one on
        // stage. It need not have finished walking in.
        ASSERT_NE(f.Guest(), nullptr);
        EXPECT_EQ(f.guests->getCoinAdditionResult(c.coin, c.exp), c.paid) << c.addition << " " << c.coin;
    }
}

TEST_F(GuestRootTest, LookAtMovesTheWatchPointAtOnceAndResetGlidesBack) {
    guests->lookAt({1, 2, 0});  // nobody there: nothing happens
    guests->resetLook();
    guests->GuestIdle();
    Levels({{1}});
    Start({General(1)});
    ASSERT_TRUE(WalkIn());
    guests->lookAt({-3.45f, -1.75f, 0});
    EXPECT_EQ(Guest()->watchFollower->Position(), (Vec3{-3.45f, -1.75f, 0}));
    guests->resetLook();
    // The glide is still under way after 0.1 s and has to be over at 0.25 s in total.
    tw.StepSeconds(0.1);
    EXPECT_GT(Guest()->watchFollower->Position().x, -3.45f);
    tw.StepSeconds(0.15);
    Vec3 feet = Guest()->gameObject().Position();
    EXPECT_NEAR(Guest()->watchFollower->Position().x, feet.x, 1e-4);
    EXPECT_NEAR(Guest()->watchFollower->Position().y, feet.y, 1e-4);
    // A new look target during the glide back wins at once and stays.
    guests->resetLook();
    tw.StepFrames(2);
    guests->lookAt({3.45f, -4.0f, 0});
    // The wait is longer than a whole glide, so a glide that was still running would have pulled
    // the point back to the guest's feet by now.
    tw.StepSeconds(0.3);
    EXPECT_EQ(Guest()->watchFollower->Position(), (Vec3{3.45f, -4.0f, 0}));
    // The state is forced to something other than Idle, so that the change back must come from
    // GuestIdle.
    Guest()->curState = AnimState::Dislike;
    guests->GuestIdle();
    EXPECT_EQ(Guest()->curState, AnimState::Idle);
}

TEST_F(GuestRootTest, NewGuestStartsWithoutThePreviousGuestsAllMetFlag) {
    Levels({{1, 101}});
    // With a cooldown of 1, guest 101 is queued during the first walk-in, which makes it certain
    // to come next.
    Start({General(1), Special(101, 1, 2)});
    ASSERT_TRUE(WalkIn());
    guests->isAllRequestOK = true;  // the general guest was served
    EXPECT_EQ(NextGuest(), 101);
    // A flag left at true would count the new guest as served before it had eaten anything.
    EXPECT_FALSE(guests->isAllRequestOK);
}

TEST_F(GuestRootTest, SpecialGuestLeavingWithAnEmptyQueueStaysOutOfTheRotation) {
    Levels({{1, 2, 3, 101}});
    Start({General(1), General(2, "cat"), General(3, "rabbit"), Special(101, 0, 0)});
    ASSERT_TRUE(WalkIn());
    // A cooldown of 0 never queues 101, so it is put in by hand. The queue holds pointers into the
    // guest table, and index 3 is the record of 101.
    guests->mSpecialGuest.push_back(&guests->mAllGuestInfo[3]);
    ASSERT_EQ(NextGuest(), 101);
    // Taken while 101 is on stage: the general guest who left before it is now the last entry and
    // must not be drawn.
    std::vector<int> rotation = Ids(guests->mGeneralGuest);
    int next = NextGuest();
    EXPECT_NE(next, -1);
    EXPECT_NE(next, rotation.back()) << "still drawn by the rule: the last entry is not taken";
    EXPECT_EQ(Ids(guests->mGeneralGuest).size(), 3u);
    for (int id : Ids(guests->mGeneralGuest)) {
        EXPECT_NE(id, 101);
    }
}

TEST_F(GuestRootTest, EmptyRotationAndQueueAtADepartureMeansNoMoreGuests) {
    Levels({{}});
    Start({Special(101, 0, 0)});  // nothing unlocked: the first record comes anyway
    ASSERT_TRUE(WalkIn());
    EXPECT_EQ(GuestId(), 101);
    // Capturing starts after the first guest has arrived, so the count covers what the departure
    // logs.
    LogCapture capture;
    EXPECT_EQ(NextGuest(), -1);
    EXPECT_FALSE(guests->curGuest);
    EXPECT_FALSE(guests->clientCollider);
    GameObject* held = world().CreateObject("held");
    auto* area = held->AddComponent<BoxArea>();
    // Three more seconds of ticks show that the message is logged once and not repeated while
    // nobody is there.
    tw.StepSeconds(3);
    EXPECT_FALSE(guests->checkTouchGuest(area));
    EXPECT_EQ(capture.Count("no guest can come"), 1);
}

TEST_F(GuestRootTest, BrokenTemplatesAreSkippedWithOneLogLine) {
    LogCapture capture;
    GuestInfo lost = General(2);
    lost.path = "guests/unicorn";
    Levels({{1, 2}});
    // Guest 2 would be the first (the last entry is never first): it is skipped for guest 1.
    Start({General(1), lost});
    ASSERT_TRUE(WalkIn());
    EXPECT_EQ(GuestId(), 1);
    // The broken guest has left the rotation for good, so guest 1, now alone in it, follows
    // itself.
    EXPECT_EQ(Visits(3), (std::vector<int>{1, 1, 1}));
    EXPECT_EQ(capture.Count("guests/unicorn"), 1);
    EXPECT_EQ(Ids(guests->mGeneralGuest), (std::vector<int>{1}));

    GuestScene f;
    f.Levels({{5}});
    GuestInfo nowhere = General(5);
    nowhere.path = "guests/nowhere";
    f.Start({nowhere});
    EXPECT_FALSE(f.guests->curGuest);
    EXPECT_FALSE(f.guests->isEntering);
    f.tw.StepSeconds(3);
    // One capture spans all three scenes, so the counts add up: none from the first, one from this
    // scene, and a second from the scene with empty tables.
    EXPECT_EQ(capture.Count("no guest can come"), 1);

    GuestScene g;
    g.Levels({});
    g.Start({});
    g.tw.StepSeconds(2);
    EXPECT_FALSE(g.guests->curGuest);
    // The seconds are counted even when there is no guest to send.
    EXPECT_EQ(g.guests->gameNum, 2);
    EXPECT_EQ(capture.Count("no guest can come"), 2);
}

}  // namespace
}  // namespace snackboard
