// A misbehaving web host on 127.0.0.1: refuses, fails, stalls, drips, cuts short or serves junk.
#pragma once

#include <atomic>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace snackboard::testing {

enum class Fault {
    Refused,       // nothing listens on the port
    Status500,     // "500 Internal Server Error"
    Status404,     // "404 Not Found"
    NeverAnswers,  // accepts, reads the request, then stays silent
    Drip,          // a good answer, one byte a second
    CutShort,      // a good answer's headers, then half its body and a closed connection
    Garbage,       // 200 with binary bytes
    EmptyBody,     // 200 with nothing
    HtmlPage,      // 200 with a captive portal's login page
};

const char* FaultName(Fault fault);

class FaultServer {
public:
    // `goodBody` gives the body a healthy host would send for a path ("/food_info.csv"); the
    // dripped and cut-short answers are made of it, so a client that took them would get text
    // its parser might accept.
    FaultServer(Fault fault, std::function<std::string(const std::string& path)> goodBody);
    ~FaultServer();
    FaultServer(const FaultServer&) = delete;
    FaultServer& operator=(const FaultServer&) = delete;

    std::string BaseUrl() const;
    // Requests read so far (0 for Refused).
    int Requests() const { return requests.load(); }

private:
    void AcceptLoop();
    void Serve(int connection);
    bool SendAll(int connection, const std::string& bytes);
    void WaitForStop(int connection);

    Fault fault;
    std::function<std::string(const std::string&)> goodBody;
    int listener = -1;
    int port = 0;
    std::atomic<bool> stopping{false};
    std::atomic<int> requests{0};
    std::thread acceptThread;
    std::mutex connectionsMutex;
    std::vector<std::thread> connectionThreads;
    std::vector<int> openConnections;
};

}  // namespace snackboard::testing
