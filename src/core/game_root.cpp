// GameRoot: start-up sequence, table parsers' glue, buttons and the delayed call.
#include "core/game_root.h"

#include <fmt/format.h>

#include <algorithm>

#include "config/table_parsers.h"
#include "config/table_rules.h"
#include "engine/box_area.h"
#include "engine/camera.h"
#include "engine/date_time_format.h"
#include "engine/game_object.h"
#include "engine/image.h"
#include "engine/key_value_store.h"
#include "engine/log.h"
#include "engine/text.h"
#include "engine/wall_clock.h"
#include "engine/world.h"
#include "guests/guest_controller.h"
#include "guests/guest_root.h"
#include "kitchen/purchase_bar.h"
#include "kitchen/request_bar.h"
#include "pieces/audio_manager.h"
#include "pieces/checker.h"
#include "pieces/image_progress_bar.h"
#include "sdk/bridge_registry.h"
#include "sdk/tga_event.h"
#include "util/localization.h"
#include "util/number_text.h"
#include "util/store_keys.h"

namespace snackboard {

// Start-up runs as one routine: it loads six tables in parallel, settles on a set whose tables
// agree with each other, counts the splash, then builds the board, guests, audio and UI. Two
// shared values steer it: remainCount falls by one for each accepted table, and a non-empty
// loadError ends the waits and stops the sequence.
void GameRoot::Start() {
    // A counter written outside any save (no board change came with it) is committed before the
    // next frame runs.
    Ref<GameRoot> self(this);
    // The hook belongs to the world and may run after this object is gone, so it holds a Ref and
    // tests it instead of capturing a bare this.
    GetWorld().AddFrameStartHook([self] {
        if (self) self->SaveIfChanged();
    });
    StartRoutine(StartupRoutine());
}

// A reference field that is not passed on here is never seen by the remapper, so a new one has to
// be added to these chains. Containers are walked element by element.
void GameRoot::VisitRefs(RefRemapper& remap) {
    remap(splash)(progressImg)(progressText)(coinFlyPivot)(expFlyPivot)(expProgressBar)(purchaseBar);
    remap(coinIcon)(expIcon)(coinPrefab)(expPrefab)(recycleCoin)(recycleCoinText)(coinTxt);
    remap(playerLevelTxt)(expUpdateTxt)(recycleCollider)(requestBar)(foodItemPrefab)(mGuestRoot);
    remap(requestItemPrefab)(checkerPrefab)(
        mainCamera)(canvas)(chewBubble)(levelUpBanner)(hitRb)(hitCollier)(draggingFood);
    for (auto& c : foodContainers) remap(c);
    for (auto& row : foodItems)
        for (auto& item : row) remap(item);
    for (auto& row : checkerItems)
        for (auto& item : row) remap(item);
}

// Built on first use, so the address, folders and request options are read once. Changing those
// fields after the first call has no effect on the loader.
RemoteFileLoader& GameRoot::Loader() {
    if (!loader) {
        RemoteFileLoaderConfig config;
        config.baseUrl = net_url;
        config.cacheFolder = cacheFolder;
        config.packagedFolder = packagedFolder;
        config.hostOptions = tableRequestOptions;
        // Downloaded copies are held back until the whole set has been checked; SettleTableSet
        // then writes or drops them together.
        config.holdHostCopies = true;
        loader = std::make_shared<RemoteFileLoader>(GetWorld().services.web, config);
    }
    return *loader;
}

std::string GameRoot::CachePath(const std::string& loadName) { return Loader().CachePath(loadName); }

// The name is taken by value because the routine outlives the call that started it. The done
// callback notes where the accepted text came from, which SettleTableSet later uses to choose the
// next set to try.
Routine GameRoot::LoadRemoteFile(std::string remoteFileName, bool local, RemoteFileLoader::TextCallback callback) {
    RemoteFileLoader::DoneCallback done = [this, name = remoteFileName](TableSource source) {
        tableSources[name] = source;
        if (source == TableSource::Failed) ShowLoadError(name);
    };
    Routine load = Loader().Load(remoteFileName, local, std::move(callback), std::move(done));
    co_await std::move(load);
}

// Differs from LoadRemoteFile in the extra predicate. Guest records are parsed against
// foodInfoList, so this table has to wait for the food table; the predicate also turns true on a
// load error, so the wait cannot last forever once start-up has failed.
Routine GameRoot::LoadGuestTable(bool local) {
    std::string name{kGuestInfoFile};
    RemoteFileLoader::TextCallback parse = [this](const std::string& t, TableSource s) { return TakeGuestTable(t, s); };
    RemoteFileLoader::DoneCallback done = [this, name](TableSource source) {
        tableSources[name] = source;
        if (source == TableSource::Failed) ShowLoadError(name);
    };
    Routine load = Loader().Load(name, local, std::move(parse), std::move(done),
                                 [this] { return foodTableParsed || !loadError.empty(); });
    co_await std::move(load);
}

// Null when there is no request bar; otherwise the object the bar hangs under, which
// StartupRoutine keeps as the canvas.
GameObject* GameRoot::RequestBarParent() const {
    auto* bar = static_cast<Component*>(requestBar.RawObject());
    return bar ? bar->Owner()->Parent() : nullptr;
}

void GameRoot::ShowLoadError(const std::string& table) {
    // Only the first failure is kept and shown. Several loads run at once, and a later one must
    // not replace the name already on the splash.
    if (!loadError.empty()) return;
    // This is also the stop signal: the waits in StartupRoutine and SettleTableSet end as soon as
    // the name is non-empty, even though remainCount has not reached zero.
    loadError = table;
    startupState = StartupState::Failed;
    Log::Error("start-up stopped: the table {} could not be loaded", table);
    if (progressText) progressText->SetText(TrFormat("splash.load_failed", table));
}

namespace {

constexpr int kWarningsLogged = 5;

// Each warning once per run, a few at most: a designer runs `tables check` for the full list.
void LogWarnings(const std::string& table, TableSource source, const TableProblems& problems) {
    int shown = 0;
    int warnings = problems.WarningCount();
    for (const TableProblem& problem : problems.Items()) {
        // Errors are skipped because Take has already refused the text or logged the first of
        // them.
        if (problem.IsError()) continue;
        if (shown == kWarningsLogged) {
            // With 8 warnings, five are logged in full and this line reports the remaining 3.
            Log::Warning("table {} ({}): {} more warnings; `tables check` lists them all", table,
                         TableSourceName(source), warnings - shown);
            break;
        }
        Log::Warning("table {} ({}): {}", table, TableSourceName(source), problem.ToString());
        ++shown;
    }
}

// A copy is refused on the first error. The packaged copy is the last one there is: an error that
// only shows against another table, or a value the game cuts to range where it uses it, is
// something the game plays on, so there it is logged instead of stopping the start-up.
template <typename Record>
TextVerdict Take(const std::string& table, TableSource source, const ParseResult<Record>& result,
                 const TableProblems& problems, std::vector<Record>& list, std::vector<int>& lines, int& remainCount) {
    // A text that did not parse is refused before its problems are looked at, and the output lists
    // stay untouched.
    if (!result.Ok()) return TextVerdict::Refused(result.error->ToString());
    if (const TableProblem* error = problems.FirstError()) {
        bool lastCopy = source == TableSource::Packaged;
        // One error that is neither across tables nor clamped in play is enough to refuse even the
        // packaged copy, so all of them are checked, not just the first.
        bool playable = std::all_of(problems.Items().begin(), problems.Items().end(), [](const TableProblem& p) {
            return !p.IsError() || p.acrossTables || p.clampedInPlay;
        });
        if (!lastCopy || !playable) {
            // The first error is spelled out and the rest are counted: three errors read as the
            // first one "(and 2 more errors)".
            int more = problems.ErrorCount() - 1;
            return TextVerdict::Refused(more > 0 ? fmt::format("{} (and {} more errors)", error->ToString(), more)
                                                 : error->ToString());
        }
        Log::Error("table {} ({}): taken as the last copy there is, though {}", table, TableSourceName(source),
                   error->ToString());
    }
    LogWarnings(table, source, problems);
    // Assigned only after acceptance, so a refused copy leaves the earlier records in place.
    // Records and their line numbers are replaced together because later problems are reported by
    // line.
    list = result.records;
    lines = result.recordLines;
    // Counted once per accepted text. A refusal leaves the count alone, so the waits go on until
    // another copy of the table is accepted or the load fails.
    --remainCount;
    return true;
}

}  // namespace

// The pattern shared by the table takers: parse, check the table by itself, then let Take decide
// whether the records replace the current ones.
TextVerdict GameRoot::TakeRequestTable(const std::string& data, TableSource source) {
    ParseResult<RequestInfo> result = ParseRequestTable(data);
    return Take(std::string(kRequestInfoFile), source, result, CheckRequestTable(result), requestInfoList,
                recordLines.requests, remainCount);
}

TextVerdict GameRoot::TakeFoodTable(const std::string& data, TableSource source) {
    // Must be read before parsing, since ParseFoodTable changes this static value even when the
    // text is refused afterwards.
    int previousMaxLevel = FoodInfo::maxLevel;
    ParseResult<FoodInfo> result = ParseFoodTable(data);
    TextVerdict verdict = Take(std::string(kFoodInfoFile), source, result, CheckFoodTable(result), foodInfoList,
                               recordLines.foods, remainCount);
    // A refused copy must not leave its maxLevel behind.
    if (!verdict.accepted) FoodInfo::maxLevel = previousMaxLevel;
    // Set after foodInfoList has been filled, as it lets the guest table be parsed against that
    // list.
    if (verdict.accepted) foodTableParsed = true;
    return verdict;
}

TextVerdict GameRoot::TakeLevelTable(const std::string& data, TableSource source) {
    ParseResult<PlayerLevelInfo> result = ParseLevelTable(data);
    return Take(std::string(kPlayerLevelInfoFile), source, result, CheckLevelTable(result), levelInfoList,
                recordLines.levels, remainCount);
}

TextVerdict GameRoot::TakeKitchenTable(const std::string& data, TableSource source) {
    ParseResult<KitchenInfo> result = ParseKitchenTable(data);
    return Take(std::string(kKitchenInfoFile), source, result, CheckKitchenTable(result), kitchenInfoList,
                recordLines.kitchens, remainCount);
}

TextVerdict GameRoot::TakeCheckerTable(const std::string& data, TableSource source) {
    ParseResult<CheckerInfo> result = ParseCheckerTable(data);
    // The game keeps its cells as shared pointers while Take fills a plain list, so the records go
    // through this temporary one.
    std::vector<CheckerInfo> records;
    TextVerdict verdict = Take(std::string(kCheckerInfoFile), source, result, CheckCheckerTable(result), records,
                               recordLines.checkers, remainCount);
    if (!verdict.accepted) return verdict;
    // Cleared first so that a second round of loading replaces the cells instead of adding to
    // them. The cells are new objects; a pointer kept from an earlier round still refers to the
    // old record.
    checkerInfoList.clear();
    for (const CheckerInfo& record : records) checkerInfoList.push_back(std::make_shared<CheckerInfo>(record));
    return verdict;
}

TextVerdict GameRoot::TakeGuestTable(const std::string& data, TableSource source) {
    // Needs the food table to be in place already; LoadGuestTable arranges that during start-up.
    ParseResult<GuestInfo> result = ParseGuestTable(data, foodInfoList);
    return Take(std::string(kGuestInfoFile), source, result, CheckGuestTable(result), guestInfoList, recordLines.guests,
                remainCount);
}

namespace {

// Outside the load chain nobody else reports a refused text.
bool Reported(const std::string& table, const TextVerdict& verdict) {
    if (!verdict.accepted) Log::Error("table {} not taken: {}", table, verdict.problem);
    return verdict.accepted;
}

}  // namespace

// This and the five functions below take a text directly, without the loader. Their source is
// None, not Packaged, so any error in the table refuses it. An accepted text still lowers
// remainCount.
bool GameRoot::ParseRequestFile(const std::string& data) {
    return Reported(std::string(kRequestInfoFile), TakeRequestTable(data, TableSource::None));
}
bool GameRoot::ParseFoodInfoFile(const std::string& data) {
    return Reported(std::string(kFoodInfoFile), TakeFoodTable(data, TableSource::None));
}
bool GameRoot::ParseLevelInfoFile(const std::string& data) {
    return Reported(std::string(kPlayerLevelInfoFile), TakeLevelTable(data, TableSource::None));
}
bool GameRoot::ParseKitchenInfoList(const std::string& data) {
    return Reported(std::string(kKitchenInfoFile), TakeKitchenTable(data, TableSource::None));
}
bool GameRoot::ParseCheckerboardInfoFile(const std::string& data) {
    return Reported(std::string(kCheckerInfoFile), TakeCheckerTable(data, TableSource::None));
}
bool GameRoot::ParseGuestInfoFile(const std::string& data) {
    return Reported(std::string(kGuestInfoFile), TakeGuestTable(data, TableSource::None));
}

// Checks what no single table can show by itself, logs the findings and returns them. It reads the
// lists as they stand, so all six tables must be in before it is called.
TableProblems GameRoot::CheckAcrossTables() {
    std::vector<CheckerInfo> checkers;
    // An empty cell becomes a default record instead of being skipped, which keeps the positions
    // in step with recordLines.checkers.
    for (const auto& cell : checkerInfoList) checkers.push_back(cell ? *cell : CheckerInfo{});
    // The guest paths that name a template of this scene; without a scheduler no guest comes anyway.
    std::vector<std::string> templates;
    for (const GuestInfo& guest : guestInfoList) {
        GameObject* prefab = GetWorld().FindTemplate(guest.path);
        // A template counts only if it carries a GuestController; a path that finds some other
        // object is left out like a path that finds nothing.
        if (prefab && prefab->GetComponent<GuestController>()) templates.push_back(guest.path);
    }
    TableProblems problems = snackboard::CheckAcrossTables({{requestInfoList, recordLines.requests},
                                                            {foodInfoList, recordLines.foods},
                                                            {levelInfoList, recordLines.levels},
                                                            {kitchenInfoList, recordLines.kitchens},
                                                            {checkers, recordLines.checkers},
                                                            {guestInfoList, recordLines.guests}},
                                                           mGuestRoot ? &templates : nullptr);
    // A shorter level table would take the player's level away at the next reward.
    const int storedLevel = PlayerLevel();
    // Levels count from 0, so a stored level of 5 needs at least six records. With only five, the
    // message says the player has reached level 6.
    if (storedLevel >= static_cast<int>(levelInfoList.size()) && !levelInfoList.empty()) {
        problems.Error(kPlayerLevelInfoFile, 0, 0,
                       fmt::format("{} player levels, but the player has reached level {}", levelInfoList.size(),
                                   int64_t{storedLevel} + 1));
    }
    // Errors are all logged, and before the warnings, which are cut off after kWarningsLogged.
    for (const TableProblem& problem : problems.Items()) {
        if (problem.IsError()) Log::Error("tables: {}", problem.ToString());
    }
    int shown = 0;
    for (const TableProblem& problem : problems.Items()) {
        if (problem.IsError()) continue;
        // The counter is compared before it is raised, so the sixth warning triggers the summary
        // line: 8 warnings give five lines and "3 more".
        if (shown++ == kWarningsLogged) {
            Log::Warning("tables: {} more warnings; `tables check` lists them all",
                         problems.WarningCount() - kWarningsLogged);
            break;
        }
        Log::Warning("tables: {}", problem.ToString());
    }
    return problems;
}

// Starts six independent routines and returns at once. The caller sets remainCount to 6 beforehand
// and waits for it to reach zero. With packagedOnly set, the loads are told to stay local.
void GameRoot::StartTableLoads(bool packagedOnly) {
    using Source = TableSource;
    StartRoutine(LoadRemoteFile(std::string(kRequestInfoFile), packagedOnly,
                                [this](const std::string& t, Source s) { return TakeRequestTable(t, s); }));
    StartRoutine(LoadRemoteFile(std::string(kFoodInfoFile), packagedOnly,
                                [this](const std::string& t, Source s) { return TakeFoodTable(t, s); }));
    StartRoutine(LoadRemoteFile(std::string(kPlayerLevelInfoFile), packagedOnly,
                                [this](const std::string& t, Source s) { return TakeLevelTable(t, s); }));
    StartRoutine(LoadRemoteFile(std::string(kCheckerInfoFile), packagedOnly,
                                [this](const std::string& t, Source s) { return TakeCheckerTable(t, s); }));
    StartRoutine(LoadGuestTable(packagedOnly));
    StartRoutine(LoadRemoteFile(std::string(kKitchenInfoFile), packagedOnly,
                                [this](const std::string& t, Source s) { return TakeKitchenTable(t, s); }));
}

// Tries sets of tables until one is playable. A downloaded set that fails gives way to the cached
// one, and that to the packaged one, which is played even with errors across tables.
Routine GameRoot::SettleTableSet() {
    bool packagedTried = false;
    for (;;) {
        TableProblems problems = CheckAcrossTables();
        const TableProblem* error = problems.FirstError();
        if (!error) {
            // Only now do the downloads reach the cache, so it never receives a set that failed
            // the check above.
            Loader().WriteHeldCopies();
            co_return;
        }
        Loader().DropHeldCopies();
        bool fromHost = false;
        bool fromCache = false;
        // Sources can be mixed. A single downloaded table makes the whole set count as downloaded,
        // and the next round then skips the host for all six.
        for (const auto& [name, source] : tableSources) {
            fromHost = fromHost || source == TableSource::Host;
            fromCache = fromCache || source == TableSource::Cache;
        }
        // The package is the last copy there is: it is played rather than leave the player stuck.
        if ((!fromHost && !fromCache) || packagedTried) {
            Log::Error("tables: the set is played although {}", error->ToString());
            co_return;
        }
        // The host's copies are not cached, so the cache keeps the last set that played.
        Log::Warning("tables: the set of {} copies cannot be played ({}); loading the {} copies instead",
                     fromHost ? "downloaded" : "cached", error->ToString(), fromHost ? "cached" : "packaged");
        if (fromHost) Loader().SkipHost();
        // After a downloaded set the cache still gets its turn; after a cached one only the
        // package is left, and this flag makes the next round the last.
        packagedTried = !fromHost;
        // Both values still describe the finished round. Without the reset the wait below would
        // end at once, and the guest table could be parsed against the old food list.
        remainCount = 6;
        foodTableParsed = false;
        StartTableLoads(packagedTried);
        WaitUntil tablesIn{[this] { return remainCount == 0 || !loadError.empty(); }};
        co_await tablesIn;
        // A plain return, so the caller has to look at loadError to tell failure from success.
        if (!loadError.empty()) co_return;
    }
}

bool GameRoot::getGuestFood(const FoodInfo& item, const std::string& info) const {
    // The namespace is spelled out to reach the free function; the bare name would call this
    // member again. A result without a value counts as false.
    return snackboard::getGuestFood(item, info).value_or(false);
}

Routine GameRoot::StartupRoutine() {
    World& world = GetWorld();
    world.time.targetFrameRate = 60;
    if (splash) splash->SetActive(true);
    if (requestBar) canvas = RequestBarParent();
    if (!mainCamera) mainCamera = Camera::Main(world);
    startupState = StartupState::LoadingTables;
    // Set before the loads start, because each accepted table takes one away.
    remainCount = 6;

    StartTableLoads(false);

    WaitUntil tablesIn{[this] { return remainCount == 0 || !loadError.empty(); }};
    co_await tablesIn;
    if (!loadError.empty()) co_return;
    Routine settle = SettleTableSet();
    co_await std::move(settle);
    // Tested a second time because SettleTableSet may have loaded other copies and failed on one
    // of them.
    if (!loadError.empty()) co_return;

    startupState = StartupState::Initialising;
    InitSDK();
    InitTutorial();

    startupState = StartupState::CountingSplash;
    // The count is paced by frames, not by loading, since the tables are already in. At i = 50 the
    // bar is half full and the text reads 50%.
    for (int i = 0; i < kSplashFrames; ++i) {
        if (progressImg) progressImg->fillAmount = static_cast<float>(i) / 100.0f;
        if (progressText) progressText->SetText(std::to_string(i) + "%");
        splashFramesShown = i + 1;
        co_await NextFrame{};
    }
    if (splash) splash->SetActive(false);

    InitChecker();
    LoadCounter();
    InitGuest();
    InitAudio();
    InitUI();
    RestoreCounter();
    UpdateUI();
    // Set last, after the board, guests, audio and UI have been set up and refreshed.
    startupState = StartupState::Running;
    Log::Info("start-up finished: the game is running");
}

// The analytics call is made at every start. The entry date is sent only while the FirstEnter key
// is absent; writing the key and saving keeps later starts from sending it again.
void GameRoot::InitSDK() {
    BridgeRegistry::Global().Call(kAnalyticsBridge, "InitShuShuSDK", {nlohmann::ordered_json(analyticsAppId)});
    KeyValueStore& store = *GetWorld().services.store;
    if (store.HasKey(keys::kFirstEnter)) return;
    TGAEvent::TrackUserUpdateProperty("in_date", FormatLocalDateTime(GetWorld().services.clock->Now()));
    store.SetString(keys::kFirstEnter, "true");
    store.Save();
}

void GameRoot::OnClickSettingBtn() {
    if (AudioManager* audio = AudioManager::Instance()) audio->PlaySoundByNameUI("ui_click");
}

// Wipes the whole key-value store, settings and FirstEnter included, so missing keys read as their
// defaults again, 500 coins for instance. The store is saved before the display is refreshed.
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
        .tweens
        .DelayedCall(delay,
                     [callback = std::move(callback)] {
                         // Calling an empty std::function throws, so a missing callback is passed
                         // over when the delay ends.
                         if (callback) callback();
                     })
        .SetLink(this);
}

// Without a scheduler the game still starts, only without guests. The scheduler gets the guest
// table here, so the tables must be settled first.
void GameRoot::InitGuest() {
    if (!mGuestRoot) {
        Log::Error("guests: no guest scheduler in the scene");
        return;
    }
    mGuestRoot->Init(this, guestInfoList);
    // The scheduler keeps both callbacks, so they hold a Ref and test it before touching this
    // object. The end of a guest's entry shows the request bar, and the end of eating finishes the
    // request.
    Ref<GameRoot> self(this);
    mGuestRoot->onEnterEndCallback = [self] {
        if (self && self->requestBar) self->requestBar->Show();
    };
    mGuestRoot->onEatEndCallback = [self] {
        if (self) self->DoFinishRequest();
    };
}

void GameRoot::InitAudio() {
    AudioManager* audio = AudioManager::Instance();
    if (!audio) return;
    KeyValueStore& store = *GetWorld().services.store;
    // The switches are stored as ints and anything above zero means on. A key never written reads
    // as 1, so a new player starts with both sound and music.
    audio->soundOn = store.GetInt(keys::kSoundOn.name, keys::kSoundOn.defaultValue) > 0;
    audio->SetMusicOn(store.GetInt(keys::kMusicOn.name, keys::kMusicOn.defaultValue) > 0);
}
// Every widget is optional and tested before use. The bars receive this object, while the
// experience bar and coin text are given their first values from the stored totals.
void GameRoot::InitUI() {
    if (requestBar) requestBar->Init(this);
    if (purchaseBar) purchaseBar->Init(this);
    if (expProgressBar) expProgressBar->SetProgress(ShownProgressFromExp(Exp()));
    if (coinTxt) coinTxt->SetText(CoinCounterText(Coin()));
}

}  // namespace snackboard
