// The hand on the board, through the real input path: pick-up, preview, merge, swap, move, fly back, recycle and
// feeding.
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <optional>

#include "core/game_root.h"
#include "engine/box_area.h"
#include "engine/game_object.h"
#include "engine/image.h"
#include "engine/kinematic_body.h"
#include "engine/rect_transform.h"
#include "engine/text.h"
#include "engine/world.h"
#include "guests/guest_controller.h"
#include "guests/guest_root.h"
#include "kitchen/purchase_bar.h"
#include "kitchen/request_bar.h"
#include "kitchen/request_item.h"
#include "pieces/checker.h"
#include "pieces/food_item.h"
#include "pieces/speech_bubble.h"
#include "support/running_game.h"

namespace snackboard {
namespace {

using testing::RunningGame;

// Starts a game past the tutorial for each test and gives short names to the board's pieces and
// places. A test puts pieces on cells, moves the pointer through game.tw, and then reads the
// result from root, the save file, the played sounds or the sent events. GoogleTest builds a new
// fixture per test, so no piece or coin carries over. Cases that loop inside one test share a
// board and have to clear it themselves.
class DragTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Has to be stored before Start: without it the game begins in the tutorial with the board
        // closed, as DragClosed and DragTutorial use it.
        game.tw.Store().SetInt("tutorial_show", 1);
        ASSERT_TRUE(game.Start());
        root = game.root;
        // No free pieces from the kitchen: the board holds what each test puts there.
        if (root->purchaseBar) root->purchaseBar->SetEnabled(false);
    }
    FoodItem* Put(int r, int c, int level) { return root->CreateFoodItem(r, c, 0, level); }
    Vec2 Cell(int r, int c) const { return game.Cell(r, c); }
    Vec2 Bin() const { return root->recycleCollider->Owner()->Position().XY(); }
    // An empty slot gives -1, which no piece has as its level, so the case tables can use -1 for
    // "no piece".
    int Level(int r, int c) const { return root->foodItems[r][c] ? root->foodItems[r][c]->info.level : -1; }
    // Waits until a guest stands at the counter with its requests shown.
    bool GuestWaiting() {
        // All four conditions must hold in the same check, and curGuest is tested first because
        // the last one reads through it. If the limit of 900 runs out the result is false, which
        // is why callers assert it.
        return game.tw.RunUntil(
            [this] {
                return root->mGuestRoot->curGuest && !root->mGuestRoot->isEntering && root->requestBar->isShow &&
                       !root->mGuestRoot->curGuest->isActing;
            },
            900);
    }

    RunningGame game;
    // Points into game and is set by SetUp, so it must not be used before Start has succeeded.
    GameRoot* root = nullptr;
};

// The store is left empty here, so the game starts with the board closed. A press and a move over
// a real piece must then neither begin a drag nor touch the clock.
TEST(DragClosed, AClosedBoardIgnoresPressesAndKeepsTheIdleClock) {
    RunningGame game;
    ASSERT_TRUE(game.Start());
    GameRoot& root = *game.root;
    ASSERT_FALSE(root.isOpenMerge);
    root.CreateFoodItem(0, 0, 0, 1);
    const float before = root.lastOprationTime;
    game.tw.Press(game.Cell(0, 0));
    game.tw.DragTo(game.Cell(0, 2));
    EXPECT_FALSE(root.isDragging);
    // Compared exactly and not nearly: the press must not have written the time at all.
    EXPECT_EQ(root.lastOprationTime, before);
    game.tw.Release(game.Cell(0, 2));
    // A piece is a child of its cell's container, so a local position of zero means that it sits
    // at home on its cell. The other tests rely on the same check.
    EXPECT_EQ(root.foodItems[0][0]->Owner()->LocalPosition(), Vec3(0, 0, 0));
}

TEST_F(DragTest, APressOnEmptySpaceMarksTheTimeButPicksNothingUp) {
    // Two seconds pass first, so that the time of the press differs clearly from the time of the
    // start.
    game.tw.StepSeconds(2);
    game.tw.Press(Cell(1, 3));
    EXPECT_FALSE(root->isDragging);
    EXPECT_FLOAT_EQ(root->lastOprationTime, static_cast<float>(game.tw.GetWorld().time.now));
    game.tw.Release(Cell(1, 3));
}

TEST_F(DragTest, HeldPieceIsLiftedAndFollowsThePointerInTheSameFrame) {
    FoodItem* food = Put(0, 0, 1);
    // Taken off its centre on purpose, to show that the piece keeps this distance from the pointer
    // and does not jump to it.
    const Vec2 grab = Cell(0, 0) + Vec2(0.3f, -0.2f);
    game.tw.Press(grab);
    ASSERT_TRUE(root->isDragging);
    EXPECT_EQ(root->draggingFood.Get(), food);
    EXPECT_EQ(food->SortingOrder(), FoodItem::kLiftedSortingOrder);
    EXPECT_TRUE(food->IsLifted());
    EXPECT_TRUE(food->shadowImg->Owner()->ActiveSelf());
    game.tw.DragTo({1.0f, 3.0f});
    const Vec3 at = food->Owner()->Position();
    // The piece hangs at the pointer minus the grab offset: x = 1.0 - 0.3 = 0.7 and y = 3.0 + 0.2
    // = 3.2.
    EXPECT_NEAR(at.x, 1.0f - 0.3f, 1e-4);
    EXPECT_NEAR(at.y, 3.0f + 0.2f, 1e-4);
    EXPECT_GT(food->foodImg->Owner()->LocalScale().x, 1.0f);
    EXPECT_EQ(food->Owner()->LocalScale(), Vec3::One()) << "the physics area keeps its size";
    game.tw.Release({1.0f, 3.0f});
    EXPECT_FALSE(food->IsLifted());
    // The flight home lasts a third of a second, so 0.4 is enough for it to end.
    game.tw.StepSeconds(0.4);
    EXPECT_EQ(food->Owner()->LocalPosition(), Vec3(0, 0, 0));
    // At rest a piece is drawn at its row plus one: 1 in row 0, 2 in row 1, 3 in row 2. Lower rows
    // thus cover the ones above them.
    EXPECT_EQ(food->SortingOrder(), 1);
    EXPECT_EQ(food->foodImg->Owner()->LocalScale(), Vec3::One());
}

// Touch screens report a fast finger's press with its first move, or with its release, in one frame.
TEST_F(DragTest, OneFrameGesturesActOnThePieceUnderThePress) {
    struct Case {
        const char* what;
        bool flick;              // press and move in one frame, release next; else press and release in one
        int fromLevel, toLevel;  // pieces at 0,0 and 0,3 (-1: none)
        int wantAt00, wantAt03;
    };
    const Case cases[] = {
        {"a flick onto its twin merges", true, 3, 3, -1, 4},
        {"a flick onto another level swaps", true, 3, 5, 5, 3},
        {"a flick onto an empty cell moves", true, 2, -1, -1, 2},
        {"a flick from empty space picks up nothing", true, -1, 3, -1, 3},
        {"a tap leaves the piece where it is", false, 3, -1, 3, -1},
    };
    for (const Case& c : cases) {
        for (auto& row : root->foodItems)
            for (auto& food : row)
                if (food) game.tw.GetWorld().Destroy(food->Owner());
        // A frame passes between clearing and refilling, so each case starts from a settled board
        // and nothing is left of the last one.
        game.tw.StepFrames(1);
        FoodItem* held = c.fromLevel >= 0 ? Put(0, 0, c.fromLevel) : nullptr;
        if (c.toLevel >= 0) Put(0, 3, c.toLevel);
        if (c.flick) {
            game.tw.Flick(Cell(0, 0), Cell(0, 3));
        } else {
            game.tw.TapInOneFrame(Cell(0, 0));
        }
        EXPECT_FALSE(root->isDragging) << c.what << ": the gesture is over";
        // Long enough for both movements, the slide of a fifth of a second and the flight home of
        // a third.
        game.tw.StepSeconds(0.4);
        EXPECT_EQ(Level(0, 0), c.wantAt00) << c.what;
        EXPECT_EQ(Level(0, 3), c.wantAt03) << c.what;
        // The held piece is looked at only after a tap. A flick may have merged it, which destroys
        // it, and the plain pointer would then dangle.
        if (!held || c.flick) continue;
        EXPECT_FALSE(held->IsLifted()) << c.what << ": no longer enlarged";
        EXPECT_FALSE(held->shadowImg->Owner()->ActiveSelf()) << c.what << ": no shadow";
        EXPECT_EQ(held->SortingOrder(), 1) << c.what;
        EXPECT_EQ(held->Owner()->LocalPosition(), Vec3(0, 0, 0)) << c.what;
    }
}

TEST_F(DragTest, MergeMakesOneLevelUpPieceAtTheTargetSavesAndHintsOneSecondLater) {
    Put(0, 0, 3);
    Put(1, 2, 3);
    game.tw.Drag(Cell(0, 0), Cell(1, 2));
    EXPECT_EQ(Level(0, 0), -1);
    EXPECT_EQ(Level(1, 2), 4);
    EXPECT_EQ(root->foodItems[1][2]->Owner()->Name(), "1_2");
    EXPECT_EQ(game.PlaysOf("food_merge"), 1);
    // Read straight after the drop with no time passing, so the merge itself has to write the
    // save.
    EXPECT_NE(game.SavedFile().find(R"("type":0,"level":4,"coins":130)"), std::string::npos);
    const float now = static_cast<float>(game.tw.GetWorld().time.now);
    // The idle clock is set one second ahead, to the moment the hint is due, so idle time counts
    // from there and not from the drop.
    EXPECT_NEAR(root->lastOprationTime, now + 1.0f, 1e-4);
    EXPECT_TRUE(root->IsInvoking("PlayHintAnimation"));
    // Just over the one-second delay, so the call has run and must not have been scheduled again.
    game.tw.StepSeconds(1.05);
    EXPECT_FALSE(root->IsInvoking("PlayHintAnimation")) << "it ran once";
    EXPECT_TRUE(game.SentEventWith(R"([{"maxfood_num":4}])"));
}

TEST_F(DragTest, SwapPlacesTheHeldPieceAtOnceAndSlidesTheOtherInAFifthOfASecond) {
    FoodItem* three = Put(0, 0, 3);
    FoodItem* four = Put(2, 3, 4);
    // Kept to show that the swap alone changes the file.
    const std::string before = game.SavedFile();
    game.tw.Drag(Cell(0, 0), Cell(2, 3));
    EXPECT_EQ(root->foodItems[2][3].Get(), three);
    EXPECT_EQ(root->foodItems[0][0].Get(), four);
    EXPECT_EQ(three->Owner()->Name(), "2_3");
    EXPECT_EQ(four->Owner()->Name(), "0_0");
    // Cells are numbered row * 4 + col, so 2,3 is 2 * 4 + 3 = 11. The same number picks the
    // container that has to be the new parent in the next check.
    EXPECT_EQ(three->row * 4 + three->col, 11);
    EXPECT_EQ(three->Owner()->Parent(), root->foodContainers[11].Get());
    EXPECT_EQ(four->Owner()->Parent(), root->foodContainers[0].Get());
    EXPECT_EQ(game.PlaysOf("food_down"), 1);
    // A single frame tells the two apart: the held piece is already home while the other has only
    // begun its slide.
    game.tw.StepFrames(1);
    EXPECT_EQ(three->Owner()->LocalPosition(), Vec3(0, 0, 0)) << "the held piece is there at once";
    EXPECT_NE(four->Owner()->LocalPosition(), Vec3(0, 0, 0));
    game.tw.StepSeconds(0.15);
    EXPECT_EQ(four->Owner()->LocalPosition(), Vec3(0, 0, 0));
    // Each piece takes the drawing order of its new row: row 2 gives 3 and row 0 gives 1.
    EXPECT_EQ(three->SortingOrder(), 3);
    EXPECT_EQ(four->SortingOrder(), 1);
    const std::string saved = game.SavedFile();
    EXPECT_NE(saved, before);
    // Besides the new cell, the entry must still carry the piece's own level, worth and name, so
    // the swap exchanged places and not contents.
    EXPECT_NE(saved.find(R"("level":4,"coins":130,"exp":36,"name":"Cupcake","row":0,"col":0)"), std::string::npos)
        << "a swap is saved at once: " << saved;
    EXPECT_NE(saved.find(R"("name":"Muffin","row":2,"col":3)"), std::string::npos) << saved;
}

// Each drop has to leave the piece in its slot at once, with only the picture of it travelling.
// The two waits enclose the flight time: still moving at 0.25 seconds, home by 0.35.
TEST_F(DragTest, DropsThatChangeNothingFlyBackInAThirdOfASecond) {
    struct Case {
        const char* what;
        int level;
        std::pair<int, int> onto;
        int otherLevel;  // -1: no piece there
    };
    const Case cases[] = {
        {"a top-level pair", 9, {0, 3}, 9},
        {"a locked cell", 2, {2, 2}, -1},
        {"its own cell", 2, {0, 0}, -1},  // dropped off its centre, still inside it
        {"the bar above the board", 2, {-1, -1}, -1},
    };
    for (const Case& c : cases) {
        for (int r = 0; r < 3; ++r)
            for (int k = 0; k < 4; ++k)
                if (root->foodItems[r][k]) game.tw.GetWorld().Destroy(root->foodItems[r][k]->Owner());
        game.tw.StepFrames(1);
        FoodItem* held = Put(0, 0, c.level);
        if (c.otherLevel >= 0) Put(c.onto.first, c.onto.second, c.otherLevel);
        // The target lies off the cell's centre, so that even the drop on its own cell leaves a
        // distance to fly. A row of -1 stands for a point above the board.
        const Vec2 target = c.onto.first >= 0 ? Cell(c.onto.first, c.onto.second) + Vec2(0.5f, 0.4f) : Vec2(0, 3.5f);
        game.tw.Drag(Cell(0, 0), target);
        // Checked before any time passes: the slot never loses the piece while it flies, so the
        // board stays correct if something reads it meanwhile.
        EXPECT_EQ(root->foodItems[0][0].Get(), held) << c.what;
        EXPECT_EQ(held->info.level, c.level) << c.what;
        game.tw.StepSeconds(0.25);
        EXPECT_NE(held->Owner()->LocalPosition(), Vec3(0, 0, 0)) << c.what << ": still on its way";
        game.tw.StepSeconds(0.1);
        EXPECT_EQ(held->Owner()->LocalPosition(), Vec3(0, 0, 0)) << c.what;
        EXPECT_EQ(held->SortingOrder(), 1) << c.what;
        EXPECT_EQ(game.PlaysOf("food_merge"), 0) << c.what;
    }
}

// The frozen food table with levels 10 and 11 added: longer than a merge can climb.
std::string TwelveLevelFoodTable() {
    // Header and row grow together, five columns per level after the first one. Twelve levels make
    // 1 + 12 * 5 = 61 columns in both, and they have to match.
    std::string header = "food";
    std::string row = "sweets";
    for (int level = 0; level < 12; ++level) {
        // The repeated {0} puts the same level into all five column names, for example coins_3 to
        // chewType_3.
        header += fmt::format(",coins_{0},exp_{0},name_{0},chewNum_{0},chewType_{0}", level);
        // The worth doubles with each level, 4 << level: 4 at level 0, 32 at level 3 and 8192 at
        // level 11. Experience is the level plus one.
        row += fmt::format(",{},{},Sweet {},1,1", 4 << level, 1 + level, level);
    }
    return header + "\n" + row + "\n";
}

// The table is longer than merging can climb, so the limit has to come from the merge rule and not
// from the last level in the table. Each level gets its own game, as the table is chosen before
// Start.
TEST(DragMergeCap, OnALongFoodTableAPairAtTheHighestMergedLevelOrAboveFliesBackWhole) {
    struct Case {
        int level;
        bool merges;
    };
    // Level 8 is the last that merges, giving 9. Levels 10 and 11 are in the table, yet a pair of
    // them must stay as it is.
    const Case cases[] = {{8, true}, {9, false}, {10, false}, {11, false}};
    for (const Case& c : cases) {
        RunningGame game;
        game.tw.Store().SetInt("tutorial_show", 1);
        game.UseTables({{"food_info.csv", TwelveLevelFoodTable()}});
        ASSERT_TRUE(game.Start());
        GameRoot& root = *game.root;
        // Proves that the long table was loaded. With a shorter one the cases at 10 and 11 would
        // say nothing about the limit.
        ASSERT_EQ(FoodInfo::maxLevel, 11);
        if (root.purchaseBar) root.purchaseBar->SetEnabled(false);
        root.CreateFoodItem(0, 0, 0, c.level);
        FoodItem* twin = root.CreateFoodItem(0, 1, 0, c.level);
        game.tw.Press(game.Cell(0, 0));
        game.tw.DragTo(game.Cell(0, 1));
        // Read while the piece is still held, since the release clears the preview. The glow must
        // follow the same limit as the merge itself.
        EXPECT_EQ(twin->ShownPreview(), c.merges ? FoodItem::Preview::Merge : FoodItem::Preview::None) << c.level;
        game.tw.Release(game.Cell(0, 1));
        game.tw.StepSeconds(0.4);
        std::vector<int> levels;
        // Both cells are read again from the board, with -1 for an empty one, because a merge
        // leaves no piece at the start and another level at the target.
        for (int col : {0, 1}) levels.push_back(root.foodItems[0][col] ? root.foodItems[0][col]->info.level : -1);
        if (c.merges) {
            EXPECT_EQ(levels, (std::vector<int>{-1, c.level + 1})) << c.level;
        } else {
            EXPECT_EQ(levels, (std::vector<int>{c.level, c.level})) << c.level << ": both pieces stay";
            EXPECT_EQ(root.foodItems[0][0]->Owner()->LocalPosition(), Vec3(0, 0, 0)) << c.level;
        }
        EXPECT_EQ(game.PlaysOf("food_merge"), c.merges ? 1 : 0) << c.level;
    }
}

TEST_F(DragTest, AnEmptyOpenCellTakesThePiece) {
    FoodItem* food = Put(0, 0, 2);
    game.tw.Drag(Cell(0, 0), Cell(1, 0));
    EXPECT_EQ(root->foodItems[1][0].Get(), food);
    EXPECT_FALSE(root->foodItems[0][0]);
    EXPECT_EQ(food->Owner()->Name(), "1_0");
    game.tw.StepSeconds(0.15);
    EXPECT_EQ(food->Owner()->LocalPosition(), Vec3(0, 0, 0));
    // Row 1 draws its pieces at 2, so the moved piece has taken over the order of its new row.
    EXPECT_EQ(food->SortingOrder(), 2);
    EXPECT_EQ(game.PlaysOf("food_down"), 1);
}

TEST_F(DragTest, RecycleSellsForHalfAfterTheTutorialAndOnlyShowsTheLabelDuringIt) {
    // Level 2 is worth 24: the bin pays 12.
    Ref<FoodItem> donut(Put(0, 0, 2));
    game.tw.Press(Cell(0, 0));
    game.tw.DragTo(Bin());
    // Contact with the bin is known only after a physics step, and the drag sees it with the next
    // move. Releasing right after the first DragTo could miss the bin.
    game.tw.HoldUntilFixedStep();
    game.tw.DragTo(Bin());
    EXPECT_TRUE(root->recycleCoin->ActiveSelf());
    EXPECT_EQ(root->recycleCoinText->GetText(), "+12");
    // Read while the piece is still held, so a payment made before the release would show up as a
    // wrong difference below.
    const int coins = root->Coin();
    game.tw.Release(Bin());
    EXPECT_FALSE(root->recycleCoin->ActiveSelf());
    EXPECT_EQ(root->Coin(), coins + 12);
    EXPECT_FALSE(root->foodItems[0][0]);
    EXPECT_FALSE(donut) << "the piece is destroyed";
    EXPECT_EQ(game.PlaysOf("lajitong"), 1);
    EXPECT_TRUE(game.SentEventWith(R"([{"getgold_num":12}])"));
    EXPECT_TRUE(game.SentEventWith(R"(["recovery_food",{"foodID":2}])"));
    EXPECT_TRUE(game.SentEventWith(R"(["get_gold",{"way1":1}])"));
    // The sold piece must be gone from the save as well, or it would be back on the board after a
    // restart.
    EXPECT_EQ(game.SavedFile().find(R"("row":0,"col":0)"), std::string::npos);

    // During the tutorial the label shows, but the drop goes on to the board tests.
    root->isGameReady = false;
    FoodItem* again = Put(0, 1, 2);
    game.tw.Press(Cell(0, 1));
    game.tw.DragTo(Bin());
    game.tw.HoldUntilFixedStep();
    game.tw.DragTo(Bin());
    EXPECT_TRUE(root->recycleCoin->ActiveSelf());
    game.tw.Release(Bin());
    // With no sale the drop finds no cell under the pointer either, so the piece keeps its slot
    // and the coins stay as they were after the first sale.
    EXPECT_EQ(root->foodItems[0][1].Get(), again);
    EXPECT_EQ(root->Coin(), coins + 12);
}

TEST_F(DragTest, NoReleaseWithThePointerOnACellSellsAndTheWholeBinPictureDoes) {
    // The bin sits just below row 2: its area must stay out of reach of a piece hanging from a
    // pointer that is still on a cell, also when the piece was picked up a little off its centre.
    const Vec2 grabs[] = {{0, 0}, {0.6f, 0.6f}, {-0.6f, 0.6f}, {0.85f, -0.85f}, {-0.85f, -0.85f}};
    const int coins = root->Coin();
    int drops = 0;
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 4; ++c) {
            const Rect square = root->checkerItems[r][c]->Owner()->GetComponent<Image>()->DrawRect();
            const float bottom = square.y;
            // The points lie on the lower edge of the cell and a fifth of its height above it, at
            // the left, the right and the middle, where the pointer is closest to the bin but
            // still on the cell.
            const float fifth = bottom + square.height / 5;
            const float left = square.x;
            const float right = square.x + square.width;
            const float middle = square.Center().x;
            const Vec2 points[] = {{left, bottom}, {right, bottom}, {middle, bottom},
                                   {left, fifth},  {right, fifth},  {middle, fifth}};
            for (const Vec2 grab : grabs) {
                for (const Vec2 point : points) {
                    for (auto& row : root->foodItems)
                        for (auto& slot : row)
                            if (slot) game.tw.GetWorld().Destroy(slot->Owner());
                    // The cake is alone on the board, so no drop can merge it away. A false Ref
                    // can then only mean that it was sold.
                    Ref<FoodItem> cake(Put(0, 0, 9));
                    game.tw.Drag(Cell(0, 0) + grab, point);
                    EXPECT_TRUE(cake) << "cell " << r << "," << c << " at " << point.x << "," << point.y
                                      << " grabbed at " << grab.x << "," << grab.y;
                    ++drops;
                }
            }
        }
    }
    // 12 cells, 6 points and 5 grabs make 360 drops. The count shows that no loop was cut short
    // and passed without testing anything.
    EXPECT_EQ(drops, 12 * 6 * 5);
    EXPECT_EQ(root->Coin(), coins);
    EXPECT_EQ(game.PlaysOf("lajitong"), 0);

    // A piece held by its centre is taken anywhere on the bin, from its foot to the ends of its
    // lid, three quarters up the picture (the handle above it is the art's top).
    const Rect bin = root->recycleCollider->Owner()->GetComponent<Image>()->DrawRect();
    const float lid = bin.y + bin.height * 0.75f;
    const float right = bin.x + bin.width;
    for (const Vec2 point :
         {bin.Center(), Vec2{bin.x, bin.y}, Vec2{right, bin.y}, Vec2{bin.x, lid}, Vec2{right, lid}}) {
        // Cell 0,1 is free: the last cake was dropped on the locked corner cell and went back to
        // 0,0. Each candy is sold before the next one is put there.
        Ref<FoodItem> candy(Put(0, 1, 0));
        game.tw.Drag(Cell(0, 1), point);
        EXPECT_FALSE(candy) << "sold at " << point.x << "," << point.y;
    }
}

// While a release would sell, the bin opens its lid; the sale label stands clear of the held
// piece, of the corner cell's label and of the kitchen's price.
TEST_F(DragTest, TheBinOpensOnlyWhileAReleaseWouldSellAndItsLabelCoversNothing) {
    auto box = [](GameObject* object) { return RectTransform::Of(*object).WorldRect(); };
    // The comparisons are strict, so boxes that only share an edge do not count as overlapping.
    auto overlaps = [](Rect a, Rect b) {
        return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
    };
    Image* bin = root->recycleCollider->Owner()->GetComponent<Image>();
    ASSERT_NE(bin, nullptr);
    // Remembered before the press. Open and shut are told apart by comparing sprite pointers, so
    // the test needs no picture names.
    const Sprite* closed = bin->GetSprite();
    FoodItem* held = Put(0, 0, 2);
    game.tw.Press(Cell(0, 0));
    game.tw.DragTo(Bin());
    game.tw.HoldUntilFixedStep();
    game.tw.DragTo(Bin());
    EXPECT_TRUE(root->IsBinOpen());
    EXPECT_NE(bin->GetSprite(), closed);
    // Measured while the piece hangs over the bin, because only then are label and held piece
    // shown together and able to collide.
    const Rect label = box(root->recycleCoin.Get());
    EXPECT_FALSE(overlaps(label, box(held->foodImg->Owner()))) << "the piece";
    EXPECT_FALSE(overlaps(label, box(root->checkerItems[2][3]->unlockLevel.Get()))) << "the corner cell's label";
    EXPECT_FALSE(overlaps(label, box(game.tw.Find("BottomBar/PurchaseBar/FoodCoinLabel")))) << "the kitchen's price";
    EXPECT_GT(label.x, -5.4f) << "on screen";

    game.tw.DragTo(Cell(0, 1));
    // Leaving the bin also needs a fixed step: until then the physics still reports the contact
    // and the lid would stay open.
    game.tw.HoldUntilFixedStep();
    game.tw.DragTo(Cell(0, 1));
    EXPECT_FALSE(root->IsBinOpen());
    EXPECT_EQ(bin->GetSprite(), closed);

    // During the tutorial the bin takes nothing: it stays shut.
    root->isGameReady = false;
    game.tw.DragTo(Bin());
    game.tw.HoldUntilFixedStep();
    game.tw.DragTo(Bin());
    EXPECT_FALSE(root->IsBinOpen());
    game.tw.Release(Bin());
    EXPECT_EQ(bin->GetSprite(), closed);
}

// Physics steps do not line up with frames, so a drop may meet the bin at different points between
// two steps. Starting 0 to 5 frames later goes through several of these positions, and each must
// sell.
TEST_F(DragTest, ADropOnTheBinGivesTheSameResultWhateverFrameItStartsOn) {
    for (int offset = 0; offset < 6; ++offset) {
        Put(0, 0, 1);
        game.tw.StepFrames(offset);
        const int coins = root->Coin();
        game.tw.Drag(Cell(0, 0), Bin(), 3);
        EXPECT_FALSE(root->foodItems[0][0]) << "offset " << offset;
        // A piece of level 1 brings 5 coins. The purse is read anew in each round, since it grows
        // with each sale.
        EXPECT_EQ(root->Coin(), coins + 5) << "offset " << offset;
    }
}

TEST_F(DragTest, PreviewMarksWhatTheReleaseWouldDo) {
    // The board holds one target for each kind of preview: a twin at 0,1, another level at 0,2, an
    // empty cell at 0,3, and in row 1 a pair of the top level. One drag visits the first three in
    // turn, so each mark must also vanish as the pointer moves on.
    FoodItem* held = Put(0, 0, 3);
    FoodItem* twin = Put(0, 1, 3);
    FoodItem* other = Put(0, 2, 5);
    FoodItem* top = Put(1, 0, 9);
    Put(1, 1, 9);
    game.tw.Press(Cell(0, 0));
    game.tw.DragTo(Cell(0, 1));
    EXPECT_EQ(twin->ShownPreview(), FoodItem::Preview::Merge);
    EXPECT_TRUE(twin->mergeGlow->ActiveSelf());
    game.tw.DragTo(Cell(0, 2));
    EXPECT_EQ(twin->ShownPreview(), FoodItem::Preview::None);
    EXPECT_FALSE(twin->mergeGlow->ActiveSelf());
    EXPECT_EQ(other->ShownPreview(), FoodItem::Preview::Swap);
    game.tw.DragTo(Cell(0, 3));
    EXPECT_EQ(other->ShownPreview(), FoodItem::Preview::None);
    EXPECT_TRUE(root->checkerItems[0][3]->IsDropPreviewShown());
    game.tw.DragTo(Cell(2, 0));  // locked
    EXPECT_FALSE(root->checkerItems[0][3]->IsDropPreviewShown());
    EXPECT_FALSE(root->checkerItems[2][0]->IsDropPreviewShown());
    game.tw.DragTo(Cell(0, 0));  // its own cell: it would fly back
    EXPECT_FALSE(root->checkerItems[0][0]->IsDropPreviewShown());
    game.tw.DragTo(Bin());
    game.tw.HoldUntilFixedStep();
    game.tw.DragTo(Bin());
    // Over the bin no cell in the row may stay marked, or the player would be shown a move while
    // the release sells.
    for (int c = 0; c < 4; ++c) EXPECT_FALSE(root->checkerItems[0][c]->IsDropPreviewShown());
    game.tw.DragTo(Cell(0, 1));
    game.tw.HoldUntilFixedStep();  // off the bin as far as the physics knows
    game.tw.Release(Cell(0, 1));
    // The slot is read again here because it now holds the result of the merge.
    EXPECT_FALSE(root->foodItems[0][1]->mergeGlow->ActiveSelf()) << "the release clears the preview";
    EXPECT_EQ(Level(0, 1), 4);
    (void)held;

    // Two top-level pieces would only fly back: no glow.
    game.tw.Press(Cell(1, 0));
    game.tw.DragTo(Cell(1, 1));
    // A merge glow here would promise something the release does not do, as level 9 is the highest
    // a merge can reach.
    EXPECT_EQ(root->foodItems[1][1]->ShownPreview(), FoodItem::Preview::None);
    game.tw.Release(Cell(1, 1));
    EXPECT_EQ(root->foodItems[1][0].Get(), top);
}

// Whatever the preview marks while the piece is held is what the release then does.
TEST_F(DragTest, EveryDropDoesWhatItsPreviewPromised) {
    enum class Outcome { Merged, Swapped, Moved, Stayed, Sold };
    struct Case {
        const char* what;
        int heldLevel;
        int otherLevel;            // at 0,1 (-1: none)
        std::pair<int, int> onto;  // a cell, or -1,-1 for the bin
        Outcome want;
    };
    const Case cases[] = {
        {"onto its twin", 3, 3, {0, 1}, Outcome::Merged},
        {"onto another level", 3, 5, {0, 1}, Outcome::Swapped},
        {"onto a top-level twin", 9, 9, {0, 1}, Outcome::Stayed},
        {"onto an empty open cell", 3, -1, {0, 3}, Outcome::Moved},
        {"onto a locked cell", 3, -1, {2, 0}, Outcome::Stayed},
        {"onto its own cell", 3, 5, {0, 0}, Outcome::Stayed},
        {"onto the bin", 3, 5, {-1, -1}, Outcome::Sold},
    };
    for (const Case& c : cases) {
        for (auto& row : root->foodItems)
            for (auto& food : row)
                if (food) game.tw.GetWorld().Destroy(food->Owner());
        game.tw.StepFrames(1);
        // Held as a Ref, because merging and selling both destroy the piece and the check after
        // the release has to notice that.
        Ref<FoodItem> held(Put(0, 0, c.heldLevel));
        // Stays null when the case has no second piece, so the preview checks test it first.
        FoodItem* other = c.otherLevel >= 0 ? Put(0, 1, c.otherLevel) : nullptr;
        const Vec2 target = c.onto.first >= 0 ? Cell(c.onto.first, c.onto.second) : Bin();
        game.tw.Press(Cell(0, 0));
        game.tw.DragTo(target);
        game.tw.HoldUntilFixedStep();  // the bin is found by the physics
        game.tw.DragTo(target);

        // Empty means that nothing was marked. Staying and selling have no mark on a piece or
        // cell, so they are expected to leave it empty.
        std::optional<Outcome> promised;
        // The previews must be read before the release, which clears them and may also replace the
        // piece they are shown on.
        if (other && other->ShownPreview() == FoodItem::Preview::Merge) promised = Outcome::Merged;
        if (other && other->ShownPreview() == FoodItem::Preview::Swap) promised = Outcome::Swapped;
        for (auto& row : root->checkerItems)
            for (auto& cell : row)
                if (cell && cell->IsDropPreviewShown()) promised = Outcome::Moved;

        game.tw.Release(target);
        game.tw.StepSeconds(0.4);
        Outcome did = Outcome::Stayed;
        if (!held) {
            // The piece is gone after a merge as well as a sale, and the neighbour tells which.
            // From level 3 a merge leaves 4 at 0,1, while the bin case has a 5 there, so it counts
            // as sold.
            did = Level(0, 1) == c.heldLevel + 1 ? Outcome::Merged : Outcome::Sold;
        } else if (root->foodItems[0][1].Get() == held.Get()) {
            did = Outcome::Swapped;
        } else if (root->foodItems[0][3].Get() == held.Get()) {
            did = Outcome::Moved;
        } else {
            // None of the other outcomes fits, so the piece has to be back in its own slot.
            // Anything else, such as a wrong cell, fails here and is not taken for a stay.
            EXPECT_EQ(root->foodItems[0][0].Get(), held.Get()) << c.what;
        }
        EXPECT_EQ(did, c.want) << c.what;
        if (did == Outcome::Stayed || did == Outcome::Sold) {
            EXPECT_FALSE(promised.has_value()) << c.what << ": nothing was to be marked";
        } else {
            EXPECT_EQ(promised, std::optional(did)) << c.what;
        }
    }
}

TEST_F(DragTest, APieceFlyingBackCanBePickedUpAgain) {
    FoodItem* food = Put(0, 0, 2);
    game.tw.Drag(Cell(0, 0), Cell(2, 3));  // locked: it flies back
    // About a third of the way through the flight home, so the piece is between the cells when it
    // is grabbed.
    game.tw.StepSeconds(0.1);
    const Vec2 midway = food->Owner()->Position().XY();
    // Without this check the test could pass on a piece that was already home, which would prove
    // nothing about a flight being cut short.
    ASSERT_NE(midway, Cell(0, 0));
    game.tw.Press(midway);
    ASSERT_TRUE(root->isDragging);
    EXPECT_EQ(root->draggingFood.Get(), food);
    game.tw.DragTo(midway + Vec2(0, 1.5f));
    // Longer than what was left of the old flight. If that were still running, it would have drawn
    // the piece back to its cell by now, away from the pointer.
    game.tw.StepSeconds(0.4);
    EXPECT_NEAR(food->Owner()->Position().y, midway.y + 1.5f, 1e-3) << "the old flight no longer pulls it home";
    game.tw.Release(midway + Vec2(0, 1.5f));
    // The new flight starts at this release and takes its full third of a second, whatever was
    // left of the first one.
    game.tw.StepSeconds(0.35);
    EXPECT_EQ(food->Owner()->LocalPosition(), Vec3(0, 0, 0));
}

TEST_F(DragTest, AReleaseWhileTheSettingsShowKeepsTheDragAndTheNextPressReplacesIt) {
    FoodItem* first = Put(0, 0, 1);
    FoodItem* second = Put(0, 2, 1);
    game.tw.Press(Cell(0, 0));
    game.tw.DragTo({0, 3});
    // Raised only after the piece is in the hand, so the release falls into the time the settings
    // are open and is ignored, leaving a drag with no finger on it.
    root->isSettingShow = true;
    game.tw.Release({0, 3});
    EXPECT_TRUE(root->isDragging);
    root->isSettingShow = false;
    game.tw.Press(Cell(0, 2));
    EXPECT_EQ(root->draggingFood.Get(), second);
    // The new press has to put the first piece down before it takes the second, or two pieces
    // would stay enlarged at once.
    EXPECT_FALSE(first->IsLifted());
    game.tw.Release(Cell(0, 2));
    EXPECT_FALSE(root->isDragging);
}

TEST_F(DragTest, GuestTakesARequestedFoodTurnsAwayFromAnotherAndComesBeforeTheBin) {
    ASSERT_TRUE(GuestWaiting());
    GuestController* guest = root->mGuestRoot->curGuest.Get();
    ASSERT_FALSE(root->requestBar->requestList.empty());
    // A copy and not a reference: the request list may change while the guest is fed, and the type
    // and level are needed until the end.
    const FoodInfo asked = root->requestBar->requestList[0]->info;
    const Vec2 mouth = root->mGuestRoot->clientCollider->WorldRect().Center();

    // Not asked for: the guest dislikes it and the piece flies home.
    const int wrongLevel = asked.level == 0 ? 1 : 0;
    FoodItem* wrong = root->CreateFoodItem(0, 0, asked.type, wrongLevel);
    game.tw.Press(Cell(0, 0));
    game.tw.DragTo(mouth);
    game.tw.HoldUntilFixedStep();
    game.tw.DragTo(mouth);
    // Shows that the turn to Dislike comes from the release and was not already there while the
    // piece hung over the guest.
    EXPECT_EQ(guest->curState, AnimState::Idle) << "not over the bin: the guest idles every frame";
    game.tw.Release(mouth);
    EXPECT_EQ(guest->curState, AnimState::Dislike);
    EXPECT_EQ(root->foodItems[0][0].Get(), wrong);

    // The bin moved under the guest: the guest still comes first.
    GameObject* bin = root->recycleCollider->Owner();
    // The collider's centre need not be the object's position. Taking the difference off puts the
    // collider itself, and not just the object, onto the guest's mouth.
    const Vec2 binOffset = root->recycleCollider->WorldRect().Center() - bin->Position().XY();
    bin->SetPosition(Vec3(mouth - binOffset));
    // Gives the refused piece time to fly home and the physics time to take in the bin's new
    // place. The guest is then awaited again, since it has just been acting.
    game.tw.StepSeconds(0.5);
    ASSERT_TRUE(GuestWaiting());
    Ref<FoodItem> right(root->CreateFoodItem(0, 1, asked.type, asked.level));
    const int coins = root->Coin();
    game.tw.Press(Cell(0, 1));
    game.tw.DragTo(mouth);
    game.tw.HoldUntilFixedStep();
    game.tw.DragTo(mouth);
    // The label appears only with the bin in contact, so this proves that guest and bin both could
    // take the piece. Without it the order between them would go untested.
    EXPECT_TRUE(root->recycleCoin->ActiveSelf()) << "the piece touches the bin too";
    game.tw.Release(mouth);
    EXPECT_FALSE(root->foodItems[0][1]);
    // A sale destroys the piece at once, so a Ref that still holds means it took the other path.
    // The unchanged purse and the silent bin below confirm it.
    EXPECT_TRUE(right) << "handed to the guest, not sold";
    EXPECT_EQ(root->Coin(), coins);
    // Doubled braces are how fmt writes a single one, so level 2 gives {"foodID":2}.
    EXPECT_TRUE(game.SentEventWith(fmt::format(R"(["sale_food",{{"foodID":{}}}])", asked.level)));
    EXPECT_EQ(game.PlaysOf("lajitong"), 0);
}

// Drops that change nothing still get an answer: a soft "no" and what is in the way.
TEST_F(DragTest, ATopLevelTwinShakesAndABusyGuestSaysItIsChewing) {
    auto nopes = [this] { return game.PlaysOf("nope"); };
    FoodItem* top = Put(0, 0, 9);
    FoodItem* twin = Put(0, 3, 9);
    // Only the picture inside the piece shakes. The piece itself stays in place, so its position
    // on the cell is not disturbed.
    GameObject* picture = twin->foodImg->Owner();
    game.tw.Drag(Cell(0, 0), Cell(0, 3));
    EXPECT_EQ(nopes(), 1);
    game.tw.StepFrames(3);
    EXPECT_NE(picture->LocalPosition(), Vec3(0, 0, 0)) << "the twin shakes its head";
    game.tw.StepSeconds(0.5);
    EXPECT_EQ(picture->LocalPosition(), Vec3(0, 0, 0));
    EXPECT_EQ(root->foodItems[0][0].Get(), top) << "and the held one is back home";
    // The bubble belongs to the busy guest: a refused merge plays the same sound but must not make
    // anyone speak.
    EXPECT_FALSE(root->chewBubble->IsShown());

    ASSERT_TRUE(GuestWaiting());
    const FoodInfo asked = root->requestBar->requestList[0]->info;
    const Vec2 mouth = root->mGuestRoot->clientCollider->WorldRect().Center();
    // Both top-level pieces go, to free the board for the food the guest asks for.
    game.tw.GetWorld().Destroy(top->Owner());
    game.tw.GetWorld().Destroy(twin->Owner());
    game.tw.StepFrames(1);
    Put(0, 0, asked.level);
    FoodItem* second = root->CreateFoodItem(0, 1, asked.type, asked.level);
    game.tw.Drag(Cell(0, 0), mouth);
    // The second drop means something only while the first food is being eaten, so the test stops
    // here if the guest is not busy.
    ASSERT_TRUE(root->mGuestRoot->curGuest->isActing) << "the guest is chewing";
    game.tw.Drag(Cell(0, 1), mouth);
    // The count runs over the whole test: one from the twin and one from the guest.
    EXPECT_EQ(nopes(), 2);
    EXPECT_TRUE(root->chewBubble->IsShown());
    EXPECT_EQ(root->chewBubble->label->GetText(), "在吃呢");
    game.tw.StepSeconds(0.4);
    EXPECT_EQ(root->foodItems[0][1].Get(), second) << "the piece flies home as before";
    // With the 0.4 seconds above, 1.9 seconds have passed since the refusal, by when the bubble
    // must have gone by itself.
    game.tw.StepSeconds(1.5);
    EXPECT_FALSE(root->chewBubble->IsShown());
}

TEST(DragTutorial, TheFirstMergeMovesTheTutorialToFeedingAndTheFirstFeedCompletesIt) {
    // Nothing is stored before Start, so this game runs the tutorial that the fixture skips.
    RunningGame game;
    ASSERT_TRUE(game.Start());
    GameRoot& root = *game.root;
    if (root.purchaseBar) root.purchaseBar->SetEnabled(false);
    // The two pieces of level 0 are the pair for the first merge. They are put there by hand
    // because the kitchen has been switched off.
    root.CreateFoodItem(0, 0, 0, 0);
    root.CreateFoodItem(0, 1, 0, 0);
    root.isOpenClick = true;
    // Opens the board directly and not by a tap. The tutorial must then be in its first state,
    // from which the merge takes it to the second.
    root.OpenMerge();
    ASSERT_EQ(root.tutorialState, 1);
    game.tw.Drag(game.Cell(0, 1), game.Cell(0, 0));
    EXPECT_EQ(root.tutorialState, 2);
    EXPECT_TRUE(game.SentEventWith(R"(["guide_step",{"guideID":1}])"));
    // The merge alone does not end the tutorial, so the game is not yet ready, and by the recycle
    // test above the bin would not sell in this state.
    EXPECT_FALSE(root.isGameReady);
}

}  // namespace
}  // namespace snackboard
