// Windowed start-up as a player sees it: from exec of the game to its first presented frame, on a virtual display.
//
// Starts its own Xvfb (-displayfd, so runs side by side never share a display), then per round
// launches the real game with a fresh data folder and --verbose, and reads its log until the
// line of the first presented frame. Audio is left to SDL's defaults, so a machine without a
// sound device measures that case too.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

struct Child {
    pid_t pid = -1;
    int out = -1;  // read end of the child's stderr (and stdout)
};

std::optional<Child> Spawn(const std::vector<std::string>& args, const std::vector<std::string>& extraEnv,
                           int keepFd = -1) {
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0) return std::nullopt;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], keepFd >= 0 ? keepFd : STDERR_FILENO);
    if (keepFd < 0) posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        std::string entry = *e;
        bool replaced = std::any_of(extraEnv.begin(), extraEnv.end(), [&](const std::string& x) {
            return entry.compare(0, x.find('=') + 1, x, 0, x.find('=') + 1) == 0;
        });
        if (!replaced) env.push_back(entry);
    }
    env.insert(env.end(), extraEnv.begin(), extraEnv.end());
    std::vector<char*> argv, envp;
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    for (const auto& e : env) envp.push_back(const_cast<char*>(e.c_str()));
    envp.push_back(nullptr);
    Child child;
    int rc = posix_spawnp(&child.pid, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    close(fds[1]);
    if (rc != 0) {
        close(fds[0]);
        return std::nullopt;
    }
    child.out = fds[0];
    return child;
}

// Reads lines until one contains `needle` or the deadline passes; the line, or nullopt.
std::optional<std::string> WaitForLine(int fd, const std::string& needle, Clock::time_point deadline,
                                       std::string& buffer, Clock::time_point* seenAt = nullptr) {
    for (;;) {
        size_t nl;
        while ((nl = buffer.find('\n')) != std::string::npos) {
            std::string line = buffer.substr(0, nl);
            buffer.erase(0, nl + 1);
            if (line.find(needle) != std::string::npos) {
                if (seenAt) *seenAt = Clock::now();
                return line;
            }
        }
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left <= 0) return std::nullopt;
        pollfd p{fd, POLLIN, 0};
        if (poll(&p, 1, static_cast<int>(left)) <= 0) return std::nullopt;
        char chunk[4096];
        ssize_t n = read(fd, chunk, sizeof chunk);
        if (n <= 0) return std::nullopt;
        buffer.append(chunk, static_cast<size_t>(n));
    }
}

void Stop(Child& child) {
    if (child.pid > 0) {
        kill(child.pid, SIGTERM);
        for (int i = 0; i < 300; ++i) {
            if (waitpid(child.pid, nullptr, WNOHANG) == child.pid) {
                child.pid = -1;
                break;
            }
            usleep(10000);
        }
        if (child.pid > 0) {
            kill(child.pid, SIGKILL);
            waitpid(child.pid, nullptr, 0);
        }
    }
    if (child.out >= 0) close(child.out);
    child = {};
}

Child xvfb;
std::string display;

bool StartDisplay() {
    // -noreset: an X server resets itself when its last client leaves, and the next client to
    // connect waits some 35 ms for that. A player's desktop always has other clients connected;
    // without it every round but the first would measure the reset too.
    auto child =
        Spawn({"Xvfb", "-displayfd", "3", "-noreset", "-screen", "0", "800x1100x24", "-nolisten", "tcp"}, {}, 3);
    if (!child) return false;
    xvfb = *child;
    std::string buffer;
    // Xvfb writes the display number and a newline once it accepts clients.
    for (auto deadline = Clock::now() + std::chrono::seconds(10); Clock::now() < deadline;) {
        pollfd p{xvfb.out, POLLIN, 0};
        if (poll(&p, 1, 100) <= 0) continue;
        char chunk[64];
        ssize_t n = read(xvfb.out, chunk, sizeof chunk);
        if (n <= 0) break;
        buffer.append(chunk, static_cast<size_t>(n));
        if (buffer.find('\n') != std::string::npos) {
            display = ":" + buffer.substr(0, buffer.find('\n'));
            return true;
        }
    }
    Stop(xvfb);
    return false;
}

// The number after `marker` in a log line ("... presented 61.2 ms after launch").
double NumberAfter(const std::string& line, const std::string& marker) {
    size_t at = line.find(marker);
    return at == std::string::npos ? -1 : std::atof(line.c_str() + at + marker.size());
}

void BM_WindowedFirstFrame(benchmark::State& state) {
    if (display.empty()) {
        state.SkipWithError("no virtual display (Xvfb) could be started");
        return;
    }
    auto dir = std::filesystem::temp_directory_path() / ("snackboard-window-bench-" + std::to_string(getpid()));
    std::vector<double> firstFrame, inGame, windowUp;
    for (auto _ : state) {
        std::filesystem::remove_all(dir);
        auto start = Clock::now();
        auto child = Spawn({SNACKBOARD_GAME_BINARY, "--verbose", "--data-dir", (dir / "data").string(), "--cache-dir",
                            (dir / "cache").string(), "--seed", "1"},
                           {"DISPLAY=" + display});
        if (!child) {
            state.SkipWithError("the game could not be started");
            break;
        }
        std::string buffer;
        auto deadline = start + std::chrono::seconds(20);
        Clock::time_point windowAt, frameAt;
        bool sawWindow = WaitForLine(child->out, "window: ", deadline, buffer, &windowAt).has_value();
        std::optional<std::string> line = WaitForLine(child->out, "first frame presented", deadline, buffer, &frameAt);
        Stop(*child);
        if (!line) {
            state.SkipWithError("the game logged no first presented frame");
            break;
        }
        double ms = Ms(frameAt - start);
        state.SetIterationTime(ms / 1000);
        firstFrame.push_back(ms);
        inGame.push_back(NumberAfter(*line, "presented "));
        if (sawWindow) windowUp.push_back(Ms(windowAt - start));
    }
    std::filesystem::remove_all(dir);
    auto median = [](std::vector<double> v) {
        if (v.empty()) return 0.0;
        std::sort(v.begin(), v.end());
        return v[v.size() / 2];
    };
    state.counters["first_frame_ms"] = median(firstFrame);
    state.counters["from_main_ms"] = median(inGame);
    state.counters["window_ms"] = median(windowUp);
}
BENCHMARK(BM_WindowedFirstFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(15);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    signal(SIGPIPE, SIG_IGN);
    StartDisplay();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    Stop(xvfb);
    return 0;
}
