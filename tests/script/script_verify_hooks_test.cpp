// The script runner's verification commands against a local service: type, the panel's targets and the verify dump
// keys.
#include <gtest/gtest.h>

#include <atomic>
#include <sstream>

#include "engine/json_fields.h"
#include "engine/log.h"
#include "script/script_command.h"
#include "script/script_runner.h"
#include "support/local_http_server.h"
#include "support/script_run_fixture.h"

namespace snackboard {
namespace {

// Drives the verification panel by script lines and reads the result from the dumps, with a local
// server in place of the service. SetUp() registers the route, and Run() puts the server's address
// into the run's settings, so a test has to set answer before it calls Run(). The handler leaves
// the number of requests and the last body for the test to check afterwards. The server is
// declared last and so destroyed first, before the members its handler writes to.
class ScriptVerifyTest : public testing::ScriptRunFixture {
protected:
    void SetUp() override {
        Log::SetQuiet(true);
        server.server.Post("/anti/identity/check",
                           [this](const httplib::Request& request, httplib::Response& response) {
                               ++requests;
                               body = request.body;
                               response.set_content(answer, "application/json");
                           });
    }
    // Hides the fixture's Run and calls it by its full name, which keeps it from calling itself.
    // The signing key is set in either case, so the missing address alone is what leaves the panel
    // out.
    int Run(const std::string& script, bool withService = true) {
        RunOptions options = Options();
        if (withService) options.settings.values["verify_url"] = server.BaseUrl();
        options.settings.values["verify_sign_key"] = "0123456789abcdef0123456789abcdef";
        return ScriptRunFixture::Run(script, options);
    }

    std::atomic<int> requests{0};
    std::string body;
    std::string answer = R"({"code":"6001"})";
    testing::LocalHttpServer server;
};

TEST_F(ScriptVerifyTest, TypeAndClickThroughAFailureAndTheNotices) {
    // The default answer is a failure, so the submit raises the first notice, which is confirmed.
    // Hiding the unverified panel then raises the unfinished notice, confirmed in turn. A dump
    // follows each stage.
    ASSERT_EQ(Run("wait 1\ndump\n"
                  "type name \"张三\"\ntype id \"11010519491231002x\"\nclick submit\nwait 0.5\ndump\n"
                  "click first\nclick hide\ndump\nclick nonfinish\ndump\n"),
              0)
        << err.str();
    std::vector<Json> dumps = Dumps();
    ASSERT_EQ(dumps.size(), 4u);
    // Compared as text, so the set of keys and their order are fixed too, not just the values.
    EXPECT_EQ(
        dumps[0]["verify"].dump(),
        R"({"panel":true,"loading":false,"firstTip":false,"SecondTip":false,"NonFinishTip":false,"NonAdultTip":false,"warning":false})");
    // -1 means that no result is stored yet. The try count and the date appear only in the next
    // dump, after the failed submit.
    EXPECT_EQ(dumps[0]["Adult"], -1);
    EXPECT_TRUE(dumps[0]["verifyDate"].is_null());
    EXPECT_EQ(requests.load(), 1);
    EXPECT_NE(body.find(R"("cardNo":"11010519491231002X")"), std::string::npos);
    EXPECT_TRUE(dumps[1]["verify"]["firstTip"].get<bool>());
    EXPECT_EQ(dumps[1]["verifyTime"], 1);
    EXPECT_TRUE(dumps[1]["verifyDate"].is_string());
    EXPECT_FALSE(dumps[2]["verify"]["firstTip"].get<bool>());
    EXPECT_TRUE(dumps[2]["verify"]["NonFinishTip"].get<bool>());
    EXPECT_FALSE(dumps[3]["verify"]["NonFinishTip"].get<bool>());
    // What was typed never shows in a dump.
    EXPECT_EQ(out.str().find("张三"), std::string::npos);
    // The first ten digits are enough to find the number in either spelling of its last character.
    EXPECT_EQ(out.str().find("1101051949"), std::string::npos);
}

TEST_F(ScriptVerifyTest, AnAdultAnswerClosesThePanel) {
    answer = R"({"code":"6000","records":{"valid":1,"adult":1}})";
    ASSERT_EQ(Run("wait 1\ntype name \"李四\"\ntype id \"110105194912310021\"\nclick submit\nwait 1\ndump\n"), 0)
        << err.str();
    std::vector<Json> dumps = Dumps();
    ASSERT_EQ(dumps.size(), 1u);
    // A closed panel is dumped as null, not as an object with every flag false.
    EXPECT_TRUE(dumps[0]["verify"].is_null());
    EXPECT_EQ(dumps[0]["Adult"], 1);
}

TEST_F(ScriptVerifyTest, WithoutAServiceThereIsNoPanelToTypeInto) {
    // The dump before the bad line still works without a panel; only typing into it ends the run
    // with 2.
    EXPECT_EQ(Run("wait 1\ndump\ntype name \"x\"\n", false), 2);
    std::vector<Json> dumps = Dumps();
    ASSERT_EQ(dumps.size(), 1u);
    EXPECT_TRUE(dumps[0]["verify"].is_null());
    EXPECT_NE(err.str().find("type name"), std::string::npos);
    // Swapping in a new stream clears both the text and the state flags.
    std::ostringstream().swap(out);
    EXPECT_EQ(Run("wait 1\nclick submit\n", false), 2);
    EXPECT_NE(err.str().find("no verification panel"), std::string::npos);
}

TEST(ScriptVerifyParse, TypeTakesAFieldAndAQuotedText) {
    // The text may contain spaces and escaped quotes, under the same quoting rules as set.
    ScriptParse ok = ParseScriptLine(R"(type name "张 \"三\"")");
    ASSERT_TRUE(ok.ok) << ok.error;
    EXPECT_EQ(ok.command.kind, ScriptCommand::Kind::Type);
    EXPECT_EQ(ok.command.key, "name");
    EXPECT_EQ(ok.command.text, "张 \"三\"");
    // In turn: no field, no text, a text without quotes and a quote that is not closed.
    for (const char* bad : {"type", "type name", "type name plain", R"(type name "open)"}) {
        EXPECT_FALSE(ParseScriptLine(bad).ok) << bad;
    }
}

}  // namespace
}  // namespace snackboard
