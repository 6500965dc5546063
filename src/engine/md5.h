// MD5 digest (RFC 1321) as lower-case hex, for request signatures and text digests.
#pragma once

#include <string>
#include <string_view>

namespace snackboard {

// 32 lower-case hexadecimal digits of the MD5 of `bytes`. Empty (with an error logged) only when
// the crypto library refuses MD5, e.g. under a FIPS-only configuration.
std::string Md5Hex(std::string_view bytes);

}  // namespace snackboard
