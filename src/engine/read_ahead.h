// ReadAhead<T>: files worked on by a few threads ahead of need, each result taken once.
//
// The start-up reads rigs and decodes the largest pictures this way while the window opens or the
// store loads. Workers share the files in turn; a path whose worker could not be started is left
// out, and whoever wants it does the work itself. Destroying it waits for the workers.
#pragma once

#include <algorithm>
#include <functional>
#include <future>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "engine/threading.h"

namespace snackboard {

template <typename T>
class ReadAhead {
public:
    using Pending = std::map<std::string, std::shared_future<T>>;

    // Starts `work` on each path not already pending, on `threads` workers (0: one per path).
    // False when a worker could not be started; the paths it had are not pending.
    bool Start(const std::vector<std::string>& paths, int threads, std::function<T(const std::string&)> work) {
        // Without threads std::async would wait for ever; whoever wants a file reads it then.
        if constexpr (!kThreadsAvailable) return paths.empty();
        std::lock_guard lock(mutex);
        auto jobs = std::make_shared<std::vector<std::pair<std::string, std::promise<T>>>>();
        for (const std::string& path : paths) {
            bool listed = std::any_of(jobs->begin(), jobs->end(), [&](const auto& job) { return job.first == path; });
            if (!listed && !pending.count(path)) jobs->emplace_back(path, std::promise<T>());
        }
        if (jobs->empty()) return true;
        std::vector<std::shared_future<T>> futures;
        for (auto& job : *jobs) futures.push_back(job.second.get_future().share());
        const size_t count = jobs->size();
        const size_t workers = std::clamp<size_t>(threads > 0 ? static_cast<size_t>(threads) : count, 1, count);
        std::vector<bool> started(workers, false);
        bool all = true;
        for (size_t worker = 0; worker < workers; ++worker) {
            try {
                running.push_back(std::async(std::launch::async, [jobs, worker, workers, work] {
                    for (size_t i = worker; i < jobs->size(); i += workers) {
                        (*jobs)[i].second.set_value(work((*jobs)[i].first));
                    }
                }));
                started[worker] = true;
            } catch (const std::system_error&) {
                all = false;
            }
        }
        for (size_t i = 0; i < count; ++i) {
            if (started[i % workers]) pending[(*jobs)[i].first] = futures[i];
        }
        return all;
    }

    // The result for `path`, taken out (waiting for it is the caller's); invalid when not pending.
    std::shared_future<T> Take(const std::string& path) {
        std::lock_guard lock(mutex);
        auto it = pending.find(path);
        if (it == pending.end()) return {};
        std::shared_future<T> result = std::move(it->second);
        pending.erase(it);
        return result;
    }

    // Every pending result, taken out.
    Pending TakeAll() {
        std::lock_guard lock(mutex);
        Pending all;
        all.swap(pending);
        return all;
    }

private:
    std::mutex mutex;
    Pending pending;
    std::vector<std::future<void>> running;  // a std::async future waits for its thread when destroyed
};

}  // namespace snackboard
