// The verification request: signature, the exact body text, the header and which service addresses are allowed.
#include "verify/verify_request.h"

#include <gtest/gtest.h>

#include <set>

namespace snackboard {
namespace {

// Checks the parts of a verification request without sending one: Sign hashes the joined fields,
// Body and Write produce the JSON text, Headers gives the content type, and RefuseReason and Url
// deal with the address. Signs and texts are compared in full, because one different byte would
// change the signature or the body the service receives.
constexpr const char* kKey = "0123456789abcdef0123456789abcdef";

TEST(VerifyRequest, SignIsTheMd5OfTheJoinedFieldsAndChangesWithEach) {
    // Computed independently: md5(key + "com.plumbite.cn" + name + number + distinct id).
    EXPECT_EQ(VerifyRequest::Sign(kKey, "张三", "11010519491231002X", "d1"), "2f7c6244359674e85f119db22d0d3fe0");
    EXPECT_EQ(VerifyRequest::Sign(kKey, "张三", "11010519491231002X", ""), "024d95e2c2c37ffee9abe630d59cafe3");
    std::set<std::string> signs = {
        VerifyRequest::Sign(kKey, "张三", "11010519491231002X", "d1"),
        VerifyRequest::Sign(kKey, "张四", "11010519491231002X", "d1"),
        VerifyRequest::Sign(kKey, "张三", "110105194912310021", "d1"),
        VerifyRequest::Sign(kKey, "张三", "11010519491231002X", "d2"),
        VerifyRequest::Sign("f" + std::string(kKey).substr(1), "张三", "11010519491231002X", "d1")};
    EXPECT_EQ(signs.size(), 5u);
    for (const std::string& sign : signs) {
        EXPECT_EQ(sign.size(), 32u);
        EXPECT_EQ(sign.find_first_not_of("0123456789abcdef"), std::string::npos) << sign;
    }
}

TEST(VerifyRequest, BodyIsCompactJsonInMemberOrderWithLowerCaseEscapes) {
    VerifyPostData body = VerifyRequest::Body("张三", "11010519491231002X", "", "024d95e2c2c37ffee9abe630d59cafe3");
    EXPECT_EQ(VerifyRequest::Write(body),
              R"({"packageName":"com.plumbite.cn","name":"\u5f20\u4e09","cardNo":"11010519491231002X",)"
              R"("shushuDistinctId":"","sign":"024d95e2c2c37ffee9abe630d59cafe3"})");
    struct Case {
        const char* value;
        const char* written;
    };
    const Case cases[] = {
        {"plain ~ text", R"("plain ~ text")"}, {"q\"b\\s/", R"("q\"b\\s/")"},
        {"\b\f\n\r\t", R"("\b\f\n\r\t")"},     {"\x01\x1f\x7f", R"("\u0001\u001f\u007f")"},
        {"é·Ä", R"("\u00e9\u00b7\u00c4")"},    {"😀", R"("\ud83d\ude00")"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(VerifyRequest::Write({{"name", std::string(c.value)}}), std::string("{\"name\":") + c.written + "}")
            << c.value;
    }
    EXPECT_EQ(VerifyRequest::Write({{"name", std::nullopt}, {"cardNo", "1"}}), R"({"name":null,"cardNo":"1"})");
    ASSERT_EQ(VerifyRequest::Headers().size(), 1u);
    EXPECT_EQ(VerifyRequest::Headers()[0],
              (std::pair<std::string, std::string>{"Content-Type", "application/json;charset=utf-8"}));
}

TEST(VerifyRequest, OnlyHttpsOrThisMachineIsAllowed) {
    struct Case {
        const char* url;
        bool allowed;
    };
    const Case cases[] = {
        {"https://verify.example/anti/identity/check", true},
        {"HTTPS://verify.example", true},
        {"http://127.0.0.1:8080/anti/identity/check", true},
        {"http://localhost:9/x", true},
        {"http://[::1]:9/x", true},
        {"http://127.1.2.3/x", true},
        {"http://verify.example/anti/identity/check", false},
        {"http://127.0.0.1.evil.example/x", false},
        {"http://127.0.0.1@evil.example/x", false},
        {"http://localhost.evil.example/x", false},
        {"http://10.0.0.1/x", false},
        {"ftp://127.0.0.1/x", false},
        {"file:///etc/passwd", false},
        {"https://", false},
        {"", false},
    };
    // RefuseReason returns a reason only for a refused address, so no value means allowed.
    for (const Case& c : cases) EXPECT_EQ(!VerifyRequest::RefuseReason(c.url).has_value(), c.allowed) << c.url;
    // A closing slash on the base address makes no difference; the path is joined with exactly
    // one.
    EXPECT_EQ(VerifyRequest::Url("https://verify.example/"), "https://verify.example/anti/identity/check");
    EXPECT_EQ(VerifyRequest::Url("https://verify.example"), "https://verify.example/anti/identity/check");
}

}  // namespace
}  // namespace snackboard
