// MD5 through OpenSSL's EVP interface (the low-level MD5_* calls are deprecated in OpenSSL 3).
#include "engine/md5.h"

#include "engine/log.h"

#include <openssl/evp.h>

namespace snackboard {

std::string Md5Hex(std::string_view bytes) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (EVP_Digest(bytes.data(), bytes.size(), digest, &length, EVP_md5(), nullptr) != 1 || length != 16) {
        Log::Error("md5: the crypto library could not compute an MD5 digest");
        return {};
    }
    static constexpr char kHex[] = "0123456789abcdef";
    std::string hex;
    hex.reserve(32);
    for (unsigned int i = 0; i < length; ++i) {
        hex.push_back(kHex[digest[i] >> 4]);
        hex.push_back(kHex[digest[i] & 0x0f]);
    }
    return hex;
}

}  // namespace snackboard
