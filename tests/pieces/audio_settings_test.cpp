// Sound switch, channels, toggles, settings panel and the progress bar.
#include <gtest/gtest.h>

#include "engine/button.h"
#include "engine/rect_transform.h"
#include "pieces/audio_manager.h"
#include "pieces/image_progress_bar.h"
#include "pieces/setting_ui.h"
#include "pieces/toggle_button.h"
#include "support/test_world.h"

namespace snackboard {
namespace {

// Exercises the sound channels, the two settings toggles and the progress bar in a bare test
// world, without the game's scene. The audio device takes any clip name and gives it one second,
// so the manager's own clip list decides what is known. Opening the panel makes the toggles read
// their stored keys; a click then flips the key, and the manager follows by silencing sounds or by
// stopping and starting the music loop.
class AudioSettingsTest : public ::testing::Test {
protected:
    void SetUp() override {
        tw.Audio().SetAcceptAnyClip(true);
        tw.Audio().SetDefaultLength(1.0);
        audio = tw.GetWorld().CreateObject("Audio")->AddComponent<AudioManager>();
        audio->clips = {"food_down", "food_merge", "ui_click", "gold_get", "bgm"};
    }

    // A panel with two toggles, inactive until opened, as the scene has it.
    SettingUI* MakePanel() {
        World& w = tw.GetWorld();
        GameObject* panel = w.CreateObject("Panel");
        // Switched off before the components go on: the toggles read their keys when the panel
        // opens, and by then the keys and the On and Off objects set below must be in place.
        panel->SetActive(false);
        auto* ui = panel->AddComponent<SettingUI>();
        ui->privacyPolicyUrl = "https://example.org/privacy";
        auto make = [&](const char* name, const char* key) {
            GameObject* o = w.CreateObject(name, panel);
            RectTransform::Of(*o).SetSize({2, 1});
            o->AddComponent<Button>();
            auto* t = o->AddComponent<ToggleButton>();
            // Names the store entry that is read on opening and written by a click.
            t->saveKay = key;
            t->on = w.CreateObject("On", o);
            t->off = w.CreateObject("Off", o);
            return t;
        };
        ui->soundOnBtn = make("Sound", "is_sound_on");
        ui->musicOnBtn = make("Music", "is_music_on");
        return ui;
    }

    testing::TestWorld tw;
    AudioManager* audio = nullptr;
};

TEST_F(AudioSettingsTest, ChannelsCutTheirOwnSoundOnlyAndUnknownClipsPlayNothing) {
    audio->PlaySoundByName("food_down");
    // Six frames make the gap of 0.1 seconds checked below, well inside the first sound's one
    // second.
    tw.StepFrames(6);
    audio->PlaySoundByName("food_down");
    audio->PlaySoundByNameEffect("gold_get");
    audio->PlaySoundByNameUI("ui_click");  // another channel: gold_get keeps playing
    audio->PlaySoundByName("no_such_clip");
    // Five calls but four plays: the unknown clip leaves no record and does not cut the sound on
    // its channel.
    EXPECT_EQ(tw.Audio().Plays().size(), 4u);
    EXPECT_NEAR(tw.Audio().Plays()[1].time, tw.Audio().Plays()[0].time + 0.1, 1e-6);
    EXPECT_EQ(tw.Audio().PlayingClip(AudioManager::kEffect), "gold_get");
    EXPECT_EQ(tw.Audio().PlayingClip(AudioManager::kUi), "ui_click");
    EXPECT_EQ(tw.Audio().PlayingClip(AudioManager::kGeneral), "food_down");
}

TEST_F(AudioSettingsTest, SoundSwitchOffSilencesEveryChannelUntilTheToggleTurnsItOn) {
    // Stored before the panel opens, since that is when the toggle reads it.
    tw.Store().SetInt("is_sound_on", 0);
    SettingUI* ui = MakePanel();
    ui->Owner()->SetActive(true);  // panel opens: toggles read their keys, the switch follows
    EXPECT_FALSE(audio->soundOn);
    EXPECT_FALSE(ui->soundOnBtn->isOn);
    EXPECT_TRUE(ui->musicOnBtn->isOn);  // no stored key shows on
    EXPECT_FALSE(ui->soundOnBtn->on->ActiveSelf());
    EXPECT_TRUE(ui->soundOnBtn->off->ActiveSelf());
    audio->PlaySoundByName("food_merge");
    audio->PlaySoundByNameUI("ui_click");
    audio->PlaySoundByName("food_merge", AudioManager::kGuest);
    size_t musicPlays = tw.Audio().Plays().size();  // the music loop started with the music toggle
    // The three sound calls added nothing. The single play is the music loop, which the sound
    // switch does not stop.
    EXPECT_EQ(musicPlays, 1u);
    EXPECT_TRUE(tw.Audio().IsPlaying(AudioManager::kMusic));

    ui->soundOnBtn->button->Click();
    EXPECT_EQ(tw.Store().GetInt("is_sound_on", -1), 1);
    EXPECT_TRUE(audio->soundOn);
    audio->PlaySoundByName("food_merge");
    // Exactly one more: the sounds asked for while the switch was off are dropped, not played
    // late.
    EXPECT_EQ(tw.Audio().Plays().size(), musicPlays + 1);
}

TEST_F(AudioSettingsTest, MusicToggleStopsAndRestartsTheLoopAndPagesOpenInTheBrowser) {
    SettingUI* ui = MakePanel();
    ui->Owner()->SetActive(true);
    // No key is stored in this test, and a missing key counts as on.
    EXPECT_TRUE(tw.Audio().IsPlaying(AudioManager::kMusic));
    ui->musicOnBtn->button->Click();
    EXPECT_EQ(tw.Store().GetInt("is_music_on", -1), 0);
    EXPECT_FALSE(tw.Audio().IsPlaying(AudioManager::kMusic));
    ui->musicOnBtn->button->Click();
    EXPECT_TRUE(tw.Audio().IsPlaying(AudioManager::kMusic));

    ui->OnClickPrivacyBtn();
    ui->OnClickServiceBtn();  // no address set: nothing opens
    EXPECT_EQ(tw.Urls().Opened(), std::vector<std::string>{"https://example.org/privacy"});
    ui->OnClickClose();
    EXPECT_EQ(tw.Audio().PlayingClip(AudioManager::kUi), "ui_click");
}

TEST(ImageProgressBar, WidthIsFullLengthTimesProgressAndHeightStays) {
    testing::TestWorld tw;
    GameObject* o = tw.GetWorld().CreateObject("bar");
    RectTransform::Of(*o).SetSize({100, 7});
    auto* bar = o->AddComponent<ImageProgressBar>();
    // The order matters: after 0 the width is 0, so the 100 that follows shows that the full
    // length is remembered and not read back from the object. 1.25 gives 125, so progress above 1
    // is not cut off.
    for (float p : {0.5f, 0.0f, 1.0f, 1.25f}) {
        bar->SetProgress(p);
        EXPECT_FLOAT_EQ(RectTransform::Of(*o).Width(), 100 * p);
        EXPECT_FLOAT_EQ(RectTransform::Of(*o).Height(), 7);
        EXPECT_FLOAT_EQ(bar->Progress(), p);
    }
}

}  // namespace
}  // namespace snackboard
