// GuestFixture: a counter with the real guest templates and rigs, a sleeping game controller, sound and eaten-stage
// pictures.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/game_root.h"
#include "engine/box_area.h"
#include "engine/image.h"
#include "engine/kinematic_body.h"
#include "engine/resource_registry.h"
#include "engine/skeleton_animation.h"
#include "engine/skeleton_data.h"
#include "engine/world.h"
#include "guests/ani_name.h"
#include "guests/guest_controller.h"
#include "guests/guest_root.h"
#include "pieces/audio_manager.h"
#include "pieces/food_item.h"
#include "pieces/res_mgr.h"
#include "scene/guest_templates.h"
#include "support/make_sprite.h"
#include "support/test_world.h"

namespace snackboard::testing {

inline const std::vector<std::string> kGuestRigs = {"bear", "cat", "rabbit", "fox", "panda", "frog", "owl", "pig"};

inline std::shared_ptr<const SkeletonData> GuestRig(const std::string& name) {
    static std::map<std::string, std::shared_ptr<const SkeletonData>> rigs;
    auto& rig = rigs[name];
    if (!rig) rig = SkeletonData::Load(std::string(SNACKBOARD_ASSETS_DIR) + "/rigs/" + name + ".json");
    return rig;
}

inline GuestInfo General(int id, const std::string& rig = "bear") {
    GuestInfo g;
    g.id = id;
    g.path = "guests/" + rig;
    return g;
}

inline GuestInfo Special(int id, int cd, int time, int addition = 0, const std::string& rig = "owl") {
    GuestInfo g = General(id, rig);
    g.type = 1;
    g.cd = cd;
    g.time = time;
    g.addition = addition;
    return g;
}

inline FoodInfo Food(int type, int level, int chewNum = 1, int chewType = 1) {
    FoodInfo f;
    f.type = type;
    f.level = level;
    f.chewNum = chewNum;
    f.chewType = chewType;
    return f;
}

// One counter in its own world; tests that compare runs make several.
class GuestScene {
public:
    explicit GuestScene(uint64_t seed = 1) : tw(seed) {
        World& w = world();
        tw.Audio().SetAcceptAnyClip(true);
        audio = w.CreateObject("AudioManager")->AddComponent<AudioManager>();
        for (const char* clip : {"squish", "chew", "crunch", "munch", "slurp", "swallow", "yum", "yuck", "spicy", "icy",
                                 "burp", "refuse", "hungry", "huff", "hello"}) {
            audio->clips.push_back(clip);
        }
        // Eaten stages 1 to 5 of food 0_1; food 0_2 lacks stage 3.
        for (int stage = 1; stage <= 5; ++stage) {
            pictures.AddSprite(MakeSprite("food0_1_" + std::to_string(stage), 100 + stage, 100));
            if (stage != 3) pictures.AddSprite(MakeSprite("food0_2_" + std::to_string(stage), 100 + stage, 100));
        }
        pictures.AddSprite(MakeSprite("food0_1", 160, 160));
        res = w.CreateObject("ResMgr")->AddComponent<ResMgr>();
        res->FillFrom(pictures);
        for (const std::string& rig : kGuestRigs) {
            if (!BuildGuestTemplate(w, rig, GuestRig(rig))) ADD_FAILURE() << "no rig " << rig;
        }

        // The controller sleeps: its start-up never runs, the tests set what the guests read.
        GameObject* gameObject = w.CreateObject("GameRoot");
        gameObject->SetActive(false);
        game = gameObject->AddComponent<GameRoot>();
        game->isGameReady = true;
        GameObject* counter = w.CreateObject("Counter");
        counter->SetPosition({0, 0.9f, 0});
        guests = w.CreateObject("GuestRoot", counter)->AddComponent<GuestRoot>();
        guests->onEnterEndCallback = [this] { ++entered; };
        guests->onEatEndCallback = [this] { ++ateAll; };
    }

    World& world() { return tw.GetWorld(); }

    // Level rows: each row lists the guest ids that level unlocks.
    void Levels(const std::vector<std::vector<int>>& rows) {
        game->levelInfoList.clear();
        for (const auto& ids : rows) {
            PlayerLevelInfo level;
            level.levelupExp = 10;
            level.unlockClientID = ids;
            game->levelInfoList.push_back(level);
        }
    }
    void SetPlayerLevel(int level) { tw.Store().SetInt("merged_player_level", level); }

    void Start(const std::vector<GuestInfo>& table) { guests->Init(game, table); }

    GuestController* Guest() { return guests->curGuest.Get(); }
    int GuestId() { return Guest() ? Guest()->mGuestInfo.id : -1; }

    // Steps until the current guest has walked in and its state routine runs.
    bool WalkIn() {
        return tw.RunUntil([this] { return Guest() && !guests->isEntering && Guest()->mGuest; }, 400);
    }
    // Sends the present guest away and waits for the next one to walk in; the next guest's id, or -1.
    int NextGuest() {
        GuestController* leaving = Guest();
        if (!leaving) return -1;
        leaving->ExitGuest();
        Ref<GuestController> was(leaving);
        if (!tw.RunUntil([&] { return !was; }, 400)) return -1;
        if (!Guest()) return -1;
        return WalkIn() ? GuestId() : -1;
    }
    std::vector<int> Visits(int departures) {
        std::vector<int> ids;
        for (int i = 0; i < departures; ++i) ids.push_back(NextGuest());
        return ids;
    }

    std::vector<int> Ids(const std::vector<const GuestInfo*>& list) {
        std::vector<int> ids;
        for (const GuestInfo* g : list) ids.push_back(g->id);
        return ids;
    }

    // A board piece as the board makes it: picture, request mark, area and body.
    FoodItem* MakeFood(const FoodInfo& info) {
        GameObject* piece = world().CreateObject("0_0");
        piece->SetPosition({-3.45f, -1.75f, 0});
        auto* food = piece->AddComponent<FoodItem>();
        food->info = info;
        food->canvas = piece;
        piece->SetSortingOrder(1);  // a resting piece on row 0
        GameObject* img = world().CreateObject("FoodImg", piece);
        food->foodImg = img->AddComponent<Image>();
        food->foodImg->SetSprite(pictures.FindSprite("food0_1"));
        food->reqOKIcon = world().CreateObject("ReqOKIcon", piece)->AddComponent<Image>();
        piece->AddComponent<BoxArea>()->SetSize({1.6f, 1.6f});
        piece->AddComponent<KinematicBody>();
        return food;
    }

    // Clips played on the guest channel, in order.
    std::vector<std::string> GuestSounds() {
        std::vector<std::string> clips;
        for (const auto& play : tw.Audio().Plays()) {
            if (play.channel == AudioManager::kGuest) clips.push_back(play.clip);
        }
        return clips;
    }
    std::string Playing() { return Guest() && Guest()->rigAnim ? Guest()->rigAnim->CurrentAnimation() : ""; }

    ResourceRegistry pictures;  // outlives the world, whose images point into it
    TestWorld tw;
    AudioManager* audio = nullptr;
    ResMgr* res = nullptr;
    GameRoot* game = nullptr;
    GuestRoot* guests = nullptr;
    int entered = 0;
    int ateAll = 0;
};

class GuestFixture : public ::testing::Test, public GuestScene {};

}  // namespace snackboard::testing
