// Java messages: posted from other threads, drained on the main thread in posting order.
#include "engine/java_message_queue.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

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

// An empty queue drains without its lock: a message posted after any number of empty drains, or
// by several threads at once, must still arrive exactly once.
TEST(JavaMessageQueue, PostsAfterEmptyDrainsAndFromManyThreadsArriveOnce) {
    JavaMessageQueue queue;
    for (int round = 0; round < 50; ++round) {
        for (int empty = 0; empty < round % 3; ++empty) EXPECT_TRUE(queue.Drain().empty());
        queue.Post("GameRoot", "Ping", std::to_string(round));
        std::vector<JavaMessage> got = queue.Drain();
        ASSERT_EQ(got.size(), 1u) << round;
        EXPECT_EQ(got[0].text, std::to_string(round));
    }
    constexpr int kThreads = 4;
    constexpr int kEach = 500;
    std::vector<std::thread> java;
    for (int t = 0; t < kThreads; ++t) {
        java.emplace_back([&queue, t] {
            for (int i = 0; i < kEach; ++i) queue.Post(std::to_string(t), "Callback", std::to_string(i));
        });
    }
    std::vector<int> next(kThreads, 0);
    int received = 0;
    while (received < kThreads * kEach) {
        for (JavaMessage& m : queue.Drain()) {
            const int t = std::stoi(m.objectName);
            ASSERT_EQ(m.text, std::to_string(next[t]++)) << "thread " << t;  // each thread's in order
            ++received;
        }
    }
    for (std::thread& j : java) j.join();
    EXPECT_TRUE(queue.Drain().empty());
}

}  // namespace
}  // namespace snackboard
