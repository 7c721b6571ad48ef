/*
 * Wraps OpenSSL's one-shot MD5 as hexadecimal text and passes Base64 on to SaveText, so both need
 * no state.
 */
#include "store/OrvexDigest.h"

#include <openssl/evp.h>

#include <stdexcept>

#include "store/SaveText.h"

namespace harfriz::OrvexDigest {

std::string Md5Hex(std::string_view bytes) {
    unsigned char md[EVP_MAX_MD_SIZE];
    unsigned int len = 0;
    if (EVP_Digest(bytes.data(), bytes.size(), md, &len, EVP_md5(), nullptr) != 1) throw std::runtime_error("MD5 failed");
    static const char* digits = "0123456789abcdef";
    std::string out;
    for (unsigned int i = 0; i < len; ++i) {
        // The high half of the byte goes first, and small bytes keep their leading zero: 0x0A
        // becomes "0a".
        out += digits[md[i] >> 4];
        out += digits[md[i] & 0xF];
    }
    return out;
}

std::string Base64(std::string_view bytes) { return SaveText::EncodeBase64(bytes); }

}  // namespace harfriz::OrvexDigest
