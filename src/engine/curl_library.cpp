// Opens libcurl on first use and looks up the functions the web service calls.
#include "engine/curl_library.h"

#include "engine/dynamic_library.h"
#include "engine/log.h"

namespace snackboard {

#if SNACKBOARD_LINKED_LIBRARIES
// The browser build's table: the browser's fetch behind the same functions (platform/web).
const CurlLibrary* BrowserCurl();
#endif

namespace {

const CurlLibrary* Open() {
#if SNACKBOARD_LINKED_LIBRARIES
    return BrowserCurl();
#endif
    DynamicLibrary library(CurlLibrary::kFileName, "Web requests unavailable");
    if (!library.IsOpen()) return nullptr;
    static CurlLibrary curl;
    bool ok = library.Look("curl_global_init", curl.globalInit) &&
              library.Look("curl_easy_init", curl.easyInit) &&
              library.Look("curl_easy_cleanup", curl.easyCleanup) &&
              library.Look("curl_easy_setopt", curl.easySetopt) &&
              library.Look("curl_easy_getinfo", curl.easyGetinfo) &&
              library.Look("curl_easy_strerror", curl.easyStrerror) &&
              library.Look("curl_multi_init", curl.multiInit) &&
              library.Look("curl_multi_cleanup", curl.multiCleanup) &&
              library.Look("curl_multi_add_handle", curl.multiAddHandle) &&
              library.Look("curl_multi_remove_handle", curl.multiRemoveHandle) &&
              library.Look("curl_multi_perform", curl.multiPerform) &&
              library.Look("curl_multi_info_read", curl.multiInfoRead) &&
              library.Look("curl_multi_strerror", curl.multiStrerror) &&
              library.Look("curl_slist_append", curl.slistAppend) &&
              library.Look("curl_slist_free_all", curl.slistFreeAll);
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
