// Whole-file writes that survive a crash: the new content goes to a temporary file in the
// same folder, is flushed to disk and then renamed over the target, so a reader sees either
// the old file or the new one, never half of it.
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace engine {

// Replaces `path` with `content`. On failure throws std::system_error, leaves the old file
// intact and removes the temporary. Temporaries are named "<filename>.tmp~<16 hex digits>"
// (the filename part shortened when the whole would not fit in one path component).
// A new file gets `mode` less the umask (0600 for a secret); the replaced file's mode is not kept.
void WriteFileAtomic(const std::filesystem::path& path, std::string_view content, unsigned mode = 0666);

// Whether writes are flushed to disk (file and folder) before they count as done; on by
// default. A program whose files are thrown away (the level tool's headless plays) turns it
// off for the whole process: the writes stay atomic against other readers, not against a
// power cut.
void SetFlushToDisk(bool on);

// Creates `folder` (and its parents) if needed and takes the group's and others' rights from
// it (0700 when made here), for folders holding the player's data or secrets. Throws
// std::system_error when it cannot be created.
void CreatePrivateFolder(const std::filesystem::path& folder);

// Whether a file name is one of WriteFileAtomic's temporaries (a leftover of a crash).
bool IsAtomicTempName(const std::string& filename);

// Test seam: called after the temporary is flushed and before the rename. A throw from it
// aborts the write like a failure at that point. An empty function removes the hook.
void SetAtomicWriteHookForTests(std::function<void(const std::filesystem::path& tmp)> hook);

// The whole content of a file; throws std::system_error when it is missing or unreadable.
std::string ReadFileToString(const std::filesystem::path& path);

struct FolderFile {
    std::string name;
    std::string content;
};
// The name and content of every regular file directly inside `folder` (sub-folders and other
// entries skipped), in the order the file system lists them. A file that cannot be read is
// passed to `onError` and left out. Throws std::system_error when the folder cannot be listed.
// Made for folders of many small files, such as the save store's.
std::vector<FolderFile> ReadFolderFiles(
    const std::filesystem::path& folder,
    const std::function<void(const std::string& name, const std::system_error& error)>& onError);

}  // namespace engine
