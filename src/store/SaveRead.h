// The game's reads of its own keys. A stored value that cannot be read (not Base64, not the
// asked type) must never lock the player out: it counts as absent (the default comes back),
// a warning names the key, and the damaged file is set aside (ORVEXAPI::SetAsideDamaged) so
// that the next write of the key succeeds.
#pragma once

#include <functional>
#include <optional>
#include <string>

namespace harfriz::SaveRead {

std::string String(const std::string& key, const std::string& alter);
int Int(const std::string& key, int alter);
float Float(const std::string& key, float alter);
double Double(const std::string& key, double alter);
bool Bool(const std::string& key, bool alter);

// For a value that other keys can vouch for (a total, a flag written with a record): when the
// stored value is damaged, `rebuild` says what it must have been; that value is written back
// (after the damaged file is set aside) and returned. A rebuild of nullopt means "absent".
int Int(const std::string& key, int alter, const std::function<std::optional<int>()>& rebuild);
bool Bool(const std::string& key, bool alter, const std::function<std::optional<bool>()>& rebuild);

}  // namespace harfriz::SaveRead
