// Java messages: posted from other threads, drained on the main thread in posting order.
#include "engine/java_message_queue.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>

namespace snackboard {
namespace {

TEST(JavaMessageQueue, MessagesFromAnotherThreadArriveInOrder) {
    JavaMessageQueue queue;
    constexpr int kCount = 2000;
    std::thread java([&] {
        for (int i = 0; i < kCount; ++i) queue.Post("AdsManager", "Callback", std::to_string(i));
    });
    std::vector<JavaMessage> received;
    while (received.size() < static_cast<size_t>(kCount)) {
        for (JavaMessage& m : queue.Drain()) received.push_back(std::move(m));  // one frame's delivery
    }
    java.join();

    ASSERT_EQ(received.size(), static_cast<size_t>(kCount));
    for (int i = 0; i < kCount; ++i) {
        ASSERT_EQ(received[i].text, std::to_string(i));
        ASSERT_EQ(received[i].objectName, "AdsManager");
        ASSERT_EQ(received[i].method, "Callback");
    }
    EXPECT_TRUE(queue.Drain().empty());
}

}  // namespace
}  // namespace snackboard
