// URL helpers: what a log may show of a URL, the scheme check, the base URL's slash.
#include "engine/url_text.h"

#include <gtest/gtest.h>

namespace snackboard {
namespace {

TEST(UrlText, RedactKeepsSchemeHostPortAndPathOnly) {
    struct Case {
        const char* url;
        const char* shown;
    };
    const Case cases[] = {
        {"https://cdn.example/cfg/", "https://cdn.example/cfg/"},
        {"https://ann:s3cret@cdn.example:8443/cfg/?token=abc#x", "https://cdn.example:8443/cfg/"},
        {"http://ann@cdn.example/cfg/food_info.csv", "http://cdn.example/cfg/food_info.csv"},
        {"http://ann:p@ss?w#rd@cdn.example/cfg/", "http://cdn.example/cfg/"},  // raw '@', '?' and '#' in a password
        {"http://cdn.example?key=1", "http://cdn.example"},
        {"file:///tmp/a%20b/food_info.csv", "file:///tmp/a%20b/food_info.csv"},
        {"not a url?secret", "not a url"},
        {"", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(RedactUrl(c.url), c.shown) << c.url;
}

TEST(UrlText, HttpSchemeCheck) {
    for (const char* good : {"http://h/", "https://h/cfg/", "HTTPS://h:80/", "http://u:p@h/"})
        EXPECT_TRUE(IsHttpUrl(good)) << good;
    for (const char* bad :
         {"", "ftp://h/", "file:///etc/", "h/cfg/", "http://", "http:///cfg/", "http://:80/", "javascript:alert(1)"})
        EXPECT_FALSE(IsHttpUrl(bad)) << bad;
}

TEST(UrlText, FolderSlashGoesInFrontOfTheQueryAndFileNamesToo) {
    struct Case {
        const char* url;
        bool hasSlash;
        const char* fixed;
        const char* file;  // AppendToPath(fixed, "food_info.csv")
    };
    const Case cases[] = {
        {"https://h/cfg/", true, "https://h/cfg/", "https://h/cfg/food_info.csv"},
        {"https://h/cfg", false, "https://h/cfg/", "https://h/cfg/food_info.csv"},
        {"https://h", false, "https://h/", "https://h/food_info.csv"},
        {"https://h/cfg?v=2", false, "https://h/cfg/?v=2", "https://h/cfg/food_info.csv?v=2"},
        {"https://u:p/w@h/cfg/", true, "https://u:p/w@h/cfg/", "https://u:p/w@h/cfg/food_info.csv"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(HasFolderPath(c.url), c.hasSlash) << c.url;
        EXPECT_EQ(WithFolderPath(c.url), c.fixed) << c.url;
        EXPECT_EQ(AppendToPath(c.fixed, "food_info.csv"), c.file) << c.url;
    }
}

}  // namespace
}  // namespace snackboard
