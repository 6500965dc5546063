// GameRoot's progress in the store: one commit for coins, board and counter, and what a restart picks up.
#include <fmt/format.h>

#include "core/economy_rules.h"
#include "core/game_root.h"
#include "engine/date_time_format.h"
#include "engine/file_system.h"
#include "engine/key_value_store.h"
#include "engine/log.h"
#include "engine/wall_clock.h"
#include "engine/world.h"
#include "guests/guest_controller.h"
#include "guests/guest_root.h"
#include "kitchen/request_bar.h"
#include "kitchen/request_item.h"

namespace snackboard {

namespace {

// Keeps the run's progress in the key-value store and commits it with a single Save call: values
// set through PutProgress, the saved game's text and the state of the counter. SaveBatch delays
// saving until its outermost scope ends, and SaveIfChanged picks up values that were set but not
// yet committed. At startup SavedGameFromStore supplies the board, LoadCounter reads the counter
// and RestoreCounter hands it to the game, in that dependency order for the last two. Until
// RestoreCounter has finished, commits leave the stored counter untouched.
void PutText(KeyValueStore& store, const char* key, const std::string& text) {
    if (!store.HasKey(key) || store.GetString(key) != text) store.SetString(key, text);
}

void Drop(KeyValueStore& store, const char* key) {
    if (store.HasKey(key)) store.DeleteKey(key);
}

}  // namespace

// Batches nest by depth: with two open the count is 2, the inner end brings it to 1 and saves
// nothing, and the outer end reaches 0 and saves if a save was held back.
GameRoot::SaveBatch::SaveBatch(GameRoot& game) : root(&game) { ++game.saveBatchDepth; }

GameRoot::SaveBatch::~SaveBatch() {
    if (!root) return;
    if (--root->saveBatchDepth > 0 || !root->saveHeldBack) return;
    // Cleared before the call, so a mark raised again during SaveGameState is not wiped out
    // afterwards.
    root->saveHeldBack = false;
    root->SaveGameState();
}

// Sets the value without saving the store; the dirty mark lets SaveIfChanged trigger the commit
// later.
void GameRoot::PutProgress(IntKey key, int value) {
    GetWorld().services.store->SetInt(key.name, value);
    progressDirty = true;
}

bool GameRoot::CommitProgress() {
    KeyValueStore& store = *GetWorld().services.store;
    PutText(store, keys::kSavedGame, lastSavedText);
    // Before the restore the live counter is not yet filled, and writing it would replace the
    // stored guest, requests and rewards with empty ones.
    if (counterRestored) {
        const CounterState counter = CurrentCounter();
        // A missing key stands for "no guest", so no id has to be reserved for that case.
        if (!counter.guestId) {
            Drop(store, keys::kCounterGuest);
        } else if (!store.HasKey(keys::kCounterGuest) || store.GetInt(keys::kCounterGuest) != *counter.guestId) {
            store.SetInt(keys::kCounterGuest, *counter.guestId);
        }
        PutText(store, keys::kCounterRequests, RequestsText(counter.requests));
        PutText(store, keys::kSpecialGuestQueue, GuestIdsText(counter.queue));
        // The key exists only while something is owed, because LoadCounter reads its presence as a
        // debt.
        if (owedRewards.empty()) {
            Drop(store, keys::kOwedRewards);
        } else {
            PutText(store, keys::kOwedRewards, RewardsText(owedRewards));
        }
    }
    progressDirty = false;
    return store.Save();
}

void GameRoot::SaveCounterState() {
    if (counterRestored) SaveGameState();
}

void GameRoot::SaveIfChanged() {
    if (progressDirty && startupState == StartupState::Running) SaveGameState();
}

// Takes a snapshot from the live objects. Without a guest root or a request bar the matching parts
// stay empty, and empty request slots are left out.
CounterState GameRoot::CurrentCounter() const {
    CounterState counter;
    if (mGuestRoot) {
        // A guest on its way out is no longer at the counter: a restart brings the next one.
        const GuestController* guest = mGuestRoot->curGuest.Get();
        if (guest && !guest->isExiting) counter.guestId = guest->mGuestInfo.id;
        for (const GuestInfo* queued : mGuestRoot->mSpecialGuest) counter.queue.push_back(queued->id);
    }
    if (requestBar) {
        for (const auto& item : requestBar->requestList) {
            if (item) counter.requests.push_back({item->info.type, item->info.level, item->isFinished});
        }
    }
    return counter;
}

// The bounds are applied after the guest's addition, so they hold for the final amount. Without a
// request bar both sums start at 0.
OwedReward GameRoot::BarReward() const {
    int coin = 0;
    int exp = 0;
    if (requestBar) std::tie(coin, exp) = requestBar->GetBarCoinAndExp();
    if (mGuestRoot) coin = mGuestRoot->getCoinAdditionResult(coin, exp);
    // A guest's negative bonus or a negative food takes nothing away.
    return {BoundedAmount(coin), BoundedAmount(exp)};
}

// Returns the store's copy, or nothing when it is absent or unreadable. The file is only compared
// with it and brought up to date, never used as the result.
std::optional<SavedGameRead> GameRoot::SavedGameFromStore() {
    KeyValueStore& store = *GetWorld().services.store;
    const std::string path = SavedGamePath();
    if (path.empty() || !store.HasKey(keys::kSavedGame)) return std::nullopt;
    const std::string text = store.GetString(keys::kSavedGame);
    SavedGameRead read = ReadSavedGameJson(text, "the key-value store's saved game");
    if (!read.ok) {
        Log::Warning("the key-value store's copy of the saved game cannot be read ({}); the board comes from {}",
                     read.error, path);
        return std::nullopt;
    }
    // Comes before the comparison, since a file write still in hand could change what is read
    // below.
    FlushSavedGame();
    if (FileSystem::Exists(path)) {
        ReadResult file = FileSystem::ReadFile(path);
        if (file.ok && file.bytes == text) return read;
        if (!file.ok) {
            // Not a file that can be replaced (a folder, say): kept aside, as an unreadable saved game is.
            std::string stamp;
            // Keeps digits and turns spaces into dashes, so a text like "1-2 3:4" becomes "12-34"
            // and fits in a file name.
            for (char ch : FormatLocalDateTime(GetWorld().services.clock->Now())) {
                if (ch >= '0' && ch <= '9') stamp += ch;
                if (ch == ' ') stamp += '-';
            }
            MoveResult moved = FileSystem::MoveAside(path, "unreadable-" + stamp);
            if (moved.ok)
                Log::Warning("saved game {} cannot be read ({}); moved it to {}", path, file.error, moved.newPath);
        }
    }
    // The store's commit came first, so the file is the older of the two.
    FileResult written = FileSystem::WriteFileAtomic(path, text);
    if (written.ok) {
        Log::Info("saved game {} was behind the key-value store; rewritten from it", path);
    } else {
        Log::Warning(
            "saved game {} is behind the key-value store and cannot be rewritten ({}); the board comes from "
            "the store",
            path, written.error);
    }
    return read;
}

void GameRoot::LoadCounter() {
    KeyValueStore& store = *GetWorld().services.store;
    std::string error;
    // Read ahead of the tutorial check, so debts are picked up in either case, and ahead of the
    // guest, whose return depends on them.
    if (store.HasKey(keys::kOwedRewards)) {
        if (auto owed = ParseRewards(store.GetString(keys::kOwedRewards), error)) {
            owedRewards = std::move(*owed);
        } else {
            Log::Warning("key-value store: \"{}\" cannot be read ({}); no reward is paid for it", keys::kOwedRewards,
                         error);
        }
    }
    // The tutorial sets up its own guest and request.
    if (!isGameReady) return;
    std::string problem;
    storedCounter = ReadCounterState(store, guestInfoList, foodInfoList, problem);
    if (!problem.empty()) {
        Log::Warning("the stored counter no longer fits the tables ({}); it is dropped and the guests start anew",
                     problem);
        return;
    }
    if (!storedCounter || !mGuestRoot) return;
    // A guest whose reward is owed has been served: the next one comes.
    if (owedRewards.empty()) mGuestRoot->returningGuestId = storedCounter->guestId;
    mGuestRoot->returningQueue = storedCounter->queue;
}

void GameRoot::RestoreCounter() {
    if (storedCounter && requestBar) {
        const auto& requests = storedCounter->requests;
        // An order with every request met was paid for (or is owed): the next order is drawn.
        const bool open =
            std::any_of(requests.begin(), requests.end(), [](const StoredRequest& r) { return !r.finished; });
        // The whole list goes back, met requests included: finished flags true, true, false
        // restore all three, while all true or an empty list restores none.
        if (open) requestBar->RestoreRequests(requests);
    }
    storedCounter.reset();
    // Moved to a local list first, so the loop does not depend on owedRewards while PayReward
    // runs.
    const std::vector<OwedReward> owed = std::move(owedRewards);
    owedRewards.clear();
    for (const auto& [coin, exp] : owed) {
        Log::Info("paying a served guest's reward of {} coins and {} experience owed since the last run", coin, exp);
        PayReward(coin, exp);
    }
    // Set last: from here on commits write the live counter over the stored one.
    counterRestored = true;
}

}  // namespace snackboard
