// GameRoot: the one controller of the game scene: tables, board state, flags and the start-up sequence.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "config/checker_info.h"
#include "config/food_info.h"
#include "config/guest_info.h"
#include "config/kitchen_info.h"
#include "config/player_level_info.h"
#include "config/remote_file_loader.h"
#include "config/request_info.h"
#include "config/table_problem.h"
#include "core/saved_info.h"
#include "engine/component.h"
#include "engine/math_types.h"
#include "engine/ref.h"
#include "engine/ref_remapper.h"
#include "engine/tween_handle.h"
#include "kitchen/counter_state.h"
#include "util/store_keys.h"

namespace snackboard {

class Image;
class Text;
class Camera;
class BoxArea;
class KinematicBody;
class ImageProgressBar;
class PurchaseBar;
class RequestBar;
class GuestRoot;
class FoodItem;
class Checker;
class GuestController;
class AsyncFileWriter;
class KeyValueStore;
class SpeechBubble;
class LevelUpBanner;

enum class StartupState { NotStarted, LoadingTables, Initialising, CountingSplash, Running, Failed };

class GameRoot : public Behaviour<GameRoot> {
public:
    static constexpr int columns = 4;
    static constexpr int rows = 3;
    static constexpr int kSplashFrames = 100;
    static constexpr const char* kAnalyticsBridge = "Lumakit.Analytics";

    // Scene references.
    Ref<GameObject> splash;
    Ref<Image> progressImg;
    Ref<Text> progressText;
    Ref<GameObject> coinFlyPivot;
    Ref<GameObject> expFlyPivot;
    Ref<ImageProgressBar> expProgressBar;
    Ref<PurchaseBar> purchaseBar;
    Ref<GameObject> coinIcon;
    Ref<GameObject> expIcon;
    Ref<GameObject> coinPrefab;
    Ref<GameObject> expPrefab;
    Ref<GameObject> recycleCoin;
    Ref<Text> recycleCoinText;
    Ref<Text> coinTxt;
    Ref<Text> playerLevelTxt;
    Ref<Text> expUpdateTxt;
    Ref<BoxArea> recycleCollider;
    Ref<RequestBar> requestBar;
    Ref<GameObject> foodItemPrefab;
    Ref<GuestRoot> mGuestRoot;
    Ref<GameObject> requestItemPrefab;
    Ref<GameObject> checkerPrefab;
    std::array<Ref<GameObject>, rows * columns> foodContainers;
    Ref<Camera> mainCamera;
    Ref<GameObject> canvas;
    Ref<SpeechBubble> chewBubble;  // "chewing", by the guest, when a drop comes while it is busy
    Ref<LevelUpBanner> levelUpBanner;

    bool isGameReady = false;
    bool isOpenClick = false;
    bool isOpenMerge = false;
    std::vector<FoodInfo> foodInfoList;
    std::string net_url;
    std::vector<RequestInfo> requestInfoList;
    std::vector<KitchenInfo> kitchenInfoList;
    std::vector<PlayerLevelInfo> levelInfoList;
    // Shared with the cells: a cell and its entry are one record, and replacing the list (a saved
    // game loaded) never leaves a cell pointing at freed memory.
    std::vector<std::shared_ptr<CheckerInfo>> checkerInfoList;
    std::vector<GuestInfo> guestInfoList;
    std::array<std::array<Ref<FoodItem>, columns>, rows> foodItems;
    std::array<std::array<Ref<Checker>, columns>, rows> checkerItems;
    std::array<char, 2> splitChar{13, 10};
    bool isSettingShow = false;
    int tutorialState = 0;
    std::string COIN_KEY = keys::kCoin.name;
    std::string EXP_KEY = keys::kExp.name;
    bool isDragging = false;
    Ref<KinematicBody> hitRb;
    Ref<BoxArea> hitCollier;
    Ref<FoodItem> draggingFood;
    Vec2 offset;
    int remainCount = 0;
    float lastOprationTime = 0;
    bool isHintAnimPlaying = false;
    int lastHintLevel = -1;
    int lastHintType = -1;  // the food type of the last hint's pair

    // Deployment settings handed over by the app before the first frame.
    std::string analyticsAppId;
    std::string cacheFolder;     // "<persistent data>/download/"
    std::string packagedFolder;  // the packaged data folder
    WebRequestOptions tableRequestOptions;

    // Where each table's text came from, and why the start-up stopped if it did.
    std::map<std::string, TableSource> tableSources;
    std::string loadError;
    StartupState startupState = StartupState::NotStarted;
    int splashFramesShown = 0;

    void Start() override;
    void VisitRefs(RefRemapper& remap) override;

    // The start-up sequence: tables, analytics, tutorial flags, splash count, then the game.
    Routine StartupRoutine();
    // Loads one table file through the host, cache and packaged chain; `callback` parses it and
    // refuses a copy the game cannot run on.
    Routine LoadRemoteFile(std::string remoteFileName, bool local, RemoteFileLoader::TextCallback callback);
    std::string CachePath(const std::string& loadName);

    bool ParseRequestFile(const std::string& data);
    bool ParseFoodInfoFile(const std::string& data);
    bool ParseLevelInfoFile(const std::string& data);
    bool ParseKitchenInfoList(const std::string& data);
    bool ParseCheckerboardInfoFile(const std::string& data);
    bool ParseGuestInfoFile(const std::string& data);
    bool getGuestFood(const FoodInfo& item, const std::string& info) const;
    // The parsers as the load chain calls them: a copy that fails to parse or breaks a rule the
    // game cannot run without is refused, and the list keeps what it had.
    TextVerdict TakeRequestTable(const std::string& data, TableSource source);
    TextVerdict TakeFoodTable(const std::string& data, TableSource source);
    TextVerdict TakeLevelTable(const std::string& data, TableSource source);
    TextVerdict TakeKitchenTable(const std::string& data, TableSource source);
    TextVerdict TakeCheckerTable(const std::string& data, TableSource source);
    TextVerdict TakeGuestTable(const std::string& data, TableSource source);

    void InitSDK();
    void InitTutorial();
    void OnClickSettingBtn();
    void OnClickResetBtn();
    void OnClickDebugBtn();
    // Runs callback once, delay seconds of game time later, through a tween.
    void InvokeExt(std::function<void()> callback, float delay);

    // Later steps of the start-up.
    void InitGuest();
    void InitAudio();
    void InitUI();

    // ---- Board and saved game (board.cpp) ----
    using SavedInfo = snackboard::SavedInfo;
    static std::pair<int, int> GetCoordFromIndex(int index);
    static std::pair<int, int> GetFoodCoord(const FoodItem& food);
    // A new piece at (i, j), named "i_j", under that cell's container. The slot must be free.
    FoodItem* CreateFoodItem(int i, int j, int type, int level);
    // Open cells without a piece, in index order, as (x = row, y = column).
    std::vector<Vec2Int> GetEmptyCheckerList() const;
    // The board step of the start-up: cells, then the saved pieces once the tutorial is done.
    void InitChecker();
    // Builds the saved game's text now and hands it to the writer thread; never waits for disk.
    void SaveGameState();
    // The saved game, or nothing when there is none or it cannot be read (then it is moved aside).
    std::optional<SavedInfo> LoadGameState();
    // Blocks until the latest saved game is on disk (quit, tests).
    bool FlushSavedGame();
    // Empty when the world has no persistent data folder (then saves stay in memory).
    std::string SavedGamePath() const;
    // The text SaveGameState would write now.
    std::string SavedGameText() const;
    SavedInfo CurrentSavedInfo() const;          // the board and cells as the saved game holds them
    void FillSavedInfo(SavedInfo& saved) const;  // the same, into lists that may be reused
    // What the last SaveGameState built, and how many saves ran.
    const std::string& LastSavedText() const { return lastSavedText; }
    int SaveCount() const { return saveCount; }

    // ---- Progress in the store (progress.cpp) ----
    // Every save inside a batch is held back to one at its end, so an operation that changes the
    // coins and the board in steps reaches the store as one moment.
    class SaveBatch {
    public:
        explicit SaveBatch(GameRoot& root);
        ~SaveBatch();
        SaveBatch(const SaveBatch&) = delete;
        SaveBatch& operator=(const SaveBatch&) = delete;

    private:
        Ref<GameRoot> root;
    };
    // A counter key of the economy: written at once, committed with the next save (at the latest
    // at the next frame's start) together with the board.
    void PutProgress(IntKey key, int value);
    // The saved game's text, the counter and the owed rewards into the store, then one commit.
    // False when the store could not keep it.
    bool CommitProgress();
    // After a change at the counter (a guest came or leaves, a special guest was queued).
    void SaveCounterState();
    // A save for writes that no save has carried yet (the frame-start hook, the clean exit).
    void SaveIfChanged();
    // The counter as the store would keep it now.
    CounterState CurrentCounter() const;
    // The pay of the request bar as it stands, after the guest's bonus.
    OwedReward BarReward() const;
    // The reward's payment: coins, experience, level, unlocked guests and their events.
    void PayReward(int coin, int exp);
    // Rewards owed to served guests and not paid yet, oldest first.
    const std::vector<OwedReward>& OwedRewards() const { return owedRewards; }

    // ---- Drag, merge, swap and recycle (drag.cpp) ----
    void Update() override;
    void DoMergeFood(FoodItem* src, FoodItem* dest);
    void SwapFoodItem(FoodItem* f1, FoodItem* f2);
    void FlyBack(KinematicBody* rb);
    // The coins a piece sells for on the bin.
    static int RecycleValue(const FoodInfo& info);
    // The pointer in world units, through the main camera.
    Vec2 PointerWorld() const;
    Vec2 ScreenToWorld(Vec2 screen) const;
    GuestController* CurrentGuest() const;
    // Whether the request bar shows and asks for this food: the piece's tick.
    bool IsFoodAsked(const FoodInfo& info) const;
    // Where a guest takes its food, followed while the guest lives; nothing once it is gone.
    std::function<std::optional<Vec3>()> TrackGuestTouch(GuestController* guest) const;

    // ---- Coins, experience and player level (economy.cpp) ----
    // Each get reads the store, or repeats its last read while the store has not been written since.
    int Coin() const;
    void SetCoin(int value);
    int Exp() const;
    void SetExp(int value);
    int PlayerLevel() const;
    void SetPlayerLevel(int value);
    int GetPlayerLevelFromExp(int exp) const;
    float GetProgressFromExp(int exp) const;
    // What the experience bar shows: the level's fraction, or full at the last level.
    float ShownProgressFromExp(int exp) const;
    bool IsAtLastLevel(int exp) const;
    // The one refresh of the screen: counters, cells, pieces, purchase bar, then the save.
    void UpdateUI();
    void DoEatAction(FoodItem* food);
    void FlyToChecker(FoodItem* food, GameObject* checkerT);
    void DoFinishRequest();
    Routine DoFinishRequestRoutine();
    static int GetFlyCoinCount(int addCoin);
    static int GetFlyExpCount(int addExp);
    float DoExpCoinFlyAnimation(GameObject* prefab, GameObject* target, int count);
    // Extra, smaller icons beside the counted ones, so a big reward looks big; named "...Spark"
    // (they pay nothing and end with the flight).
    void DoRewardSparks(GameObject* prefab, GameObject* target, int count);
    static constexpr int kCoinBurstUnit = 10, kCoinBurstCap = 14;
    static constexpr int kExpBurstUnit = 5, kExpBurstCap = 10;
    void TrackMaxFoodLevel();

    // ---- Idle hint and tutorial (hint_tutorial.cpp) ----
    static constexpr float kHintIdleSeconds = 5;  // idle time before a hint
    static constexpr float kHintSeconds = 5;      // how long a hint counts as on
    // A guest has walked in during the tutorial: the purchase button opens, its pointer shows.
    void OpenClick();
    // Both tutorial pieces have landed: the board opens and the merge ghost shows.
    void OpenMerge();
    // After a merge: in the tutorial's merge step, on to feeding, with the guest ghost on `merged`.
    void TutorialMergeDone(FoodItem* merged);
    // Before a requested piece is fed: in the feeding step, the tutorial ends here (true).
    bool TutorialFeedDone();
    // The tutorial's pair: the later piece, which shows the ghost, and the earlier one it glides to.
    std::pair<FoodItem*, FoodItem*> TutorialMergePair() const;
    // At a first start whose board has fewer free open cells than the tutorial's two pieces need:
    // the tutorial completes itself, with a warning, instead of waiting for a piece that never comes.
    void SkipTutorialWithoutRoom();
    void CheckHint();
    // The ghosts and their hand: unseen while a piece is held, gone once their step is done.
    void HideTutorialGuides(bool hidden);
    void StopTutorialGhosts();
    // The bin's lid opens while a release would sell the held piece.
    void SetBinOpen(bool open);
    bool IsBinOpen() const { return binOpen; }
    void ForEachTutorialPiece(const std::function<void(FoodItem&)>& visit);
    // The lowest level below the top at which two pieces of one type could merge, -1 for none.
    int GetHintLevel() const;
    void PlayHintAnimation();
    void UpdateAnimState();
    // "PlayHintAnimation" by name, for the delayed call after a merge.
    bool HandleMessage(const std::string& method, const std::string& argument) override;

    bool IsFoodTableParsed() const { return foodTableParsed; }
    // The shown level clamped into the level table (a shorter table than the stored level).
    int DisplayLevel() const;

private:
    RemoteFileLoader& Loader();
    // The guest table names foods: its text is parsed only once the food table is in.
    Routine LoadGuestTable(bool local);
    GameObject* RequestBarParent() const;
    void ShowLoadError(const std::string& table);

    // What only shows with all six tables in, with the scene and the store: logged, and handed
    // back so the set can be refused as a whole.
    TableProblems CheckAcrossTables();
    // Keeps the six tables only as a set the game can play: a refused set is loaded again from
    // the cache, then from the package; the package's set is played whatever it holds.
    Routine SettleTableSet();
    void StartTableLoads(bool packagedOnly);

    std::shared_ptr<RemoteFileLoader> loader;
    void HoldDraggedPiece(float now);
    // False when the piece left the board (fed or sold): that frame has no hint test.
    bool ReleaseDraggedPiece(float now);
    // The first piece under the pointer other than the held one (pieces are named by cell).
    FoodItem* OtherPieceAt(Vec2 pointer) const;
    void EndDrag();
    // Answers to drops that change nothing: a busy guest says so, a top-level twin shakes.
    void AnswerBusyGuest();
    void AnswerTopLevelPair(FoodItem* other);
    // What a release of the held piece does where it is now: decided once, for the release and
    // for its preview alike, so the preview never promises what the release does not do.
    enum class DropKind { Feed, Dislike, Recycle, Merge, Swap, TopLevelPair, Move, FlyBack };
    struct DropPlan {
        DropKind kind = DropKind::FlyBack;
        FoodItem* other = nullptr;  // merged into, swapped with, or the top-level twin
        Checker* cell = nullptr;    // the empty open cell moved to
    };
    DropPlan ClassifyDrop(Vec2 pointer) const;
    void UpdatePreview(Vec2 pointer);
    void ClearPreview();

    // The saved game as read, or nothing when there is none or it was unreadable (then moved aside).
    std::optional<SavedGameRead> ReadSavedGame();
    // The store's copy of the saved game, committed with the counters; the file is rewritten
    // from it when it holds something else (a kill before the writer caught up).
    std::optional<SavedGameRead> SavedGameFromStore();
    // Start-up: the stored counter and owed rewards, before the guests come; then, once the bars
    // are made, the requests and the payment of what is owed.
    void LoadCounter();
    void RestoreCounter();

    Ref<FoodItem> previewPiece;
    Ref<Checker> previewCell;
    bool binOpen = false;
    // Where the sale label sits from the held piece, in world units.
    static constexpr Vec2 kRecycleLabelOffset{-1.9f, 0.8f};
    std::shared_ptr<AsyncFileWriter> saveWriter;
    std::string saveWriterFolder;  // the data folder saveWriter's path was made from
    std::string lastSavedText;
    SavedInfo lastSavedInfo;  // what lastSavedText was made from: an unchanged board reuses the text
    SavedInfo nextSavedInfo;  // the board as the save under way finds it, in lists kept for reuse
    int saveCount = 0;
    int saveBatchDepth = 0;
    bool saveHeldBack = false;     // a save was asked for inside a batch
    bool progressDirty = false;    // a counter key written that no commit has carried yet
    bool counterRestored = false;  // the counter keys are written only once the start-up read them
    std::vector<OwedReward> owedRewards;
    int rewardsUnderWay = 0;                    // reward routines waiting to pay, each owning one owed reward
    std::optional<CounterState> storedCounter;  // read at start-up, until the bars take it
    mutable bool levelClampLogged = false;
    bool foodTableParsed = false;
    // File line of each accepted record, for messages that point into the tables.
    struct RecordLines {
        std::vector<int> requests, foods, levels, kitchens, checkers, guests;
    } recordLines;

    // The last read of a counter and the store revision it was read at: the cells, the price and
    // the screen ask for the same counters many times between two writes.
    struct CounterRead {
        const KeyValueStore* store = nullptr;
        uint64_t revision = 0;
        int value = 0;
    };
    mutable std::array<CounterRead, 3> counterReads;  // coin, experience, player level
    int ReadCounter(IntKey key, CounterRead& read) const;

    // The level badge and the "gained/width" label as the stored counters give them.
    void ShowLevelLabels();
    // While the experience bar animates, the two labels follow it: `level` is the level the bar
    // is filling at the moment, `progress` its fill.
    void ShowLevelLabelsAt(int level, float progress);
    // The bar has filled to the end on its way to `level`: the banner and its sound, once a wrap.
    void CelebrateLevel(int fromLevel, int level);
    // The bar animation that writes the labels now; an older one still running leaves them alone.
    TweenHandle expLabelsTween;
    int expLabelsTurn = 0;
};

}  // namespace snackboard
