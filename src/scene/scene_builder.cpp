// Scene wiring: what a scene file does for the game's components — which object carries what, and who points where.
#include "scene/scene_builder.h"

#include <algorithm>
#include <filesystem>

#include "config/game_settings.h"
#include "core/game_layers.h"
#include "core/game_root.h"
#include "engine/box_area.h"
#include "engine/button.h"
#include "engine/camera.h"
#include "engine/file_system.h"
#include "engine/image.h"
#include "engine/log.h"
#include "engine/sequence.h"
#include "engine/skeleton_animation.h"
#include "engine/skeleton_data.h"
#include "engine/text.h"
#include "engine/tween_manager.h"
#include "engine/ui_animation.h"
#include "engine/ui_event_system.h"
#include "engine/world.h"
#include "guests/guest_root.h"
#include "guests/special_guest_badge.h"
#include "pieces/audio_manager.h"
#include "pieces/back_key_router.h"
#include "pieces/checker.h"
#include "pieces/food_item.h"
#include "pieces/image_progress_bar.h"
#include "pieces/level_up_banner.h"
#include "pieces/res_mgr.h"
#include "pieces/setting_ui.h"
#include "pieces/speech_bubble.h"
#include "pieces/toggle_button.h"
#include "scene/guest_templates.h"
#include "scene/kitchen_wiring.h"
#include "scene/layout_loader.h"
#include "scene/scene_lookup.h"
#include "scene/verify_wiring.h"
#include "util/localization.h"
#include "util/store_keys.h"
#include "verify/anti_addiction_mgr.h"
#include "verify/certifiction_panel.h"
#include "verify/warning_panel.h"

namespace snackboard {

namespace {

// The file names (without extension) of one folder, sorted.
std::vector<std::string> NamesIn(const std::string& folder, const std::string& extension) {
    std::vector<std::string> names;
    std::error_code ec;
    // With the error code passed in, a folder that cannot be opened gives an empty list and a
    // warning instead of an exception. The file system promises no order, hence the sort below.
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
        if (entry.path().extension() == extension) names.push_back(entry.path().stem().string());
    }
    if (ec) Log::Warning("scene: cannot list {}: {}", folder, ec.message());
    std::sort(names.begin(), names.end());
    return names;
}

// Runs after the layout has registered the template, and does nothing without it. Each child is
// looked up on its own, so one that is absent leaves just its own field unset.
void WireCellTemplate(World& world) {
    GameObject* cell = world.FindTemplate("prefabs/checker");
    if (!cell) return;
    auto* checker = cell->AddComponent<Checker>();
    checker->unlockCoin = cell->Find("UnlockCoin");
    checker->unlockLevel = cell->Find("UnlockLevel");
    if (GameObject* lock = cell->Find("Lock")) checker->lockImg = lock->GetComponent<Image>();
    if (GameObject* t = cell->Find("UnlockCoin/UnlockCoinTxt")) checker->unlockCoinTxt = t->GetComponent<Text>();
    if (GameObject* t = cell->Find("UnlockLevel/UnlockLevelTxt")) checker->unlockLevelTxt = t->GetComponent<Text>();
    // The button sits inside the coin prompt, so it can only be pressed while the price shows.
    if (GameObject* b = cell->Find("UnlockCoin/UnlockButton")) checker->unlockButton = b->GetComponent<Button>();
    checker->dropMark = cell->Find("DropMark");
    if (GameObject* glow = cell->Find("Lock/SaleGlow")) checker->saleGlow = glow->GetComponent<Image>();
}

void WireFoodTemplate(World& world) {
    GameObject* piece = world.FindTemplate("prefabs/food_item");
    if (!piece) return;
    auto* food = piece->AddComponent<FoodItem>();
    // Gives null both for a missing child and for a child without an Image, so the fields below
    // can be assigned without further tests.
    auto image = [piece](const char* name) -> Image* {
        GameObject* child = piece->Find(name);
        return child ? child->GetComponent<Image>() : nullptr;
    };
    food->foodImg = image("FoodImg");
    food->fullLevelIcon = image("FullLevelIcon");
    food->reqOKIcon = image("ReqOKIcon");
    food->tutorialImg = image("TutorialImg");
    food->shadowImg = image("Shadow");
    // These two are kept as whole objects, while the neighbouring fields point at the Image on the
    // child.
    food->mergeGlow = piece->Find("MergeGlow");
    food->dropMark = piece->Find("DropMark");
    food->sparkleImg = image("Sparkle");
}

// Without the panel nothing here is wired, the top bar's settings button included. The toggles and
// addresses are set directly; everything else runs later, through button listeners.
void WireSettings(World& world, GameRoot* root, const GameSettings& settings) {
    GameObject* panel = SceneObject(world, "SettingsPanel");
    if (!panel) return;
    auto* ui = panel->AddComponent<SettingUI>();
    ui->privacyPolicyUrl = settings.privacyPolicyUrl;
    ui->termsOfServiceUrl = settings.termsOfServiceUrl;
    // Capturing by reference is fine for this helper because it is used only before the function
    // returns. The listeners further down are kept by their buttons, so they must capture by
    // value.
    auto makeToggle = [&](const std::string& path, const char* key) -> ToggleButton* {
        GameObject* object = SceneObject(world, path);
        if (!object) return nullptr;
        auto* toggle = object->AddComponent<ToggleButton>();
        toggle->saveKay = key;
        toggle->on = object->Find("On");
        toggle->off = object->Find("Off");
        return toggle;
    };
    ui->soundOnBtn = makeToggle("SettingsPanel/Panel/SoundToggle", keys::kSoundOn.name);
    ui->musicOnBtn = makeToggle("SettingsPanel/Panel/MusicToggle", keys::kMusicOn.name);

    // The listeners can run long after this call, so they hold Refs and test them on each press
    // instead of keeping raw pointers.
    Ref<GameObject> panelRef(panel);
    Ref<SettingUI> uiRef(ui);
    Ref<GameRoot> rootRef(root);
    if (auto* open = SceneComponent<Button>(world, "TopBar/SettingsButton")) {
        open->AddListener([rootRef, panelRef] {
            // Opening needs both: with the panel gone, isSettingShow would otherwise say that
            // settings are open when nothing is on screen.
            if (!rootRef || !panelRef) return;
            rootRef->OnClickSettingBtn();
            panelRef->SetActive(true);
            rootRef->isSettingShow = true;
        });
    }
    // One routine serves both ways of closing, so they cannot drift apart. The UI is told first,
    // while its panel is still active. Each Ref is tested separately, so a missing one does not
    // keep the flag from being cleared.
    auto closePanel = [rootRef, panelRef, uiRef] {
        if (uiRef) uiRef->OnClickClose();
        if (panelRef) panelRef->SetActive(false);
        if (rootRef) rootRef->isSettingShow = false;
    };
    if (auto* close = SceneComponent<Button>(world, "SettingsPanel/Panel/CloseButton")) close->AddListener(closePanel);
    // A tap beside the panel closes it too; the panel's own picture takes the taps on it.
    if (auto* outside = SceneComponent<Button>(world, "SettingsPanel/Dimmer")) outside->AddListener(closePanel);
    if (auto* language = SceneComponent<Button>(world, "SettingsPanel/Panel/LanguageButton")) {
        language->AddListener([uiRef] {
            if (uiRef) uiRef->OnClickLanguageBtn();
        });
    }
    if (auto* privacy = SceneComponent<Button>(world, "SettingsPanel/Panel/PrivacyButton")) {
        privacy->AddListener([uiRef] {
            if (uiRef) uiRef->OnClickPrivacyBtn();
        });
    }
    if (auto* terms = SceneComponent<Button>(world, "SettingsPanel/Panel/TermsButton")) {
        terms->AddListener([uiRef] {
            if (uiRef) uiRef->OnClickServiceBtn();
        });
    }
}

// A counter icon answers each arriving coin or star with a short bounce (it stays visible, unlike
// the built-in popup, which grows from nothing).
void GiveBouncePopup(GameObject* icon) {
    if (!icon) return;
    // The layout may already have added a UiAnimation through "anim", so that one is reused and a
    // second is added only when there is none.
    auto* anim = icon->GetComponent<UiAnimation>();
    if (!anim) anim = icon->AddComponent<UiAnimation>();
    anim->SetState(
        "Popup",
        [](GameObject& owner, TweenManager& tweens) -> TweenHandle {
            // The resting scale is read when the sequence is made, not when the scene is wired.
            // From a scale of 1 the icon grows to 1.25 in 0.08 s, then returns in 0.14 s, dipping
            // slightly below 1 on the way because of OutBack.
            Vec3 rest = owner.LocalScale();
            return tweens.CreateSequence()
                .Append(tweens.Scale(&owner, rest * 1.25f, 0.08f))
                .Append(tweens.Scale(&owner, rest, 0.14f).SetEase(Ease::OutBack));
        },
        UiAnimation::kScale);
}

// The back key: a verification notice, then the settings panel, then the question before quitting.
void WireBackKey(World& world, GameRoot* root) {
    auto* router = world.CreateObject("BackKey")->AddComponent<BackKeyRouter>();
    router->quitPanel = SceneObject(world, "QuitPanel");
    Ref<BackKeyRouter> routerRef(router);
    if (auto* quit = SceneComponent<Button>(world, "QuitPanel/Card/QuitButton")) {
        quit->AddListener([routerRef] {
            if (routerRef) routerRef->ConfirmQuit();
        });
    }
    // Tapping beside the card counts as cancelling, just like the button.
    for (const char* path : {"QuitPanel/Card/CancelButton", "QuitPanel/Dimmer"}) {
        if (auto* cancel = SceneComponent<Button>(world, path)) {
            cancel->AddListener([routerRef] {
                if (routerRef) routerRef->CancelQuit();
            });
        }
    }
    // Each closer returns true when it has dealt with the key and false to pass it on, so the
    // order of the two push_back calls is the order of priority. The manager is looked up at each
    // press, as WireVerification runs after this function.
    router->closers.push_back([] {
        AntiAddictionMgr* mgr = AntiAddictionMgr::Ins.Get();
        if (!mgr) return false;
        // An open warning goes first. If it has no WarningPanel component, control falls through
        // to the certification panel below.
        if (mgr->warning && mgr->warning->ActiveInHierarchy()) {
            if (auto* warning = mgr->warning->GetComponent<WarningPanel>()) {
                warning->HidePanel();
                return true;
            }
        }
        CertifictionPanel* panel = mgr->Panel();
        // Being visible is not enough: the key counts as handled only if CloseNotice says so.
        return panel && panel->Owner()->ActiveInHierarchy() && panel->CloseNotice();
    });
    Ref<GameRoot> rootRef(root);
    GameObject* settingsPanel = world.Find("SettingsPanel");
    Ref<GameObject> settingsRef(settingsPanel);
    Button* close = SceneComponent<Button>(world, "SettingsPanel/Panel/CloseButton");
    Ref<Button> closeRef(close);
    // Presses the real close button rather than hiding the panel, so closePanel from WireSettings
    // runs in full and isSettingShow is cleared too.
    router->closers.push_back([settingsRef, closeRef] {
        if (!settingsRef || !settingsRef->ActiveSelf() || !closeRef) return false;
        closeRef->Click();
        return true;
    });
}

// Binds the buttons whether or not the strip is shown; showing it is not decided here.
void WireDebugStrip(World& world, GameRoot* root) {
    Ref<GameRoot> rootRef(root);
    if (auto* reset = SceneComponent<Button>(world, "DebugStrip/ResetButton")) {
        reset->AddListener([rootRef] {
            if (rootRef) rootRef->OnClickResetBtn();
        });
    }
    if (auto* debug = SceneComponent<Button>(world, "DebugStrip/DebugButton")) {
        debug->AddListener([rootRef] {
            if (rootRef) rootRef->OnClickDebugBtn();
        });
    }
}

}  // namespace

// Order matters throughout: layers and strings come before the layout, the layout before every
// lookup by path, and the templates' components before GameRoot takes hold of them. Returns null
// when the layout fails to load, and the objects created up to then remain in the world.
GameRoot* BuildScene(World& world, const std::string& assetsDir, const GameSettings& settings) {
    world.CreateObject("Main Camera")->AddComponent<Camera>();
    world.CreateObject("EventSystem")->AddComponent<UiEventSystem>();
    auto* audio = world.CreateObject("AudioManager")->AddComponent<AudioManager>();
    audio->clips = NamesIn(FileSystem::Join(assetsDir, "sounds"), ".ogg");

    // Before the layout, so keyed labels find their words as they are made.
    auto* localization = world.CreateObject("Localization")->AddComponent<Localization>();
    // A missing string table is logged but does not stop the build, unlike a missing layout.
    if (ReadResult strings = FileSystem::ReadFile(FileSystem::Join(assetsDir, "strings.json")); strings.ok) {
        localization->table.Load(strings.bytes, "strings.json");
    } else {
        Log::Error("strings: {}; every text shows as its key", strings.error);
    }

    // Layout areas name their layer by text, so the layers have to be registered before the file
    // is read.
    GameLayers::Register();
    LayoutLoader layout(world);
    if (!layout.LoadFile(FileSystem::Join(assetsDir, "scene/layout.json"))) return nullptr;
    BuildGuestTemplates(world, FileSystem::Join(assetsDir, "rigs"));
    WireCellTemplate(world);
    WireFoodTemplate(world);
    world.CreateObject("ResMgr")->AddComponent<ResMgr>()->FillFrom(*world.services.resources);

    // From here on root's fields are filled by path from the finished layout. A path in the layout
    // and its string here must change together.
    auto* root = world.CreateObject("GameRoot")->AddComponent<GameRoot>();
    root->splash = SceneObject(world, "Splash");
    root->progressImg = SceneComponent<Image>(world, "Splash/ProgressBack/ProgressFill");
    root->progressText = SceneComponent<Text>(world, "Splash/ProgressText");
    root->coinFlyPivot = SceneObject(world, "Counter/Canvas/CoinFlyPivot");
    root->expFlyPivot = SceneObject(world, "Counter/Canvas/ExpFlyPivot");
    if (GameObject* fill = SceneObject(world, "TopBar/ExpBar/ExpFill")) {
        auto* bar = fill->AddComponent<ImageProgressBar>();
        bar->fullLength = 2.6f;
        root->expProgressBar = bar;
    }
    root->coinIcon = SceneObject(world, "TopBar/CoinLabel/CoinIcon");
    root->expIcon = SceneObject(world, "TopBar/ExpIcon");
    // The icon may be missing, in which case null is passed on and GiveBouncePopup returns at
    // once.
    GiveBouncePopup(root->coinIcon.Get());
    GiveBouncePopup(root->expIcon.Get());
    root->coinPrefab = world.FindTemplate("prefabs/coin_fly");
    root->expPrefab = world.FindTemplate("prefabs/exp_fly");
    root->recycleCoin = SceneObject(world, "BottomBar/RecycleBin/RecycleCoin");
    root->recycleCoinText = SceneComponent<Text>(world, "BottomBar/RecycleBin/RecycleCoin/RecycleCoinText");
    root->coinTxt = SceneComponent<Text>(world, "TopBar/CoinLabel/CoinText");
    root->playerLevelTxt = SceneComponent<Text>(world, "TopBar/LevelBadge/PlayerLevelText");
    root->expUpdateTxt = SceneComponent<Text>(world, "TopBar/ExpBar/ExpUpdateText");
    root->recycleCollider = SceneComponent<BoxArea>(world, "BottomBar/RecycleBin");
    root->foodItemPrefab = world.FindTemplate("prefabs/food_item");
    // The slot template is only pointed at here; its RequestItem is added later, by WireKitchen,
    // to this same template object.
    root->requestItemPrefab = world.FindTemplate("prefabs/request_item");
    root->checkerPrefab = world.FindTemplate("prefabs/checker");
    // The number in the name is the index in the array, running from Container_0 to rows * columns
    // - 1. A layout with fewer containers leaves gaps at their own positions and does not shift
    // the others.
    for (int i = 0; i < GameRoot::rows * GameRoot::columns; ++i) {
        root->foodContainers[i] = SceneObject(world, "Board/Container_" + std::to_string(i));
    }
    // Finds the camera created at the top of this function.
    root->mainCamera = Camera::Main(world);
    root->canvas = SceneObject(world, "Counter/Canvas");
    if (GameObject* banner = SceneObject(world, "LevelUpBanner")) {
        auto* levelUp = banner->AddComponent<LevelUpBanner>();
        // Paths are relative to the banner, and null comes back for a missing child as well as for
        // one without a Text.
        auto text = [banner](const char* path) -> Text* {
            GameObject* o = banner->Find(path);
            return o ? o->GetComponent<Text>() : nullptr;
        };
        levelUp->title = text("Title");
        levelUp->badge = banner->Find("Badge");
        levelUp->badgeLevel = text("Badge/Level");
        levelUp->guestRow = banner->Find("GuestRow");
        if (GameObject* face = banner->Find("GuestRow/Face")) levelUp->guestFace = face->GetComponent<Image>();
        levelUp->guestLabel = text("GuestRow/Label");
        levelUp->cellRow = banner->Find("CellRow");
        levelUp->cellLabel = text("CellRow/Label");
        root->levelUpBanner = levelUp;
    }
    if (GameObject* bubble = SceneObject(world, "Counter/Canvas/ChewBubble")) {
        auto* chew = bubble->AddComponent<SpeechBubble>();
        if (GameObject* label = bubble->Find("Label")) chew->label = label->GetComponent<Text>();
        root->chewBubble = chew;
    }
    // The badge points at the GuestRoot on the same object, so that component is added first.
    // Without the object, neither exists and mGuestRoot is left unset.
    if (GameObject* guests = SceneObject(world, "Counter/GuestRoot")) {
        root->mGuestRoot = guests->AddComponent<GuestRoot>();
        auto* special = guests->AddComponent<SpecialGuestBadge>();
        special->guests = root->mGuestRoot;
        special->badge = SceneObject(world, "Counter/Canvas/SpecialBadge");
        special->dotParent = SceneObject(world, "Counter/Canvas/SpecialBadge/Dots");
        special->bonusText = SceneComponent<Text>(world, "Counter/Canvas/SpecialBadge/BonusText");
    }
    Ref<GameRoot> refreshRoot(root);
    localization->onLanguageChanged.push_back([refreshRoot] {
        // Before the board is up there is nothing written in words, and nothing to save.
        if (refreshRoot && refreshRoot->startupState == StartupState::Running) refreshRoot->UpdateUI();
    });
    // These come last because they bind listeners to layout objects and to root, which must both
    // exist by now. WireKitchen also fills root's two remaining bars, so root is complete only
    // when this block has run.
    WireSettings(world, root, settings);
    WireDebugStrip(world, root);
    WireBackKey(world, root);
    WireKitchen(world, root);
    WireVerification(world, root, settings);
    return root;
}

}  // namespace snackboard
