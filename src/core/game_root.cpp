// GameRoot: start-up sequence, table parsers' glue, buttons and the delayed call.
#include "core/game_root.h"

#include <fmt/format.h>

#include "config/table_parsers.h"
#include "core/game_keys.h"
#include "engine/camera.h"
#include "engine/date_time_format.h"
#include "engine/box_area.h"
#include "engine/game_object.h"
#include "engine/image.h"
#include "engine/key_value_store.h"
#include "engine/log.h"
#include "engine/text.h"
#include "engine/wall_clock.h"
#include "engine/world.h"
#include "pieces/audio_manager.h"
#include "guests/guest_root.h"
#include "kitchen/purchase_bar.h"
#include "kitchen/request_bar.h"
#include "pieces/checker.h"
#include "pieces/image_progress_bar.h"
#include "sdk/bridge_registry.h"
#include "sdk/tga_event.h"

namespace snackboard {

void GameRoot::Start() { StartRoutine(StartupRoutine()); }

void GameRoot::VisitRefs(RefRemapper& remap) {
    remap(splash)(progressImg)(progressText)(coinFlyPivot)(expFlyPivot)(expProgressBar)(purchaseBar);
    remap(coinIcon)(expIcon)(coinPrefab)(expPrefab)(recycleCoin)(recycleCoinText)(coinTxt);
    remap(playerLevelTxt)(expUpdateTxt)(recycleCollider)(requestBar)(foodItemPrefab)(mGuestRoot);
    remap(requestItemPrefab)(checkerPrefab)(mainCamera)(canvas)(hitRb)(hitCollier)(draggingFood);
    for (auto& c : foodContainers) remap(c);
    for (auto& row : foodItems)
        for (auto& item : row) remap(item);
    for (auto& row : checkerItems)
        for (auto& item : row) remap(item);
}

RemoteFileLoader& GameRoot::Loader() {
    if (!loader) {
        RemoteFileLoaderConfig config;
        config.baseUrl = net_url;
        config.cacheFolder = cacheFolder;
        config.packagedFolder = packagedFolder;
        config.hostOptions = tableRequestOptions;
        loader = std::make_shared<RemoteFileLoader>(GetWorld().services.web, config);
    }
    return *loader;
}

std::string GameRoot::CachePath(const std::string& loadName) { return Loader().CachePath(loadName); }

Routine GameRoot::LoadRemoteFile(std::string remoteFileName, bool local,
                                 std::function<bool(const std::string&)> callback) {
    std::string name = remoteFileName;
    RemoteFileLoader::DoneCallback done = [this, name](TableSource source) {
        tableSources[name] = source;
        if (source == TableSource::Failed) ShowLoadError(name);
    };
    Routine load = Loader().Load(remoteFileName, local, std::move(callback), std::move(done));
    co_await std::move(load);
}

Routine GameRoot::LoadGuestTable() {
    std::string name{kGuestInfoFile};
    RemoteFileLoader::TextCallback parse = [this](const std::string& t) { return ParseGuestInfoFile(t); };
    RemoteFileLoader::DoneCallback done = [this, name](TableSource source) {
        tableSources[name] = source;
        if (source == TableSource::Failed) ShowLoadError(name);
    };
    Routine load = Loader().Load(name, false, std::move(parse), std::move(done),
                                 [this] { return foodTableParsed || !loadError.empty(); });
    co_await std::move(load);
}

GameObject* GameRoot::RequestBarParent() const {
    auto* bar = static_cast<Component*>(requestBar.RawObject());
    return bar ? bar->Owner()->Parent() : nullptr;
}

void GameRoot::ShowLoadError(const std::string& table) {
    if (!loadError.empty()) return;
    loadError = table;
    startupState = StartupState::Failed;
    Log::Error("start-up stopped: the table {} could not be loaded", table);
    if (progressText) progressText->SetText(fmt::format("Could not load {}", table));
}

namespace {

template <typename Record>
bool Take(const ParseResult<Record>& result, std::vector<Record>& list, int& remainCount) {
    if (!result.Ok()) {
        LogParseFailure(*result.error);
        return false;
    }
    list = result.records;
    --remainCount;
    return true;
}

}  // namespace

bool GameRoot::ParseRequestFile(const std::string& data) {
    return Take(ParseRequestTable(data), requestInfoList, remainCount);
}

bool GameRoot::ParseFoodInfoFile(const std::string& data) {
    bool ok = Take(ParseFoodTable(data), foodInfoList, remainCount);
    if (ok) foodTableParsed = true;
    return ok;
}

bool GameRoot::ParseLevelInfoFile(const std::string& data) {
    return Take(ParseLevelTable(data), levelInfoList, remainCount);
}

bool GameRoot::ParseKitchenInfoList(const std::string& data) {
    return Take(ParseKitchenTable(data), kitchenInfoList, remainCount);
}

bool GameRoot::ParseCheckerboardInfoFile(const std::string& data) {
    std::vector<CheckerInfo> records;
    if (!Take(ParseCheckerTable(data), records, remainCount)) return false;
    checkerInfoList.clear();
    for (const CheckerInfo& record : records) checkerInfoList.push_back(std::make_shared<CheckerInfo>(record));
    return true;
}

bool GameRoot::ParseGuestInfoFile(const std::string& data) {
    return Take(ParseGuestTable(data, foodInfoList), guestInfoList, remainCount);
}

bool GameRoot::getGuestFood(const FoodInfo& item, const std::string& info) const {
    return snackboard::getGuestFood(item, info).value_or(false);
}

Routine GameRoot::StartupRoutine() {
    World& world = GetWorld();
    world.time.targetFrameRate = 60;
    if (splash) splash->SetActive(true);
    if (requestBar) canvas = RequestBarParent();
    if (!mainCamera) mainCamera = Camera::Main(world);
    startupState = StartupState::LoadingTables;
    remainCount = 6;

    StartRoutine(LoadRemoteFile(std::string(kRequestInfoFile), false, [this](const std::string& t) { return ParseRequestFile(t); }));
    StartRoutine(LoadRemoteFile(std::string(kFoodInfoFile), false, [this](const std::string& t) { return ParseFoodInfoFile(t); }));
    StartRoutine(LoadRemoteFile(std::string(kPlayerLevelInfoFile), false, [this](const std::string& t) { return ParseLevelInfoFile(t); }));
    StartRoutine(LoadRemoteFile(std::string(kCheckerInfoFile), false, [this](const std::string& t) { return ParseCheckerboardInfoFile(t); }));
    StartRoutine(LoadGuestTable());
    StartRoutine(LoadRemoteFile(std::string(kKitchenInfoFile), false, [this](const std::string& t) { return ParseKitchenInfoList(t); }));

    WaitUntil tablesIn{[this] { return remainCount == 0 || !loadError.empty(); }};
    co_await tablesIn;
    if (!loadError.empty()) co_return;

    startupState = StartupState::Initialising;
    InitSDK();
    InitTutorial();

    startupState = StartupState::CountingSplash;
    for (int i = 0; i < kSplashFrames; ++i) {
        if (progressImg) progressImg->fillAmount = static_cast<float>(i) / 100.0f;
        if (progressText) progressText->SetText(std::to_string(i) + "%");
        splashFramesShown = i + 1;
        co_await NextFrame{};
    }
    if (splash) splash->SetActive(false);

    InitChecker();
    InitGuest();
    InitAudio();
    InitUI();
    UpdateUI();
    startupState = StartupState::Running;
    Log::Info("start-up finished: the game is running");
}

void GameRoot::InitSDK() {
    BridgeRegistry::Global().Call(kAnalyticsBridge, "InitShuShuSDK", {nlohmann::ordered_json(analyticsAppId)});
    KeyValueStore& store = *GetWorld().services.store;
    if (store.HasKey(keys::kFirstEnter)) return;
    TGAEvent::TrackUserUpdateProperty("in_date", FormatLocalDateTime(GetWorld().services.clock->Now()));
    store.SetString(keys::kFirstEnter, "true");
    store.Save();
}

void GameRoot::InitTutorial() {
    bool done = GetWorld().services.store->GetInt(keys::kTutorialShow.name, keys::kTutorialShow.defaultValue) != 0;
    isGameReady = done;
    isOpenMerge = done;
    isOpenClick = done;
}

void GameRoot::OnClickSettingBtn() {
    if (AudioManager* audio = AudioManager::Instance()) audio->PlaySoundByNameUI("ui_click");
}

void GameRoot::OnClickResetBtn() {
    KeyValueStore& store = *GetWorld().services.store;
    store.DeleteAll();
    store.Save();
    UpdateUI();
}

// Reads the saved game and drops it: a check that the file on disk still reads.
void GameRoot::OnClickDebugBtn() { (void)LoadGameState(); }

void GameRoot::InvokeExt(std::function<void()> callback, float delay) {
    // A tween, not a routine: it runs on whichever object is busy, and nothing cancels it.
    GetWorld()
        .tweens.FloatFromTo(0, 1, delay, [this](float v) { invokeExtValue = v; })
        .SetLink(this)
        .OnComplete([callback] {
            if (callback) callback();
        });
}

void GameRoot::InitGuest() {
    if (!mGuestRoot) return;
    mGuestRoot->Init(this, guestInfoList);
    Ref<GameRoot> self(this);
    mGuestRoot->onEnterEndCallback = [self] {
        if (self && self->requestBar) self->requestBar->Show();
    };
    mGuestRoot->onEatEndCallback = [self] {
        if (self) self->StartRoutine(self->DoFinishRequestRoutine());
    };
}

void GameRoot::InitAudio() {
    AudioManager* audio = AudioManager::Instance();
    if (!audio) return;
    KeyValueStore& store = *GetWorld().services.store;
    audio->soundOn = store.GetInt(keys::kSoundOn.name, keys::kSoundOn.defaultValue) > 0;
    audio->SetMusicOn(store.GetInt(keys::kMusicOn.name, keys::kMusicOn.defaultValue) > 0);
}
void GameRoot::InitUI() {
    if (requestBar) requestBar->Init(this);
    if (purchaseBar) purchaseBar->Init(this);
    if (expProgressBar) expProgressBar->SetProgress(GetProgressFromExp(Exp()));
    if (coinTxt) coinTxt->SetText(std::to_string(Coin()));
}

}  // namespace snackboard
