// dlopen and dlsym with the failures told in the log.
#include "engine/dynamic_library.h"

#include <dlfcn.h>

#include <utility>

#include "engine/log.h"

namespace snackboard {

// Opens the library in the constructor and resolves names through the handle kept there. RTLD_NOW
// makes unresolved symbols fail at that point. After a failed open, each lookup returns null
// silently, so that failure is logged once.
DynamicLibrary::DynamicLibrary(const char* file, std::string head) : fileName(file), heading(std::move(head)) {
    handle = dlopen(fileName, RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        const char* reason = dlerror();
        Log::Error("{}: cannot load {} ({})", heading, fileName, reason ? reason : "unknown error");
    }
}

void* DynamicLibrary::Symbol(const char* name) {
    if (!handle) return nullptr;
    void* symbol = dlsym(handle, name);
    if (!symbol) Log::Error("{}: {} has no {}", heading, fileName, name);
    return symbol;
}

}  // namespace snackboard
