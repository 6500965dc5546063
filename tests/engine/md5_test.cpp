// MD5 against the RFC 1321 test suite.
#include "engine/md5.h"

#include <gtest/gtest.h>

namespace snackboard {
namespace {

// The digests are compared as text, so Md5Hex must return 32 lower-case hex digits. The empty
// input counts too: it has a digest of its own.
TEST(Md5, Rfc1321Vectors) {
    struct Case {
        const char* input;
        const char* digest;
    };
    const Case cases[] = {
        {"", "d41d8cd98f00b204e9800998ecf8427e"},
        {"a", "0cc175b9c0f1b6a831c399e269772661"},
        {"abc", "900150983cd24fb0d6963f7d28e17f72"},
        {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
        {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789", "d174ab98d277d9f5a5611c2c9f419d9f"},
        {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
         "57edf4a22be3c955ac49da2e2107b67a"},
    };
    for (const Case& c : cases) EXPECT_EQ(Md5Hex(c.input), c.digest) << '"' << c.input << '"';
}

// Lengths about the 56-byte mark, where the length goes into the same block or needs one more.
TEST(Md5, LengthsAroundTheLastBlock) {
    struct Case {
        size_t length;
        const char* digest;
    };
    // Padding adds one byte and an 8-byte length: 55 + 1 + 8 = 64 fills one block, while 56 needs
    // a second. 119 and 120 are the same step one block later, and 63 to 65 cross the block size
    // itself.
    const Case cases[] = {
        {55, "ef1772b6dff9a122358552954ad0df65"},  {56, "3b0c8ac703f828b04c6c197006d17218"},
        {63, "b06521f39153d618550606be297466d5"},  {64, "014842d480b571495a4a0363793f7367"},
        {65, "c743a45e0d2e6a95cb859adae0248435"},  {119, "8a7bd0732ed6a28ce75f6dabc90e1613"},
        {120, "5f61c0ccad4cac44c75ff505e1f1e537"},
    };
    for (const Case& c : cases) EXPECT_EQ(Md5Hex(std::string(c.length, 'a')), c.digest) << c.length << " bytes";
}

TEST(Md5, HashesEveryByteIncludingZeros) {
    using namespace std::string_view_literals;
    // The sv literal keeps its length of 3. Hashing that stopped at the zero byte would see just
    // "a" and give equal digests.
    EXPECT_NE(Md5Hex("a\0b"sv), Md5Hex("a"));
    EXPECT_EQ(Md5Hex("a\0b"sv), Md5Hex(std::string("a\0b", 3)));
}

}  // namespace
}  // namespace snackboard
