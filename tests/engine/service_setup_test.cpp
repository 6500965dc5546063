// Frame-start services: messages queued by the Java side reach the named object's component on the main thread.
#include "engine/service_setup.h"

#include <gtest/gtest.h>

#include <thread>

#include "engine/java_message_queue.h"
#include "engine/log.h"
#include "engine/world.h"

namespace snackboard {
namespace {

struct AdsListener : Behaviour<AdsListener> {
    std::vector<std::string> received;
    bool HandleMessage(const std::string& method, const std::string& argument) override {
        if (method != "Callback") return false;
        received.push_back(argument);
        return true;
    }
};

TEST(FrameServices, JavaMessagesArriveAtTheNextFrameInOrderAndStrayOnesAreLogged) {
    World world;
    InstallHeadlessServices(world);
    auto* listener = world.CreateObject("AdsManager")->AddComponent<AdsListener>();
    std::thread java([&] {
        world.services.javaMessages->Post("AdsManager", "Callback", "REWARD_COMPLETE");
        world.services.javaMessages->Post("AdsManager", "Callback", "AD_CLOSE");
    });
    java.join();
    EXPECT_TRUE(listener->received.empty());  // nothing runs off the frame loop
    LogCapture capture;
    world.services.javaMessages->Post("Nobody", "Callback", "x");
    world.StepFrames(1);
    EXPECT_EQ(listener->received, (std::vector<std::string>{"REWARD_COMPLETE", "AD_CLOSE"}));
    EXPECT_TRUE(capture.Contains("Nobody.Callback"));
}

}  // namespace
}  // namespace snackboard
