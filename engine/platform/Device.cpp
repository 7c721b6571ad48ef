/*
 * Builds a stable device id by hashing the app's name with the machine id, or with a random seed
 * when no machine id can be read. The seed is stored on first use, so later calls give the same
 * result.
 */
#include "engine/platform/Device.h"

#ifdef __EMSCRIPTEN__
#include <unistd.h>  // getentropy: the browser's crypto.getRandomValues
#else
#include <openssl/rand.h>
#endif

#include <stdexcept>
#include <system_error>

#include "engine/core/AppIdentity.h"
#include "engine/platform/AtomicFile.h"
#include "engine/platform/Hash.h"
#include "engine/platform/Prefs.h"

namespace engine {
namespace {

constexpr const char* kSeedKey = "engine.deviceSeed";

std::string MachineId() {
    for (const char* file : {"/etc/machine-id", "/var/lib/dbus/machine-id"}) {
        try {
            std::string id = ReadFileToString(file);
            size_t b = id.find_first_not_of(" \t\r\n");
            // Moves on to the second file, as the catch below does for an unreadable one.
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
#ifdef __EMSCRIPTEN__
    // The two sources signal success differently: getentropy with 0, RAND_bytes with 1.
    if (getentropy(bytes, sizeof bytes) != 0)
#else
    if (RAND_bytes(bytes, sizeof bytes) != 1)
#endif
        throw std::runtime_error("no random source for the device id");
    seed = HexOf({reinterpret_cast<const char*>(bytes), sizeof bytes});
    // Without this, each call would make a new seed and so a different id.
    Prefs::SetString(kSeedKey, seed);
    return seed;
}

}  // namespace

std::string DeviceUniqueIdentifier() {
    std::string id = MachineId();
    if (id.empty()) id = StoredSeed();
    return Sha256Hex(TheAppIdentity().name + "-device:" + id);
}

}  // namespace engine
