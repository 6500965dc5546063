// Session set-up: folders, settings, real services, scene.
#include "scene/game_session.h"

#include <cstdlib>
#include <random>

#include "core/game_files.h"
#include "core/game_root.h"
#include "engine/app_control.h"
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
#include "scene/guest_templates.h"
#include "scene/scene_builder.h"
#include "sdk/ads_manager.h"
#include "sdk/analytics.h"
#include "sdk/json_lines_analytics_sink.h"
#include "sdk/sdk_bridges.h"
#include "sdk/sdk_java.h"
#include "util/fun.h"

namespace snackboard {

namespace {

// The language the desktop asks for, in POSIX order of precedence.
std::string SystemLocale() {
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(name);
        if (value && *value) return value;
    }
    return {};
}

}  // namespace

namespace {

std::chrono::milliseconds Millis(float seconds) {
    return std::chrono::milliseconds(static_cast<int64_t>(seconds * 1000.0f));
}

// The saved game belongs to the progress in the store (the tutorial flag decides whether its
// pieces come back): a store moved aside takes its saved game along, or the first save of the
// fresh game would write an empty board over it.
std::shared_ptr<KeyValueStore> OpenStore(const std::string& dataFolder, bool throwaway) {
    const std::string path = FileSystem::Join(dataFolder, "prefs.sqlite");
    auto store = SqliteKeyValueStore::Open(
        path, throwaway ? SqliteKeyValueStore::Durability::Throwaway : SqliteKeyValueStore::Durability::PowerCut,
        SqliteKeyValueStore::Report::Caller);
    const auto& aside = store->MovedAside();
    if (!aside) return store;
    const std::string saved = FileSystem::Join(dataFolder, files::kSavedGame);
    if (!FileSystem::Exists(saved)) {
        Log::Warning("key-value store {} is not usable ({}); moved it to {} and starting empty", path, aside->reason,
                     aside->newPath);
        return store;
    }
    // The same stamp as the store's, so the two read as a pair.
    const std::string tag = "broken-";
    const size_t at = aside->newPath.rfind(tag);
    const std::string stamp = at == std::string::npos ? "" : aside->newPath.substr(at + tag.size());
    MoveResult moved = FileSystem::MoveAside(saved, "unreadable-" + stamp);
    if (moved.ok) {
        Log::Warning(
            "key-value store {} is not usable ({}); moved it to {} and the saved game {} beside it to {}, "
            "and starting a new game",
            path, aside->reason, aside->newPath, saved, moved.newPath);
    } else {
        Log::Warning(
            "key-value store {} is not usable ({}); moved it to {}, but the saved game {} cannot be moved "
            "aside ({}); starting a new game",
            path, aside->reason, aside->newPath, saved, moved.error);
    }
    return store;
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
    s.store = OpenStore(folders.persistentDataPath, options.throwawayData);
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
    // A script plays in Chinese wherever it runs, so its dumps and pictures never follow the machine.
    if (options.scriptPath.empty()) s.app->SetSystemLocale(SystemLocale());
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
    if (!world) return;
    // Whichever world was stepped last, these belong to this session's.
    World::CurrentScope own(*world);
    Lumakit::Analytics::SetSink(nullptr);
    SdkJava::Bind(nullptr);
}

void GameSession::Shutdown() {
    if (root) root->SaveIfChanged();
    if (root && !root->FlushSavedGame()) Log::Error("the saved game could not be written on exit");
    if (world && world->services.store && !world->services.store->Save()) {
        Log::Error("settings and progress could not be saved on exit");
    }
}

}  // namespace snackboard
