// Loads one table file: configuration host, else the last good cached copy, else the packaged copy.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>

#include "engine/routine.h"
#include "engine/web_request.h"

namespace snackboard {

class WebService;

enum class TableSource { None, Host, Cache, Packaged, Failed };
const char* TableSourceName(TableSource source);

// What the table's parser made of one copy: taken, or refused with the first problem.
struct TextVerdict {
    bool accepted = true;
    std::string problem;  // "file:line:cell: message" when refused

    TextVerdict(bool ok = true) : accepted(ok) {}  // NOLINT: a plain bool reads as a verdict
    static TextVerdict Refused(std::string problem) {
        TextVerdict v(false);
        v.problem = std::move(problem);
        return v;
    }
};

struct RemoteFileLoaderConfig {
    std::string baseUrl;         // path ends in "/"; empty means there is no host
    std::string cacheFolder;     // "<persistent data>/download/"
    std::string packagedFolder;  // the packaged data folder
    WebRequestOptions hostOptions;
    // A taken host copy waits in memory until WriteHeldCopies: the six tables are judged as a set
    // first, so the cache never holds a copy from a set the game refused.
    bool holdHostCopies = false;
};

class RemoteFileLoader {
public:
    // Judges one copy; a refused copy sends the loader on to the next one of the chain.
    using TextCallback = std::function<TextVerdict(const std::string& text, TableSource source)>;
    using DoneCallback = std::function<void(TableSource source)>;

    RemoteFileLoader(std::shared_ptr<WebService> web, RemoteFileLoaderConfig config);

    // The callback receives copies until it accepts one, or done reports Failed after every copy
    // was refused or unreadable. A host text is cached only after the callback took it, so the
    // cache keeps the last good copy. With readyToParse set, a text that arrives early waits
    // (frame by frame) until it holds.
    Routine Load(std::string remoteFileName, bool local, TextCallback callback, DoneCallback done,
                 std::function<bool()> readyToParse = {});

    // The cached copy's path; creates the cache folder when missing.
    std::string CachePath(const std::string& loadName);
    // The host's URL of a file: the file name joined to the base URL's path.
    std::string HostUrl(const std::string& remoteFileName) const;

    const RemoteFileLoaderConfig& Config() const { return config; }

    // With holdHostCopies: caches the host copies taken so far, or forgets them.
    void WriteHeldCopies();
    void DropHeldCopies() { held.clear(); }
    // Later loads skip the host and start at the cached copy.
    void SkipHost() { hostSkipped = true; }

private:
    Routine LoadPackaged(std::string remoteFileName, TextCallback callback, DoneCallback done, bool cacheTried,
                         std::function<bool()> readyToParse);
    bool TryCache(const std::string& remoteFileName, const TextCallback& callback, const char* next);

    std::shared_ptr<WebService> web;
    RemoteFileLoaderConfig config;
    std::map<std::string, std::string> held;  // cache path -> host text
    bool hostSkipped = false;
};

}  // namespace snackboard
