// Opens libcurl with dlopen and looks up the functions the web service calls.
#include "engine/curl_library.h"

#include <dlfcn.h>

#include "engine/log.h"

namespace snackboard {

namespace {

template <typename Function>
bool Look(void* handle, const char* name, Function& function) {
    function = reinterpret_cast<Function>(dlsym(handle, name));
    if (!function) Log::Error("Web requests unavailable: {} has no {}", CurlLibrary::kFileName, name);
    return function != nullptr;
}

const CurlLibrary* Open() {
    void* handle = dlopen(CurlLibrary::kFileName, RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        const char* reason = dlerror();
        Log::Error("Web requests unavailable: cannot load {} ({})", CurlLibrary::kFileName,
                   reason ? reason : "unknown error");
        return nullptr;
    }
    static CurlLibrary curl;
    bool ok = Look(handle, "curl_global_init", curl.globalInit) && Look(handle, "curl_easy_init", curl.easyInit) &&
              Look(handle, "curl_easy_cleanup", curl.easyCleanup) &&
              Look(handle, "curl_easy_setopt", curl.easySetopt) &&
              Look(handle, "curl_easy_getinfo", curl.easyGetinfo) &&
              Look(handle, "curl_easy_strerror", curl.easyStrerror) &&
              Look(handle, "curl_multi_init", curl.multiInit) &&
              Look(handle, "curl_multi_cleanup", curl.multiCleanup) &&
              Look(handle, "curl_multi_add_handle", curl.multiAddHandle) &&
              Look(handle, "curl_multi_remove_handle", curl.multiRemoveHandle) &&
              Look(handle, "curl_multi_perform", curl.multiPerform) &&
              Look(handle, "curl_multi_info_read", curl.multiInfoRead) &&
              Look(handle, "curl_multi_strerror", curl.multiStrerror) &&
              Look(handle, "curl_slist_append", curl.slistAppend) &&
              Look(handle, "curl_slist_free_all", curl.slistFreeAll);
    if (!ok) return nullptr;  // the handle stays open; nothing else will try it
    if (curl.globalInit(CURL_GLOBAL_DEFAULT) != CURLE_OK) {
        Log::Error("Web requests unavailable: curl_global_init failed");
        return nullptr;
    }
    return &curl;
}

}  // namespace

const CurlLibrary* CurlLibrary::Get() {
    // Thread-safe once: curl_global_init must not run twice or alongside other curl calls.
    static const CurlLibrary* curl = Open();
    return curl;
}

}  // namespace snackboard
