// WebService: one curl multi handle, stepped from the frame loop; every request ends with a result value.
// Local files are read here directly, so reading them never needs curl.
#include "engine/web_service.h"

#include <fmt/format.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <exception>
#include <fstream>
#include <limits>
#include <optional>
#include <system_error>

#include "engine/curl_library.h"
#include "engine/log.h"
#include "engine/url_text.h"

namespace snackboard {

namespace {

// Turns each Get or Post into an entry in one of three lists: curl transfers, local file reads, or
// refusals whose failure is already known. UpdateActive empties the last two, steps curl, settles
// what has ended through Finish and only then runs callbacks, so a request comes back from Get or
// Post still InProgress. Cancel and the destructor settle requests too, but run no callback. Curl
// is loaded by the first request that needs it. A Transfer's address is known to curl, so it must
// stay valid until Release.
constexpr std::chrono::milliseconds kDefaultConnectTimeout{10'000};
constexpr std::chrono::milliseconds kDefaultTotalTimeout{30'000};
constexpr long kMaxRedirects = 10;
// Packaged files come through here too; a redirect may never lead to one.
constexpr const char* kAllowedProtocols = "http,https,file";
constexpr const char* kAllowedRedirectProtocols = "http,https";

CURLM* Multi(void* handle) { return static_cast<CURLM*>(handle); }

// Works on ASCII alone and ignores the locale, so header names and hosts compare the same on every
// system.
char AsciiLower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool EqualIgnoringCase(std::string_view a, std::string_view b) {
    // The size test comes first because std::equal takes no end for b and would read past a
    // shorter one.
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return AsciiLower(x) == AsciiLower(y); });
}

// Gives 0 to 15, or -1 for anything that is no hex digit: 'B' is lowered to 'b' and gives 1 + 10 =
// 11.
int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    c = AsciiLower(c);
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// The path of a plain local file URL ("file:///path" or "file://localhost/path", percent-encoded
// as FileUrl writes it). Anything else, queries and fragments included, is left to curl, so its
// answer stays curl's.
std::optional<std::string> LocalFilePath(std::string_view url) {
    constexpr std::string_view kScheme = "file://";
    if (url.substr(0, kScheme.size()) != kScheme) return std::nullopt;
    std::string_view rest = url.substr(kScheme.size());
    const std::size_t slash = rest.find('/');
    if (slash == std::string_view::npos) return std::nullopt;
    const std::string_view host = rest.substr(0, slash);
    if (!host.empty() && !EqualIgnoringCase(host, "localhost")) return std::nullopt;
    const std::string_view encoded = rest.substr(slash);
    // Only a bare '?' or '#' counts. FileUrl writes those in a file name as %3F and %23, so such
    // files are still read here.
    if (encoded.find_first_of("?#") != std::string_view::npos) return std::nullopt;
    std::string path;
    for (std::size_t i = 0; i < encoded.size(); ++i) {
        if (encoded[i] != '%') {
            path += encoded[i];
            continue;
        }
        // Both digits must lie inside the text. In "/%4" the '%' is at 1 and the size is 3, so 1 +
        // 2 is out of range, both values stay -1 and the URL is turned down.
        const int high = i + 2 < encoded.size() ? HexValue(encoded[i + 1]) : -1;
        const int low = i + 2 < encoded.size() ? HexValue(encoded[i + 2]) : -1;
        // %00 is turned down too: a zero byte would end the path early once it reaches the system
        // as a C string.
        if (high < 0 || low < 0 || (high == 0 && low == 0)) return std::nullopt;
        path += static_cast<char>(high * 16 + low);
        // Skips the two digits, and the loop's own step skips the '%'. "%2F" has just added 2 * 16
        // + 15 = 47, which is '/'.
        i += 2;
    }
    return path;
}

// Turns down spaces, control characters and bytes from 127 up, and the colon, which would end the
// name early and make the rest part of the value.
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
    // The length of 3 is given so that the zero byte belongs to the set. It matters because the
    // header line goes to curl as a C string, which would end at that byte.
    return value.find_first_of(std::string("\r\n\0", 3)) == std::string::npos;
}

bool HasHeader(const WebHeaders& headers, const char* name) {
    return std::any_of(headers.begin(), headers.end(),
                       [name](const auto& header) { return EqualIgnoringCase(header.first, name); });
}

// Zero is replaced as well as negative values, since curl takes a total time-out of 0 as no limit.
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

// State that must outlive the call to Start. Curl holds the raw address as write target and
// private pointer, and also points into the header list, the upload body and the error buffer.
// Each Transfer therefore sits behind a unique_ptr, which can move between owners while the object
// stays in place.
struct WebService::Transfer {
    std::shared_ptr<WebRequest> request;
    CURL* easy = nullptr;
    curl_slist* headers = nullptr;
    // CURLOPT_POSTFIELDS does not copy its data, so the bytes must stay unchanged here until the
    // easy handle is gone.
    std::string uploadBody;
    std::size_t maxBodySize = 0;
    bool followRedirects = true;
    // Lets Complete tell a body over the limit from other write errors, since curl reports only
    // that the write function stopped.
    bool bodyTooLarge = false;
    char errorBuffer[CURL_ERROR_SIZE] = {};
};

// Curl calls this from inside multiPerform, once for each piece of the answer.
std::size_t WebService::OnBodyData(char* data, std::size_t size, std::size_t count, void* user) {
    auto* transfer = static_cast<Transfer*>(user);
    const size_t bytes = size * count;
    std::string& body = transfer->request->body;
    // Compares the piece with the room left instead of adding sizes, which could overflow, and the
    // min keeps the subtraction from going below zero. With a limit of 100 and 90 bytes held, 10
    // more fit and 11 do not.
    if (bytes > transfer->maxBodySize - std::min(body.size(), transfer->maxBodySize)) {
        transfer->bodyTooLarge = true;
        return 0;  // anything but `bytes` makes curl stop the transfer
    }
    body.append(data, bytes);
    return bytes;
}

WebService::WebService() = default;

// A failure is remembered in curlFailed, so later requests are refused at once, without another
// attempt or another log line.
bool WebService::StartCurl() {
    if (multi != nullptr) return true;
    if (curlFailed) return false;
    curl = CurlLibrary::Get();
    multi = curl ? curl->multiInit() : nullptr;
    if (curl && multi == nullptr) Log::Error("Web requests unavailable: curl_multi_init failed");
    curlFailed = multi == nullptr;
    return !curlFailed;
}

// Settles whatever is still pending without running callbacks. The transfers go first, because
// Release needs the multi handle that is cleaned up at the end.
WebService::~WebService() {
    while (!transfers.empty()) {
        // Copied out because Release erases the Transfer, and with it the list's hold on the
        // request. That erase is also what brings the loop to its end.
        auto request = transfers.back()->request;
        Release(*transfers.back());
        request->Finish(WebResult::ConnectionError, 0, request->method + " " + RedactUrl(request->url) + " cancelled");
    }
    for (auto& refusal : refused) {
        // A refusal keeps the reason it was given instead of being reported as cancelled.
        refusal.request->Finish(refusal.result, 0, std::move(refusal.error));
    }
    refused.clear();
    for (auto& read : fileReads) {
        read.request->Finish(WebResult::ConnectionError, 0,
                             read.request->method + " " + RedactUrl(read.request->url) + " cancelled");
    }
    fileReads.clear();
    if (multi != nullptr) {
        curl->multiCleanup(Multi(multi));
    }
}

std::shared_ptr<WebRequest> WebService::Get(const std::string& url, WebRequestOptions options) {
    return Start("GET", url, {}, {}, std::move(options));
}

std::shared_ptr<WebRequest> WebService::Post(const std::string& url, std::string body, const WebHeaders& headers,
                                             WebRequestOptions options) {
    return Start("POST", url, std::move(body), headers, std::move(options));
}

// Makes a failure known at the start arrive like any other: the request goes back InProgress,
// which leaves the caller time to set a callback, and the next UpdateActive finishes it. With the
// owner set, an Abort before then reaches Cancel.
std::shared_ptr<WebRequest> WebService::Refuse(std::shared_ptr<WebRequest> request, WebResult result,
                                               std::string error) {
    request->owner = this;
    refused.push_back({request, result, std::move(error)});
    return request;
}

// Every return hands back a request, so callers read failures from its result and not from a null
// pointer. Headers are checked before the file branch, so a bad one refuses a local read as well.
std::shared_ptr<WebRequest> WebService::Start(const std::string& method, const std::string& url, std::string body,
                                              const WebHeaders& extraHeaders, WebRequestOptions options) {
    auto request = std::make_shared<WebRequest>(method, url);

    WebHeaders headers = std::move(options.headers);
    headers.insert(headers.end(), extraHeaders.begin(), extraHeaders.end());
    for (const auto& [name, value] : headers) {
        if (!IsValidHeaderName(name) || !IsValidHeaderValue(value)) {
            return Refuse(request, WebResult::DataProcessingError,
                          fmt::format("{} {} refused: invalid request header \"{}\"", method, RedactUrl(url), name));
        }
    }
    const auto connectTimeout = PositiveOr(options.connectTimeout, kDefaultConnectTimeout, "connect time-out", url);
    const auto totalTimeout = PositiveOr(options.totalTimeout, kDefaultTotalTimeout, "total time-out", url);

    // Only GET reads files here; a POST to a file URL goes on to curl.
    if (method == "GET") {
        if (std::optional<std::string> path = LocalFilePath(url)) {
            request->owner = this;
            // Only queued: the file is opened in UpdateActive, and the size limit travels with the
            // entry.
            fileReads.push_back({request, std::move(*path), options.maxBodySize});
            return request;
        }
    }
    if (!StartCurl()) {
        return Refuse(request, WebResult::ConnectionError,
                      method + " " + RedactUrl(url) + " failed: web requests unavailable");
    }

    auto transfer = std::make_unique<Transfer>();
    transfer->request = request;
    transfer->maxBodySize = options.maxBodySize;
    transfer->followRedirects = options.followRedirects;
    transfer->uploadBody = std::move(body);
    transfer->easy = curl->easyInit();
    if (transfer->easy == nullptr) {
        return Refuse(request, WebResult::ConnectionError,
                      method + " " + RedactUrl(url) + " failed: curl_easy_init failed");
    }

    for (const auto& [name, value] : headers) {
        // "Name:" would tell curl to drop the header; "Name;" sends it with an empty value.
        std::string line = name;
        line += value.empty() ? ";" : ": ";
        line += value;
        // Kept apart from transfer->headers because a failed append returns null and leaves the
        // old list as it was, still to be freed by Release. Curl copies the text, so the local
        // line may go.
        curl_slist* grown = curl->slistAppend(transfer->headers, line.c_str());
        if (grown == nullptr) {
            Release(*transfer);
            return Refuse(request, WebResult::ConnectionError,
                          method + " " + RedactUrl(url) + " failed: out of memory");
        }
        transfer->headers = grown;
    }
    // An Expect header set by the caller is kept. A failed append is no reason to refuse, as it
    // costs only the wait.
    if (method == "POST" && !HasHeader(headers, "Expect")) {
        // Skips curl's wait for a "100 Continue" that many servers never send.
        if (curl_slist* grown = curl->slistAppend(transfer->headers, "Expect:")) {
            transfer->headers = grown;
        }
    }

    CURL* easy = transfer->easy;
    bool ok = true;
    // Gathers all option results into one flag that is tested once. After a failure the remaining
    // options are still set, because the argument is evaluated before the lambda runs.
    auto set = [&ok](CURLcode code) { ok = ok && code == CURLE_OK; };
    set(curl->easySetopt(easy, CURLOPT_URL, url.c_str()));
    set(curl->easySetopt(easy, CURLOPT_PROTOCOLS_STR, kAllowedProtocols));
    set(curl->easySetopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, kAllowedRedirectProtocols));
    set(curl->easySetopt(easy, CURLOPT_FOLLOWLOCATION, transfer->followRedirects ? 1L : 0L));
    set(curl->easySetopt(easy, CURLOPT_MAXREDIRS, kMaxRedirects));
    set(curl->easySetopt(easy, CURLOPT_NOSIGNAL, 1L));
    set(curl->easySetopt(easy, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(connectTimeout.count())));
    set(curl->easySetopt(easy, CURLOPT_TIMEOUT_MS, static_cast<long>(totalTimeout.count())));
    set(curl->easySetopt(easy, CURLOPT_SSL_VERIFYPEER, 1L));
    set(curl->easySetopt(easy, CURLOPT_SSL_VERIFYHOST, 2L));
    set(curl->easySetopt(easy, CURLOPT_USERAGENT, "Snackboard"));
    set(curl->easySetopt(easy, CURLOPT_ERRORBUFFER, transfer->errorBuffer));
    set(curl->easySetopt(easy, CURLOPT_WRITEFUNCTION, &OnBodyData));
    set(curl->easySetopt(easy, CURLOPT_WRITEDATA, transfer.get()));
    set(curl->easySetopt(easy, CURLOPT_PRIVATE, transfer.get()));
    // Fails before the first byte when the announced length is already too big.
    const auto announcedLimit = std::min<std::size_t>(transfer->maxBodySize, std::numeric_limits<curl_off_t>::max());
    set(curl->easySetopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(announcedLimit)));
    if (transfer->headers != nullptr) {
        set(curl->easySetopt(easy, CURLOPT_HTTPHEADER, transfer->headers));
    }
    // The size is passed explicitly, so a body holding zero bytes is sent whole and not measured
    // as a C string.
    if (method == "POST") {
        set(curl->easySetopt(easy, CURLOPT_POST, 1L));
        set(curl->easySetopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(transfer->uploadBody.size())));
        set(curl->easySetopt(easy, CURLOPT_POSTFIELDS, transfer->uploadBody.data()));
    }
    if (!ok) {
        // Never run a transfer that is missing one of its limits or restrictions.
        Release(*transfer);
        return Refuse(request, WebResult::ConnectionError,
                      method + " " + RedactUrl(url) + " failed: curl rejected an option");
    }

    if (curl->multiAddHandle(Multi(multi), easy) != CURLM_OK) {
        Release(*transfer);
        return Refuse(request, WebResult::ConnectionError,
                      method + " " + RedactUrl(url) + " failed: could not start transfer");
    }
    request->owner = this;
    // From here until it ends the request is in this list alone. Moving the unique_ptr leaves the
    // Transfer at the address curl was given.
    transfers.push_back(std::move(transfer));
    return request;
}

// Callbacks run in the order the requests were gathered: refusals, file reads, then transfers in
// the order curl reports them. A request started by a callback is queued for the next call.
void WebService::UpdateActive() {
    // These shared pointers keep each request alive through its callback, even when the lists and
    // the caller have let go of it.
    std::vector<std::shared_ptr<WebRequest>> finished;

    if (!refused.empty()) {
        auto batch = std::move(refused);
        // A moved-from vector is valid but not promised to be empty, so it is cleared explicitly.
        refused.clear();
        for (auto& refusal : batch) {
            // Logged before Finish, which takes the text away.
            Log::Warning("Web request failed: {}", refusal.error);
            refusal.request->Finish(refusal.result, 0, std::move(refusal.error));
            finished.push_back(std::move(refusal.request));
        }
    }

    if (!fileReads.empty()) {
        auto batch = std::move(fileReads);
        fileReads.clear();
        for (auto& read : batch) {
            CompleteFileRead(read);
            finished.push_back(std::move(read.request));
        }
    }

    // A transfer is listed only after StartCurl has succeeded, so curl and multi are both set
    // here.
    if (!transfers.empty()) {
        int running = 0;
        const CURLMcode code = curl->multiPerform(Multi(multi), &running);
        // An error does not end the update: transfers that curl has already finished are still
        // collected below.
        if (code != CURLM_OK) {
            Log::Error("Web requests: curl_multi_perform failed: {}", curl->multiStrerror(code));
        }
        // Copied out first: removing a handle invalidates the message it came with.
        std::vector<std::pair<Transfer*, CURLcode>> done;
        int left = 0;
        while (CURLMsg* message = curl->multiInfoRead(Multi(multi), &left)) {
            if (message->msg != CURLMSG_DONE) {
                continue;
            }
            char* privateData = nullptr;
            // Gives back the Transfer address that Start stored with CURLOPT_PRIVATE, which leads
            // from curl's handle to our record.
            curl->easyGetinfo(message->easy_handle, CURLINFO_PRIVATE, &privateData);
            done.emplace_back(reinterpret_cast<Transfer*>(privateData), message->data.result);
        }
        for (auto [transfer, result] : done) {
            // Must come before Complete, which destroys the Transfer and its hold on the request.
            finished.push_back(transfer->request);
            Complete(*transfer, result);
        }
    }

    // Callbacks run last so they may start or abort requests freely.
    for (auto& request : finished) {
        // Taken out of the request so that it runs once and its captures are freed afterwards. A
        // callback that captures its own request's shared pointer would otherwise keep that
        // request alive for good.
        auto callback = std::move(request->onComplete);
        request->onComplete = nullptr;
        if (!callback) {
            continue;
        }
        // One throwing callback must not keep the other finished requests from getting theirs.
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
    curl->easyGetinfo(transfer.easy, CURLINFO_RESPONSE_CODE, &status);
    const auto code = static_cast<CURLcode>(curlCode);
    const std::string what = request->method + " " + RedactUrl(request->url);

    WebResult result = WebResult::Success;
    std::string error;
    // Curl reports CURLE_OK for a complete answer whatever its status, so a 404 has to be caught
    // here. The body is kept, for the caller to read what the server said.
    if (code == CURLE_OK && status >= 400) {
        result = WebResult::ProtocolError;
        error = what + " failed: HTTP status " + std::to_string(status);
    } else if (code == CURLE_OK && status >= 300 && status < 400 && !transfer.followRedirects) {
        // Any 3xx status counts when redirects are off, 304 included. Its body is dropped, unlike
        // that of a 4xx or 5xx answer.
        result = WebResult::ProtocolError;
        error = what + " failed: redirect with HTTP status " + std::to_string(status) + " not followed";
        request->body.clear();
    } else if (transfer.bodyTooLarge || code == CURLE_FILESIZE_EXCEEDED) {
        // Reached when curl itself sees the limit passed or when OnBodyData stopped the transfer.
        // An oversized answer with status 500 lands here too, because its code is then not
        // CURLE_OK. The part already received is dropped.
        result = WebResult::DataProcessingError;
        error = what + " failed: answer larger than " + std::to_string(transfer.maxBodySize) + " bytes";
        request->body.clear();
    } else if (code != CURLE_OK) {
        result = WebResult::ConnectionError;
        // The buffer holds curl's detailed message for this transfer; if curl wrote none, the
        // general text for the code is used.
        const std::string reason = transfer.errorBuffer[0] != '\0' ? transfer.errorBuffer : curl->easyStrerror(code);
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

// Reached from WebRequest::Abort. Looks for the request in all three lists, since it may be
// waiting as a refusal or a file read and not as a transfer.
void WebService::Cancel(WebRequest& request) {
    auto it = std::find_if(transfers.begin(), transfers.end(),
                           [&request](const auto& transfer) { return transfer->request.get() == &request; });
    // The list entry may hold the last shared pointer. Without this copy, removing the entry could
    // destroy the request before Finish is called on it below.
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
        auto read = std::find_if(fileReads.begin(), fileReads.end(),
                                 [&request](const FileRead& r) { return r.request.get() == &request; });
        if (read != fileReads.end()) {
            keepAlive = read->request;
            fileReads.erase(read);
        }
    }
    // Abort has already dropped the callback, and with the request out of the lists UpdateActive
    // will not meet it again.
    request.Finish(WebResult::ConnectionError, 0, request.method + " " + RedactUrl(request.url) + " aborted");
}

// Frees the curl side of a transfer, then destroys the Transfer itself if it is listed, so the
// caller must not use its reference afterwards. On the failure paths in Start it is not listed
// yet, and the local unique_ptr there destroys it.
void WebService::Release(Transfer& transfer) {
    if (transfer.easy != nullptr) {
        if (multi != nullptr) {
            // An easy handle has to leave the multi handle before it is cleaned up.
            curl->multiRemoveHandle(Multi(multi), transfer.easy);
        }
        curl->easyCleanup(transfer.easy);
        transfer.easy = nullptr;
    }
    // Comes after the easy handle's cleanup, because that handle points to this list for as long
    // as it exists.
    if (transfer.headers != nullptr) {
        curl->slistFreeAll(transfer.headers);
        transfer.headers = nullptr;
    }
    auto it = std::find_if(transfers.begin(), transfers.end(),
                           [&transfer](const auto& owned) { return owned.get() == &transfer; });
    if (it != transfers.end()) {
        transfers.erase(it);
    }
}

// Reads the whole file within this one call, so the frame waits for it. Every outcome passes
// through the single Finish near the end, with status 0 because no HTTP answer is involved.
void WebService::CompleteFileRead(FileRead& read) {
    WebRequest& request = *read.request;
    const std::string what = request.method + " " + RedactUrl(request.url);
    WebResult result = WebResult::Success;
    std::string error;
    std::error_code statError;
    const auto status = std::filesystem::status(read.path, statError);
    std::string reason;
    std::ifstream file;
    // Tested before statError, which may be set for a missing file too and would give the system's
    // wording instead.
    if (status.type() == std::filesystem::file_type::not_found) {
        reason = "no such file";
    } else if (statError) {
        reason = statError.message();
    } else if (!std::filesystem::is_regular_file(status)) {
        // A folder, a device or a pipe is no packaged file, and a pipe could stall the frame.
        reason = "not a regular file";
    } else {
        file.open(read.path, std::ios::binary);
        if (!file) reason = std::strerror(errno);
    }
    if (!reason.empty()) {
        result = WebResult::ConnectionError;
        error = what + " failed: cannot open " + read.path + " (" + reason + ")";
    } else {
        // In pieces, stopping once past the limit: a huge file is never held whole, and one that
        // grows while read is caught too.
        char buffer[64 * 1024];
        // The last read comes up short and sets the fail state, which ends the loop, but gcount
        // still counts its bytes and they are appended first. A 100 KiB file gives 65536 and then
        // 36864 bytes.
        while (file) {
            file.read(buffer, sizeof buffer);
            const auto got = static_cast<std::size_t>(file.gcount());
            // The same test of the room left as in OnBodyData: a file of exactly maxBodySize
            // passes, one byte more fails.
            if (got > read.maxBodySize - std::min(request.body.size(), read.maxBodySize)) {
                result = WebResult::DataProcessingError;
                error = what + " failed: answer larger than " + std::to_string(read.maxBodySize) + " bytes";
                request.body.clear();
                break;
            }
            request.body.append(buffer, got);
        }
        // Reaching the end sets only the eof and fail bits; bad means a real read error, and then
        // the part already read is dropped.
        if (result == WebResult::Success && file.bad()) {
            result = WebResult::ConnectionError;
            error = what + " failed: cannot read " + read.path;
            request.body.clear();
        }
    }
    request.Finish(result, 0, std::move(error));
    if (result == WebResult::Success) {
        Log::Debug("Web request done: {} ({} bytes)", what, request.body.size());
    } else {
        Log::Warning("Web request failed: {}", request.error);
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
        // Unsigned, so that a byte above 127 gives a table index from 8 to 15 below and not a
        // negative one.
        auto u = static_cast<unsigned char>(c);
        const bool plain = (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') || c == '/' ||
                           c == '-' || c == '_' || c == '.' || c == '~' || c == ':';
        if (plain) {
            url += c;
        } else {
            // Works byte by byte, so a character of several bytes gives several escapes: the bytes
            // C3 A9 become "%C3%A9". A '%' in a name is escaped as well, as "%25", so it is not
            // taken for an escape when read back.
            url += '%';
            url += kHex[u >> 4];
            url += kHex[u & 0x0F];
        }
    }
    return url;
}

}  // namespace snackboard
