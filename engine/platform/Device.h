// The device's stable identifier, as the backend and analytics see it.
#pragma once

#include <string>

namespace engine {

// Hex SHA-256 of "<AppIdentity::name>-device:" + the machine id (/etc/machine-id, else
// /var/lib/dbus/machine-id), so the raw id never leaves the machine. Without a machine id, a
// random 128-bit seed is made once and kept in Prefs under "engine.deviceSeed".
std::string DeviceUniqueIdentifier();

}  // namespace engine
