// Finds the front end: linked in, or loaded from its module on first use and kept until exit.
#include "scene/front_end.h"

#include <dlfcn.h>

#include <atomic>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "engine/log.h"

namespace snackboard {

namespace {

// Null until UseLinked is called, which sends Find to the module instead.
std::atomic<const FrontEnd::Table*> linkedTable{nullptr};

// In order of preference, and independent of the working directory: for /opt/game/bin/play they
// are /opt/game/bin/snackboard_front.so, then /opt/game/lib/snackboard/snackboard_front.so. Empty
// when the executable's own path cannot be read.
std::vector<std::filesystem::path> ModuleCandidates() {
    std::error_code error;
    std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error || exe.empty()) return {};
    std::filesystem::path dir = exe.parent_path();
    return {dir / FrontEnd::kModuleName, dir.parent_path() / "lib" / "snackboard" / FrontEnd::kModuleName};
}

// The first candidate that exists decides. If it does not load or does not fit, the search ends
// with null rather than going on to the next.
const FrontEnd::Table* LoadModule() {
    std::vector<std::filesystem::path> candidates = ModuleCandidates();
    std::string tried;
    for (const auto& path : candidates) {
        // Taking the error code keeps the check from throwing; a path that cannot be examined
        // counts as absent.
        std::error_code error;
        if (!std::filesystem::is_regular_file(path, error)) {
            tried += (tried.empty() ? "" : ", ") + path.string();
            continue;
        }
        // Resolved at once: a module that does not fit this game fails here, not in mid-frame.
        void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (!handle) {
            const char* reason = dlerror();
            Log::Error("front end: cannot load {} ({})", path.string(), reason ? reason : "unknown error");
            return nullptr;
        }
        using Entry = const FrontEnd::Table* (*)();
        auto entry = reinterpret_cast<Entry>(dlsym(handle, FrontEnd::kEntryPoint));
        const FrontEnd::Table* table = entry ? entry() : nullptr;
        // Checked before any function in the table is called, since a table of another shape would
        // hold its pointers elsewhere.
        if (!table || table->version != FrontEnd::kVersion || table->runOptionsSize != sizeof(RunOptions)) {
            Log::Error("front end: {} is not a front end of this build (version {}, wanted {})", path.string(),
                       table ? table->version : 0, FrontEnd::kVersion);
            // After the log line, which still reads the table: that memory may belong to the
            // module.
            dlclose(handle);
            return nullptr;
        }
        Log::Debug("front end: loaded {}", path.string());
        return table;  // never unloaded: SDL keeps threads and exit handlers of its own
    }
    Log::Error("front end: {} not found (looked for {}); no window or screenshots", FrontEnd::kModuleName,
               tried.empty() ? "the executable's folder" : tried);
    return nullptr;
}

}  // namespace

const FrontEnd::Table* FrontEnd::Find() {
    if (const Table* linked = linkedTable.load()) return linked;
    // Runs once even with several threads calling, and a failure is remembered as well: later
    // calls return null without searching or logging again.
    static const Table* loaded = LoadModule();
    return loaded;
}

// Only the pointer is kept, so the table must outlive every use.
void FrontEnd::UseLinked(const Table* table) { linkedTable.store(table); }

int FrontEnd::RunWindowed(const RunOptions& options, const WindowHooks& hooks) {
    const Table* table = Find();
    return table ? table->runWindowed(options, hooks) : 1;
}

int FrontEnd::RunHeadlessScreenshot(const RunOptions& options, std::ostream& out) {
    const Table* table = Find();
    return table ? table->runHeadlessScreenshot(options, out) : 1;
}

std::unique_ptr<FrameRenderer> FrontEnd::MakeFrameRenderer(int width, int height, const std::string& spritesDir,
                                                           const std::string& fontPath) {
    const Table* table = Find();
    return table ? table->makeFrameRenderer(width, height, spritesDir, fontPath) : nullptr;
}

}  // namespace snackboard
