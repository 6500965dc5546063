// One HTTP(S) or file request run by WebService: its options, its outcome, and the answer body.
#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace snackboard {

class WebService;

enum class WebResult { InProgress, Success, ConnectionError, ProtocolError, DataProcessingError };

using WebHeaders = std::vector<std::pair<std::string, std::string>>;

struct WebRequestOptions {
    // Non-positive values fall back to the defaults: a request without limits could hang forever.
    std::chrono::milliseconds connectTimeout{10'000};
    std::chrono::milliseconds totalTimeout{30'000};
    // Larger answers fail as DataProcessingError; the transfer stops as soon as the limit is passed.
    std::size_t maxBodySize = 8 * 1024 * 1024;
    // Off: a redirect answer ends the request as ProtocolError, and nothing is sent to where it
    // points (a POST of personal data must reach the address that was checked, and only it).
    bool followRedirects = true;
    WebHeaders headers;
};

class WebRequest {
public:
    using CompletionCallback = std::function<void(WebRequest&)>;

    WebRequest(std::string method, std::string url);
    ~WebRequest();
    WebRequest(const WebRequest&) = delete;
    WebRequest& operator=(const WebRequest&) = delete;

    bool IsDone() const { return result != WebResult::InProgress; }
    WebResult Result() const { return result; }
    // The HTTP status of the last answer; 0 when none arrived (or for file URLs).
    long StatusCode() const { return statusCode; }
    // The answer body; binary bodies (images) are the same bytes.
    const std::string& Text() const { return body; }
    const std::string& Error() const { return error; }
    const std::string& Url() const { return url; }
    const std::string& Method() const { return method; }

    // Stops the transfer now: the request ends as ConnectionError and its callback never runs.
    void Abort();
    // Runs once when the request ends inside WebService::Update; at once when it already has.
    void OnComplete(CompletionCallback callback);

private:
    friend class WebService;

    void Finish(WebResult outcome, long status, std::string errorText);

    std::string method;
    std::string url;
    WebResult result = WebResult::InProgress;
    long statusCode = 0;
    std::string body;
    std::string error;
    CompletionCallback onComplete;
    WebService* owner = nullptr;
};

}  // namespace snackboard
