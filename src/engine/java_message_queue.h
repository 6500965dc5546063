// Messages from Java to the game: text for a named scene object's method, handed over on the main thread.
#pragma once

#include <atomic>
#include <mutex>
#include <string>
#include <vector>

namespace snackboard {

struct JavaMessage {
    std::string objectName;
    std::string method;
    std::string text;
};

class JavaMessageQueue {
public:
    // From any thread (Java calls in on its own threads).
    void Post(std::string objectName, std::string method, std::string text);
    // On the main thread once per frame: everything posted so far, oldest first. A message posted
    // while the frame delivers waits for the next Drain.
    std::vector<JavaMessage> Drain();
    // Whether a Drain now would find something; a frame with nothing posted asks only this.
    bool HasPending() const { return hasPending.load(std::memory_order_acquire); }

private:
    std::mutex mutex;
    std::vector<JavaMessage> pending;
    // Set with each post, cleared by the drain that takes it: a frame with nothing posted (nearly
    // all of them) drains without taking the lock.
    std::atomic<bool> hasPending{false};
};

}  // namespace snackboard
