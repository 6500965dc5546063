// Loads one table file: configuration host, else the last good cached copy, else the packaged copy.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/routine.h"
#include "engine/web_request.h"

namespace snackboard {

class WebService;

enum class TableSource { None, Host, Cache, Packaged, Failed };
const char* TableSourceName(TableSource source);

struct RemoteFileLoaderConfig {
    std::string baseUrl;         // ends in "/"; empty means there is no host
    std::string cacheFolder;     // "<persistent data>/download/"
    std::string packagedFolder;  // the packaged data folder
    WebRequestOptions hostOptions;
};

class RemoteFileLoader {
public:
    // Returns true when the text was taken (parsed); false sends the loader to the next copy.
    using TextCallback = std::function<bool(const std::string& text)>;
    using DoneCallback = std::function<void(TableSource source)>;

    RemoteFileLoader(std::shared_ptr<WebService> web, RemoteFileLoaderConfig config);

    // The callback receives one text it accepts, or done reports Failed after every copy failed.
    // A host text is cached only after the callback took it, so the cache keeps the last good copy.
    // With readyToParse set, a text that arrives early waits (frame by frame) until it holds.
    Routine Load(std::string remoteFileName, bool local, TextCallback callback, DoneCallback done,
                 std::function<bool()> readyToParse = {});

    // The cached copy's path; creates the cache folder when missing.
    std::string CachePath(const std::string& loadName);

    const RemoteFileLoaderConfig& Config() const { return config; }

private:
    Routine LoadPackaged(std::string remoteFileName, TextCallback callback, DoneCallback done, bool cacheTried,
                         std::function<bool()> readyToParse);
    bool TryCache(const std::string& remoteFileName, const TextCallback& callback);

    std::shared_ptr<WebService> web;
    RemoteFileLoaderConfig config;
};

}  // namespace snackboard
