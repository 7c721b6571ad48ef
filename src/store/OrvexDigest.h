// The digest and encoding the backend client uses, in one place.
#pragma once

#include <string>
#include <string_view>

namespace harfriz::OrvexDigest {

// MD5 of the bytes as 32 lowercase hexadecimal digits.
std::string Md5Hex(std::string_view bytes);
// Standard Base64 with padding.
std::string Base64(std::string_view bytes);

}  // namespace harfriz::OrvexDigest
