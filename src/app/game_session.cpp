// Session set-up: folders, settings, real services, scene.
#include "app/game_session.h"

#include <random>

#include "app/guest_templates.h"
#include "app/scene_builder.h"
#include "core/game_root.h"
#include "engine/file_system.h"
#include "engine/game_object.h"
#include "engine/headless_url_opener.h"
#include "engine/log.h"
#include "engine/null_audio_backend.h"
#include "engine/resource_registry.h"
#include "engine/service_setup.h"
#include "engine/sqlite_key_value_store.h"
#include "engine/system_url_opener.h"
#include "engine/system_wall_clock.h"
#include "sdk/ads_manager.h"
#include "sdk/analytics.h"
#include "sdk/json_lines_analytics_sink.h"
#include "sdk/sdk_bridges.h"
#include "sdk/sdk_java.h"
#include "util/fun.h"

namespace snackboard {

namespace {

std::chrono::milliseconds Millis(float seconds) {
    return std::chrono::milliseconds(static_cast<int64_t>(seconds * 1000.0f));
}

}  // namespace

GameSession::GameSession(const RunOptions& options, std::optional<GameSettings> readSettings) {
    folders = ResolveFolders(options.folders);
    folders.throwawayData = options.throwawayData;
    // The rigs parse on workers while the store opens and the sprites are listed.
    PreloadGuestRigs(FileSystem::Join(folders.streamingAssetsPath, "rigs"));
    for (const std::string& dir : {folders.persistentDataPath, folders.temporaryCachePath}) {
        FileResult made = FileSystem::CreateDirectories(dir);
        if (!made.ok) Log::Warning("folder not available: {}", made.error);
    }
    // A run killed mid-write leaves its temporary files behind; nothing of this run is written yet.
    for (const std::string& dir : {folders.persistentDataPath, folders.persistentDataPath + "/download"}) {
        FileSystem::RemoveStaleTemporaryFiles(dir);
    }
    settings = readSettings ? std::move(*readSettings) : LoadGameSettings(folders, options.settings);
    seed = options.seed ? *options.seed : std::random_device{}();

    world = std::make_unique<World>();
    // Start from the headless set and put the real ones in where the desktop has them.
    InstallHeadlessServices(*world, seed);
    Services& s = world->services;
    s.store = SqliteKeyValueStore::Open(FileSystem::Join(folders.persistentDataPath, "prefs.sqlite"),
                                       options.throwawayData ? SqliteKeyValueStore::Durability::Throwaway
                                                             : SqliteKeyValueStore::Durability::PowerCut);
    static_cast<NullAudioBackend&>(*s.audio).SetAcceptAnyClip(true);  // until a real backend replaces it
    s.clock = std::make_shared<SystemWallClock>();
    Fun::Initialise(DateTime::FromLocal(s.clock->Now()));
    // Only a window has somebody to read the page; elsewhere the link is logged.
    if (options.headless) {
        s.urls = std::make_shared<HeadlessUrlOpener>();
    } else {
        s.urls = std::make_shared<SystemUrlOpener>();
    }
    s.folders = std::make_shared<Folders>(folders);
    s.resources->LoadSpriteFolder(FileSystem::Join(folders.streamingAssetsPath, "sprites"));

    // The native SDK bridges: no Java on the desktop, so what the game sends goes to analytics.jsonl.
    SdkJava::Bind(s.java);
    // Only a script reads back what was sent; other runs keep no copy in memory.
    analyticsSink = std::make_shared<JsonLinesAnalyticsSink>(
        FileSystem::Join(folders.persistentDataPath, JsonLinesAnalyticsSink::kFileName), s.clock,
        options.scriptPath.empty() ? 0 : JsonLinesAnalyticsSink::kTrailLimit);
    Lumakit::Analytics::SetSink(analyticsSink);
    RegisterSdkBridges();

    root = BuildScene(*world, folders.streamingAssetsPath, settings);
    if (GameObject* strip = world->Find("DebugStrip"); strip && options.debug) strip->SetActive(true);
    // The SDK addresses its advertising messages to this object by name.
    world->CreateObject("AdsManager")->AddComponent<Lumakit::AdsManager>();
    if (root) {
        root->net_url = settings.configUrl;
        root->analyticsAppId = settings.analyticsAppId;
        root->cacheFolder = folders.persistentDataPath + "/download/";
        root->packagedFolder = folders.streamingAssetsPath + "/tables";
        root->tableRequestOptions.connectTimeout = Millis(settings.tableConnectTimeout);
        root->tableRequestOptions.totalTimeout = Millis(settings.tableTotalTimeout);
    }
}

GameSession::~GameSession() {
    Lumakit::Analytics::SetSink(nullptr);
    SdkJava::Bind(nullptr);
}

void GameSession::Shutdown() {
    if (root && !root->FlushSavedGame()) Log::Error("the saved game could not be written on exit");
    if (world && world->services.store && !world->services.store->Save()) {
        Log::Error("settings and progress could not be saved on exit");
    }
}

}  // namespace snackboard
