// CurlLibrary: libcurl's functions, opened on the first transfer that needs them.
//
// curl brings its TLS, HTTP/2, SSH, LDAP and Kerberos libraries along; opening it only when a
// request leaves the machine keeps them out of runs that read nothing but local files.
#pragma once

#include <curl/curl.h>

namespace snackboard {

struct CurlLibrary {
    decltype(&curl_global_init) globalInit = nullptr;
    decltype(&curl_easy_init) easyInit = nullptr;
    decltype(&curl_easy_cleanup) easyCleanup = nullptr;
    decltype(&curl_easy_setopt) easySetopt = nullptr;
    decltype(&curl_easy_getinfo) easyGetinfo = nullptr;
    decltype(&curl_easy_strerror) easyStrerror = nullptr;
    decltype(&curl_multi_init) multiInit = nullptr;
    decltype(&curl_multi_cleanup) multiCleanup = nullptr;
    decltype(&curl_multi_add_handle) multiAddHandle = nullptr;
    decltype(&curl_multi_remove_handle) multiRemoveHandle = nullptr;
    decltype(&curl_multi_perform) multiPerform = nullptr;
    decltype(&curl_multi_info_read) multiInfoRead = nullptr;
    decltype(&curl_multi_strerror) multiStrerror = nullptr;
    decltype(&curl_slist_append) slistAppend = nullptr;
    decltype(&curl_slist_free_all) slistFreeAll = nullptr;

    // The library file, by its ABI name.
    static constexpr const char* kFileName = "libcurl.so.4";

    // Opened and globally initialised once, kept until exit; null when the library is missing,
    // lacks a function or fails to initialise (logged once).
    static const CurlLibrary* Get();
};

}  // namespace snackboard
