// MD5 through OpenSSL's EVP interface (the low-level MD5_* calls are deprecated in OpenSSL 3).
// libcrypto is opened on the first digest: few runs need one, and mapping it costs every run.
#include "engine/md5.h"

#include <dlfcn.h>
#include <openssl/evp.h>
#include <openssl/opensslv.h>

#include "engine/log.h"

namespace snackboard {

namespace {

// Looks up two OpenSSL functions at run time and uses them to turn bytes into hex digits. The
// library is opened on the first call to Md5Hex, and the outcome, success or failure, is kept for
// the life of the process. An empty string marks failure, since a real digest is never empty.
struct Crypto {
    // The types come from the OpenSSL headers; decltype does not evaluate its operand, so this
    // needs no link to libcrypto.
    decltype(&EVP_Digest) digest = nullptr;
    decltype(&EVP_md5) md5 = nullptr;
};

static_assert(OPENSSL_VERSION_MAJOR == 3, "the library name below is OpenSSL 3's");

const Crypto* OpenCrypto() {
    static constexpr const char* kFileName = "libcrypto.so.3";
    void* handle = dlopen(kFileName, RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        const char* reason = dlerror();
        Log::Error("md5: cannot load {} ({})", kFileName, reason ? reason : "unknown error");
        return nullptr;
    }
    static Crypto crypto;
    // The handle is left open on success, because the stored pointers lead into the library.
    crypto.digest = reinterpret_cast<decltype(&EVP_Digest)>(dlsym(handle, "EVP_Digest"));
    crypto.md5 = reinterpret_cast<decltype(&EVP_md5)>(dlsym(handle, "EVP_md5"));
    if (!crypto.digest || !crypto.md5) {
        Log::Error("md5: {} has no EVP_Digest or EVP_md5", kFileName);
        return nullptr;
    }
    return &crypto;
}

}  // namespace

std::string Md5Hex(std::string_view bytes) {
    // A local static runs OpenCrypto once even when several threads arrive together; a null result
    // is kept too, so loading is not retried.
    static const Crypto* crypto = OpenCrypto();
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (!crypto || crypto->digest(bytes.data(), bytes.size(), digest, &length, crypto->md5(), nullptr) != 1 ||
        length != 16) {
        Log::Error("md5: the crypto library could not compute an MD5 digest");
        return {};
    }
    static constexpr char kHex[] = "0123456789abcdef";
    std::string hex;
    hex.reserve(32);
    for (unsigned int i = 0; i < length; ++i) {
        // High four bits first: a byte of 0xa7 gives "a", then "7".
        hex.push_back(kHex[digest[i] >> 4]);
        hex.push_back(kHex[digest[i] & 0x0f]);
    }
    return hex;
}

}  // namespace snackboard
