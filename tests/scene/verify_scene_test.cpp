// The verification panels in the built scene: when they open, the blocked board, typing and tapping through the real
// UI.
#include <gtest/gtest.h>

#include <thread>

#include "config/game_settings.h"
#include "core/game_root.h"
#include "engine/app_control.h"
#include "engine/button.h"
#include "engine/image.h"
#include "engine/input_field.h"
#include "engine/log.h"
#include "engine/resource_registry.h"
#include "engine/text.h"
#include "scene/scene_builder.h"
#include "support/local_http_server.h"
#include "support/temp_dir.h"
#include "support/test_world.h"
#include "verify/anti_addiction_mgr.h"
#include "verify/certifiction_panel.h"
#include "verify/warning_panel.h"

namespace snackboard {
namespace {

// Plays the identity verification panels in a fully built scene, with a local HTTP server
// answering the check. The fixture registers the server's route first; a test then writes the
// store values it needs and calls Build(), which builds the scene, steps it until start-up reports
// Running and lets the panel settle. From there on taps, typed text and back presses go in through
// the world's input, and the outcome is read from the panel's objects, the store, the opened
// addresses and the quit request. An empty service address is the way to get a scene without
// panels.
const std::string kAssets = SNACKBOARD_ASSETS_DIR;

class VerifySceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::SetQuiet(true);
        // The reply is taken from answer when the request arrives, so it can be changed up to the
        // moment of submitting.
        server.server.Post("/anti/identity/check",
                           [this](const httplib::Request& request, httplib::Response& response) {
                               ++requests;
                               lastBody = request.body;
                               response.set_content(answer, "application/json");
                           });
    }

    // Store values that steer the start must be written before this call. A failed ASSERT in here
    // returns from Build() only and the test body goes on, which is why the tests check the panel
    // pointer themselves before using it.
    void Build(const std::string& verifyUrl) {
        // maxLevel is static and outlives a test, so it is put back both here and in TearDown().
        FoodInfo::maxLevel = FoodInfo::initialMaxLevel;
        tw.GetWorld().services.resources->LoadSpriteFolder(kAssets + "/sprites");
        tw.Audio().SetAcceptAnyClip(true);
        settings.verifyUrl = verifyUrl;
        settings.verifySignKey = "0123456789abcdef0123456789abcdef";
        settings.minorsPolicyUrl = "https://policy.example/minors";
        root = BuildScene(tw.GetWorld(), kAssets, settings);
        ASSERT_NE(root, nullptr);
        // Both folders are set between building and the first step, so start-up already finds the
        // test tables and a cache folder of this test's own.
        root->packagedFolder = SNACKBOARD_TEST_TABLES_DIR;
        root->cacheFolder = dir.Path() + "/download/";
        ASSERT_TRUE(tw.RunUntil([this] { return root->startupState == StartupState::Running; }, 400));
        tw.StepSeconds(0.8);  // the window has dropped in
    }
    void TearDown() override { FoodInfo::maxLevel = FoodInfo::initialMaxLevel; }

    AntiAddictionMgr* Manager() { return tw.Find("AntiAddictionMgr")->GetComponent<AntiAddictionMgr>(); }
    Vec2 At(GameObject* object) { return object->Position().XY(); }
    // The text arrives as one commit event, and the single frame lets it be handled. It goes to
    // the field that has the focus, so a field has to be tapped first.
    void Type(const std::string& text) {
        tw.GetWorld().input.QueueText({TextEventType::Commit, text});
        tw.StepFrames(1);
    }

    // Atomic because the HTTP library calls the handler on a thread of its own. These three
    // members stand before the server so that they are destroyed after it, as the handler uses
    // them through this.
    std::atomic<int> requests{0};
    std::string lastBody;
    std::string answer = R"({"code":"6000","records":{"valid":1,"adult":1}})";
    testing::TempDir dir;
    testing::LocalHttpServer server;
    testing::TestWorld tw;
    GameSettings settings;
    GameRoot* root = nullptr;
};

TEST_F(VerifySceneTest, WithoutAServiceNothingShows) {
    // The manager still exists without a service, as Manager() is dereferenced here; only its
    // panel is missing.
    Build("");
    EXPECT_EQ(Manager()->Panel(), nullptr);
    EXPECT_FALSE(Manager()->warning);
    EXPECT_EQ(tw.Find("CertifictionPanel"), nullptr);
}

TEST_F(VerifySceneTest, PlayerTypesAndTapsThroughToAVerifiedAdult) {
    Build(server.BaseUrl());
    CertifictionPanel* panel = Manager()->Panel();
    ASSERT_NE(panel, nullptr);
    // The raw panel pointer dangles once the panel is destroyed. This reference turns false
    // instead, so the wait below tests it and nothing touches the panel afterwards.
    Ref<GameObject> object(panel->Owner());

    // The board under the veil takes no press.
    tw.Press(At(root->foodContainers[0].Get()));
    EXPECT_TRUE(tw.GetWorld().input.IsCapturedByUi());
    tw.Release(At(root->foodContainers[0].Get()));

    tw.Tap(At(panel->nameInput->Owner()));
    ASSERT_TRUE(panel->nameInput->IsFocused());
    // Unfinished input-method text. The field must end up holding just the committed name, without
    // "zhang" in it.
    tw.GetWorld().input.QueueText({TextEventType::Composition, "zhang"});
    tw.StepFrames(1);
    Type("张三");
    tw.Tap(At(panel->idInput->Owner()));
    ASSERT_TRUE(panel->idInput->IsFocused());
    // The lower-case x comes back as X when the field is read below.
    Type("11010519491231002x");
    EXPECT_EQ(panel->nameInput->GetText(), "张三");
    EXPECT_EQ(panel->idInput->GetText(), "11010519491231002X");

    tw.Tap(At(panel->submitButton->Owner()));
    EXPECT_TRUE(panel->loading->ActiveSelf());
    ASSERT_TRUE(tw.RunUntil(
        [&] {
            // Frames run as fast as they can while the answer arrives in real time. The pause
            // gives it at least two seconds over 2000 tries, instead of using them up at once.
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            return !object;
        },
        2000));
    EXPECT_EQ(requests.load(), 1);
    EXPECT_NE(lastBody.find(R"("name":"\u5f20\u4e09")"), std::string::npos);
    EXPECT_EQ(tw.Store().GetInt("Adult", -1), 1);
    // The id field had the focus when its panel went away, so the focus must have been given up
    // with it.
    EXPECT_EQ(tw.GetWorld().input.TextFocus(), nullptr);
}

TEST_F(VerifySceneTest, NoticesAndTheMinorsWarningWorkByTaps) {
    // A stored 0 brings up the minor's notice and the warning together. The warning is dealt with
    // first, then the buttons of the panel.
    tw.Store().SetInt("Adult", 0);
    Build(server.BaseUrl());
    CertifictionPanel* panel = Manager()->Panel();
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->NonAdultTip->ActiveSelf());
    ASSERT_TRUE(Manager()->warning);
    auto* warning = Manager()->warning->GetComponent<WarningPanel>();
    tw.Tap(At(warning->detailButton->Owner()));
    ASSERT_EQ(tw.Urls().Opened().size(), 1u);
    EXPECT_EQ(tw.Urls().Opened()[0], "https://policy.example/minors");
    tw.Tap(At(warning->closeButton->Owner()));
    // The warning slides out before its object is gone, so the reference is checked only after
    // this time.
    tw.StepSeconds(0.4);
    EXPECT_FALSE(Manager()->warning);

    tw.Tap(At(panel->minorDetailButton->Owner()));
    EXPECT_EQ(tw.Urls().Opened().size(), 2u);
    tw.Tap(At(panel->quitButton->Owner()));
    EXPECT_TRUE(tw.GetWorld().services.app->IsQuitRequested());
}

TEST_F(VerifySceneTest, CloseBeforeVerifyingShowsTheNotFinishedNotice) {
    Build(server.BaseUrl());
    CertifictionPanel* panel = Manager()->Panel();
    ASSERT_NE(panel, nullptr);
    tw.Tap(At(panel->hideButton->Owner()));
    EXPECT_TRUE(panel->NonFinishTip->ActiveSelf());
    tw.Tap(At(panel->nonFinishConfirmButton->Owner()));
    EXPECT_FALSE(panel->NonFinishTip->ActiveSelf());
    // The panel has to be usable again once the notice is confirmed, and its detail link is the
    // proof.
    tw.Tap(At(panel->detailButton->Owner()));
    EXPECT_EQ(tw.Urls().Opened().size(), 1u);
}

// The back key confirms a notice that has a confirm button and closes the minors' warning; the
// minor's own notice and the panel stay, so the press falls through to the question before quitting.
TEST_F(VerifySceneTest, TheBackKeyClosesOnlyWhatTheNoticesAllowToClose) {
    tw.Store().SetInt("Adult", 0);
    Build(server.BaseUrl());
    CertifictionPanel* panel = Manager()->Panel();
    ASSERT_NE(panel, nullptr);
    GameObject* quit = tw.Find("QuitPanel");
    // One queued press and one frame, so that each press is judged alone. Together the checks show
    // that a press closes one layer at a time.
    auto back = [&] {
        tw.GetWorld().input.QueueBack();
        tw.StepFrames(1);
    };
    ASSERT_TRUE(Manager()->warning);
    back();
    tw.StepSeconds(0.4);
    EXPECT_FALSE(Manager()->warning) << "the warning slid away";
    EXPECT_FALSE(quit->ActiveSelf());

    // Switched on by hand, without a failed request, so that a notice with a confirm button lies
    // over the minor's notice, which has none.
    panel->firstTip->SetActive(true);
    back();
    EXPECT_FALSE(panel->firstTip->ActiveSelf());
    EXPECT_TRUE(panel->NonAdultTip->ActiveSelf()) << "the minor's notice has no confirm";
    EXPECT_FALSE(quit->ActiveSelf());

    // Nothing is left that may be closed, so this press raises the quit question, and the next one
    // answers it with yes.
    back();
    EXPECT_TRUE(quit->ActiveSelf());
    EXPECT_TRUE(panel->Owner()->ActiveSelf());
    back();
    EXPECT_TRUE(tw.GetWorld().services.app->IsQuitRequested());
}

}  // namespace
}  // namespace snackboard
