// The curl functions the web service calls, done by the browser's fetch: the page's CurlLibrary.
// Each stand-in has the name of the curl function it replaces.
//
// The web service keeps its own rules (time-outs, size limit, status handling, redirects); this
// file only carries a transfer to the browser and back. The browser always checks certificates;
// a redirect that may not be followed is never requested ("manual"), and as the browser hides
// which one it was, it reads as status 300. Other origins answer only with CORS headers.
#include <emscripten.h>

#include <algorithm>
#include <cstdarg>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <string>
#include <vector>

#include "engine/curl_library.h"
#include "engine/json_fields.h"

// curl's own signatures end in an enum before the "..."; the enum is an int, so nothing is
// promoted.
#pragma clang diagnostic ignored "-Wvarargs"

namespace snackboard {

namespace {

// The transfers in flight, by id; each ends with done, status, error and the body's bytes.
// clang-format off
EM_JS(void, FetchStart, (int id, const char* method, const char* url, const char* headersJson, const char* body,
                         int bodyLength, int follow, int connectMs, int totalMs, double maxBytes), {
    const fetches = Module.snackboardFetches || (Module.snackboardFetches = {});
    const controller = new AbortController();
    const entry = { done: false, status: 0, error: "", body: new Uint8Array(0), tooLarge: false, timedOut: false,
                    controller: controller };
    fetches[id] = entry;
    let answered = false;
    const finish = function(error, timedOut) {
        // The first ending wins. An abort after a time-out makes the pending fetch reject, and the
        // catch below calls finish again; without this check that late call would replace the
        // time-out with a general error.
        if (entry.done) return;
        entry.done = true;
        entry.error = error;
        entry.timedOut = !!timedOut;
        clearTimeout(connectTimer);
        clearTimeout(totalTimer);
        // Only a failure aborts here. The size-limit paths finish with an empty error, so they
        // call abort themselves, after finish, so that nothing the abort causes can change the
        // recorded outcome.
        if (error) controller.abort();
    };
    const connectTimer = setTimeout(function() {
        // The timer is not cleared when the answer comes, so it has to ask. The connect limit
        // therefore covers everything up to the response headers; after that only the total limit
        // counts.
        if (!answered) finish("Connection timed out after " + connectMs + " milliseconds", true);
    }, connectMs);
    const totalTimer = setTimeout(function() {
        finish("Operation timed out after " + totalMs + " milliseconds", true);
    }, totalMs);
    const init = { method: UTF8ToString(method), headers: JSON.parse(UTF8ToString(headersJson)),
                   redirect: follow ? "follow" : "manual", signal: controller.signal, credentials: "omit",
                   cache: "no-store" };
    if (bodyLength >= 0) init.body = HEAPU8.slice(body, body + bodyLength);
    fetch(UTF8ToString(url), init).then(async function(response) {
        answered = true;
        if (response.type === "opaqueredirect") {
            // The browser reports status 0 for such a response. The empty error makes this a
            // completed transfer with an empty body, not a failure.
            entry.status = 300;
            finish("");
            return;
        }
        entry.status = response.status;
        // A missing header gives Number(null), which is 0, so the transfer passes this early check
        // and the loop below counts the bytes as they arrive.
        const announced = Number(response.headers.get("Content-Length"));
        if (announced > maxBytes) {
            entry.tooLarge = true;
            finish("");
            controller.abort();
            return;
        }
        const reader = response.body.getReader();
        const parts = [];
        let size = 0;
        for (;;) {
            const part = await reader.read();
            if (part.done) break;
            size += part.value.length;
            // Checked before the part is kept, so memory stays near the limit: with a limit of 10,
            // parts of 6 and 5 bytes stop at 11 and the second is dropped.
            if (size > maxBytes) {
                entry.tooLarge = true;
                finish("");
                controller.abort();
                return;
            }
            parts.push(part.value);
        }
        // Joins the parts in order of arrival: parts of 3 and 5 bytes go to offsets 0 and 3 of an
        // 8-byte array. The entry gets its body only once it is whole, so a transfer cut short
        // leaves an empty one.
        const whole = new Uint8Array(size);
        let at = 0;
        for (const part of parts) {
            whole.set(part, at);
            at += part.length;
        }
        entry.body = whole;
        finish("");
    }).catch(function(error) {
        finish("the browser could not fetch it (" + (error && error.message ? error.message : error) + ")");
    });
});

// This and the getters below look the entry up unchecked, so the id must lie between its
// FetchStart and its FetchDrop.
EM_JS(int, FetchDone, (int id), { return Module.snackboardFetches[id].done ? 1 : 0; });
EM_JS(int, FetchStatus, (int id), { return Module.snackboardFetches[id].status; });
// 0 is a completed transfer, 1 a general error, 2 too large, 3 timed out. A time-out also sets the
// error text, so it must be tested before the error.
EM_JS(int, FetchOutcome, (int id), {
    const entry = Module.snackboardFetches[id];
    return entry.tooLarge ? 2 : entry.timedOut ? 3 : entry.error ? 1 : 0;
});
EM_JS(int, FetchBodySize, (int id), { return Module.snackboardFetches[id].body.length; });
// The target must have room for FetchBodySize bytes; no length is passed to check against.
EM_JS(void, FetchCopyBody, (int id, char* to), { HEAPU8.set(Module.snackboardFetches[id].body, to); });
EM_JS(void, FetchCopyError, (int id, char* to, int size), {
    stringToUTF8(Module.snackboardFetches[id].error, to, size);
});
// Aborts a transfer still under way and forgets the entry. Callbacks that arrive later hold the
// entry themselves, so they finish it without touching the table.
EM_JS(void, FetchDrop, (int id), {
    const entry = Module.snackboardFetches[id];
    if (entry && !entry.done) entry.controller.abort();
    delete Module.snackboardFetches[id];
});
// clang-format on

using WriteFunction = size_t (*)(char*, size_t, size_t, void*);

// What a CURL* points to here: the options as set, then the result. Nothing reaches the browser
// until curl_multi_add_handle reads these fields, so options set after that do not affect the
// running transfer.
struct Easy {
    std::string url;
    bool post = false;
    // Borrowed, like the header list. Both must live until curl_multi_add_handle, which copies the
    // body bytes and turns the headers into JSON.
    const char* postFields = nullptr;
    // Negative means not given: the length is then taken up to the terminating zero of postFields.
    curl_off_t postSize = -1;
    curl_slist* headers = nullptr;
    bool follow = false;
    long connectMs = 10'000;
    long totalMs = 30'000;
    // Zero or less means no limit.
    curl_off_t maxBytes = 0;
    WriteFunction write = nullptr;
    void* writeData = nullptr;
    char* privateData = nullptr;
    char* errorBuffer = nullptr;
    long status = 0;
    // Positive while the browser holds the transfer, -1 when none was started, -2 once it has
    // finished and been dropped.
    int id = -1;  // the browser's transfer, while one runs
};

// What a CURLM* points to. It does not own its easy handles: curl_multi_cleanup frees neither them
// nor their transfers.
struct Multi {
    // Finished handles stay in here too, until curl_multi_remove_handle.
    std::vector<Easy*> running;
    std::deque<CURLMsg> messages;
    // The message last handed out, kept here because curl_multi_info_read returns a pointer to it
    // after taking it off the queue.
    CURLMsg current{};
};

int nextId = 1;

CURLcode curl_global_init(long) { return CURLE_OK; }

CURL* curl_easy_init() { return new Easy; }

// Remove the handle from its multi first: `running` holds the bare pointer and would be left
// dangling.
void curl_easy_cleanup(CURL* handle) {
    auto* easy = static_cast<Easy*>(handle);
    if (easy->id >= 0) FetchDrop(easy->id);
    delete easy;
}

CURLcode curl_easy_setopt(CURL* handle, CURLoption option, ...) {
    auto* easy = static_cast<Easy*>(handle);
    va_list args;
    va_start(args, option);
    CURLcode result = CURLE_OK;
    // Each va_arg type must match what curl's callers pass, so flags are read as long and sizes as
    // curl_off_t; another width would misread the argument.
    switch (option) {
        case CURLOPT_URL: easy->url = va_arg(args, const char*); break;
        case CURLOPT_FOLLOWLOCATION: easy->follow = va_arg(args, long) != 0; break;
        case CURLOPT_CONNECTTIMEOUT_MS: easy->connectMs = va_arg(args, long); break;
        case CURLOPT_TIMEOUT_MS: easy->totalMs = va_arg(args, long); break;
        case CURLOPT_MAXFILESIZE_LARGE: easy->maxBytes = va_arg(args, curl_off_t); break;
        case CURLOPT_POST: easy->post = va_arg(args, long) != 0; break;
        case CURLOPT_POSTFIELDSIZE_LARGE: easy->postSize = va_arg(args, curl_off_t); break;
        case CURLOPT_POSTFIELDS: easy->postFields = va_arg(args, const char*); break;
        case CURLOPT_HTTPHEADER: easy->headers = va_arg(args, curl_slist*); break;
        case CURLOPT_WRITEFUNCTION: easy->write = va_arg(args, WriteFunction); break;
        case CURLOPT_WRITEDATA: easy->writeData = va_arg(args, void*); break;
        case CURLOPT_PRIVATE: easy->privateData = va_arg(args, char*); break;
        case CURLOPT_ERRORBUFFER: easy->errorBuffer = va_arg(args, char*); break;
        // The browser decides these itself: its protocols, its certificate checks, its name.
        case CURLOPT_PROTOCOLS_STR:
        case CURLOPT_REDIR_PROTOCOLS_STR:
        case CURLOPT_USERAGENT: (void)va_arg(args, const char*); break;
        case CURLOPT_MAXREDIRS:
        case CURLOPT_NOSIGNAL:
        case CURLOPT_SSL_VERIFYPEER:
        case CURLOPT_SSL_VERIFYHOST: (void)va_arg(args, long); break;
        default: result = CURLE_UNKNOWN_OPTION; break;
    }
    va_end(args);
    return result;
}

// The response code is 0 before the transfer finishes and after a time-out or network error; a
// transfer stopped for its size keeps the server's status.
CURLcode curl_easy_getinfo(CURL* handle, CURLINFO info, ...) {
    auto* easy = static_cast<Easy*>(handle);
    va_list args;
    va_start(args, info);
    CURLcode result = CURLE_OK;
    if (info == CURLINFO_RESPONSE_CODE) {
        *va_arg(args, long*) = easy->status;
    } else if (info == CURLINFO_PRIVATE) {
        *va_arg(args, char**) = easy->privateData;
    } else {
        result = CURLE_UNKNOWN_OPTION;
    }
    va_end(args);
    return result;
}

const char* curl_easy_strerror(CURLcode code) {
    switch (code) {
        case CURLE_OK: return "No error";
        case CURLE_UNSUPPORTED_PROTOCOL: return "Unsupported protocol";
        case CURLE_COULDNT_CONNECT: return "Couldn't connect to server";
        case CURLE_OPERATION_TIMEDOUT: return "Timeout was reached";
        case CURLE_FILESIZE_EXCEEDED: return "Maximum file size exceeded";
        case CURLE_WRITE_ERROR: return "Failed writing received data to disk/application";
        default: return "Unknown error";
    }
}

// The request's headers as a JSON object; "Name:" (drop the header) is left out.
std::string HeadersJson(const curl_slist* headers) {
    Json object = Json::object();
    for (const curl_slist* at = headers; at; at = at->next) {
        std::string line = at->data;
        // curl ends a name with ':' or, for a header sent without a value, with ';'. So "X-Empty;"
        // goes out empty, "Accept:" is skipped, and "X-A: b:c" splits at the first colon into
        // "X-A" and "b:c".
        const size_t colon = line.find_first_of(":;");
        if (colon == std::string::npos) continue;
        std::string name = line.substr(0, colon);
        std::string value = line.substr(colon + 1);
        // With nothing but spaces the search gives npos and the whole value is erased, so "Name:
        // " counts as "Name:".
        value.erase(0, value.find_first_not_of(' '));
        if (line[colon] == ':' && value.empty()) continue;
        // A name given twice keeps the later value.
        object[name] = value;
    }
    return object.dump();
}

bool Startable(const std::string& url) { return url.rfind("http://", 0) == 0 || url.rfind("https://", 0) == 0; }

CURLM* curl_multi_init() { return new Multi; }

CURLMcode curl_multi_cleanup(CURLM* handle) {
    delete static_cast<Multi*>(handle);
    return CURLM_OK;
}

// Starts the fetch at once instead of on the first perform, so the handle must be fully set up
// before it is added.
CURLMcode curl_multi_add_handle(CURLM* handle, CURL* easyHandle) {
    auto* multi = static_cast<Multi*>(handle);
    auto* easy = static_cast<Easy*>(easyHandle);
    multi->running.push_back(easy);
    if (!Startable(easy->url)) return CURLM_OK;  // fails on the next perform, as curl would
    easy->id = nextId++;
    // A body alone makes it a POST, as in curl.
    const bool post = easy->post || easy->postFields;
    // -1 tells FetchStart to send no body, while 0 sends an empty one. With no size set, the
    // fields "a=1" give 3.
    const int bodyLength =
        post ? static_cast<int>(easy->postSize >= 0 ? easy->postSize
                                                    : (easy->postFields ? std::strlen(easy->postFields) : 0))
             : -1;
    const std::string headers = HeadersJson(easy->headers);
    // FetchStart reads its strings and copies the body before it returns, so the local header text
    // need not outlive the call. The limit travels as a double, with 1e18 standing for none.
    FetchStart(easy->id, post ? "POST" : "GET", easy->url.c_str(), headers.c_str(), easy->postFields, bodyLength,
               easy->follow ? 1 : 0, static_cast<int>(easy->connectMs), static_cast<int>(easy->totalMs),
               easy->maxBytes > 0 ? static_cast<double>(easy->maxBytes) : 1e18);
    return CURLM_OK;
}

CURLMcode curl_multi_remove_handle(CURLM* handle, CURL* easyHandle) {
    auto* multi = static_cast<Multi*>(handle);
    auto* easy = static_cast<Easy*>(easyHandle);
    multi->running.erase(std::remove(multi->running.begin(), multi->running.end(), easy), multi->running.end());
    // Unread messages go too, or curl_multi_info_read could hand out a handle its owner has since
    // freed.
    std::erase_if(multi->messages, [easy](const CURLMsg& message) { return message.easy_handle == easy; });
    if (easy->id >= 0) FetchDrop(easy->id);
    // Back to the unstarted state, so the same handle can be added again.
    easy->id = -1;
    return CURLM_OK;
}

void SetError(Easy& easy, const std::string& text) {
    if (easy.errorBuffer) std::snprintf(easy.errorBuffer, CURL_ERROR_SIZE, "%s", text.c_str());
}

// What a finished transfer came to, as curl would say it; its body handed to the write function.
CURLcode Finish(Easy& easy) {
    if (easy.id < 0) {
        SetError(easy, "the browser fetches only http and https");
        return CURLE_UNSUPPORTED_PROTOCOL;
    }
    // Read before the outcome is looked at, so a body over the limit still reports its status.
    easy.status = FetchStatus(easy.id);
    const int outcome = FetchOutcome(easy.id);
    if (outcome == 2) return CURLE_FILESIZE_EXCEEDED;
    if (outcome != 0) {
        if (easy.errorBuffer) FetchCopyError(easy.id, easy.errorBuffer, CURL_ERROR_SIZE);
        // The headers may have brought a 200 before the body failed; the reset keeps that from
        // passing for an answer.
        easy.status = 0;
        return outcome == 3 ? CURLE_OPERATION_TIMEDOUT : CURLE_COULDNT_CONNECT;
    }
    std::vector<char> body(static_cast<size_t>(FetchBodySize(easy.id)));
    if (!body.empty()) FetchCopyBody(easy.id, body.data());
    // The whole body goes over in a single call, and an empty one makes no call. As with curl,
    // taking fewer bytes than offered is a write error.
    if (!body.empty() && easy.write && easy.write(body.data(), 1, body.size(), easy.writeData) != body.size()) {
        return CURLE_WRITE_ERROR;
    }
    return CURLE_OK;
}

// Only polls, never waits. Fetch callbacks run when control returns to the browser's event loop,
// so calling this in a tight loop would make no progress.
CURLMcode curl_multi_perform(CURLM* handle, int* runningCount) {
    auto* multi = static_cast<Multi*>(handle);
    int still = 0;
    for (Easy* easy : multi->running) {
        // A handle whose message still waits to be read is passed over, or its body would be
        // written a second time.
        const bool queued = std::any_of(multi->messages.begin(), multi->messages.end(),
                                        [easy](const CURLMsg& m) { return m.easy_handle == easy; });
        if (queued) continue;
        if (easy->id >= 0 && !FetchDone(easy->id)) {
            ++still;
            continue;
        }
        CURLMsg message{};
        message.msg = CURLMSG_DONE;
        message.easy_handle = easy;
        // Must come before FetchDrop, which deletes the status, error and body that Finish reads.
        message.data.result = Finish(*easy);
        if (easy->id >= 0) FetchDrop(easy->id);
        easy->id = -2;  // finished; nothing left in the browser
        multi->messages.push_back(message);
    }
    // Transfers that finished in this call are not counted, so 0 can come with messages still to
    // read.
    if (runningCount) *runningCount = still;
    return CURLM_OK;
}

// Oldest first. The returned pointer is good until the next call, which overwrites `current`;
// `left` excludes the message returned, so with three waiting the first call sets it to 2.
CURLMsg* curl_multi_info_read(CURLM* handle, int* left) {
    auto* multi = static_cast<Multi*>(handle);
    if (multi->messages.empty()) {
        if (left) *left = 0;
        return nullptr;
    }
    multi->current = multi->messages.front();
    multi->messages.pop_front();
    if (left) *left = static_cast<int>(multi->messages.size());
    return &multi->current;
}

const char* curl_multi_strerror(CURLMcode code) { return code == CURLM_OK ? "No error" : "Unknown error"; }

// Copies the text and returns the list's head. On null text or lack of memory it returns null and
// leaves the given list untouched, still the caller's to free.
curl_slist* curl_slist_append(curl_slist* list, const char* text) {
    auto* node = static_cast<curl_slist*>(std::malloc(sizeof(curl_slist)));
    char* copy = text ? strdup(text) : nullptr;
    if (!node || !copy) {
        std::free(node);
        std::free(copy);
        return nullptr;
    }
    node->data = copy;
    node->next = nullptr;
    if (!list) return node;
    curl_slist* last = list;
    while (last->next) last = last->next;
    last->next = node;
    return list;
}

void curl_slist_free_all(curl_slist* list) {
    while (list) {
        // Read before the node is freed, as it lives inside it.
        curl_slist* next = list->next;
        std::free(list->data);
        std::free(list);
        list = next;
    }
}

}  // namespace

const CurlLibrary* BrowserCurl() {
    // Qualified: the stand-ins above, not the real library's declarations in <curl/curl.h>.
#define SNACKBOARD_BROWSER_CURL(name, field) &snackboard::name,
    // Built on the first call and kept until exit, so callers may hold on to the pointer.
    static const CurlLibrary table{SNACKBOARD_CURL_FUNCTIONS(SNACKBOARD_BROWSER_CURL)};
#undef SNACKBOARD_BROWSER_CURL
    return &table;
}

}  // namespace snackboard
