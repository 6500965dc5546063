// A locked list swapped out whole at each drain that finds something posted.
#include "engine/java_message_queue.h"

namespace snackboard {

void JavaMessageQueue::Post(std::string objectName, std::string method, std::string text) {
    std::lock_guard lock(mutex);
    pending.push_back({std::move(objectName), std::move(method), std::move(text)});
    hasPending.store(true, std::memory_order_release);
}

std::vector<JavaMessage> JavaMessageQueue::Drain() {
    std::vector<JavaMessage> taken;
    // A post that lands after this look is taken by the next drain, as one after the swap would be.
    if (!hasPending.load(std::memory_order_acquire)) return taken;
    std::lock_guard lock(mutex);
    taken.swap(pending);
    hasPending.store(false, std::memory_order_relaxed);
    return taken;
}

}  // namespace snackboard
