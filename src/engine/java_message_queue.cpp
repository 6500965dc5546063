// A locked list swapped out whole at each drain.
#include "engine/java_message_queue.h"

namespace snackboard {

void JavaMessageQueue::Post(std::string objectName, std::string method, std::string text) {
    std::lock_guard lock(mutex);
    pending.push_back({std::move(objectName), std::move(method), std::move(text)});
}

std::vector<JavaMessage> JavaMessageQueue::Drain() {
    std::vector<JavaMessage> taken;
    std::lock_guard lock(mutex);
    taken.swap(pending);
    return taken;
}

}  // namespace snackboard
