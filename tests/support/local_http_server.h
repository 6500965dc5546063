// A real HTTP server on 127.0.0.1 at an ephemeral port, run on its own thread for the length of a test.
#pragma once

#include <httplib.h>

#include <chrono>
#include <string>
#include <thread>

namespace snackboard::testing {

class LocalHttpServer {
public:
    LocalHttpServer() {
        server.set_tcp_nodelay(true);
        port = server.bind_to_any_port("127.0.0.1");
        thread = std::thread([this] { server.listen_after_bind(); });
        while (!server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ~LocalHttpServer() {
        server.stop();
        if (thread.joinable()) thread.join();
    }
    LocalHttpServer(const LocalHttpServer&) = delete;
    LocalHttpServer& operator=(const LocalHttpServer&) = delete;

    std::string BaseUrl() const { return "http://127.0.0.1:" + std::to_string(port) + "/"; }

    httplib::Server server;
    int port = 0;

private:
    std::thread thread;
};

}  // namespace snackboard::testing
