/*
 * Turns bytes into hex digests and converts them to and from Base64. Both digest functions pass
 * their algorithm to a Digest helper, which hashes the whole input in one go and hands the raw
 * result to HexOf. Decoding runs CheckBase64 first in both builds, so the library decoder only
 * gets text whose length, alphabet and padding have been checked. No call keeps state for the next
 * one.
 */
#include "engine/platform/Hash.h"

#ifdef __EMSCRIPTEN__
// The web build links Nettle's digests and Base64 instead of OpenSSL's libcrypto: a few files
// built in seconds, where libcrypto for WebAssembly was not done after nine minutes on two cores.
#include <nettle/base64.h>
#include <nettle/md5.h>
#include <nettle/sha2.h>
#else
#include <openssl/evp.h>
#endif

#include <stdexcept>

namespace engine {

namespace {

#ifdef __EMSCRIPTEN__
// Size cannot be deduced, so callers name it with the context type; it has to be the full digest
// size of that algorithm. Sharing Ctx ties the three functions to one kind of context.
template <class Ctx, size_t Size>
std::string Digest(std::string_view bytes, void (*init)(Ctx*), void (*update)(Ctx*, size_t, const uint8_t*),
                   void (*digest)(Ctx*, size_t, uint8_t*)) {
    Ctx ctx;
    init(&ctx);
    update(&ctx, bytes.size(), reinterpret_cast<const uint8_t*>(bytes.data()));
    uint8_t out[Size];
    digest(&ctx, Size, out);
    return HexOf({reinterpret_cast<const char*>(out), Size});
}
#else
std::string Digest(std::string_view bytes, const EVP_MD* md, const char* name) {
    // Sized for the largest digest the library knows; len then says how much was filled, 16 bytes
    // for MD5 and 32 for SHA-256.
    unsigned char out[EVP_MAX_MD_SIZE];
    unsigned int len = 0;
    if (EVP_Digest(bytes.data(), bytes.size(), out, &len, md, nullptr) != 1)
        throw std::runtime_error(std::string(name) + " failed");
    return HexOf({reinterpret_cast<const char*>(out), len});
}
#endif

bool IsBase64Char(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' || c == '/';
}

// The text must be empty or at least two characters long, because the second-last one is read when
// the last is "=". Callers ensure this by checking that the length is a multiple of 4.
size_t Padding(std::string_view text) {
    if (text.empty() || text.back() != '=') return 0;
    return text[text.size() - 2] == '=' ? 2 : 1;
}

}  // namespace

std::string HexOf(std::string_view bytes) {
    static const char* digits = "0123456789abcdef";
    std::string out;
    out.reserve(2 * bytes.size());
    // The unsigned type matters: a negative char would shift to a negative index. 0xAF gives "a"
    // from the high half, then "f" from the low half.
    for (unsigned char c : bytes) {
        out += digits[c >> 4];
        out += digits[c & 0xF];
    }
    return out;
}

std::string Md5Hex(std::string_view bytes) {
#ifdef __EMSCRIPTEN__
    return Digest<md5_ctx, MD5_DIGEST_SIZE>(bytes, md5_init, md5_update, md5_digest);
#else
    return Digest(bytes, EVP_md5(), "MD5");
#endif
}
std::string Sha256Hex(std::string_view bytes) {
#ifdef __EMSCRIPTEN__
    return Digest<sha256_ctx, SHA256_DIGEST_SIZE>(bytes, sha256_init, sha256_update, sha256_digest);
#else
    return Digest(bytes, EVP_sha256(), "SHA-256");
#endif
}

std::string Base64Encode(std::string_view bytes) {
#ifdef __EMSCRIPTEN__
    std::string out(BASE64_ENCODE_RAW_LENGTH(bytes.size()), '\0');
    base64_encode_raw(reinterpret_cast<char*>(out.data()), bytes.size(),
                      reinterpret_cast<const uint8_t*>(bytes.data()));
    return out;
#else
    // One byte more than the text needs, for the NUL that EVP_EncodeBlock appends. 5 bytes take 4
    // * (7 / 3) + 1 = 9; n comes back as 8 and the resize drops the NUL.
    std::string out(4 * ((bytes.size() + 2) / 3) + 1, '\0');
    int n =
        EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                        reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<int>(bytes.size()));
    out.resize(static_cast<size_t>(n));
    return out;
#endif
}

Base64Fault CheckBase64(std::string_view text) {
    // Has to come before Padding, which relies on it. Empty text passes here and ends as None.
    if (text.size() % 4 != 0) return Base64Fault::Length;
    const size_t padding = Padding(text);
    // At most two trailing "=" are skipped, so others are caught as characters: "a===" leaves "a="
    // to check and fails at index 1.
    for (size_t i = 0; i < text.size() - padding; ++i)
        if (!IsBase64Char(text[i])) return Base64Fault::Character;
    return Base64Fault::None;
}

std::optional<std::string> Base64Decode(std::string_view text) {
    if (CheckBase64(text) != Base64Fault::None) return std::nullopt;
    if (text.empty()) return std::string();
    std::string out(text.size() / 4 * 3, '\0');
#ifdef __EMSCRIPTEN__
    base64_decode_ctx ctx;
    base64_decode_init(&ctx);
    // Comes back as the number of bytes written, which already leaves out the padding.
    size_t n = out.size();
    if (!base64_decode_update(&ctx, &n, reinterpret_cast<uint8_t*>(out.data()), text.size(), text.data()) ||
        !base64_decode_final(&ctx))
        return std::nullopt;
    out.resize(n);
    return out;
#else
    // For "YQ==" n is 3 while the text holds one byte, so the two padding characters are taken off
    // below.
    int n =
        EVP_DecodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                        reinterpret_cast<const unsigned char*>(text.data()), static_cast<int>(text.size()));
    if (n < 0) return std::nullopt;
    // EVP_DecodeBlock counts the padding as zero bytes.
    out.resize(static_cast<size_t>(n) - Padding(text));
    return out;
#endif
}

}  // namespace engine
