/*
 * Replaces files by writing a temporary beside the target and renaming it over, and reads single
 * files or whole folders into memory. A write runs in a fixed order: create the temporary, write,
 * flush, close, call the test hook, rename, then flush the folder so that the rename itself lasts.
 * Failures of system calls mostly surface as std::system_error built by ThrowErrno, and Fd closes
 * descriptors when an exception leaves a scope. The flush switch and the hook are shared by the
 * whole process.
 */
#include "engine/platform/AtomicFile.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <mutex>
#include <random>
#include <system_error>

namespace fs = std::filesystem;

namespace engine {
namespace {

constexpr std::string_view kTempMark = ".tmp~";
constexpr size_t kRandomDigits = 16;
constexpr size_t kMaxNameBytes = 255;  // one path component on the usual Linux file systems

// A function-local static is built on first use, so the mutex is ready even if another file's
// static initialiser writes a file.
std::mutex& HookMutex() {
    static std::mutex m;
    return m;
}
std::atomic<bool>& FlushToDisk() {
    static std::atomic<bool> on{true};
    return on;
}
std::function<void(const fs::path&)>& Hook() {
    static std::function<void(const fs::path&)> h;
    return h;
}

// Takes the error number as an argument so that a caller can save errno before a clean-up call
// such as close overwrites it.
[[noreturn]] void ThrowErrno(int err, const std::string& what, const fs::path& p) {
    throw std::system_error(err, std::generic_category(), what + " " + p.string());
}

std::string RandomSuffix() {
    static std::mutex mu;
    static std::mt19937_64 gen{[] {
        std::random_device rd;
        return (static_cast<std::uint64_t>(rd()) << 32) ^ rd() ^ static_cast<std::uint64_t>(getpid());
    }()};
    std::uint64_t v;
    {
        // The generator is shared by all threads and does no locking of its own; formatting the
        // value needs no lock.
        std::lock_guard lock(mu);
        v = gen();
    }
    static const char* hex = "0123456789abcdef";
    std::string s(kRandomDigits, '0');
    // Fills from the right, lowest four bits last, so the width is fixed: 0x1f becomes fourteen
    // zeros followed by "1f". IsAtomicTempName depends on that width.
    for (size_t i = 0; i < kRandomDigits; ++i) s[kRandomDigits - 1 - i] = hex[(v >> (4 * i)) & 0xF];
    return s;
}

// Closes on scope exit unless released; keeps the error paths short.
struct Fd {
    int fd = -1;
    ~Fd() {
        if (fd >= 0) ::close(fd);
    }
    int Release() {
        int f = fd;
        fd = -1;
        return f;
    }
};

void WriteAll(int fd, std::string_view content, const fs::path& tmp) {
    const char* p = content.data();
    size_t left = content.size();
    while (left > 0) {
        // write may take only part of the data, so the loop advances by what was accepted. An
        // interrupted call is simply repeated.
        ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            ThrowErrno(errno, "cannot write", tmp);
        }
        p += n;
        left -= static_cast<size_t>(n);
    }
}

void SyncFolder(const fs::path& dir) {
    int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) ThrowErrno(errno, "cannot open folder", dir);
    int rc = ::fsync(fd);
    int err = errno;
    ::close(fd);
    // Some file systems cannot sync a folder; the rename itself has happened.
    if (rc != 0 && err != EINVAL && err != ENOTSUP) ThrowErrno(err, "cannot sync folder", dir);
}

}  // namespace

bool IsAtomicTempName(const std::string& filename) {
    // The shortest match is 22 bytes: one of the file name, 5 of marker and 16 digits. This also
    // keeps the subtraction below from wrapping round.
    if (filename.size() < kTempMark.size() + kRandomDigits + 1) return false;
    size_t mark = filename.size() - kRandomDigits - kTempMark.size();
    if (filename.compare(mark, kTempMark.size(), kTempMark) != 0) return false;
    for (size_t i = mark + kTempMark.size(); i < filename.size(); ++i) {
        char c = filename[i];
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    }
    return true;
}

void SetAtomicWriteHookForTests(std::function<void(const fs::path&)> hook) {
    std::lock_guard lock(HookMutex());
    Hook() = std::move(hook);
}

void CreatePrivateFolder(const fs::path& folder) {
    fs::create_directories(folder);
    // Only the others' rights go: the owner's stay as they are (a folder made read-only on
    // purpose stays so), and a file system that keeps no modes is no failure.
    std::error_code ec;
    fs::permissions(folder, fs::perms::group_all | fs::perms::others_all, fs::perm_options::remove, ec);
}

void SetFlushToDisk(bool on) {
    FlushToDisk() = on;
}

void WriteFileAtomic(const fs::path& path, std::string_view content, unsigned mode) {
    const fs::path dir = path.has_parent_path() ? path.parent_path() : fs::path(".");
    const std::string name = path.filename().string();
    if (name.empty() || name == "." || name == "..")
        throw std::system_error(std::make_error_code(std::errc::is_a_directory),
                                "not a file path: " + path.string());

    // A name near the limit still gets a temporary: shorten its prefix, never the marker.
    const size_t room = kMaxNameBytes - kTempMark.size() - kRandomDigits;
    // With 255 - 5 - 16, room is 234 bytes. A 250-byte name is cut to 234, and the temporary's
    // name comes to exactly 255.
    const std::string stem = name.size() > room ? name.substr(0, room) : name;

    Fd file;
    fs::path tmp;
    // O_EXCL makes open fail if the name is taken, so two writers never share a temporary. A clash
    // draws a new suffix, for nine tries at most; other errors throw at once.
    for (int attempt = 0; file.fd < 0; ++attempt) {
        tmp = dir / (stem + std::string(kTempMark) + RandomSuffix());
        file.fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
        if (file.fd < 0 && (errno != EEXIST || attempt >= 8)) ThrowErrno(errno, "cannot create", tmp);
    }

    try {
        WriteAll(file.fd, content, tmp);
        const bool flush = FlushToDisk();
        if (flush && ::fsync(file.fd) != 0) ThrowErrno(errno, "cannot flush", tmp);
        // Release comes first so that Fd's destructor does not close the same number again. The
        // result is checked because close can report a write error that was delayed until then.
        if (::close(file.Release()) != 0) ThrowErrno(errno, "cannot close", tmp);
        std::function<void(const fs::path&)> hook;
        {
            std::lock_guard lock(HookMutex());
            // Copied under the lock but called outside it, so a hook may itself install or remove
            // a hook without deadlock.
            hook = Hook();
        }
        if (hook) hook(tmp);
        if (::rename(tmp.c_str(), path.c_str()) != 0) ThrowErrno(errno, "cannot replace", path);
    } catch (...) {
        ::unlink(tmp.c_str());
        throw;
    }
    if (FlushToDisk()) SyncFolder(dir);
}

std::string ReadFileToString(const fs::path& path) {
    Fd file;
    file.fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (file.fd < 0) ThrowErrno(errno, "cannot open", path);
    struct stat st {};
    if (::fstat(file.fd, &st) != 0) ThrowErrno(errno, "cannot read", path);
    // Opening a folder read-only succeeds on Linux, so it has to be turned away here.
    if (S_ISDIR(st.st_mode)) ThrowErrno(EISDIR, "cannot read", path);
    std::string out;
    // The size is only a hint for the allocation: it may be 0 or change meanwhile, so the loop
    // below reads until read returns 0.
    if (st.st_size > 0) out.reserve(static_cast<size_t>(st.st_size));
    char buf[8192];
    for (;;) {
        ssize_t n = ::read(file.fd, buf, sizeof buf);
        if (n < 0) {
            if (errno == EINTR) continue;
            ThrowErrno(errno, "cannot read", path);
        }
        if (n == 0) break;
        out.append(buf, static_cast<size_t>(n));
    }
    return out;
}

std::vector<FolderFile> ReadFolderFiles(
    const fs::path& folder,
    const std::function<void(const std::string&, const std::system_error&)>& onError) {
    // Straight system calls on the folder's descriptor: a save folder holds a thousand tiny
    // files and each extra call per file shows at start-up.
    Fd dirFd;
    dirFd.fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd.fd < 0) ThrowErrno(errno, "cannot open folder", folder);
    // fdopendir takes over the descriptor it is given, and closedir closes it. The duplicate
    // leaves dirFd usable for fstatat and openat.
    int listFd = ::dup(dirFd.fd);
    if (listFd < 0) ThrowErrno(errno, "cannot list folder", folder);
    DIR* dir = ::fdopendir(listFd);
    if (!dir) {
        int err = errno;
        ::close(listFd);
        ThrowErrno(err, "cannot list folder", folder);
    }
    std::vector<FolderFile> out;
    char buf[4096];
    // readdir returns null both at the end and on an error, and only errno tells them apart. It is
    // cleared before each call, also after a continue, so that an error from one file is not taken
    // for a failed listing.
    for (errno = 0; dirent* e = ::readdir(dir); errno = 0) {
        const char* name = e->d_name;
        if (name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0'))) continue;
        if (e->d_type != DT_REG) {
            // Unknown type or a link: ask, following links as a plain open would.
            struct stat st {};
            if (e->d_type != DT_UNKNOWN && e->d_type != DT_LNK) continue;
            // Flags of 0 follow a link to its target. A dangling link fails here and is skipped
            // without a call to onError.
            if (::fstatat(dirFd.fd, name, &st, 0) != 0 || !S_ISREG(st.st_mode)) continue;
        }
        Fd file;
        file.fd = ::openat(dirFd.fd, name, O_RDONLY | O_CLOEXEC);
        if (file.fd < 0) {
            onError(name, std::system_error(errno, std::generic_category(),
                                            "cannot open " + (folder / name).string()));
            continue;
        }
        FolderFile f{name, {}};
        bool failed = false;
        for (;;) {
            ssize_t n = ::read(file.fd, buf, sizeof buf);
            if (n < 0) {
                if (errno == EINTR) continue;
                onError(name, std::system_error(errno, std::generic_category(),
                                                "cannot read " + (folder / name).string()));
                failed = true;
                break;
            }
            f.content.append(buf, static_cast<size_t>(n));
            // A short read of a regular file is its end; saves a second call per small file.
            if (static_cast<size_t>(n) < sizeof buf) break;
        }
        if (!failed) out.push_back(std::move(f));
    }
    int err = errno;
    ::closedir(dir);
    if (err != 0) ThrowErrno(err, "cannot list folder", folder);
    return out;
}

}  // namespace engine
