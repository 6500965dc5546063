// Web requests over libcurl's multi interface, advanced once per frame without blocking or threads;
// local files (GET of a file:// URL) are read without curl.
#pragma once

#include <cstddef>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/web_request.h"

namespace snackboard {

struct CurlLibrary;

class WebService {
public:
    WebService();
    // Cancels whatever is still running: those requests end as ConnectionError, callbacks unrun.
    ~WebService();
    WebService(const WebService&) = delete;
    WebService& operator=(const WebService&) = delete;

    // Requests never finish inside these calls, not even on bad input; the next Update does.
    std::shared_ptr<WebRequest> Get(const std::string& url, WebRequestOptions options = {});
    std::shared_ptr<WebRequest> Post(const std::string& url, std::string body, const WebHeaders& headers,
                                     WebRequestOptions options = {});

    // Moves every transfer along as far as it can go now and finishes those that are done.
    // Called every frame; nearly every frame has nothing running.
    void Update() {
        if (!Idle()) UpdateActive();
    }

    // Requests started and not finished yet.
    std::size_t ActiveCount() const { return transfers.size() + refused.size() + fileReads.size(); }
    bool Idle() const { return transfers.empty() && refused.empty() && fileReads.empty(); }

    // A file:// URL for a local path, percent-encoded so spaces and '#' survive.
    static std::string FileUrl(const std::filesystem::path& path);

private:
    struct Transfer;
    void UpdateActive();
    struct FileRead {
        std::shared_ptr<WebRequest> request;
        std::string path;
        std::size_t maxBodySize = 0;
    };
    struct Refusal {
        std::shared_ptr<WebRequest> request;
        WebResult result;
        std::string error;
    };
    friend class WebRequest;

    std::shared_ptr<WebRequest> Start(const std::string& method, const std::string& url, std::string body,
                                      const WebHeaders& extraHeaders, WebRequestOptions options);
    void Cancel(WebRequest& request);
    static std::size_t OnBodyData(char* data, std::size_t size, std::size_t count, void* user);
    void Complete(Transfer& transfer, int curlCode);
    void CompleteFileRead(FileRead& read);
    // Opens curl and the multi handle on the first transfer that needs them; false when unavailable.
    bool StartCurl();
    void Release(Transfer& transfer);
    std::shared_ptr<WebRequest> Refuse(std::shared_ptr<WebRequest> request, WebResult result, std::string error);

    const CurlLibrary* curl = nullptr;
    void* multi = nullptr;
    bool curlFailed = false;
    std::vector<std::unique_ptr<Transfer>> transfers;
    // Requests refused before reaching curl; they fail on the next Update like any other.
    std::vector<Refusal> refused;
    // Local files, read on the next Update.
    std::vector<FileRead> fileReads;
};

}  // namespace snackboard
