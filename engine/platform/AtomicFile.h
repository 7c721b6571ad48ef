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
void WriteFileAtomic(const std::filesystem::path& path, std::string_view content);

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
