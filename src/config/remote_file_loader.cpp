// The load chain of a table file, as a routine that waits on web requests.
#include "config/remote_file_loader.h"

#include "engine/file_system.h"
#include "engine/log.h"
#include "engine/web_service.h"

namespace snackboard {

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

RemoteFileLoader::RemoteFileLoader(std::shared_ptr<WebService> w, RemoteFileLoaderConfig c)
    : web(std::move(w)), config(std::move(c)) {}

std::string RemoteFileLoader::CachePath(const std::string& loadName) {
    if (!FileSystem::IsDirectory(config.cacheFolder)) {
        FileResult made = FileSystem::CreateDirectories(config.cacheFolder);
        if (!made.ok) Log::Warning("table cache: {}", made.error);
    }
    return config.cacheFolder + loadName;
}

bool RemoteFileLoader::TryCache(const std::string& remoteFileName, const TextCallback& callback) {
    std::string path = CachePath(remoteFileName);
    if (!FileSystem::Exists(path)) return false;
    ReadResult cached = FileSystem::ReadFile(path);
    if (!cached.ok) {
        Log::Warning("table {}: cached copy unreadable: {}", remoteFileName, cached.error);
        return false;
    }
    if (callback && !callback(cached.bytes)) {
        Log::Warning("table {}: cached copy {} did not parse", remoteFileName, path);
        return false;
    }
    return true;
}

Routine RemoteFileLoader::Load(std::string remoteFileName, bool local, TextCallback callback, DoneCallback done,
                               std::function<bool()> readyToParse) {
    // Routines and gates are named before they are awaited: GCC 12 can destroy a temporary in a
    // co_await expression twice.
    WaitUntil gate{readyToParse};
    if (local) {
        Routine packaged = LoadPackaged(remoteFileName, callback, done, false, readyToParse);
        co_await std::move(packaged);
        co_return;
    }
    std::string cachePath = CachePath(remoteFileName);
    if (config.baseUrl.empty()) {
        Log::Info("table {}: no configuration host set", remoteFileName);
    } else {
        std::shared_ptr<WebRequest> request = web->Get(config.baseUrl + remoteFileName, config.hostOptions);
        co_await *request;
        if (readyToParse && !readyToParse()) co_await gate;
        if (request->Result() == WebResult::Success) {
            const std::string& text = request->Text();
            if (!callback || callback(text)) {
                FileResult written = FileSystem::WriteFileAtomic(cachePath, text);
                if (!written.ok) Log::Warning("table {}: cache not updated: {}", remoteFileName, written.error);
                if (done) done(TableSource::Host);
                co_return;
            }
            Log::Warning("table {}: the host's copy did not parse; falling back", remoteFileName);
        } else {
            Log::Info("table {}: host request failed: {}", remoteFileName, request->Error());
        }
    }
    if (readyToParse && !readyToParse()) co_await gate;
    if (TryCache(remoteFileName, callback)) {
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
    if (request->Result() == WebResult::Success) {
        if (!callback || callback(request->Text())) {
            if (done) done(TableSource::Packaged);
            co_return;
        }
        Log::Error("table {}: the packaged copy {} did not parse", remoteFileName, path);
    } else {
        Log::Error("table {}: packaged copy unreadable: {}", remoteFileName, request->Error());
    }
    if (!cacheTried && TryCache(remoteFileName, callback)) {
        if (done) done(TableSource::Cache);
        co_return;
    }
    Log::Error("table {}: no usable copy on the host, in the cache or in the package", remoteFileName);
    if (done) done(TableSource::Failed);
}

}  // namespace snackboard
