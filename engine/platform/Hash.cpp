#include "engine/platform/Hash.h"

#include <openssl/evp.h>

#include <stdexcept>

namespace engine {

namespace {

std::string Digest(std::string_view bytes, const EVP_MD* md, const char* name) {
    unsigned char out[EVP_MAX_MD_SIZE];
    unsigned int len = 0;
    if (EVP_Digest(bytes.data(), bytes.size(), out, &len, md, nullptr) != 1)
        throw std::runtime_error(std::string(name) + " failed");
    return HexOf({reinterpret_cast<const char*>(out), len});
}

bool IsBase64Char(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' || c == '/';
}

size_t Padding(std::string_view text) {
    if (text.empty() || text.back() != '=') return 0;
    return text[text.size() - 2] == '=' ? 2 : 1;
}

}  // namespace

std::string HexOf(std::string_view bytes) {
    static const char* digits = "0123456789abcdef";
    std::string out;
    out.reserve(2 * bytes.size());
    for (unsigned char c : bytes) {
        out += digits[c >> 4];
        out += digits[c & 0xF];
    }
    return out;
}

std::string Md5Hex(std::string_view bytes) {
    return Digest(bytes, EVP_md5(), "MD5");
}
std::string Sha256Hex(std::string_view bytes) {
    return Digest(bytes, EVP_sha256(), "SHA-256");
}

std::string Base64Encode(std::string_view bytes) {
    std::string out(4 * ((bytes.size() + 2) / 3) + 1, '\0');
    int n =
        EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                        reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<int>(bytes.size()));
    out.resize(static_cast<size_t>(n));
    return out;
}

Base64Fault CheckBase64(std::string_view text) {
    if (text.size() % 4 != 0) return Base64Fault::Length;
    const size_t padding = Padding(text);
    for (size_t i = 0; i < text.size() - padding; ++i)
        if (!IsBase64Char(text[i])) return Base64Fault::Character;
    return Base64Fault::None;
}

std::optional<std::string> Base64Decode(std::string_view text) {
    if (CheckBase64(text) != Base64Fault::None) return std::nullopt;
    if (text.empty()) return std::string();
    std::string out(text.size() / 4 * 3, '\0');
    int n =
        EVP_DecodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                        reinterpret_cast<const unsigned char*>(text.data()), static_cast<int>(text.size()));
    if (n < 0) return std::nullopt;
    // EVP_DecodeBlock counts the padding as zero bytes.
    out.resize(static_cast<size_t>(n) - Padding(text));
    return out;
}

}  // namespace engine
