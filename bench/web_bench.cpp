// WebService round trips: a 4 KB GET through the multi loop against an in-process loopback server.
#include <benchmark/benchmark.h>
#include <httplib.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/log.h"
#include "engine/web_service.h"

namespace {

using snackboard::WebRequest;
using snackboard::WebResult;
using snackboard::WebService;

// Serves one fixed body from its own thread, because listen_after_bind blocks until the server is
// stopped. The constructor binds first and then starts the thread, so the port is known by the
// time Url is called.
class LoopbackServer {
public:
    LoopbackServer() {
        // Turns off Nagle's algorithm, which could hold back small segments and add waiting time
        // to the round trip.
        server.set_tcp_nodelay(true);
        server.Get("/body", [this](const httplib::Request&, httplib::Response& res) {
            res.set_content(body, "application/octet-stream");
        });
        // The system picks a free port, so benchmarks running side by side do not collide.
        port = server.bind_to_any_port("127.0.0.1");
        thread = std::thread([this] { server.listen_after_bind(); });
        const auto stop = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        // Waits for the listening loop so that its start-up does not fall into the first
        // iteration; the ten-second limit keeps a server that never starts from hanging the run.
        while (!server.is_running() && std::chrono::steady_clock::now() < stop) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    ~LoopbackServer() {
        // stop must come before join: it is what makes listen_after_bind return. The join must
        // finish before the members go, since the thread uses server and body.
        server.stop();
        thread.join();
    }
    std::string Url() const { return "http://127.0.0.1:" + std::to_string(port) + "/body"; }

private:
    const std::string body = std::string(4096, 'k');
    httplib::Server server;
    std::thread thread;
    int port = 0;
};

// Spins Update the way a frame loop would if frames were free; gives up after a few seconds.
bool DriveAll(WebService& service, std::chrono::seconds deadline = std::chrono::seconds(5)) {
    const auto stop = std::chrono::steady_clock::now() + deadline;
    while (service.ActiveCount() > 0) {
        // On a timeout the unfinished requests stay active in the service; the callers then end
        // their benchmark.
        if (std::chrono::steady_clock::now() > stop) {
            return false;
        }
        // There is no sleep between updates, since its length would show up in the measured
        // latency.
        service.Update();
    }
    return true;
}

void BM_Get4KiB(benchmark::State& state) {
    LoopbackServer server;
    const std::string url = server.Url();
    // The service outlives the iterations so curl keeps its connection, as the game's does.
    WebService service;
    for (auto _ : state) {
        auto request = service.Get(url);
        // DriveAll comes first in the condition because the result and the text are only looked at
        // once no request is active.
        if (!DriveAll(service) || request->Result() != WebResult::Success || request->Text().size() != 4096) {
            state.SkipWithError("request failed");
            break;
        }
        benchmark::DoNotOptimize(request->Text().data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * 4096);
}
BENCHMARK(BM_Get4KiB)->Unit(benchmark::kMicrosecond);

// The start-up fetches its tables together; this is that burst.
void BM_Get4KiBBurst(benchmark::State& state) {
    LoopbackServer server;
    const std::string url = server.Url();
    WebService service;
    const auto count = static_cast<int>(state.range(0));
    std::vector<std::shared_ptr<WebRequest>> requests;
    for (auto _ : state) {
        // Drops the previous round's handles, so the check below sees only this round's requests.
        requests.clear();
        // Every request is started before any is driven, so they are in flight together rather
        // than one after another.
        for (int i = 0; i < count; ++i) {
            requests.push_back(service.Get(url));
        }
        if (!DriveAll(service)) {
            state.SkipWithError("requests did not finish");
            break;
        }
        for (const auto& request : requests) {
            if (request->Result() != WebResult::Success) {
                state.SkipWithError("request failed");
                // Leaves only the inner loop; the error set above ends the outer one at its next
                // check.
                break;
            }
        }
    }
    // Counts requests, not bursts: the item rate is requests per second, while the reported time
    // covers a whole burst of `count`.
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * count);
}
BENCHMARK(BM_Get4KiBBurst)->Arg(6)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    snackboard::Log::SetQuiet(true);  // one line per request would dominate the timing
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
