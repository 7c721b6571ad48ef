#include "engine/platform/Device.h"

#include <openssl/evp.h>
#include <openssl/rand.h>

#include <stdexcept>
#include <system_error>

#include "engine/platform/AtomicFile.h"
#include "engine/platform/Prefs.h"

namespace engine {
namespace {

constexpr const char* kSeedKey = "engine.deviceSeed";

std::string Hex(const unsigned char* p, size_t n) {
    static const char* digits = "0123456789abcdef";
    std::string out;
    out.reserve(2 * n);
    for (size_t i = 0; i < n; ++i) {
        out += digits[p[i] >> 4];
        out += digits[p[i] & 0xF];
    }
    return out;
}

std::string Sha256Hex(const std::string& text) {
    unsigned char md[EVP_MAX_MD_SIZE];
    unsigned int len = 0;
    if (EVP_Digest(text.data(), text.size(), md, &len, EVP_sha256(), nullptr) != 1)
        throw std::runtime_error("SHA-256 failed");
    return Hex(md, len);
}

std::string MachineId() {
    for (const char* file : {"/etc/machine-id", "/var/lib/dbus/machine-id"}) {
        try {
            std::string id = ReadFileToString(file);
            size_t b = id.find_first_not_of(" \t\r\n");
            if (b == std::string::npos) continue;  // empty on a fresh image: not an id
            size_t e = id.find_last_not_of(" \t\r\n");
            return id.substr(b, e - b + 1);
        } catch (const std::system_error&) {
        }
    }
    return {};
}

std::string StoredSeed() {
    std::string seed = Prefs::GetString(kSeedKey);
    if (!seed.empty()) return seed;
    unsigned char bytes[16];
    if (RAND_bytes(bytes, sizeof bytes) != 1) throw std::runtime_error("no random source for the device id");
    seed = Hex(bytes, sizeof bytes);
    Prefs::SetString(kSeedKey, seed);
    return seed;
}

}  // namespace

std::string DeviceUniqueIdentifier() {
    std::string id = MachineId();
    if (id.empty()) id = StoredSeed();
    return Sha256Hex("harfriz-device:" + id);
}

}  // namespace engine
