// The load chain of a table file, as a routine that waits on web requests.
#include "config/remote_file_loader.h"

#include "config/table_parsers.h"
#include "engine/file_system.h"
#include "engine/log.h"
#include "engine/url_text.h"
#include "engine/web_service.h"

namespace snackboard {

// Gets one table file by trying its copies in turn until the caller's callback accepts one. The
// usual order is host, cached copy, packaged copy; a local load starts with the packaged copy and
// falls back to the cached one. Each refusal or failed read is logged and moves the chain on, and
// a finished load reports once through `done`, with the source used or Failed. Accepted host text
// is the only text that reaches the cache, written at once or parked in `held` until
// WriteHeldCopies.
const char* TableSourceName(TableSource source) {
    switch (source) {
        case TableSource::None: return "none";
        case TableSource::Host: return "host";
        case TableSource::Cache: return "cache";
        case TableSource::Packaged: return "packaged";
        case TableSource::Failed: return "failed";
    }
    return "none";
}

namespace {

// With no callback set, a readable copy counts as accepted.
TextVerdict Judge(const RemoteFileLoader::TextCallback& callback, const std::string& text, TableSource source) {
    return callback ? callback(text, source) : TextVerdict(true);
}

// `next` is the tail of the message and says what the loader does after this refusal, so callers
// must pass text that matches their own next step.
void LogRefused(const std::string& name, TableSource source, const TextVerdict& verdict, const char* next) {
    Log::Warning("table {}: the {} copy was refused: {}; {}", name, TableSourceName(source),
                 verdict.problem.empty() ? "the game cannot run on it" : verdict.problem, next);
}

}  // namespace

RemoteFileLoader::RemoteFileLoader(std::shared_ptr<WebService> w, RemoteFileLoaderConfig c)
    : web(std::move(w)), config(std::move(c)) {}

// A folder that cannot be created is only logged. The path is still returned, and the later read
// or write then fails on its own and is handled there. The name is appended directly, so
// `cacheFolder` must already end in a separator.
std::string RemoteFileLoader::CachePath(const std::string& loadName) {
    if (!FileSystem::IsDirectory(config.cacheFolder)) {
        FileResult made = FileSystem::CreateDirectories(config.cacheFolder);
        if (!made.ok) Log::Warning("table cache: {}", made.error);
    }
    return config.cacheFolder + loadName;
}

std::string RemoteFileLoader::HostUrl(const std::string& remoteFileName) const {
    return AppendToPath(config.baseUrl, remoteFileName);
}

void RemoteFileLoader::WriteHeldCopies() {
    for (const auto& [path, text] : held) {
        FileResult written = FileSystem::WriteFileAtomic(path, text);
        if (!written.ok) Log::Warning("table cache: {} not updated: {}", path, written.error);
    }
    // Cleared even when a write failed: a failed copy is not retried, and the file's next accepted
    // host download is its next chance.
    held.clear();
}

// False means "go on with the chain" in all three cases: no cached file, which is normal and not
// logged, an unreadable one, or one the callback refused.
bool RemoteFileLoader::TryCache(const std::string& remoteFileName, const TextCallback& callback, const char* next) {
    std::string path = CachePath(remoteFileName);
    if (!FileSystem::Exists(path)) return false;
    ReadResult cached = FileSystem::ReadRegularFile(path, kMaxTableFileBytes);
    if (!cached.ok) {
        Log::Warning("table {}: cached copy unreadable: {}", remoteFileName, cached.error);
        return false;
    }
    TextVerdict verdict = Judge(callback, cached.bytes, TableSource::Cache);
    if (!verdict.accepted) {
        LogRefused(remoteFileName, TableSource::Cache, verdict, next);
        return false;
    }
    return true;
}

// The strings and callbacks are taken by value because the routine outlives the call: it resumes
// after web requests, when references to the caller's arguments could be dangling.
Routine RemoteFileLoader::Load(std::string remoteFileName, bool local, TextCallback callback, DoneCallback done,
                               std::function<bool()> readyToParse) {
    // Routines and gates are named before they are awaited: GCC 12 can destroy a temporary in a
    // co_await expression twice.
    WaitUntil gate{readyToParse};
    if (local) {
        // Passing false for `cacheTried` lets LoadPackaged fall back to the cached copy, which
        // this branch has not looked at.
        Routine packaged = LoadPackaged(remoteFileName, callback, done, false, readyToParse);
        co_await std::move(packaged);
        co_return;
    }
    std::string cachePath = CachePath(remoteFileName);
    if (hostSkipped) {
        Log::Info("table {}: the host's copy is not asked for again", remoteFileName);
    } else if (config.baseUrl.empty()) {
        Log::Info("table {}: no configuration host set", remoteFileName);
    } else {
        std::shared_ptr<WebRequest> request = web->Get(HostUrl(remoteFileName), config.hostOptions);
        co_await *request;
        // The empty test must come first, since calling an empty std::function throws. Testing the
        // condition before awaiting skips the wait when it already holds.
        if (readyToParse && !readyToParse()) co_await gate;
        if (request->Result() == WebResult::Success) {
            const std::string& text = request->Text();
            TextVerdict verdict = Judge(callback, text, TableSource::Host);
            if (verdict.accepted) {
                if (config.holdHostCopies) {
                    // Keyed by cache path, so a second accepted download of the same file replaces
                    // the first.
                    held[cachePath] = text;
                } else {
                    FileResult written = FileSystem::WriteFileAtomic(cachePath, text);
                    if (!written.ok) Log::Warning("table {}: cache not updated: {}", remoteFileName, written.error);
                }
                // A failed cache write does not change the outcome: the callback has already taken
                // the text.
                if (done) done(TableSource::Host);
                co_return;
            }
            LogRefused(remoteFileName, TableSource::Host, verdict, "not cached; trying the cached copy");
        } else {
            Log::Info("table {}: host request failed: {}", remoteFileName, request->Error());
        }
    }
    // Needed again for loads that made no host request and so have not passed the gate yet.
    if (readyToParse && !readyToParse()) co_await gate;
    if (TryCache(remoteFileName, callback, "trying the packaged copy")) {
        if (done) done(TableSource::Cache);
        co_return;
    }
    Routine packaged = LoadPackaged(remoteFileName, callback, done, true, readyToParse);
    co_await std::move(packaged);
}

Routine RemoteFileLoader::LoadPackaged(std::string remoteFileName, TextCallback callback, DoneCallback done,
                                       bool cacheTried, std::function<bool()> readyToParse) {
    std::string path = FileSystem::Join(config.packagedFolder, remoteFileName);
    std::shared_ptr<WebRequest> request = web->Get(WebService::FileUrl(path));
    co_await *request;
    WaitUntil gate{readyToParse};
    if (readyToParse && !readyToParse()) co_await gate;
    const char* next = cacheTried ? "no copy left" : "trying the cached copy";
    if (request->Result() == WebResult::Success) {
        TextVerdict verdict = Judge(callback, request->Text(), TableSource::Packaged);
        if (verdict.accepted) {
            if (done) done(TableSource::Packaged);
            co_return;
        }
        LogRefused(remoteFileName, TableSource::Packaged, verdict, next);
    } else {
        Log::Error("table {}: packaged copy unreadable: {}", remoteFileName, request->Error());
    }
    // `cacheTried` keeps a copy the callback has already refused from being judged a second time.
    if (!cacheTried && TryCache(remoteFileName, callback, "no copy left")) {
        if (done) done(TableSource::Cache);
        co_return;
    }
    Log::Error("table {}: no usable copy on the host, in the cache or in the package", remoteFileName);
    if (done) done(TableSource::Failed);
}

}  // namespace snackboard
