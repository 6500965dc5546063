// CurlLibrary: libcurl's functions, opened on the first transfer that needs them.
//
// curl brings its TLS, HTTP/2, SSH, LDAP and Kerberos libraries along; opening it only when a
// request leaves the machine keeps them out of runs that read nothing but local files.
#pragma once

#include <curl/curl.h>

namespace snackboard {

// Every curl function the game calls, with its field: the table, the desktop's look-ups by name
// and the browser's stand-ins are all made from this one list.
#define SNACKBOARD_CURL_FUNCTIONS(X)               \
    X(curl_global_init, globalInit)                \
    X(curl_easy_init, easyInit)                    \
    X(curl_easy_cleanup, easyCleanup)              \
    X(curl_easy_setopt, easySetopt)                \
    X(curl_easy_getinfo, easyGetinfo)              \
    X(curl_easy_strerror, easyStrerror)            \
    X(curl_multi_init, multiInit)                  \
    X(curl_multi_cleanup, multiCleanup)            \
    X(curl_multi_add_handle, multiAddHandle)       \
    X(curl_multi_remove_handle, multiRemoveHandle) \
    X(curl_multi_perform, multiPerform)            \
    X(curl_multi_info_read, multiInfoRead)         \
    X(curl_multi_strerror, multiStrerror)          \
    X(curl_slist_append, slistAppend)              \
    X(curl_slist_free_all, slistFreeAll)

struct CurlLibrary {
// A declarator cannot be parenthesised.
#define SNACKBOARD_CURL_FIELD(name, field) decltype(&name) field = nullptr;  // NOLINT(bugprone-macro-parentheses)
    SNACKBOARD_CURL_FUNCTIONS(SNACKBOARD_CURL_FIELD)
#undef SNACKBOARD_CURL_FIELD

    // The library file, by its ABI name.
    static constexpr const char* kFileName = "libcurl.so.4";

    // Opened and globally initialised once, kept until exit; null when the library is missing,
    // lacks a function or fails to initialise (logged once).
    static const CurlLibrary* Get();
};

}  // namespace snackboard
