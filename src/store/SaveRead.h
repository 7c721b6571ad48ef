// The game's reads of its own keys. A stored value that cannot be read (not Base64, not the
// asked type) must never lock the player out: it counts as absent (the default comes back),
// a warning names the key, and the damaged file is set aside (ORVEXAPI::SetAsideDamaged) so
// that the next write of the key succeeds.
#pragma once

#include <string>

namespace harfriz::SaveRead {

std::string String(const std::string& key, const std::string& alter);
int Int(const std::string& key, int alter);
float Float(const std::string& key, float alter);
double Double(const std::string& key, double alter);
bool Bool(const std::string& key, bool alter);

}  // namespace harfriz::SaveRead
