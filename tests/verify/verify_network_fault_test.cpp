// The real-name request against a service that misbehaves in every common way.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "engine/date_time_format.h"
#include "engine/input_field.h"
#include "engine/log.h"
#include "support/fault_server.h"
#include "support/test_world.h"
#include "verify/anti_addiction_mgr.h"
#include "verify/certifiction_panel.h"
#include "verify/verify_panel_templates.h"
#include "verify/warning_panel.h"

namespace snackboard {
namespace {

using namespace std::chrono_literals;
using testing::Fault;
using testing::FaultServer;

// Submits the same name and number under nine kinds of service fault, once with no stored answer
// and once with a stored minor answer. Each run builds a new host, world, manager and panel, so
// the failure count starts from nothing. Frames are stepped while real time passes for the host,
// until the request ends. Whatever the fault, the panel must end on its first failure notice, with
// the stored answer as it was, one failure counted and no personal data in the log.
constexpr const char* kName = "张三丰";
constexpr const char* kId = "11010519491231002X";
constexpr auto kTotalTimeout = 2s;

TEST(VerifyNetworkFaults, EveryFaultIsAFailedAttemptInTimeAndKeepsTheStoredAnswer) {
    for (Fault fault : {Fault::Refused, Fault::Status500, Fault::Status404, Fault::NeverAnswers, Fault::Drip,
                        Fault::CutShort, Fault::Garbage, Fault::EmptyBody, Fault::HtmlPage}) {
        // A first attempt, and one after the service already said "minor".
        for (int stored : {-1, 0}) {
            SCOPED_TRACE(std::string(testing::FaultName(fault)) + (stored == 0 ? " after a minor answer" : ""));
            // A good answer of the other kind, so taking a dripped or cut one would show.
            FaultServer host(fault, [](const std::string&) {
                return std::string(
                    R"({"code":"6000","msg":"ok","records":{"valid":1,"birthday":"19491231","adult":1}})");
            });
            LogCapture log;
            testing::TestWorld t;
            World& world = t.GetWorld();
            t.Clock().Set(*ParseLocalDateTime("2026-03-10 10:00:00"));
            if (stored == 0) t.Store().SetInt("Adult", 0);
            testing::VerifyTemplates templates = testing::MakeVerifyTemplates(world);
            auto* manager = world.CreateObject("AntiAddictionMgr")->AddComponent<AntiAddictionMgr>();
            manager->cetifictionPrefeb = templates.panel;
            manager->warningPrefeb = templates.warning;
            manager->config.baseUrl = host.BaseUrl();
            manager->config.signKey = "0123456789abcdef0123456789abcdef";
            manager->config.distinctId = [] { return std::string("think-7"); };
            manager->config.requestOptions.connectTimeout = 1s;
            manager->config.requestOptions.totalTimeout = kTotalTimeout;

            manager->CheckCertification();
            CertifictionPanel* panel = manager->Panel();
            ASSERT_NE(panel, nullptr);
            panel->nameInput->SetText(kName);
            panel->idInput->SetText(kId);
            auto started = std::chrono::steady_clock::now();
            panel->submit();
            while (panel->IsRequestRunning() && std::chrono::steady_clock::now() < started + 20s) {
                t.StepFrames(1);
                std::this_thread::sleep_for(1ms);
            }
            t.StepFrames(1);
            auto took = std::chrono::steady_clock::now() - started;

            EXPECT_FALSE(panel->IsRequestRunning());
            EXPECT_LT(took, kTotalTimeout + 2s);
            EXPECT_TRUE(panel->firstTip->ActiveSelf());
            EXPECT_FALSE(panel->loading->ActiveSelf());
            EXPECT_EQ(t.Store().GetInt("Adult", -1), stored);
            EXPECT_EQ(t.Store().GetInt("verifyTime"), 1);
            for (const LogLine& line : log.Lines()) {
                EXPECT_EQ(line.text.find(kName), std::string::npos) << line.text;
                EXPECT_EQ(line.text.find("1101051949"), std::string::npos) << line.text;
            }
        }
    }
}

}  // namespace
}  // namespace snackboard
