// The back key and the panels on the real scene: one step back per press, the question before
// quitting, a tap beside the settings panel, and the language the labels are written in.
#include "pieces/back_key_router.h"

#include <gtest/gtest.h>

#include "engine/app_control.h"
#include "engine/button.h"
#include "engine/game_object.h"
#include "engine/text.h"
#include "engine/world.h"
#include "pieces/checker.h"
#include "support/running_game.h"
#include "util/localization.h"

namespace snackboard {
namespace {

using testing::RunningGame;

// Starts the whole game for each test and drives it only through queued back presses and taps,
// then reads the panels' active flags and the app's quit flag. The stored value goes in before
// Start so that it is there when the game comes up, and the panels are looked up afterwards, once
// the scene exists.
class BackKeyTest : public ::testing::Test {
protected:
    void SetUp() override {
        game.tw.Store().SetInt("tutorial_show", 1);
        ASSERT_TRUE(game.Start());
        settings = game.tw.Find("SettingsPanel");
        quit = game.tw.Find("QuitPanel");
        ASSERT_TRUE(settings && quit);
    }
    // Queues every press before stepping a single frame, so Back(3) delivers three presses to one
    // frame. Three separate Back() calls would take three steps instead: close the settings, ask,
    // quit.
    void Back(int presses = 1) {
        for (int i = 0; i < presses; ++i) game.tw.GetWorld().input.QueueBack();
        game.tw.StepFrames(1);
    }
    // Quitting is a request kept by the app service, so the test goes on running and can check it
    // after the fact.
    bool QuitAsked() { return game.tw.GetWorld().services.app->IsQuitRequested(); }
    void OpenSettings() {
        game.tw.Tap(game.At("TopBar/SettingsButton"));
        ASSERT_TRUE(settings->ActiveSelf());
    }

    RunningGame game;
    GameObject* settings = nullptr;
    GameObject* quit = nullptr;
};

TEST_F(BackKeyTest, EachPressStepsBackOnceAndTheSecondQuestionQuits) {
    OpenSettings();
    Back(3);  // three presses within one frame are one step
    EXPECT_FALSE(settings->ActiveSelf());
    EXPECT_FALSE(game.root->isSettingShow) << "the board takes presses again";
    EXPECT_FALSE(quit->ActiveSelf());

    Back();
    EXPECT_TRUE(quit->ActiveSelf()) << "nothing open: the first press asks";
    EXPECT_FALSE(QuitAsked());
    // Cancelling returns to the state with nothing open, so the next Back brings up the question
    // again and its QuitButton can be tapped.
    game.tw.Tap(game.At("QuitPanel/Card/CancelButton"));
    EXPECT_FALSE(quit->ActiveSelf());
    EXPECT_FALSE(QuitAsked());

    Back();
    game.tw.Tap(game.At("QuitPanel/Card/QuitButton"));
    EXPECT_TRUE(QuitAsked());
}

TEST_F(BackKeyTest, AskedTwiceTheGameQuits) {
    Back();
    EXPECT_FALSE(QuitAsked());
    // With the question already open, a second press counts as yes, without a tap on the panel.
    Back();
    EXPECT_TRUE(QuitAsked());
}

TEST_F(BackKeyTest, ATapBesideTheSettingsPanelClosesItAndATapOnItDoesNot) {
    OpenSettings();
    // The label is part of the panel but no way to close it, so this tap checks that the panel
    // keeps its own area.
    game.tw.Tap(game.At("SettingsPanel/Panel/SoundLabel"));
    EXPECT_TRUE(settings->ActiveSelf());
    game.tw.Tap({0, -8.8f});
    EXPECT_FALSE(settings->ActiveSelf());
    EXPECT_FALSE(game.root->isSettingShow);
}

TEST_F(BackKeyTest, TheLanguageButtonRewritesEveryLabelAndIsRemembered) {
    OpenSettings();
    // Looks the label up anew on each call and dereferences it unchecked, so the path must name an
    // object with a Text. Inactive objects are found too: the quit panel is read here without
    // being opened.
    auto text = [&](const char* path) { return game.tw.Find(path)->GetComponent<Text>()->GetText(); };
    EXPECT_EQ(text("SettingsPanel/Panel/Title"), "设置");
    // This cell's text is written by code with the level plus one, so a stored 16 shows as 17.
    Checker* cell = game.root->checkerItems[2][3].Get();
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->unlockLevelTxt->GetText(), "Lv17解锁");

    game.tw.Tap(game.At("SettingsPanel/Panel/LanguageButton"));
    EXPECT_EQ(text("SettingsPanel/Panel/Title"), "Settings");
    EXPECT_EQ(text("SettingsPanel/Panel/LanguageButton/Label"), "English");
    EXPECT_EQ(text("QuitPanel/Card/Title"), "Quit the game?") << "inactive labels too";
    EXPECT_EQ(cell->unlockLevelTxt->GetText(), "Lv17") << "texts the code writes follow";
    EXPECT_EQ(game.tw.Store().GetString("language", ""), "en");

    game.tw.Tap(game.At("SettingsPanel/Panel/LanguageButton"));
    EXPECT_EQ(text("SettingsPanel/Panel/Title"), "设置");
    EXPECT_EQ(game.tw.Store().GetString("language", ""), "zh");
}

// Stored choice first, then the system's language when the table has it, else Chinese.
TEST(StartLanguage, TheStoredChoiceThenTheSystemThenChinese) {
    struct Case {
        const char* stored;  // null: no choice stored
        const char* locale;
        const char* want;
    };
    // Region and encoding do not matter: en_US.UTF-8 and en_GB both give en. French is not in the
    // table and ends at zh, and the unknown stored xx is passed over for the system's en.
    const Case cases[] = {
        {nullptr, "", "zh"},
        {nullptr, "en_US.UTF-8", "en"},
        {nullptr, "fr_FR.UTF-8", "zh"},
        {"zh", "en_US.UTF-8", "zh"},
        {"en", "", "en"},
        {"xx", "en_GB", "en"},
    };
    // The language is settled during Start, so each row needs its own game, with the store and the
    // locale set first.
    for (const Case& c : cases) {
        RunningGame game;
        if (c.stored) game.tw.Store().SetString("language", c.stored);
        game.tw.GetWorld().services.app->SetSystemLocale(c.locale);
        ASSERT_TRUE(game.Start());
        ASSERT_NE(Localization::Instance(), nullptr);
        EXPECT_EQ(Localization::Instance()->Language(), c.want) << (c.stored ? c.stored : "-") << " " << c.locale;
        const char* title = std::string(c.want) == "en" ? "Settings" : "设置";
        EXPECT_EQ(game.tw.Find("SettingsPanel/Panel/Title")->GetComponent<Text>()->GetText(), title);
    }
}

}  // namespace
}  // namespace snackboard
