// Writes of the player's data that did not reach the disk: a read-only or full data folder,
// a directory standing where a file should be. The stores (the game's save store, Prefs)
// keep the value in memory, so play goes on, and report each failure here; the game tells
// the player once per run (the first failure, with the folder it could not write).
//
// The log gets one line per episode: the first failure after a write that worked (or since
// the start), then silence until a write works again, which is logged with the count.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace engine {

struct StorageFailure {
    std::filesystem::path where;  // the folder or file that could not be written
    std::string problem;          // the system's message
};

class StorageFailures {
  public:
    // Counts the failure, logging it as an error when it starts an episode. Never throws.
    static void Report(const std::filesystem::path& where, const std::string& problem) noexcept;
    // A write reached the disk: ends the episode of failures, if one is open. Never throws.
    static void Recovered() noexcept;
    // The first failure of this run until the player has acknowledged it; nothing after that.
    static std::optional<StorageFailure> Unannounced();
    // The player has seen the notice of the first failure.
    static void Acknowledge();
    // Unannounced() and Acknowledge() at once.
    static std::optional<StorageFailure> TakeUnannounced();
    // Failures reported since the start of the run (or the last Reset).
    static int Count();
    // Forgets every failure and that one was announced (tests).
    static void Reset();
};

}  // namespace engine
