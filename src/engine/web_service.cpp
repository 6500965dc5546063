// WebService: one curl multi handle, stepped from the frame loop; every request ends with a result value.
#include "engine/web_service.h"

#include "engine/log.h"
#include "engine/url_text.h"

#include <curl/curl.h>

#include <algorithm>
#include <exception>
#include <limits>
#include <mutex>

namespace snackboard {

namespace {

constexpr std::chrono::milliseconds kDefaultConnectTimeout{10'000};
constexpr std::chrono::milliseconds kDefaultTotalTimeout{30'000};
constexpr long kMaxRedirects = 10;
// Packaged files come through here too; a redirect may never lead to one.
constexpr const char* kAllowedProtocols = "http,https,file";
constexpr const char* kAllowedRedirectProtocols = "http,https";

CURLM* Multi(void* handle) { return static_cast<CURLM*>(handle); }

bool GlobalInitOnce() {
    static std::once_flag once;
    static bool ok = false;
    std::call_once(once, [] { ok = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK; });
    return ok;
}

bool IsValidHeaderName(const std::string& name) {
    if (name.empty()) {
        return false;
    }
    return std::none_of(name.begin(), name.end(), [](char c) {
        auto u = static_cast<unsigned char>(c);
        return u <= 32 || u >= 127 || c == ':';
    });
}

// A line break in a value would let it smuggle extra headers or a second request.
bool IsValidHeaderValue(const std::string& value) {
    return value.find_first_of(std::string("\r\n\0", 3)) == std::string::npos;
}

bool HasHeader(const WebHeaders& headers, const char* name) {
    return std::any_of(headers.begin(), headers.end(), [name](const auto& header) {
        return curl_strequal(header.first.c_str(), name) != 0;
    });
}

std::chrono::milliseconds PositiveOr(std::chrono::milliseconds value, std::chrono::milliseconds fallback,
                                     const char* what, const std::string& url) {
    if (value.count() > 0) {
        return value;
    }
    Log::Warning("Web request {}: {} of {} ms is not allowed, using {} ms", RedactUrl(url), what, value.count(),
                 fallback.count());
    return fallback;
}

}  // namespace

struct WebService::Transfer {
    std::shared_ptr<WebRequest> request;
    CURL* easy = nullptr;
    curl_slist* headers = nullptr;
    std::string uploadBody;
    std::size_t maxBodySize = 0;
    bool bodyTooLarge = false;
    char errorBuffer[CURL_ERROR_SIZE] = {};
};

std::size_t WebService::OnBodyData(char* data, std::size_t size, std::size_t count, void* user) {
    auto* transfer = static_cast<Transfer*>(user);
    const size_t bytes = size * count;
    std::string& body = transfer->request->body;
    if (bytes > transfer->maxBodySize - std::min(body.size(), transfer->maxBodySize)) {
        transfer->bodyTooLarge = true;
        return 0;  // anything but `bytes` makes curl stop the transfer
    }
    body.append(data, bytes);
    return bytes;
}

WebService::WebService() {
    if (!GlobalInitOnce()) {
        Log::Error("Web requests unavailable: curl_global_init failed");
        return;
    }
    multi = curl_multi_init();
    if (multi == nullptr) {
        Log::Error("Web requests unavailable: curl_multi_init failed");
    }
}

WebService::~WebService() {
    while (!transfers.empty()) {
        auto request = transfers.back()->request;
        Release(*transfers.back());
        request->Finish(WebResult::ConnectionError, 0, request->method + " " + RedactUrl(request->url) + " cancelled");
    }
    for (auto& refusal : refused) {
        refusal.request->Finish(refusal.result, 0, std::move(refusal.error));
    }
    refused.clear();
    if (multi != nullptr) {
        curl_multi_cleanup(Multi(multi));
    }
}

std::shared_ptr<WebRequest> WebService::Get(const std::string& url, WebRequestOptions options) {
    return Start("GET", url, {}, {}, std::move(options));
}

std::shared_ptr<WebRequest> WebService::Post(const std::string& url, std::string body, const WebHeaders& headers,
                                             WebRequestOptions options) {
    return Start("POST", url, std::move(body), headers, std::move(options));
}

std::shared_ptr<WebRequest> WebService::Refuse(std::shared_ptr<WebRequest> request, WebResult result,
                                               std::string error) {
    request->owner = this;
    refused.push_back({request, result, std::move(error)});
    return request;
}

std::shared_ptr<WebRequest> WebService::Start(const std::string& method, const std::string& url, std::string body,
                                              const WebHeaders& extraHeaders, WebRequestOptions options) {
    auto request = std::make_shared<WebRequest>(method, url);
    if (multi == nullptr) {
        return Refuse(request, WebResult::ConnectionError, method + " " + RedactUrl(url) + " failed: web requests unavailable");
    }

    WebHeaders headers = std::move(options.headers);
    headers.insert(headers.end(), extraHeaders.begin(), extraHeaders.end());
    for (const auto& [name, value] : headers) {
        if (!IsValidHeaderName(name) || !IsValidHeaderValue(value)) {
            return Refuse(request, WebResult::DataProcessingError,
                          method + " " + RedactUrl(url) + " refused: invalid request header \"" + name + "\"");
        }
    }
    const auto connectTimeout = PositiveOr(options.connectTimeout, kDefaultConnectTimeout, "connect time-out", url);
    const auto totalTimeout = PositiveOr(options.totalTimeout, kDefaultTotalTimeout, "total time-out", url);

    auto transfer = std::make_unique<Transfer>();
    transfer->request = request;
    transfer->maxBodySize = options.maxBodySize;
    transfer->uploadBody = std::move(body);
    transfer->easy = curl_easy_init();
    if (transfer->easy == nullptr) {
        return Refuse(request, WebResult::ConnectionError, method + " " + RedactUrl(url) + " failed: curl_easy_init failed");
    }

    for (const auto& [name, value] : headers) {
        // "Name:" would tell curl to drop the header; "Name;" sends it with an empty value.
        const std::string line = value.empty() ? name + ";" : name + ": " + value;
        curl_slist* grown = curl_slist_append(transfer->headers, line.c_str());
        if (grown == nullptr) {
            Release(*transfer);
            return Refuse(request, WebResult::ConnectionError, method + " " + RedactUrl(url) + " failed: out of memory");
        }
        transfer->headers = grown;
    }
    if (method == "POST" && !HasHeader(headers, "Expect")) {
        // Skips curl's wait for a "100 Continue" that many servers never send.
        if (curl_slist* grown = curl_slist_append(transfer->headers, "Expect:")) {
            transfer->headers = grown;
        }
    }

    CURL* easy = transfer->easy;
    bool ok = true;
    auto set = [&ok](CURLcode code) { ok = ok && code == CURLE_OK; };
    set(curl_easy_setopt(easy, CURLOPT_URL, url.c_str()));
    set(curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, kAllowedProtocols));
    set(curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, kAllowedRedirectProtocols));
    set(curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L));
    set(curl_easy_setopt(easy, CURLOPT_MAXREDIRS, kMaxRedirects));
    set(curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L));
    set(curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(connectTimeout.count())));
    set(curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, static_cast<long>(totalTimeout.count())));
    set(curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L));
    set(curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L));
    set(curl_easy_setopt(easy, CURLOPT_USERAGENT, "Snackboard"));
    set(curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, transfer->errorBuffer));
    set(curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &OnBodyData));
    set(curl_easy_setopt(easy, CURLOPT_WRITEDATA, transfer.get()));
    set(curl_easy_setopt(easy, CURLOPT_PRIVATE, transfer.get()));
    // Fails before the first byte when the announced length is already too big.
    const auto announcedLimit = std::min<std::size_t>(transfer->maxBodySize, std::numeric_limits<curl_off_t>::max());
    set(curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(announcedLimit)));
    if (transfer->headers != nullptr) {
        set(curl_easy_setopt(easy, CURLOPT_HTTPHEADER, transfer->headers));
    }
    if (method == "POST") {
        set(curl_easy_setopt(easy, CURLOPT_POST, 1L));
        set(curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(transfer->uploadBody.size())));
        set(curl_easy_setopt(easy, CURLOPT_POSTFIELDS, transfer->uploadBody.data()));
    }
    if (!ok) {
        // Never run a transfer that is missing one of its limits or restrictions.
        Release(*transfer);
        return Refuse(request, WebResult::ConnectionError, method + " " + RedactUrl(url) + " failed: curl rejected an option");
    }

    if (curl_multi_add_handle(Multi(multi), easy) != CURLM_OK) {
        Release(*transfer);
        return Refuse(request, WebResult::ConnectionError, method + " " + RedactUrl(url) + " failed: could not start transfer");
    }
    request->owner = this;
    transfers.push_back(std::move(transfer));
    return request;
}

void WebService::Update() {
    std::vector<std::shared_ptr<WebRequest>> finished;

    if (!refused.empty()) {
        auto batch = std::move(refused);
        refused.clear();
        for (auto& refusal : batch) {
            Log::Warning("Web request failed: {}", refusal.error);
            refusal.request->Finish(refusal.result, 0, std::move(refusal.error));
            finished.push_back(std::move(refusal.request));
        }
    }

    if (!transfers.empty()) {
        int running = 0;
        const CURLMcode code = curl_multi_perform(Multi(multi), &running);
        if (code != CURLM_OK) {
            Log::Error("Web requests: curl_multi_perform failed: {}", curl_multi_strerror(code));
        }
        // Copied out first: removing a handle invalidates the message it came with.
        std::vector<std::pair<Transfer*, CURLcode>> done;
        int left = 0;
        while (CURLMsg* message = curl_multi_info_read(Multi(multi), &left)) {
            if (message->msg != CURLMSG_DONE) {
                continue;
            }
            char* privateData = nullptr;
            curl_easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, &privateData);
            done.emplace_back(reinterpret_cast<Transfer*>(privateData), message->data.result);
        }
        for (auto [transfer, result] : done) {
            finished.push_back(transfer->request);
            Complete(*transfer, result);
        }
    }

    // Callbacks run last so they may start or abort requests freely.
    for (auto& request : finished) {
        auto callback = std::move(request->onComplete);
        request->onComplete = nullptr;
        if (!callback) {
            continue;
        }
        try {
            callback(*request);
        } catch (const std::exception& e) {
            Log::Error("Web request {}: completion callback threw: {}", RedactUrl(request->url), e.what());
        } catch (...) {
            Log::Error("Web request {}: completion callback threw", RedactUrl(request->url));
        }
    }
}

void WebService::Complete(Transfer& transfer, int curlCode) {
    auto request = transfer.request;
    long status = 0;
    curl_easy_getinfo(transfer.easy, CURLINFO_RESPONSE_CODE, &status);
    const auto code = static_cast<CURLcode>(curlCode);
    const std::string what = request->method + " " + RedactUrl(request->url);

    WebResult result = WebResult::Success;
    std::string error;
    if (code == CURLE_OK && status >= 400) {
        result = WebResult::ProtocolError;
        error = what + " failed: HTTP status " + std::to_string(status);
    } else if (transfer.bodyTooLarge || code == CURLE_FILESIZE_EXCEEDED) {
        result = WebResult::DataProcessingError;
        error = what + " failed: answer larger than " + std::to_string(transfer.maxBodySize) + " bytes";
        request->body.clear();
    } else if (code != CURLE_OK) {
        result = WebResult::ConnectionError;
        const std::string reason = transfer.errorBuffer[0] != '\0' ? transfer.errorBuffer : curl_easy_strerror(code);
        error = what + " failed: " + reason;
    }

    Release(transfer);  // drops `transfer`; `request` keeps the request alive
    request->Finish(result, status, std::move(error));
    if (result == WebResult::Success) {
        Log::Debug("Web request done: {} ({} bytes)", what, request->body.size());
    } else {
        Log::Warning("Web request failed: {}", request->error);
    }
}

void WebService::Cancel(WebRequest& request) {
    auto it = std::find_if(transfers.begin(), transfers.end(),
                           [&request](const auto& transfer) { return transfer->request.get() == &request; });
    std::shared_ptr<WebRequest> keepAlive;
    if (it != transfers.end()) {
        keepAlive = (*it)->request;
        Release(**it);
    } else {
        auto refusal = std::find_if(refused.begin(), refused.end(),
                                    [&request](const Refusal& r) { return r.request.get() == &request; });
        if (refusal != refused.end()) {
            keepAlive = refusal->request;
            refused.erase(refusal);
        }
    }
    request.Finish(WebResult::ConnectionError, 0, request.method + " " + RedactUrl(request.url) + " aborted");
}

void WebService::Release(Transfer& transfer) {
    if (transfer.easy != nullptr) {
        if (multi != nullptr) {
            curl_multi_remove_handle(Multi(multi), transfer.easy);
        }
        curl_easy_cleanup(transfer.easy);
        transfer.easy = nullptr;
    }
    curl_slist_free_all(transfer.headers);
    transfer.headers = nullptr;
    auto it = std::find_if(transfers.begin(), transfers.end(),
                           [&transfer](const auto& owned) { return owned.get() == &transfer; });
    if (it != transfers.end()) {
        transfers.erase(it);
    }
}

std::string WebService::FileUrl(const std::filesystem::path& path) {
    std::error_code error;
    std::filesystem::path absolute = std::filesystem::absolute(path, error);
    const std::string text = (error ? path : absolute).generic_string();
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string url = "file://";
    if (text.empty() || text.front() != '/') {
        url += '/';  // a drive letter path still needs the empty host
    }
    for (char c : text) {
        auto u = static_cast<unsigned char>(c);
        const bool plain = (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') || c == '/' ||
                           c == '-' || c == '_' || c == '.' || c == '~' || c == ':';
        if (plain) {
            url += c;
        } else {
            url += '%';
            url += kHex[u >> 4];
            url += kHex[u & 0x0F];
        }
    }
    return url;
}

}  // namespace snackboard
