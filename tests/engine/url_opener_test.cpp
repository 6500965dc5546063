// Url openers and app control: only web and mail links leave the game; quit flag and screen size.
#include <gtest/gtest.h>

#include "engine/app_control.h"
#include "engine/log.h"
#include "engine/recording_url_opener.h"
#include "engine/system_url_opener.h"

namespace snackboard {
namespace {

// Checks which links may be handed to an outside program, what is reported when that program
// starts or fails to, how links are recorded in place of opening them, and the app's quit flag and
// screen size. Each test builds its own objects. A LogCapture has to exist before the call whose
// message is looked up.
TEST(SystemUrlOpener, AcceptsOnlyWebAndMailLinks) {
    struct Case {
        const char* url;
        bool allowed;
    };
    // The scheme matches in any letter case, something must follow it, and a space or line break
    // refuses the link, even at the front.
    const Case cases[] = {
        {"https://example.com/privacy", true},
        {"http://example.com", true},
        {"HTTPS://EXAMPLE.COM", true},
        {"mailto:help@example.com", true},
        {"https://", false},
        {"mailto:", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"ftp://example.com", false},
        {"--help", false},
        {"", false},
        {"https://a.com/x y", false},
        {"https://a.com/\nx", false},
        {"example.com", false},
        {" https://a.com", false},
    };
    for (const Case& c : cases) EXPECT_EQ(SystemUrlOpener::IsAllowedUrl(c.url), c.allowed) << c.url;
}

TEST(SystemUrlOpener, RefusedLinkStartsNothing) {
    LogCapture capture;
    // An opener that cannot exist: a refused link must not even try it.
    SystemUrlOpener opener("snackboard-no-such-opener");
    EXPECT_FALSE(opener.Open("file:///etc/passwd"));
    EXPECT_TRUE(capture.Contains(LogLevel::Warning, "refused \"file:///etc/passwd\""));
    // Trying the missing program would have logged this text, as the next test shows, so its
    // absence proves the refusal came first.
    EXPECT_FALSE(capture.Contains("could not start"));
}

TEST(SystemUrlOpener, ReportsWhetherTheOpenerStarted) {
    LogCapture capture;
    // The true command ignores its arguments and succeeds, so a start can be tested without
    // opening anything.
    EXPECT_TRUE(SystemUrlOpener("true").Open("https://example.com/terms?a=1&b=$(id)"));
    EXPECT_FALSE(SystemUrlOpener("snackboard-no-such-opener").Open("https://example.com"));
    EXPECT_TRUE(capture.Contains(LogLevel::Error, "could not start snackboard-no-such-opener"));
}

TEST(RecordingUrlOpener, KeepsEveryLinkInOrder) {
    RecordingUrlOpener opener;
    EXPECT_TRUE(opener.Open("https://a.example/1"));
    // The result only changes what Open returns; a link that reports failure is still recorded.
    opener.SetResult(false);
    EXPECT_FALSE(opener.Open("https://a.example/2"));
    EXPECT_EQ(opener.Opened(), (std::vector<std::string>{"https://a.example/1", "https://a.example/2"}));
}

TEST(AppControl, QuitFlagAndScreenSize) {
    AppControl app;
    EXPECT_FALSE(app.IsQuitRequested());
    EXPECT_EQ(app.ScreenWidth(), 1080);
    EXPECT_EQ(app.ScreenHeight(), 1920);
    app.Quit();
    EXPECT_TRUE(app.IsQuitRequested());

    app.SetScreenSize(720, 1280);
    LogCapture capture;
    // One zero side refuses the whole pair, so the size stays 720x1280.
    app.SetScreenSize(0, 1280);
    EXPECT_EQ(app.ScreenWidth(), 720);
    EXPECT_EQ(app.ScreenHeight(), 1280);
    EXPECT_TRUE(capture.Contains(LogLevel::Warning, "screen size 0x1280 refused"));
}

}  // namespace
}  // namespace snackboard
