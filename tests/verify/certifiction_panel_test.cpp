// The real-name panel against a local verification service that checks the sign and body byte for byte.
#include "verify/certifiction_panel.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>

#include "engine/app_control.h"
#include "engine/date_time_format.h"
#include "engine/input_field.h"
#include "engine/log.h"
#include "engine/memory_key_value_store.h"
#include "support/closed_port.h"
#include "support/local_http_server.h"
#include "support/test_world.h"
#include "verify/addiction_data.h"
#include "verify/anti_addiction_mgr.h"
#include "verify/verify_panel_templates.h"
#include "verify/verify_request.h"
#include "verify/warning_panel.h"

namespace snackboard {
namespace {

using namespace std::chrono_literals;

// Recognisable on sight, so that TearDown can search the log for it.
constexpr const char* kKey = "0123456789abcdef0123456789abcdef";
constexpr const char* kName = "张三丰";
// 18 characters, the one length the panel sends, with a letter in last place so that code treating
// the number as digits only would show.
constexpr const char* kId = "11010519491231002X";
constexpr const char* kDistinct = "think-7";

// An answer counts only with code 6000 and "valid" 1; "adult" then decides between storing 1 and
// 0.
const char* const kAdultAnswer = R"({"code":"6000","msg":"ok","records":{"valid":1,"birthday":"19491231","adult":1}})";
const char* const kMinorAnswer = R"({"code":"6000","msg":"ok","records":{"valid":1,"birthday":"20150101","adult":0}})";
// Carries no records at all, so the code has to be looked at before them.
const char* const kInvalidAnswer = R"({"code":"6001","msg":"mismatch"})";

// What the service answers next; the queue's last entry repeats.
struct Answer {
    // The defaults make an adult's success, which is also what the service answers while nothing
    // is queued.
    int status = 200;
    std::string body = kAdultAnswer;
    // Slept by the service before it replies, to bring about time-outs and late answers.
    std::chrono::milliseconds delay{0};
};

// The service's handlers run on the server's own thread, while the panel and the checks run on the
// test's. A test queues answers, opens the panel through the manager, submits, and steps frames
// until the answer is handled.
class CertifictionPanelTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::SetQuiet(true);
        // A fixed wall clock makes the stored verifyDate predictable and lets a test cross
        // midnight by setting it again.
        t.Clock().Set(*ParseLocalDateTime("2026-03-10 10:00:00"));
        server.server.Post(
            "/anti/identity/check", [this](const httplib::Request& request, httplib::Response& response) {
                Answer answer;
                std::string location;
                {
                    // The request is recorded and its answer chosen under one lock, so concurrent
                    // requests cannot take the same queue entry by accident.
                    std::lock_guard<std::mutex> lock(mutex);
                    bodies.push_back(request.body);
                    contentTypes.push_back(request.get_header_value("Content-Type"));
                    // With {A, B} queued, the requests get A, B, B and so on: the front is used up
                    // only while more than one entry is left.
                    answer = answers.size() > 1 ? answers.front() : answers.empty() ? Answer{} : answers.back();
                    location = redirectTo;
                    if (answers.size() > 1) answers.erase(answers.begin());
                }
                // Sleeps after the lock is released. Otherwise a delayed answer would block
                // Requests() and a second request arriving in the meantime.
                std::this_thread::sleep_for(answer.delay);
                // A redirect points at an address that would take the body and say "adult".
                if (answer.status / 100 == 3) response.set_header("Location", "/elsewhere");
                response.status = answer.status;
                response.set_content(answer.body, "application/json");
                if (!location.empty()) response.set_redirect(location, answer.status);
            });
        server.server.Post("/elsewhere", [this](const httplib::Request&, httplib::Response& response) {
            ++redirectedPosts;
            response.set_content(kAdultAnswer, "application/json");
        });
        // The templates come first because the manager builds its panel and warning from them.
        testing::VerifyTemplates templates = testing::MakeVerifyTemplates(t.GetWorld());
        manager = t.GetWorld().CreateObject("AntiAddictionMgr")->AddComponent<AntiAddictionMgr>();
        manager->cetifictionPrefeb = templates.panel;
        manager->warningPrefeb = templates.warning;
        // BaseUrl() is known only once the local server has its port, so the address is filled in
        // here.
        manager->config.baseUrl = server.BaseUrl();
        manager->config.signKey = kKey;
        manager->config.policyUrl = "https://policy.example/minors";
        manager->config.distinctId = [] { return std::string(kDistinct); };
        // The limits keep a hung request from stalling the run. They stay well above the 800 ms
        // delay in the cancelling test, so a time-out cannot pass for a cancel there.
        manager->config.requestOptions.connectTimeout = 2s;
        manager->config.requestOptions.totalTimeout = 3s;
    }

    void TearDown() override {
        // Personal data and the key never reach a log line, whatever the run did.
        for (const LogLine& line : log.Lines()) {
            EXPECT_EQ(line.text.find(kName), std::string::npos) << line.text;
            EXPECT_EQ(line.text.find(kId), std::string::npos) << line.text;
            // The number without its final X, in case a log line cuts off the last character and
            // so slips past the check above.
            EXPECT_EQ(line.text.find("11010519491231002"), std::string::npos) << line.text;
            EXPECT_EQ(line.text.find(kKey), std::string::npos) << line.text;
        }
        // Nor the store.
        for (const char* key : {"Adult", "verifyTime", "verifyDate"}) {
            // A missing key reads as an empty text and passes.
            std::string stored = t.Store().GetString(key, "");
            EXPECT_EQ(stored.find(kName), std::string::npos);
            EXPECT_EQ(stored.find(kId), std::string::npos);
        }
    }

    void Queue(std::vector<Answer> next) {
        std::lock_guard<std::mutex> lock(mutex);
        // Replaces what was left of the old queue. A single entry therefore answers each request
        // until the next call.
        answers = std::move(next);
    }
    // Counts the posts that reached the identity address, whatever they were answered. Attempts
    // refused by the panel itself do not show up here.
    size_t Requests() {
        std::lock_guard<std::mutex> lock(mutex);
        return bodies.size();
    }

    // Each call is a new opening, which reads the stored answer and date afresh. Use the returned
    // panel from then on, not an earlier one.
    CertifictionPanel* Open() {
        manager->CheckCertification();
        return manager->Panel();
    }
    void Type(CertifictionPanel* panel, const std::string& name, const std::string& id) {
        panel->nameInput->SetText(name);
        panel->idInput->SetText(id);
    }
    // Submits and steps the frame loop until the answer is handled (or nothing was sent).
    void Submit(CertifictionPanel* panel) {
        panel->submit();
        // 5000 rounds of at least 1 ms outlast the 3 s request limit. The sleep gives the server's
        // thread real time to answer, as frames pass much faster. IsAlive is asked first because
        // an adult's answer ends the panel.
        for (int i = 0; i < 5000 && panel->IsAlive() && panel->IsRequestRunning(); ++i) {
            t.StepFrames(1);
            std::this_thread::sleep_for(1ms);
        }
        t.StepFrames(1);
    }
    // False for an object that is hidden and also for one that is missing or destroyed.
    static bool Shown(const Ref<GameObject>& object) { return object && object->ActiveSelf(); }

    // Declared ahead of the server and the world, so it is constructed before them and outlives
    // them.
    LogCapture log;
    testing::LocalHttpServer server;
    testing::TestWorld t;
    // Guards answers, redirectTo, bodies and contentTypes, which the test and the server's thread
    // share.
    std::mutex mutex;
    // Counted without the mutex, hence atomic.
    std::atomic<int> redirectedPosts{0};
    std::vector<Answer> answers;
    // With it, every answer is a redirect there, of the answer's status.
    std::string redirectTo;
    // Entry i here and entry i of contentTypes come from the same request.
    std::vector<std::string> bodies;
    std::vector<std::string> contentTypes;
    AntiAddictionMgr* manager = nullptr;
};

TEST_F(CertifictionPanelTest, OpeningFollowsTheStoredAnswer) {
    struct Case {
        std::optional<int> adult;
        // `window` is compared only when the panel is active.
        bool panelActive, window, nonAdultTip;
    };
    // No stored value and -1 both mean "not answered yet". 0 opens the panel with the minor's
    // notice, and 1 leaves it inactive.
    const Case cases[] = {
        {std::nullopt, true, true, false}, {-1, true, true, false}, {0, true, true, true}, {1, false, false, false}};
    for (const Case& c : cases) {
        if (c.adult)
            t.Store().SetInt("Adult", *c.adult);
        else
            t.Store().DeleteKey("Adult");
        CertifictionPanel* panel = Open();
        // Even for a stored adult a panel comes back, merely inactive, so the pointer can be used
        // in each case.
        ASSERT_NE(panel, nullptr);
        EXPECT_EQ(panel->Owner()->ActiveSelf(), c.panelActive);
        if (c.panelActive) {
            EXPECT_EQ(panel->CertifictionWindow->ActiveSelf(), c.window);
        }
        EXPECT_EQ(Shown(panel->NonAdultTip), c.nonAdultTip);
        EXPECT_FALSE(Shown(panel->NonFinishTip));
        // The window drops in from above and settles at its place.
        EXPECT_EQ(panel->allWinParent->LocalPosition().y, 2560);
        // Long enough for the drop to finish. The next case then starts from a panel at rest.
        t.StepSeconds(0.6);
        EXPECT_EQ(panel->allWinParent->LocalPosition().y, 0);
    }
}

TEST_F(CertifictionPanelTest, AnAdultAnswerIsStoredAndThePanelSlidesAway) {
    CertifictionPanel* panel = Open();
    t.StepSeconds(0.6);
    Type(panel, kName, kId);
    // A Ref turns false when its object is destroyed, which the raw panel pointer cannot show.
    Ref<GameObject> object(panel->Owner());
    Ref<GameObject> window = panel->allWinParent;
    // Not the Submit helper, because the loading sign has to be seen while the request is still
    // under way.
    panel->submit();
    EXPECT_TRUE(Shown(panel->loading));
    // The answer comes from the server's thread in real time; frames alone can outrun it on a busy machine.
    for (int i = 0; i < 5000 && panel->IsRequestRunning(); ++i) {
        t.StepFrames(1);
        std::this_thread::sleep_for(1ms);
    }
    ASSERT_FALSE(panel->IsRequestRunning());
    EXPECT_FALSE(Shown(panel->loading));
    // The -1 is the default for a missing key, so 1 can only have come from the answer.
    EXPECT_EQ(t.Store().GetInt("Adult", -1), 1);
    EXPECT_EQ(t.Store().GetString("verifyDate"), "2026-03-10 10:00:00");
    EXPECT_FALSE(Shown(panel->firstTip));
    // After 0.2 s the panel is still sliding and must exist; after 0.4 s it must be gone.
    t.StepSeconds(0.2);
    ASSERT_TRUE(object);
    t.StepSeconds(0.2);
    EXPECT_FALSE(object) << "destroyed once it slid out";

    ASSERT_EQ(bodies.size(), 1u);
    // The body exactly as the service expects it, and its sign over key, package, name, number and id.
    std::string sign = VerifyRequest::Sign(kKey, kName, kId, kDistinct);
    // Compared as text, not as parsed JSON: member order, escapes and the lack of spaces are all
    // part of what is checked.
    EXPECT_EQ(
        bodies[0],
        std::string(R"({"packageName":"com.plumbite.cn","name":"\u5f20\u4e09\u4e30","cardNo":"11010519491231002X",)") +
            R"("shushuDistinctId":"think-7","sign":")" + sign + "\"}");
    EXPECT_EQ(contentTypes[0], "application/json;charset=utf-8");
    // The next start never opens it again.
    manager->OpenAtStart();
    // The stored 1 keeps OpenAtStart from making a panel, and the earlier one is already
    // destroyed.
    EXPECT_EQ(manager->Panel(), nullptr);
}

TEST_F(CertifictionPanelTest, AMinorAnswerKeepsThePanelWithTheNoticeAndBringsTheWarning) {
    Queue({{200, kMinorAnswer}});
    CertifictionPanel* panel = Open();
    Type(panel, kName, kId);
    Submit(panel);
    EXPECT_EQ(t.Store().GetInt("Adult", -1), 0);
    EXPECT_TRUE(Shown(panel->NonAdultTip));
    // Longer than the 0.4 s in which an adult's panel is gone, so being alive now means that it
    // stays. It also lets the warning arrive at its place.
    t.StepSeconds(1);
    EXPECT_TRUE(panel->IsAlive());
    ASSERT_TRUE(manager->warning);
    auto* warning = manager->warning->GetComponent<WarningPanel>();
    EXPECT_EQ(warning->movePanel->LocalPosition().y, 0);
    warning->HidePanel();
    t.StepSeconds(0.4);
    EXPECT_FALSE(manager->warning);
}

TEST_F(CertifictionPanelTest, WrongLengthsSendNothing) {
    CertifictionPanel* panel = Open();
    // 17, 19 and 0 characters, around the accepted 18.
    for (std::string id : {"11010519491231002", "110105194912310021X", ""}) {
        Type(panel, kName, id);
        Submit(panel);
        EXPECT_FALSE(Shown(panel->loading)) << id;
    }
    EXPECT_EQ(Requests(), 0u);
    // A wrong length is not counted as a failed attempt either.
    EXPECT_FALSE(Shown(panel->firstTip));
}

TEST_F(CertifictionPanelTest, TwoFailuresADayThenTheThirdIsRefusedUntilTheNextOpening) {
    // The one entry repeats, so each request that gets through fails.
    Queue({{200, kInvalidAnswer}});
    CertifictionPanel* panel = Open();
    Type(panel, kName, kId);
    Submit(panel);
    EXPECT_TRUE(Shown(panel->firstTip));
    EXPECT_EQ(t.Store().GetInt("verifyTime"), 1);
    panel->FirstConfirm();
    EXPECT_FALSE(Shown(panel->firstTip));
    Submit(panel);
    EXPECT_TRUE(Shown(panel->SecondTip));
    EXPECT_EQ(t.Store().GetInt("verifyTime"), 2);
    panel->SecondConfirm();
    // The third attempt shows the second notice again, but the request count stays at 2: the panel
    // refused it without asking the service.
    Submit(panel);
    EXPECT_TRUE(Shown(panel->SecondTip));
    EXPECT_EQ(Requests(), 2u);

    // Past midnight the open panel keeps the count; only a new opening resets it.
    t.Clock().Set(*ParseLocalDateTime("2026-03-11 00:01:00"));
    panel->SecondConfirm();
    Submit(panel);
    EXPECT_EQ(Requests(), 2u);
    panel = Open();
    // The stored date is now yesterday's, so this opening sets the count from 2 back to 0 and the
    // next submit is sent.
    EXPECT_EQ(t.Store().GetInt("verifyTime"), 0);
    Type(panel, kName, kId);
    Submit(panel);
    EXPECT_EQ(Requests(), 3u);
    EXPECT_TRUE(Shown(panel->firstTip));
}

TEST_F(CertifictionPanelTest, EveryKindOfFailureIsAFailedAttempt) {
    // A port on which nothing listens, for a connection that is refused at once.
    const int closed = testing::ClosedPort();
    struct Case {
        const char* name;
        Answer answer;
        // Empty means the fixture's own server.
        std::string baseUrl;
        // True where the HTTP exchange itself failed. An answer that arrived with status 200 but
        // was not accepted leaves no such line.
        bool httpLogLine;
    };
    // Several of these bodies say "adult":1. It must not be stored when "valid" is 0, the code is
    // 6001, or the answer comes too late.
    const Case cases[] = {
        {"HTTP 500", {500, "{\"error\":\"boom\"}"}, "", true},
        {"not JSON", {200, "<html>gateway</html>"}, "", false},
        {"no records", {200, R"({"code":"6000","msg":"ok"})"}, "", false},
        {"not valid", {200, R"({"code":"6000","records":{"valid":0,"adult":1}})"}, "", false},
        {"code as another number", {200, R"({"code":6001,"records":{"valid":1,"adult":1}})"}, "", false},
        {"time-out", {200, kAdultAnswer, 1500ms}, "", true},
        {"refused connection", {}, "http://127.0.0.1:" + std::to_string(closed) + "/", true},
        {"plain HTTP elsewhere", {}, "http://verify.example/", true},
        {"redirected", {307, ""}, "", true},
    };
    // Shorter than the 1500 ms delay of the time-out case, so the client gives up long before the
    // server replies.
    manager->config.requestOptions.totalTimeout = 400ms;
    for (const Case& c : cases) {
        // Clears the attempt count as well. Without this the third case would be refused unsent,
        // and verifyTime would not be 1 in each round.
        t.Store().DeleteAll();
        log.Clear();
        Queue({c.answer});
        manager->config.baseUrl = c.baseUrl.empty() ? server.BaseUrl() : c.baseUrl;
        CertifictionPanel* panel = Open();
        Type(panel, kName, kId);
        Submit(panel);
        EXPECT_TRUE(Shown(panel->firstTip)) << c.name;
        EXPECT_FALSE(Shown(panel->loading)) << c.name;
        // -1 is the default, so nothing was stored: a failure must not be taken for a minor's
        // answer.
        EXPECT_EQ(t.Store().GetInt("Adult", -1), -1) << c.name;
        EXPECT_EQ(t.Store().GetInt("verifyTime"), 1) << c.name;
        EXPECT_EQ(log.Contains("Http 请求失败"), c.httpLogLine) << c.name;
    }
    // A 307 asks the client to repeat the POST with its body, so following it would hand over the
    // personal data.
    EXPECT_EQ(redirectedPosts, 0) << "the name and number went to a redirect's address";
}

TEST_F(CertifictionPanelTest, ARedirectIsAFailedAttemptAndSendsNothingOnward) {
    // Anything that reaches this service came through a redirect, and it would vouch for an adult.
    testing::LocalHttpServer elsewhere;
    // Raised on the other server's thread and read on this one.
    std::atomic<int> onward{0};
    elsewhere.server.Post(R"(/.*)", [&](const httplib::Request&, httplib::Response& response) {
        ++onward;
        response.set_content(kAdultAnswer, "application/json");
    });
    // GET is caught as well as POST: clients commonly turn a redirected POST into a GET for 301,
    // 302 and 303, while 307 and 308 keep the method.
    elsewhere.server.Get(R"(/.*)", [&](const httplib::Request&, httplib::Response& response) {
        ++onward;
        response.set_content(kAdultAnswer, "application/json");
    });
    // The same machine under a shorter spelling of the loopback address, so the host text differs
    // from the service's own. With a base URL ending in ":8080/", the part after the last colon is
    // "8080/", whose slash the locations below build on.
    const std::string other = "http://127.1:" + elsewhere.BaseUrl().substr(elsewhere.BaseUrl().rfind(':') + 1);
    struct Case {
        int status;
        std::string location;
    };
    // The last case leads back to the service itself, where `onward` cannot see it; the request
    // count below catches that one.
    const Case cases[] = {
        {301, other + "anti/identity/check"}, {302, other + "anti/identity/check"},
        {303, other + "anti/identity/check"}, {307, other + "anti/identity/check"},
        {308, other + "anti/identity/check"}, {307, "/anti/identity/check?again=1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.status) + " to " + c.location);
        t.Store().DeleteAll();
        log.Clear();
        // The redirect's own body claims an adult too, so reading it despite the status would also
        // show.
        Queue({{c.status, kAdultAnswer}});
        {
            std::lock_guard<std::mutex> lock(mutex);
            redirectTo = c.location;
        }
        // Recorded bodies pile up over the cases, so each case counts from here.
        const size_t before = Requests();
        CertifictionPanel* panel = Open();
        Type(panel, kName, kId);
        Submit(panel);
        EXPECT_EQ(Requests(), before + 1);
        EXPECT_EQ(onward.load(), 0);
        EXPECT_TRUE(Shown(panel->firstTip));
        EXPECT_EQ(t.Store().GetInt("Adult", -1), -1);
        EXPECT_EQ(t.Store().GetInt("verifyTime"), 1);
        EXPECT_TRUE(log.Contains(LogLevel::Error, "redirect with HTTP status " + std::to_string(c.status)));
    }
}

TEST_F(CertifictionPanelTest, NumericSuccessCodeCountsAsText) {
    // The code comes as a JSON number where the other answers carry a text; both forms of 6000
    // have to be accepted.
    Queue({{200, R"({"code":6000,"records":{"valid":1,"adult":1}})"}});
    CertifictionPanel* panel = Open();
    Type(panel, kName, kId);
    Submit(panel);
    EXPECT_EQ(t.Store().GetInt("Adult", -1), 1);
}

TEST_F(CertifictionPanelTest, AnAdultValueThatIsNoWholeNumberIsStoredAsAMinorWithALogLine) {
    struct Case {
        const char* adult;  // the member's JSON text
        int stored;
        bool logged;
    };
    // A careless conversion would make adults of these: 1.9 cut to a whole number is 1, and
    // 4294967297 is 2^32 + 1, whose low 32 bits are 1. When in doubt the person is stored as a
    // minor.
    const Case cases[] = {
        {R"("1")", 0, true},     {"1.9", 0, true}, {"true", 0, true}, {"null", 0, true},
        {"4294967297", 0, true}, {"1", 1, false},  {"0", 0, false},
    };
    for (const Case& c : cases) {
        // A 1 left over from an earlier case would open the panel inactive and hide what this case
        // stores.
        t.Store().DeleteAll();
        log.Clear();
        Queue({{200, std::string(R"({"code":"6000","records":{"valid":1,"adult":)") + c.adult + "}}"}});
        CertifictionPanel* panel = Open();
        Type(panel, kName, kId);
        Submit(panel);
        EXPECT_EQ(t.Store().GetInt("Adult", -1), c.stored) << c.adult;
        EXPECT_EQ(log.Contains(LogLevel::Warning, "verification answer: \"adult\" is"), c.logged) << c.adult;
        // After an adult's answer the panel goes away, so the notice is checked for minors only.
        if (c.stored == 0) {
            EXPECT_TRUE(Shown(panel->NonAdultTip)) << c.adult;
        }
    }
}

TEST(CertifictionPanelDigest, CommonMd5IsTheLowerCaseHexDigestOfTheUtf8Bytes) {
    // The 80-digit text is longer than MD5's 64-byte block, so more than one block is processed.
    // The last case is hashed as its six UTF-8 bytes.
    const std::pair<const char*, const char*> cases[] = {
        {"", "d41d8cd98f00b204e9800998ecf8427e"},
        {"a", "0cc175b9c0f1b6a831c399e269772661"},
        {"abc", "900150983cd24fb0d6963f7d28e17f72"},
        {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
        {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
         "57edf4a22be3c955ac49da2e2107b67a"},
        {"张三", "615db57aa314529aaa0fbe95b3e95bd3"},
    };
    for (auto [text, digest] : cases) EXPECT_EQ(CertifictionPanel::CommonMD5(text), digest) << text;
    // The request's sign is this digest of the joined fields.
    EXPECT_EQ(VerifyRequest::Sign(kKey, "张三", "11010519491231002X", "d1"),
              CertifictionPanel::CommonMD5(std::string(kKey) + "com.plumbite.cn张三11010519491231002Xd1"));
}

TEST_F(CertifictionPanelTest, ANewSubmitCancelsTheRunningOne) {
    // The first answer (an adult, late) must never be handled; the second (a failure) is.
    Queue({{200, kAdultAnswer, 800ms}, {200, kInvalidAnswer}});
    CertifictionPanel* panel = Open();
    Type(panel, kName, kId);
    panel->submit();
    t.StepFrames(3);
    // Gives the first request time to reach the server and take the slow answer. If the second
    // came first, the two answers would be swapped.
    std::this_thread::sleep_for(50ms);
    t.StepFrames(1);
    Submit(panel);
    // Beyond the 800 ms delay, so the first answer has been sent by now; the frames after it would
    // handle it if the request were still listened to.
    std::this_thread::sleep_for(900ms);
    t.StepFrames(5);
    EXPECT_EQ(t.Store().GetInt("Adult", -1), -1);
    EXPECT_TRUE(Shown(panel->firstTip));
    // One, not two: the cancelled request does not count as a failed attempt.
    EXPECT_EQ(t.Store().GetInt("verifyTime"), 1);
}

TEST_F(CertifictionPanelTest, HideConfirmsQuitAndPolicy) {
    CertifictionPanel* panel = Open();
    // With nothing stored, hiding asks the player to finish first; with a stored 0, below, it
    // brings the minor's notice instead.
    panel->Hide();
    EXPECT_TRUE(Shown(panel->NonFinishTip));
    panel->NonFinishTipConfirm();
    EXPECT_FALSE(Shown(panel->NonFinishTip));
    t.Store().SetInt("Adult", 0);
    panel->Hide();
    EXPECT_TRUE(Shown(panel->NonAdultTip));
    panel->OnClickDetailInfo();
    ASSERT_EQ(t.Urls().Opened().size(), 1u);
    EXPECT_EQ(t.Urls().Opened()[0], "https://policy.example/minors");
    EXPECT_EQ(CertifictionPanel::getAddictUrl(), "https://policy.example/minors");
    panel->ChildQuit();
    // Quitting goes through the world's app service as a request, which is why the test can go on
    // and check it.
    EXPECT_TRUE(t.GetWorld().services.app->IsQuitRequested());
}

TEST_F(CertifictionPanelTest, ManagerOpensOnlyWithAServiceAndWithoutAnAdultAnswer) {
    // An empty base URL stands for having no service, and then neither the panel nor the warning
    // may open.
    manager->config.baseUrl.clear();
    manager->OpenAtStart();
    EXPECT_EQ(manager->Panel(), nullptr);
    EXPECT_FALSE(manager->warning);
    manager->config.baseUrl = server.BaseUrl();
    t.Store().SetInt("Adult", 0);
    manager->OpenAtStart();
    ASSERT_NE(manager->Panel(), nullptr);
    EXPECT_TRUE(manager->warning);
    EXPECT_TRUE(AntiAddictionMgr::IsShowAntiAddiction());
    // One name serves as setter and getter: with an argument it stores and logs the value, without
    // one it returns it.
    manager->systemSwitch(3);
    EXPECT_EQ(manager->systemSwitch(), 3);
    EXPECT_TRUE(log.Contains("_systemSwitch: 3"));
    EXPECT_EQ(AntiAddictionMgr::Ins.Get(), manager);
    // A second manager in the same world must not take over Ins from the first.
    auto* second = t.GetWorld().CreateObject("Second")->AddComponent<AntiAddictionMgr>();
    EXPECT_EQ(AntiAddictionMgr::Ins.Get(), manager);
    (void)second;
}

TEST_F(CertifictionPanelTest, UnreadableStoredDateStartsANewDay) {
    // With 2 failures stored, the next submit would be refused. A date that cannot be read counts
    // as another day, so the opening clears the count and logs the key.
    t.Store().SetInt("verifyTime", 2);
    t.Store().SetString("verifyDate", "Tuesday");
    CertifictionPanel* panel = Open();
    EXPECT_EQ(t.Store().GetInt("verifyTime"), 0);
    EXPECT_TRUE(log.Contains("verifyDate"));
    (void)panel;
}

TEST(CertifictionPanelNames, ChineseCharacterChecks) {
    // Both ends of the range, U+4E00 and U+9FA5, are included; U+9FA6 is the first one outside.
    EXPECT_TRUE(CertifictionPanel::isChinese(U'\u4E00'));
    EXPECT_TRUE(CertifictionPanel::isChinese(U'\u9FA5'));
    EXPECT_FALSE(CertifictionPanel::isChinese(U'\u9FA6'));
    EXPECT_FALSE(CertifictionPanel::isChinese(U'a'));
    // An empty text has no character that could fail the check.
    EXPECT_TRUE(CertifictionPanel::checkString(""));
    EXPECT_TRUE(CertifictionPanel::checkString("张三丰"));
    EXPECT_FALSE(CertifictionPanel::checkString("张a"));
    // The middle dot lies outside the range, so a name written with one does not pass.
    EXPECT_FALSE(CertifictionPanel::checkString("买买提·艾力"));
    // The first two bytes of a three-byte character: incomplete UTF-8 has to be refused, without
    // reading past the end.
    EXPECT_FALSE(CertifictionPanel::checkString("\xe5\xbc"));  // cut short
}

}  // namespace
}  // namespace snackboard
