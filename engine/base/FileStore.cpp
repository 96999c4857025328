/*
 * Stores and reads whole files. WriteAtomic runs in a fixed order: compare with the present
 * content, fill a temporary file, flush it, rename it, flush the folder; its errors end in Failed,
 * which logs them and keeps the tally that FailedWrites hands out. The counters are atomic, while
 * the tally and the scratch prefix each have a mutex, so threads may share them. Read and
 * MoveAside are separate steps: a caller that finds content unusable decides to move it aside.
 */
#include "engine/base/FileStore.h"

#include <atomic>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <fmt/format.h>
#include <fstream>
#include <mutex>
#include <sstream>
#include <system_error>
#include <unistd.h>

#include "engine/base/Clock.h"
#include "engine/base/Log.h"

namespace engine {
namespace {

// Injected failures still to be handed out; each one is used up by a single write.
std::atomic<int> g_failWrites{0};
std::atomic<unsigned> g_tempCounter{0};
std::atomic<long long> g_flushes{0};
std::mutex g_failedMutex;
FileStore::Failures g_failed;
std::mutex g_scratchMutex;
std::string g_scratch;  // the scratch folder with a trailing separator, or empty

bool InScratch(const std::filesystem::path& path) {
    std::lock_guard lock(g_scratchMutex);
    // Compares text only, so the path must be normalized and in the same form, absolute or
    // relative, as the folder given. The trailing separator keeps "/tmp/run2/x" from matching
    // "/tmp/run".
    return !g_scratch.empty() && path.native().starts_with(g_scratch);
}

int Flush(int fd) {
    // Counted before the call, so a flush that fails counts too.
    ++g_flushes;
    return ::fsync(fd);
}

// Answers false in every case, so that a caller can log, record and return in one statement.
bool Failed(const std::filesystem::path& path, const std::string& error) {
    Log::Errorf("FileStore: cannot write {}: {}", path.string(), error);
    std::lock_guard lock(g_failedMutex);
    ++g_failed.count;
    g_failed.lastPath = path.string();
    g_failed.lastError = error;
    return false;
}

// write may take fewer bytes than asked, so the loop goes on from where it stopped. On false,
// errno still holds the reason for the caller.
bool WriteAll(int fd, const char* data, size_t size) {
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data += n;
        size -= size_t(n);
    }
    return true;
}

// True when the file already holds exactly these bytes: rewriting it would only cost two flushes
// to disk (a launch rewrites several files with what they already hold).
bool Holds(const std::filesystem::path& path, std::string_view bytes) {
    std::error_code ec;
    const auto size = std::filesystem::file_size(path, ec);
    // The size settles most differences without reading the file. Here and below, trouble with
    // reading only means "not the same", and the write goes ahead.
    if (ec || size != bytes.size()) return false;
    std::ifstream in(path, std::ios::binary);
    std::string held(bytes.size(), '\0');
    if (!in.read(held.data(), std::streamsize(held.size()))) return false;
    return held == bytes;
}

// A rename changes the folder, not the file, so the folder needs its own flush for the new name to
// last through a power loss. Failure is not reported: the new file is already in place.
void SyncFolder(const std::filesystem::path& folder) {
    const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY);
    if (fd < 0) return;
    Flush(fd);
    ::close(fd);
}

} // namespace

FileStore::Failures FileStore::FailedWrites() {
    std::lock_guard lock(g_failedMutex);
    return g_failed;
}

void FileStore::SetScratchFolder(const std::filesystem::path& folder) {
    std::string prefix;
    if (!folder.empty()) {
        // Normalized the same way as the path in WriteAtomic, or the prefixes would not match;
        // "/tmp/./run" becomes "/tmp/run/".
        prefix = std::filesystem::path(folder).lexically_normal().native();
        if (!prefix.ends_with('/')) prefix += '/';
    }
    std::lock_guard lock(g_scratchMutex);
    g_scratch = std::move(prefix);
}

long long FileStore::Flushes() { return g_flushes.load(); }

// Replaces the number left rather than adding to it; a negative n counts as 0.
void FileStore::FailNextWrites(int n) { g_failWrites = n < 0 ? 0 : n; }

bool FileStore::WriteAtomic(const std::filesystem::path& path, std::string_view bytes) {
    // While injected failures are pending the shortcut is off, so that even a write of unchanged
    // bytes meets its failure.
    if (g_failWrites.load() == 0 && Holds(path, bytes)) return true;
    const std::filesystem::path folder = path.parent_path();
    const bool flush = !InScratch(path.lexically_normal());
    std::filesystem::path temp = path;
    // The temporary file sits beside the target because rename cannot cross file systems. The
    // process id and the counter give concurrent writers separate files.
    temp += ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(g_tempCounter.fetch_add(1));
    const auto openTemp = [&temp] { return ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644); };
    int fd = openTemp();
    // The folder is made only when it is missing: most writes go to one that exists.
    if (fd < 0 && errno == ENOENT && !folder.empty()) {
        std::error_code ec;
        std::filesystem::create_directories(folder, ec);
        // The result of creating the folder is not checked: if that failed, this second open fails
        // too and its errno is reported.
        fd = openTemp();
    }
    if (fd < 0) return Failed(path, std::strerror(errno));

    std::string error;
    int failing = g_failWrites.load();
    // Takes one failure without going below zero. With 1 left and two writers, one swaps it to 0;
    // the other's exchange fails, reloads 0 and it writes normally.
    while (failing > 0 && !g_failWrites.compare_exchange_weak(failing, failing - 1)) {
    }
    if (failing > 0) {
        WriteAll(fd, bytes.data(), bytes.size() / 2);
        error = "injected write failure";
    } else if (!WriteAll(fd, bytes.data(), bytes.size())) {
        error = std::strerror(errno);
    } else if (flush && Flush(fd) != 0) {
        // The data must reach the disk before the rename, or a crash could leave the new name on
        // an incomplete file.
        error = std::strerror(errno);
    }
    // The descriptor is closed on failure as well, and an earlier error is kept over one from
    // close.
    if (::close(fd) != 0 && error.empty()) error = std::strerror(errno);
    if (error.empty() && std::rename(temp.c_str(), path.c_str()) != 0) error = std::strerror(errno);
    if (!error.empty()) {
        ::unlink(temp.c_str());
        return Failed(path, error);
    }
    if (flush) SyncFolder(folder);
    return true;
}

// out is assigned only on Ok; with Missing or Error the caller's string stays as it was.
ReadStatus FileStore::Read(const std::filesystem::path& path, std::string& out) {
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) return ReadStatus::Missing;
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        Log::Errorf("FileStore: cannot read {}: {}", path.string(), std::strerror(errno));
        return ReadStatus::Error;
    }
    std::ostringstream buffer;
    // An empty file sets the fail state of buffer, not of in, so it still answers Ok with an empty
    // text.
    buffer << in.rdbuf();
    if (in.bad()) {
        Log::Errorf("FileStore: cannot read {}", path.string());
        return ReadStatus::Error;
    }
    out = std::move(buffer).str();
    return ReadStatus::Ok;
}

bool FileStore::Exists(const std::filesystem::path& path) {
    std::error_code ec;
    return std::filesystem::exists(path, ec);
}

bool FileStore::Remove(const std::filesystem::path& path) {
    std::error_code ec;
    std::filesystem::remove(path, ec);
    // Only ec decides: remove answers false without an error when there was no file, and that
    // counts as success.
    if (ec) {
        Log::Errorf("FileStore: cannot delete {}: {}", path.string(), ec.message());
        return false;
    }
    return true;
}

std::filesystem::path FileStore::MoveAside(const std::filesystem::path& path, std::string_view reason) {
    const DateTime now = Clock::NowUtc();
    const std::string stamp = fmt::format("{:04}{:02}{:02}-{:02}{:02}{:02}", now.Year(), now.Month(), now.Day(), now.Hour(),
                                          now.Minute(), now.Second());
    std::filesystem::path target = path;
    target += ".corrupt-" + stamp;
    // rename would replace a file already there, so a second one set aside within the same second
    // gets "-2", the next "-3".
    for (int n = 2; Exists(target); ++n) {
        target = path;
        target += ".corrupt-" + stamp + "-" + std::to_string(n);
    }
    std::error_code ec;
    std::filesystem::rename(path, target, ec);
    if (ec) {
        Log::Errorf("FileStore: {} is unreadable ({}) and could not be moved aside: {}", path.string(), reason, ec.message());
        return {};
    }
    Log::Errorf("FileStore: {} is unreadable ({}); moved aside to {}", path.string(), reason, target.filename().string());
    return target;
}

} // namespace engine
