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
    bool ok = true;
#define SNACKBOARD_CURL_LOOK(name, field) ok = ok && library.Look(#name, curl.field);
    SNACKBOARD_CURL_FUNCTIONS(SNACKBOARD_CURL_LOOK)
#undef SNACKBOARD_CURL_LOOK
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
