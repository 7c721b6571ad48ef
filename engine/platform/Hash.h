// Digests and Base64 for the game and its backend client, done by the platform's crypto
// library so game code never includes it.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace engine {

// Lower-case hex of the bytes, two digits each.
std::string HexOf(std::string_view bytes);

// Lower-case hex digests of the bytes.
std::string Md5Hex(std::string_view bytes);
std::string Sha256Hex(std::string_view bytes);

// Standard Base64 (A-Z a-z 0-9 + /, "=" padding, no line breaks).
std::string Base64Encode(std::string_view bytes);

// Why a text is not standard Base64: its length is not a multiple of 4, or it holds a
// character outside the alphabet (padding anywhere but the end counts as one).
enum class Base64Fault { None, Length, Character };
Base64Fault CheckBase64(std::string_view text);
// The bytes of standard Base64 text; nullopt when CheckBase64 finds a fault.
std::optional<std::string> Base64Decode(std::string_view text);

}  // namespace engine
