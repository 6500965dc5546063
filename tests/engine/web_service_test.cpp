// WebService against a real local HTTP server: answers, HTTP errors, time-outs, limits, files, aborts.
#include "engine/web_service.h"

#include <gtest/gtest.h>
#include <httplib.h>
#include <sys/stat.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "engine/log.h"
#include "support/closed_port.h"

namespace snackboard {
namespace {

using namespace std::chrono_literals;

constexpr const char* kGreeting = "hello snackboard";

// Steps the service the way the frame loop does until the request ends or the deadline passes.
bool Drive(WebService& service, const WebRequest& request, std::chrono::milliseconds deadline = 15s) {
    const auto stop = std::chrono::steady_clock::now() + deadline;
    while (!request.IsDone() && std::chrono::steady_clock::now() < stop) {
        service.Update();
        if (!request.IsDone()) {
            std::this_thread::sleep_for(1ms);
        }
    }
    return request.IsDone();
}

class WebServiceTest : public ::testing::Test {
protected:
    void SetUp() override {
        server.set_tcp_nodelay(true);
        server.Get("/text",
                   [](const httplib::Request&, httplib::Response& res) { res.set_content(kGreeting, "text/plain"); });
        server.Get("/missing", [](const httplib::Request&, httplib::Response& res) {
            res.status = 404;
            res.set_content("no such table", "text/plain");
        });
        server.Get("/broken", [](const httplib::Request&, httplib::Response& res) {
            res.status = 500;
            res.set_content("kitchen on fire", "text/plain");
        });
        server.Get("/to-text", [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/text"); });
        server.Get("/to-file", [this](const httplib::Request&, httplib::Response& res) {
            std::lock_guard lock(mutex);
            res.set_redirect(fileRedirect);
        });
        server.Get("/hang", [this](const httplib::Request&, httplib::Response& res) {
            std::unique_lock lock(mutex);
            released.wait_for(lock, 20s, [this] { return isReleased; });
            res.set_content("too late", "text/plain");
        });
        server.Get("/drip", [](const httplib::Request&, httplib::Response& res) {
            res.set_chunked_content_provider("text/plain", [part = 0](size_t, httplib::DataSink& sink) mutable {
                std::this_thread::sleep_for(30ms);
                const std::string chunk = "drip" + std::to_string(part);
                if (!sink.write(chunk.data(), chunk.size())) {
                    return false;
                }
                if (++part == 5) {
                    sink.done();
                }
                return true;
            });
        });
        server.Get("/large", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(std::string(64 * 1024, 'x'), "application/octet-stream");
        });
        // No length announced, and far more than any limit: only the body callback can stop it.
        server.Get("/endless", [](const httplib::Request&, httplib::Response& res) {
            res.set_chunked_content_provider("application/octet-stream",
                                             [sent = std::size_t{0}](size_t, httplib::DataSink& sink) mutable {
                                                 const std::string chunk(16 * 1024, 'y');
                                                 if (!sink.write(chunk.data(), chunk.size())) {
                                                     return false;
                                                 }
                                                 sent += chunk.size();
                                                 if (sent >= 256u * 1024 * 1024) {
                                                     sink.done();
                                                 }
                                                 return true;
                                             });
        });
        server.Post("/to-verify",
                    [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/verify", 307); });
        server.Post("/verify", [this](const httplib::Request& req, httplib::Response& res) {
            ++verifyHits;
            const bool match = req.body == R"({"name":"Ann","cardNo":"110101"})" &&
                               req.get_header_value("Content-Type") == "application/json;charset=utf-8" &&
                               req.get_header_value("X-Sign") == "abc123";
            res.status = match ? 200 : 400;
            res.set_content(match ? "accepted" : "mismatch", "text/plain");
        });

        port = server.bind_to_any_port("127.0.0.1");
        ASSERT_GT(port, 0);
        serverThread = std::thread([this] { server.listen_after_bind(); });
        const auto stop = std::chrono::steady_clock::now() + 10s;
        while (!server.is_running() && std::chrono::steady_clock::now() < stop) {
            std::this_thread::sleep_for(1ms);
        }
        ASSERT_TRUE(server.is_running());

        tempDir =
            std::filesystem::temp_directory_path() / ("snackboard web test " + std::to_string(::getpid()) + " " +
                                                      ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(tempDir);
    }

    void TearDown() override {
        serviceHolder.reset();
        {
            std::lock_guard lock(mutex);
            isReleased = true;
        }
        released.notify_all();
        if (serverThread.joinable()) {
            server.stop();
            serverThread.join();
        }
        std::error_code ignored;
        std::filesystem::remove_all(tempDir, ignored);
    }

    std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port) + path; }

    std::filesystem::path WriteTempFile(const std::string& name, const std::string& content) const {
        const auto path = tempDir / name;
        std::ofstream(path, std::ios::binary) << content;
        return path;
    }

    httplib::Server server;
    std::thread serverThread;
    int port = 0;
    std::mutex mutex;
    std::condition_variable released;
    bool isReleased = false;
    std::string fileRedirect;
    std::atomic<int> verifyHits{0};
    std::filesystem::path tempDir;
    // Torn down before the server: open keep-alive connections would hold its stop() for seconds.
    std::optional<WebService> serviceHolder{std::in_place};
    WebService& service = *serviceHolder;
};

TEST_F(WebServiceTest, AnswersMapToResultStatusAndBody) {
    struct Case {
        const char* path;
        WebResult result;
        long status;
        const char* body;
    };
    const Case cases[] = {
        {"/text", WebResult::Success, 200, kGreeting},
        {"/to-text", WebResult::Success, 200, kGreeting},
        {"/missing", WebResult::ProtocolError, 404, "no such table"},
        {"/broken", WebResult::ProtocolError, 500, "kitchen on fire"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        auto request = service.Get(Url(c.path));
        EXPECT_FALSE(request->IsDone());
        EXPECT_EQ(request->Result(), WebResult::InProgress);
        ASSERT_TRUE(Drive(service, *request));
        EXPECT_EQ(request->Result(), c.result);
        EXPECT_EQ(request->StatusCode(), c.status);
        EXPECT_EQ(request->Text(), c.body);
        EXPECT_EQ(request->Url(), Url(c.path));
        if (c.result == WebResult::Success) {
            EXPECT_EQ(request->Error(), "");
        } else {
            EXPECT_NE(request->Error().find(Url(c.path)), std::string::npos) << request->Error();
            EXPECT_NE(request->Error().find(std::to_string(c.status)), std::string::npos) << request->Error();
        }
    }
    EXPECT_EQ(service.ActiveCount(), 0u);
}

TEST_F(WebServiceTest, SeveralRequestsRunTogether) {
    std::vector<std::shared_ptr<WebRequest>> requests;
    for (int i = 0; i < 6; ++i) {
        requests.push_back(service.Get(Url("/text")));
    }
    requests.push_back(service.Get(WebService::FileUrl(WriteTempFile("table.csv", "id,name\n1,bun\n"))));
    const auto stop = std::chrono::steady_clock::now() + 15s;
    while (service.ActiveCount() > 0 && std::chrono::steady_clock::now() < stop) {
        service.Update();
        std::this_thread::sleep_for(1ms);
    }
    for (const auto& request : requests) {
        ASSERT_EQ(request->Result(), WebResult::Success) << request->Error();
    }
    EXPECT_EQ(requests.back()->Text(), "id,name\n1,bun\n");
}

TEST_F(WebServiceTest, ConnectionRefusedIsConnectionError) {
    const int closed = testing::ClosedPort();
    ASSERT_GT(closed, 0);
    const std::string url = "http://127.0.0.1:" + std::to_string(closed) + "/text";
    LogCapture capture;
    auto request = service.Get(url);
    ASSERT_TRUE(Drive(service, *request));
    EXPECT_EQ(request->Result(), WebResult::ConnectionError);
    EXPECT_EQ(request->StatusCode(), 0);
    EXPECT_NE(request->Error().find(url), std::string::npos) << request->Error();
    EXPECT_TRUE(capture.Contains(LogLevel::Warning, url));
}

TEST_F(WebServiceTest, SilentServerHitsTotalTimeout) {
    WebRequestOptions options;
    options.totalTimeout = 300ms;
    auto request = service.Get(Url("/hang"), options);
    ASSERT_TRUE(Drive(service, *request));
    EXPECT_EQ(request->Result(), WebResult::ConnectionError);
    EXPECT_NE(request->Error().find(Url("/hang")), std::string::npos);
    EXPECT_NE(request->Error().find("timed out"), std::string::npos) << request->Error();
}

TEST_F(WebServiceTest, SlowDripWithinTimeoutSucceeds) {
    WebRequestOptions options;
    options.totalTimeout = 10s;
    auto request = service.Get(Url("/drip"), options);
    ASSERT_TRUE(Drive(service, *request));
    ASSERT_EQ(request->Result(), WebResult::Success) << request->Error();
    EXPECT_EQ(request->Text(), "drip0drip1drip2drip3drip4");
}

TEST_F(WebServiceTest, NonPositiveTimeoutsFallBackToDefaults) {
    WebRequestOptions options;
    options.connectTimeout = 0ms;
    options.totalTimeout = -5ms;
    LogCapture capture;
    auto request = service.Get(Url("/text"), options);
    ASSERT_TRUE(Drive(service, *request));
    EXPECT_EQ(request->Result(), WebResult::Success);
    EXPECT_TRUE(capture.Contains(LogLevel::Warning, "total time-out of -5 ms"));
    EXPECT_TRUE(capture.Contains(LogLevel::Warning, "connect time-out of 0 ms"));
}

TEST_F(WebServiceTest, BodyLimitIsEnforced) {
    struct Case {
        const char* path;
        std::size_t limit;
        WebResult result;
    };
    const std::size_t greeting = std::string(kGreeting).size();
    const Case cases[] = {
        {"/text", greeting, WebResult::Success},
        {"/text", greeting - 1, WebResult::DataProcessingError},
        {"/large", 1024, WebResult::DataProcessingError},
        // 256 MiB on offer: finishing within the deadline shows the transfer was cut off early.
        {"/endless", 1024, WebResult::DataProcessingError},
        {"/missing", 4, WebResult::DataProcessingError},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.path) + " limit " + std::to_string(c.limit));
        WebRequestOptions options;
        options.maxBodySize = c.limit;
        auto request = service.Get(Url(c.path), options);
        ASSERT_TRUE(Drive(service, *request));
        EXPECT_EQ(request->Result(), c.result) << request->Error();
        if (c.result == WebResult::DataProcessingError) {
            EXPECT_EQ(request->Text(), "");
            EXPECT_NE(request->Error().find(Url(c.path)), std::string::npos) << request->Error();
            EXPECT_NE(request->Error().find(std::to_string(c.limit)), std::string::npos) << request->Error();
        }
    }
}

TEST_F(WebServiceTest, PostSendsBodyAndHeaders) {
    const WebHeaders headers = {{"Content-Type", "application/json;charset=utf-8"}};
    WebRequestOptions options;
    options.headers = {{"X-Sign", "abc123"}};
    auto request = service.Post(Url("/verify"), R"({"name":"Ann","cardNo":"110101"})", headers, options);
    ASSERT_TRUE(Drive(service, *request));
    EXPECT_EQ(request->Result(), WebResult::Success) << request->Error();
    EXPECT_EQ(request->StatusCode(), 200);
    EXPECT_EQ(request->Text(), "accepted");
    EXPECT_EQ(request->Method(), "POST");
}

TEST_F(WebServiceTest, HeadersThatCouldInjectLinesAreRefused) {
    const WebHeaders bad[] = {
        {{"X-Sign", "abc\r\nX-Admin: 1"}},
        {{"X-Sign", "abc\nX-Admin: 1"}},
        {{"X-Si:gn", "abc"}},
        {{"X Sign", "abc"}},
        {{"", "abc"}},
    };
    for (const auto& headers : bad) {
        SCOPED_TRACE(headers.front().first);
        auto request = service.Post(Url("/verify"), "{}", headers);
        EXPECT_FALSE(request->IsDone());
        ASSERT_TRUE(Drive(service, *request));
        EXPECT_EQ(request->Result(), WebResult::DataProcessingError);
        EXPECT_NE(request->Error().find(Url("/verify")), std::string::npos) << request->Error();
    }
    EXPECT_EQ(verifyHits.load(), 0);
}

TEST_F(WebServiceTest, FileUrlsReadLocalFilesOnALaterUpdate) {
    const auto path = WriteTempFile("food info #1.csv", std::string("id,name\n1,bun\0,\n", 16));
    auto request = service.Get(WebService::FileUrl(path));
    EXPECT_FALSE(request->IsDone());
    ASSERT_TRUE(Drive(service, *request));
    ASSERT_EQ(request->Result(), WebResult::Success) << request->Error();
    EXPECT_EQ(request->Text(), std::string("id,name\n1,bun\0,\n", 16));

    const std::string missingUrl = WebService::FileUrl(tempDir / "absent.csv");
    auto missing = service.Get(missingUrl);
    EXPECT_FALSE(missing->IsDone());
    ASSERT_TRUE(Drive(service, *missing));
    EXPECT_EQ(missing->Result(), WebResult::ConnectionError);
    EXPECT_NE(missing->Error().find(missingUrl), std::string::npos) << missing->Error();

    WebRequestOptions small;
    small.maxBodySize = 4;
    auto tooBig = service.Get(WebService::FileUrl(path), small);
    ASSERT_TRUE(Drive(service, *tooBig));
    EXPECT_EQ(tooBig->Result(), WebResult::DataProcessingError);
}

TEST_F(WebServiceTest, LocalFileUrlsInEveryFormAndPathsThatAreNoFile) {
    const auto path = WriteTempFile("menu.csv", "id\n1\n");
    const std::string plain = WebService::FileUrl(path);  // file:///...
    const std::string folder = (tempDir / "folder").string();
    const std::string pipe = (tempDir / "pipe").string();
    std::filesystem::create_directory(folder);
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    std::string lowerHex = plain;
    lowerHex.replace(lowerHex.rfind("menu"), 1, "%6d");

    struct Case {
        std::string url;
        WebResult result;
        const char* error;  // a part of the error, when it fails
    };
    for (const Case& c : std::vector<Case>{
             {plain, WebResult::Success, ""},
             {"file://localhost" + plain.substr(7), WebResult::Success, ""},
             {"file://LocalHost" + plain.substr(7), WebResult::Success, ""},
             {lowerHex, WebResult::Success, ""},
             // Nothing on disk to give; a pipe would hold the frame until someone writes to it.
             {WebService::FileUrl(folder), WebResult::ConnectionError, "not a regular file"},
             {WebService::FileUrl(pipe), WebResult::ConnectionError, "not a regular file"},
             {WebService::FileUrl(tempDir / "absent.csv"), WebResult::ConnectionError, "no such file"},
         }) {
        SCOPED_TRACE(c.url);
        auto request = service.Get(c.url);
        EXPECT_FALSE(request->IsDone());
        ASSERT_TRUE(Drive(service, *request, 2s));
        EXPECT_EQ(request->Result(), c.result) << request->Error();
        EXPECT_EQ(request->StatusCode(), 0);
        if (c.result == WebResult::Success) {
            EXPECT_EQ(request->Text(), "id\n1\n");
        } else {
            EXPECT_NE(request->Error().find(c.error), std::string::npos) << request->Error();
            EXPECT_TRUE(request->Text().empty());
        }
    }
}

TEST_F(WebServiceTest, PendingFileReadsCanBeAbortedOrCancelled) {
    const std::string url = WebService::FileUrl(WriteTempFile("food.csv", "id\n"));
    auto aborted = service.Get(url);
    bool called = false;
    aborted->OnComplete([&](WebRequest&) { called = true; });
    aborted->Abort();
    EXPECT_EQ(aborted->Result(), WebResult::ConnectionError);
    EXPECT_EQ(service.ActiveCount(), 0u);
    service.Update();
    EXPECT_FALSE(called);

    std::shared_ptr<WebRequest> pending;
    {
        WebService local;
        pending = local.Get(url);
        EXPECT_EQ(local.ActiveCount(), 1u);
    }
    EXPECT_EQ(pending->Result(), WebResult::ConnectionError);
    EXPECT_NE(pending->Error().find("cancelled"), std::string::npos);
}

TEST_F(WebServiceTest, RedirectToAFileIsNotFollowed) {
    const auto secret = WriteTempFile("secret.txt", "private data");
    {
        std::lock_guard lock(mutex);
        fileRedirect = WebService::FileUrl(secret);
    }
    auto request = service.Get(Url("/to-file"));
    ASSERT_TRUE(Drive(service, *request));
    EXPECT_NE(request->Result(), WebResult::Success);
    EXPECT_EQ(request->Text().find("private data"), std::string::npos);
}

TEST_F(WebServiceTest, RedirectsAreFollowedUnlessTheRequestSaysNot) {
    struct Case {
        const char* method;
        const char* path;
        bool follow;
        WebResult result;
        long status;
        int verifyHits;  // requests that reached where the redirect pointed
    };
    const Case cases[] = {
        {"GET", "/to-text", true, WebResult::Success, 200, 0},
        {"GET", "/to-text", false, WebResult::ProtocolError, 302, 0},
        {"POST", "/to-verify", true, WebResult::Success, 200, 1},
        {"POST", "/to-verify", false, WebResult::ProtocolError, 307, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.method) + " " + c.path + (c.follow ? " followed" : " not followed"));
        verifyHits = 0;
        WebRequestOptions options;
        options.followRedirects = c.follow;
        auto request =
            std::string(c.method) == "GET"
                ? service.Get(Url(c.path), options)
                : service.Post(Url(c.path), R"({"name":"Ann","cardNo":"110101"})",
                               {{"Content-Type", "application/json;charset=utf-8"}, {"X-Sign", "abc123"}}, options);
        ASSERT_TRUE(Drive(service, *request));
        EXPECT_EQ(request->Result(), c.result) << request->Error();
        EXPECT_EQ(request->StatusCode(), c.status);
        EXPECT_EQ(verifyHits.load(), c.verifyHits);
        if (!c.follow) {
            EXPECT_NE(request->Error().find("redirect with HTTP status " + std::to_string(c.status)), std::string::npos)
                << request->Error();
            EXPECT_EQ(request->Text(), "");
        }
    }
}

TEST_F(WebServiceTest, UnusableUrlsFailWithoutConnecting) {
    for (const char* url : {"ftp://127.0.0.1/table.csv", "gopher://127.0.0.1/", "not a url", "", "http://[::1"}) {
        SCOPED_TRACE(url);
        auto request = service.Get(url);
        EXPECT_FALSE(request->IsDone());
        ASSERT_TRUE(Drive(service, *request));
        EXPECT_EQ(request->Result(), WebResult::ConnectionError);
        EXPECT_FALSE(request->Error().empty());
    }
}

TEST_F(WebServiceTest, CompletionCallbackRunsOnceFromUpdate) {
    auto request = service.Get(Url("/text"));
    int calls = 0;
    std::shared_ptr<WebRequest> chained;
    request->OnComplete([&](WebRequest& done) {
        ++calls;
        EXPECT_EQ(done.Result(), WebResult::Success);
        // Starting the next request from inside a callback is how a loader chains its steps.
        chained = service.Get(Url("/missing"));
    });
    ASSERT_TRUE(Drive(service, *request));
    EXPECT_EQ(calls, 1);
    ASSERT_NE(chained, nullptr);
    ASSERT_TRUE(Drive(service, *chained));
    EXPECT_EQ(chained->Result(), WebResult::ProtocolError);
    service.Update();
    EXPECT_EQ(calls, 1);

    int late = 0;
    request->OnComplete([&](WebRequest&) { ++late; });
    EXPECT_EQ(late, 1);
}

TEST_F(WebServiceTest, ThrowingCallbackIsLoggedAndOthersStillRun) {
    auto first = service.Get(Url("/text"));
    auto second = service.Get(Url("/text"));
    first->OnComplete([](WebRequest&) { throw std::runtime_error("parser exploded"); });
    bool secondRan = false;
    second->OnComplete([&](WebRequest&) { secondRan = true; });
    LogCapture capture;
    const auto stop = std::chrono::steady_clock::now() + 15s;
    while (service.ActiveCount() > 0 && std::chrono::steady_clock::now() < stop) {
        service.Update();
        std::this_thread::sleep_for(1ms);
    }
    EXPECT_TRUE(secondRan);
    EXPECT_TRUE(capture.Contains(LogLevel::Error, "parser exploded"));
}

TEST_F(WebServiceTest, AbortEndsTheRequestAtOnceWithoutCallback) {
    auto request = service.Get(Url("/hang"));
    bool called = false;
    request->OnComplete([&](WebRequest&) { called = true; });
    for (int i = 0; i < 20; ++i) {
        service.Update();
        std::this_thread::sleep_for(1ms);
    }
    request->Abort();
    EXPECT_TRUE(request->IsDone());
    EXPECT_EQ(request->Result(), WebResult::ConnectionError);
    EXPECT_NE(request->Error().find("aborted"), std::string::npos);
    EXPECT_EQ(service.ActiveCount(), 0u);
    service.Update();
    EXPECT_FALSE(called);
    request->Abort();  // a second abort changes nothing
    EXPECT_EQ(request->Result(), WebResult::ConnectionError);

    auto refused = service.Post(Url("/verify"), "{}", {{"Bad Name", "x"}});
    refused->Abort();
    EXPECT_EQ(refused->Result(), WebResult::ConnectionError);
    EXPECT_EQ(service.ActiveCount(), 0u);
}

TEST_F(WebServiceTest, DestroyingTheServiceCancelsRunningRequests) {
    std::shared_ptr<WebRequest> running;
    std::shared_ptr<WebRequest> refused;
    {
        WebService local;
        running = local.Get(Url("/hang"));
        refused = local.Get(Url("/text"), {.headers = {{"Bad Name", "x"}}});
        for (int i = 0; i < 10; ++i) {
            local.Update();
            std::this_thread::sleep_for(1ms);
        }
    }
    EXPECT_EQ(running->Result(), WebResult::ConnectionError);
    EXPECT_NE(running->Error().find("cancelled"), std::string::npos);
    EXPECT_TRUE(refused->IsDone());
    running->Abort();  // the service is gone; this must not touch it
    EXPECT_EQ(running->Result(), WebResult::ConnectionError);
}

TEST(WebServiceFileUrl, EncodesCharactersThatWouldChangeTheUrl) {
    EXPECT_EQ(WebService::FileUrl("/data/food_info.csv"), "file:///data/food_info.csv");
    EXPECT_EQ(WebService::FileUrl("/data/my tables/#1?.csv"), "file:///data/my%20tables/%231%3F.csv");
    EXPECT_EQ(WebService::FileUrl("/data/caf\xC3\xA9.csv"), "file:///data/caf%C3%A9.csv");
}

}  // namespace
}  // namespace snackboard
