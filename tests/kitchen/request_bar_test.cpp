// The request bar: draws by the player's row, the tutorial's one request, matching and ticking, totals, and rows that
// do not fit.
#include "kitchen/request_bar.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <ostream>

#include "engine/game_object.h"
#include "engine/image.h"
#include "engine/key_value_store.h"
#include "engine/log.h"
#include "engine/rect_transform.h"
#include "engine/text.h"
#include "kitchen/kitchen_fixture.h"
#include "kitchen/request_item.h"

namespace snackboard {
namespace {

using testing::KitchenTest;

// Checks the request bar in the real scene, mostly with handmade rows whose low and high ends are
// equal, so that a random draw has one known result. ResetBar picks the row for the stored player
// level and fills requestList, and matching, ticking and the totals then work on those slots.
// Start has to run first, because it sets root and requests. A changed table or level shows only
// at the next ResetBar, so the tests set both before calling it. Visibility is checked separately,
// since a closing bubble can still show the old set while the new one already counts.
RequestInfo Row(int countLow, int countHigh, int levelLow, int levelHigh, int limit, int foodLevel = 0) {
    RequestInfo r;
    r.reqCountLow = countLow;
    r.reqCountHigh = countHigh;
    r.reqLevelLow = levelLow;
    r.reqLevelHigh = levelHigh;
    r.reqLimit = limit;
    r.foodLevel = foodLevel;
    return r;
}

class RequestBarTest : public KitchenTest {
protected:
    // Only the stored level changes; the slots already drawn stay as they are.
    void SetLevel(int level) { tw.Store().SetInt("merged_player_level", level); }

    // A piece of that food lying in cell (0, 0), for the calls that take a piece.
    FoodItem* Piece(int level) {
        // Clears the cell first, so the helper can be called repeatedly. A pointer from an earlier
        // call is dead after that.
        if (root->foodItems[0][0]) FreeCell(0, 0);
        return root->CreateFoodItem(0, 0, 0, level);
    }
};

TEST_F(RequestBarTest, FixedRowsAlwaysGiveTheirOneDraw) {
    Start(true);
    struct Case {
        const char* what;
        RequestInfo row;
        std::vector<int> levels;
    };
    // In the second case every draw sums to 3 + 3 = 6, over the limit of 5. The redrawing has to
    // end after a fixed number of tries and keep the last draw, or ResetBar would never return.
    const Case cases[] = {
        {"two of level 3 within the limit", Row(2, 2, 3, 3, 6), {3, 3}},
        {"limit below every sum: the 101st draw is taken", Row(2, 2, 3, 3, 5), {3, 3}},
        {"one level, one request", Row(1, 1, 4, 4, 0), {4}},
    };
    for (const Case& c : cases) {
        root->requestInfoList = {c.row};
        for (int i = 0; i < 20; ++i) {
            requests->ResetBar();
            std::vector<int> levels;
            for (const auto& item : requests->requestList) levels.push_back(item->info.level);
            ASSERT_EQ(levels, c.levels) << c.what;
        }
    }
}

TEST_F(RequestBarTest, DrawsOverTheLimitAreDrawnAgain) {
    Start(true);
    // Taken as a copy, because the table is replaced below and put back for the second half.
    const std::vector<RequestInfo> packaged = root->requestInfoList;
    // One or two requests of level 3 with a limit of 3: a pair (sum 6) is never kept.
    root->requestInfoList = {Row(1, 2, 3, 3, 3)};
    // A single 3 equals the limit and is allowed, so the limit is inclusive. If pairs were kept, a
    // hundred draws in a row without one would be practically impossible.
    for (int i = 0; i < 100; ++i) {
        requests->ResetBar();
        ASSERT_EQ(requests->requestList.size(), 1u);
    }
    // Every packaged row: counts and levels in their ranges, sums within the limit.
    root->requestInfoList = packaged;
    ASSERT_GE(packaged.size(), 2u);
    for (int level = 0; level < static_cast<int>(packaged.size()); ++level) {
        // The level is used directly as the row's index: level 0 draws from the first row.
        SetLevel(level);
        const RequestInfo& r = packaged[static_cast<size_t>(level)];
        for (int i = 0; i < 30; ++i) {
            requests->ResetBar();
            const auto& slots = requests->requestList;
            ASSERT_GE(static_cast<int>(slots.size()), r.reqCountLow) << "level " << level;
            ASSERT_LE(static_cast<int>(slots.size()), r.reqCountHigh) << "level " << level;
            int sum = 0;
            for (const auto& item : slots) {
                EXPECT_EQ(item->info.type, 0);
                EXPECT_GE(item->info.level, r.reqLevelLow);
                EXPECT_LE(item->info.level, r.reqLevelHigh);
                sum += item->info.level;
            }
            // The sum can be held to the limit because the packaged rows leave room for it; a row
            // that can't fit would end over it.
            ASSERT_LE(sum, r.reqLimit) << "level " << level;
        }
    }
}

TEST_F(RequestBarTest, ResetKeepsTheBarsOwnPartsAndItsChildrenAreItsSlotsInOrder) {
    Start(true);
    root->requestInfoList = {Row(3, 3, 1, 3, 100)};
    GameObject* bar = requests->Owner();
    for (int round = 0; round < 3; ++round) {
        requests->ResetBar();
        tw.StepFrames(1);  // destroyed slots leave the tree at the end of the frame
        ASSERT_EQ(bar->ChildCount(), 3u);
        for (size_t i = 0; i < 3; ++i) {
            // The bar's children have to match requestList one for one and in order, so no old
            // slot may remain between them.
            EXPECT_EQ(bar->Child(i), requests->requestList[i]->Owner()) << i;
        }
        // Laid out left to right inside the bubble.
        EXPECT_LT(bar->Child(0)->LocalPosition().x, bar->Child(1)->LocalPosition().x);
        EXPECT_LT(bar->Child(1)->LocalPosition().x, bar->Child(2)->LocalPosition().x);
    }
    // Only the slots are replaced; the bar's own components outlive every reset.
    EXPECT_NE(bar->GetComponent<Image>(), nullptr);
    EXPECT_EQ(bar->GetComponent<RequestBar>(), requests);
}

TEST_F(RequestBarTest, TwoEqualRequestsNeedTwoPiecesAndTheFirstIsTickedFirst) {
    Start(true);
    root->requestInfoList = {Row(2, 2, 3, 3, 6)};
    requests->ResetBar();
    FoodItem* three = Piece(3);
    FoodItem* two = root->CreateFoodItem(0, 1, 0, 2);

    // A food of level 2 is no substitute for level 3: the level has to be equal.
    EXPECT_FALSE(requests->IsMeetOneRequest(two));
    // A null piece is a valid argument and matches nothing.
    EXPECT_FALSE(requests->IsMeetOneRequest(nullptr));
    EXPECT_TRUE(requests->IsMeetOneRequest(three));
    requests->SetRequestOK(two);  // no match: nothing is ticked
    EXPECT_EQ(Slots(), (std::vector<std::vector<int>>{{0, 3, 0}, {0, 3, 0}}));

    // One call ticks one slot, the first open match, even though the same piece would fit both.
    requests->SetRequestOK(three);
    EXPECT_EQ(Slots(), (std::vector<std::vector<int>>{{0, 3, 1}, {0, 3, 0}}));
    EXPECT_TRUE(requests->requestList[0]->checkImg->Owner()->ActiveSelf());
    EXPECT_FALSE(requests->requestList[1]->checkImg->Owner()->ActiveSelf());
    EXPECT_FALSE(requests->IsAllRequestOK());
    // The second slot is still open, so the same food is still wanted.
    EXPECT_TRUE(requests->IsMeetOneRequest(three));

    requests->SetRequestOK(three);
    EXPECT_EQ(Slots(), (std::vector<std::vector<int>>{{0, 3, 1}, {0, 3, 1}}));
    EXPECT_TRUE(requests->IsAllRequestOK());
    // A piece that matches only ticked slots matches nothing.
    EXPECT_FALSE(requests->IsMeetOneRequest(three));
}

TEST_F(RequestBarTest, TotalsSumEverySlotWithTheValuesOfTheDraw) {
    Start(true);
    root->requestInfoList = {Row(3, 3, 2, 2, 100)};
    requests->ResetBar();
    // A copy, so the expected totals keep the old values when the table is changed below.
    const FoodInfo level2 = root->foodInfoList[2];
    ASSERT_EQ(level2.level, 2);
    auto expected = std::make_pair(3 * level2.coins, 3 * level2.exp);
    EXPECT_EQ(requests->GetBarCoinAndExp(), expected);
    // Ticked or not, and whatever the table says after the draw.
    requests->SetRequestOK(Piece(2));
    root->foodInfoList[2].coins += 1000;
    root->foodInfoList[2].exp += 1000;
    // The slots carry the coins and experience copied at the draw, so adding 1000 to the table
    // doesn't reach them.
    EXPECT_EQ(requests->GetBarCoinAndExp(), expected);
    // Each slot holds a record of its own.
    requests->requestList[0]->info.coins = 0;
    // Setting the first slot's coins to 0 leaves the second untouched, although both were drawn
    // from the same food.
    EXPECT_EQ(requests->requestList[1]->info.coins, level2.coins);
}

TEST_F(RequestBarTest, TheTutorialAsksForOneFoodOfLevelOneWhateverTheTable) {
    Start(false);
    ASSERT_FALSE(root->isGameReady);
    EXPECT_EQ(Slots(), (std::vector<std::vector<int>>{{0, 1, 0}}));
    // Neither row could give one food of level 1: the first asks for four of level 5, the second
    // for at least two foods.
    for (const RequestInfo& row : {Row(4, 4, 5, 5, 100), Row(2, 3, 0, 9, 1)}) {
        root->requestInfoList = {row};
        requests->ResetBar();
        EXPECT_EQ(Slots(), (std::vector<std::vector<int>>{{0, 1, 0}}));
        // The reward comes from the food table's level 1 entry, so only the request table is
        // ignored.
        EXPECT_EQ(requests->GetBarCoinAndExp(), std::make_pair(root->foodInfoList[1].coins, root->foodInfoList[1].exp));
    }
}

TEST_F(RequestBarTest, EachDrawFollowsTheLevelAtTheMomentOfTheCall) {
    Start(true);
    root->requestInfoList = {Row(1, 1, 1, 1, 10), Row(2, 2, 4, 4, 10)};
    SetLevel(0);
    requests->ResetBar();  // what the reward routine does before it pays the experience
    SetLevel(1);           // the level-up that follows
    // The level has changed but the slots haven't: a draw isn't repeated when the player levels
    // up.
    EXPECT_EQ(Slots(), (std::vector<std::vector<int>>{{0, 1, 0}}));
    requests->ResetBar();
    EXPECT_EQ(Slots(), (std::vector<std::vector<int>>{{0, 4, 0}, {0, 4, 0}}));
}

TEST_F(RequestBarTest, TheRewardDrawsTheNextSetByTheLevelItWasEarnedAt) {
    Start(true);
    ASSERT_GE(root->levelInfoList.size(), 2u);
    // Four level-2 foods are worth more than the first level's width: this reward levels up.
    ASSERT_GT(4 * root->foodInfoList[2].exp, root->levelInfoList[0].levelupExp);
    // The two rows differ in count and level, so the slots show at a glance which row was used.
    root->requestInfoList = {Row(4, 4, 2, 2, 100), Row(1, 1, 5, 5, 100)};
    requests->ResetBar();
    // The next set is drawn before the experience is paid, so it still comes from row 0 although
    // this reward lifts the player to level 1.
    root->DoFinishRequest();
    tw.StepSeconds(2);
    ASSERT_EQ(root->PlayerLevel(), 1);
    EXPECT_EQ(Slots(), (std::vector<std::vector<int>>(4, {0, 2, 0})));
    // This reward starts at level 1, so its draw takes row 1: one food of level 5.
    root->DoFinishRequest();
    tw.StepSeconds(2);
    EXPECT_EQ(Slots(), (std::vector<std::vector<int>>{{0, 5, 0}}));
}

TEST_F(RequestBarTest, ShowAndHideSetTheFlagAndThePiecesMarks) {
    Start(true);
    root->requestInfoList = {Row(1, 1, 2, 2, 10)};
    requests->ResetBar();
    FoodItem* match = Piece(2);
    FoodItem* other = root->CreateFoodItem(0, 1, 0, 1);
    GameObject* bar = requests->Owner();
    EXPECT_FALSE(requests->isShow);

    requests->Show();
    // Half a second outlasts the opening and, further down, the closing.
    tw.StepSeconds(0.5);
    EXPECT_TRUE(requests->isShow);
    EXPECT_TRUE(bar->ActiveSelf());
    // The mark depends on the open requests: level 2 is asked for, level 1 isn't.
    EXPECT_TRUE(match->reqOKIcon->Owner()->ActiveSelf());
    EXPECT_FALSE(other->reqOKIcon->Owner()->ActiveSelf());

    requests->Hide();
    tw.StepSeconds(0.5);
    EXPECT_FALSE(requests->isShow);
    EXPECT_FALSE(bar->ActiveSelf());
    // The piece still matches the drawn request, but with the bubble hidden a refresh gives it no
    // mark.
    root->UpdateUI();
    EXPECT_FALSE(match->reqOKIcon->Owner()->ActiveSelf());
}

// The served guest's foods stay in the bubble while it shrinks; the next set, drawn at once, waits
// unseen and shows when the bubble opens for the next guest.
TEST_F(RequestBarTest, TheServedSetStaysInTheClosingBubbleAndTheNextShowsAtTheNextOpening) {
    Start(true);
    root->requestInfoList = {Row(2, 2, 2, 2, 10)};
    requests->ResetBar();
    requests->Show();
    tw.StepSeconds(0.5);
    // Reads the slots on show, which may differ from requestList, the set that counts for
    // matching.
    auto shown = [&] {
        std::vector<int> levels;
        for (const RequestItem* item : requests->ShownSlots()) levels.push_back(item->info.level);
        return levels;
    };
    EXPECT_EQ(shown(), (std::vector<int>{2, 2}));

    root->requestInfoList = {Row(1, 1, 4, 4, 10)};
    // The order matters: hiding first starts the closing, and the reset then keeps the old slots
    // for it. A reset of a bubble at rest replaces them at once.
    requests->Hide();
    requests->ResetBar();
    ASSERT_EQ(requests->requestList.size(), 1u);
    EXPECT_EQ(requests->requestList[0]->info.level, 4) << "the new set is drawn at once";
    // Matching goes by the new set only: level 2 is still visible in the bubble but no longer
    // wanted.
    EXPECT_FALSE(requests->IsMeetOneRequest(Piece(2)->info)) << "and it is the one that counts";
    tw.StepFrames(3);
    EXPECT_TRUE(requests->Owner()->ActiveSelf()) << "still shrinking";
    EXPECT_EQ(shown(), (std::vector<int>{2, 2}));
    // The new slot exists but stays inactive, or both sets would be seen in the shrinking bubble.
    EXPECT_FALSE(requests->requestList[0]->Owner()->ActiveSelf());
    tw.StepSeconds(0.5);
    EXPECT_FALSE(requests->Owner()->ActiveSelf());
    EXPECT_TRUE(shown().empty());

    requests->Show();
    // Destroyed slots leave the tree at the end of a frame, so the child count is right only after
    // one has run.
    tw.StepFrames(1);
    EXPECT_EQ(shown(), (std::vector<int>{4}));
    EXPECT_EQ(requests->Owner()->ChildCount(), 1u) << "the served slots are gone";

    // A reset while the bubble is hidden and still (no closing) replaces the slots outright.
    requests->Hide();
    tw.StepSeconds(0.5);
    requests->ResetBar();
    tw.StepFrames(1);
    EXPECT_EQ(requests->Owner()->ChildCount(), 1u);
    // Slots are set aside only for a bubble that is closing, so none may be left here.
    EXPECT_TRUE(requests->closingSlots.empty());
}

// Icons of at least 1.1 units (110 px at 1080 x 1920) with a badge of the level as shown; the
// bubble is as wide as its set and grows from a fixed left edge, where its tail points.
TEST_F(RequestBarTest, TheBubbleFitsItsSetWithLargeIconsAndReadableBadges) {
    Start(true);
    GameObject* bar = requests->Owner();
    auto* rect = bar->GetComponent<RectTransform>();
    float left = 0;
    // Goes up to five foods to cover sets up to the widest bubble and beyond it.
    for (int count = 1; count <= 5; ++count) {
        root->requestInfoList = {Row(count, count, 3, 3, 100)};
        requests->ResetBar();
        tw.StepFrames(1);
        const float width = rect->Width();
        // The width grows by one spacing for each food and stops at kWidestBubble; more foods than
        // that share the same width.
        const float expected =
            static_cast<float>(std::min(count, RequestBar::kWidestBubble)) * RequestBar::kSlotSpacing +
            RequestBar::kBubbleMargin;
        EXPECT_FLOAT_EQ(width, expected) << count;
        // The position is the bubble's centre, so half the width leads to the left edge. As the
        // bubble widens, its centre has to move right by half the growth.
        const float thisLeft = bar->LocalPosition().x - width / 2;
        if (count == 1) left = thisLeft;
        EXPECT_NEAR(thisLeft, left, 1e-4f) << count;
        for (const auto& item : requests->requestList) {
            const Rect icon = RectTransform::Of(*item->foodImg->Owner()).WorldRect();
            // Sets wider than the widest bubble are squeezed into it, so the minimum icon size is
            // asked only up to that count.
            if (count <= RequestBar::kWidestBubble) {
                EXPECT_GE(std::min(icon.width, icon.height), 1.1f) << count;
            }
            ASSERT_TRUE(item->levelText);
            // Levels count from 0 inside and from 1 on screen, so level 3 reads 4.
            EXPECT_EQ(item->levelText->GetText(), "4");
            // The font size is multiplied by the slot's world scale, because a shrunken slot
            // shrinks its text too.
            EXPECT_GE(item->levelText->fontSize * item->Owner()->LossyScale().y, 0.3f) << count;
            // Inside the bubble.
            const Rect slot = RectTransform::Of(*item->Owner()).WorldRect();
            const Rect bubble = rect->WorldRect();
            EXPECT_GE(slot.x, bubble.x) << count;
            // The right edge is a sum of floats, so it gets a small tolerance for rounding.
            EXPECT_LE(slot.x + slot.width, bubble.x + bubble.width + 1e-4f) << count;
        }
    }
}

// One bad table with its outcome: the player level to draw at, the levels the slots must then
// hold, and the text that the log must contain exactly once.
struct NarrowCase {
    const char* what;
    std::vector<RequestInfo> table;
    int level;
    std::vector<int> levels;
    const char* warning;
};

// GoogleTest finds this by its name and uses it to print the parameter; without it a failure would
// show the struct's raw bytes.
void PrintTo(const NarrowCase& c, std::ostream* out) { *out << c.what; }

class RequestRowsThatDoNotFit : public RequestBarTest, public ::testing::WithParamInterface<NarrowCase> {};

TEST_P(RequestRowsThatDoNotFit, AreNarrowedWithOneWarningAndTheBarAlwaysAsks) {
    const NarrowCase& c = GetParam();
    Start(true);
    // Opened after the start-up, so it counts only warnings that the case's own table causes.
    LogCapture log;
    root->requestInfoList = c.table;
    SetLevel(c.level);
    // Three draws from the same bad row have to give the same slots and, together, one warning.
    for (int i = 0; i < 3; ++i) {
        requests->ResetBar();
        std::vector<int> levels;
        for (const auto& item : requests->requestList) levels.push_back(item->info.level);
        EXPECT_EQ(levels, c.levels);
    }
    EXPECT_EQ(log.Count(c.warning), 1);
}

// A bad value is narrowed, and the bar still asks for something. Level 7 with two rows uses the
// last one, the range 5..3 becomes 5, a count of 0 becomes 1 and one of 100000 becomes 6, and
// levels 12..40 become 9, the top of the food table. In the widest count, six foods of level 2 sum
// to 12 against a limit of 0, so there too the last draw is taken.
INSTANTIATE_TEST_SUITE_P(
    Cases, RequestRowsThatDoNotFit,
    ::testing::Values(
        NarrowCase{"shorter table: its last row",
                   {Row(1, 1, 1, 1, 9), Row(2, 2, 2, 2, 9)},
                   7,
                   {2, 2},
                   "none for player level 7"},
        NarrowCase{"empty level range: its low end", {Row(1, 1, 5, 3, 9)}, 0, {5}, "empty level range 5..3"},
        NarrowCase{"inverted count range: its low end", {Row(3, 1, 1, 1, 9)}, 0, {1, 1, 1}, "count range 3..1"},
        NarrowCase{"no requests: one", {Row(0, 0, 2, 2, 9)}, 0, {2}, "count range 0..0"},
        NarrowCase{"empty table: one of level 0", {}, 3, {0}, "request table is empty"},
        NarrowCase{"more foods than the bar shows: six",
                   {Row(100000, 100000, 1, 1, 1 << 30)},
                   0,
                   {1, 1, 1, 1, 1, 1},
                   "asks for up to 100000 foods; the bar shows 6"},
        NarrowCase{"the widest count: six",
                   {Row(6, std::numeric_limits<int>::max(), 2, 2, 0)},
                   0,
                   {2, 2, 2, 2, 2, 2},
                   "the bar shows 6"},
        NarrowCase{"levels past the food table: its top",
                   {Row(2, 2, 12, 40, 999)},
                   0,
                   {9, 9},
                   "asks for levels 12..40, the food table holds 0..9"},
        NarrowCase{"the widest level range: kept inside the table",
                   {Row(1, 1, std::numeric_limits<int>::min(), std::numeric_limits<int>::min(), 0)},
                   0,
                   {0},
                   "the food table holds 0..9"}));

TEST_F(RequestBarTest, SlotsCloneTheirFoodAndOnlyATrueFinishShowsTheTick) {
    Start(true);
    root->requestInfoList = {Row(1, 1, 3, 3, 10)};
    requests->ResetBar();
    RequestItem* slot = requests->requestList[0].Get();
    EXPECT_FALSE(slot->checkImg->Owner()->ActiveSelf());
    EXPECT_TRUE(slot->foodImg->Owner()->ActiveSelf());
    ASSERT_NE(slot->foodImg->GetSprite(), nullptr);
    EXPECT_EQ(slot->foodImg->GetSprite()->name, "food0_3");

    slot->SetFinished(true);
    // Passing false clears the flag but doesn't hide a tick already shown.
    slot->SetFinished(false);
    EXPECT_FALSE(slot->isFinished);
    EXPECT_TRUE(slot->checkImg->Owner()->ActiveSelf());

    FoodInfo source = root->foodInfoList[4];
    // Init is what makes a slot fresh again: it takes the new food, clears the flag and hides the
    // tick.
    slot->Init(source);
    EXPECT_FALSE(slot->isFinished);
    EXPECT_FALSE(slot->checkImg->Owner()->ActiveSelf());
    root->foodInfoList[4].Refresh();  // the slot's record is bound to no table
    // The slot has its own copy of the record, so changing the source after Init has no effect on
    // it.
    source.coins = -1;
    EXPECT_EQ(slot->info.coins, root->foodInfoList[4].coins);
}

}  // namespace
}  // namespace snackboard
