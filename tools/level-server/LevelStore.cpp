/*
 * Keeps named JSON files in one root folder and their earlier versions in a history folder,
 * working relative to two open directory descriptors. An upload is written and synced to a
 * temporary file first; then, under a mutex, the current file is hard-linked into history and the
 * temporary file is renamed over it. Deletion takes the same mutex, links the file into history
 * and then removes its name. Reads take no lock, because a rename swaps the whole file at once.
 * Open must succeed before the other methods are used, since it sets both descriptors.
 */
#include "LevelStore.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <dirent.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <ctime>
#include <vector>

namespace levelserver {
namespace {

constexpr const char* kHistory = "history";
constexpr const char* kTempPrefix = ".tmp-";

// Reads errno as it stands, so call it straight after the failing call, before a close or unlink
// can overwrite the value.
std::string Errno(const char* what) { return std::string(what) + ": " + std::strerror(errno); }

// A single write may take only part of the bytes, so this loops from the count already done and
// retries when a signal interrupts it.
bool WriteAll(int fd, const std::string& bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        done += static_cast<size_t>(n);
    }
    return true;
}

// Reads until end of file instead of relying on a size. Old contents of `bytes` are dropped first,
// and after a failure it may hold a partial file.
bool ReadAll(int fd, std::string& bytes) {
    bytes.clear();
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        if (n == 0) return true;
        bytes.append(buffer, static_cast<size_t>(n));
    }
}

// "20261224T010203.123456Z": sorts by time, and a sequence number after it keeps two versions
// stored within one microsecond apart.
std::string Stamp() {
    const auto now = std::chrono::system_clock::now();
    const auto us = std::chrono::duration_cast<std::chrono::microseconds>(now.time_since_epoch()).count();
    // Splits the microsecond count into seconds and remainder: 1500000 gives second 1 and fraction
    // 500000, so the text is "19700101T000001.500000Z".
    const std::time_t secs = static_cast<std::time_t>(us / 1000000);
    std::tm tm{};
    gmtime_r(&secs, &tm);
    char text[96];
    std::snprintf(text, sizeof text, "%04d%02d%02dT%02d%02d%02d.%06dZ", tm.tm_year + 1900, tm.tm_mon + 1,
                  tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec, static_cast<int>(us % 1000000));
    return text;
}

// Numbers both temporary files and history entries. It is atomic because Store takes a number
// before it holds the mutex.
std::atomic<unsigned long> sequence{0};

// An existing directory is fine when creating. O_NOFOLLOW makes the open fail if a symbolic link
// sits at that name. The caller owns the returned descriptor.
int OpenDirAt(int parent, const char* name, bool create) {
    if (create && ::mkdirat(parent, name, 0755) != 0 && errno != EEXIST) return -1;
    return ::openat(parent, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
}

// Refusing a leading dot covers ".", ".." and hidden names in one test. Slashes are not checked
// here because ReadBelow has already split on them.
bool SafeSegment(const std::string& s) {
    if (s.empty() || s[0] == '.' || s.size() > 255) return false;
    for (unsigned char c : s)
        if (c < 0x20 || c == 0x7f || c == '\\') return false;
    return true;
}

}  // namespace

// Both descriptors start at -1, so a store whose Open failed halfway closes only what it holds.
LevelStore::~LevelStore() {
    if (historyFd_ >= 0) ::close(historyFd_);
    if (rootFd_ >= 0) ::close(rootFd_);
}

bool LevelStore::Open(const std::filesystem::path& root, std::string& error) {
    std::error_code ec;
    // The error code is not examined, because the open below fails and reports the reason if the
    // folder is still missing.
    std::filesystem::create_directories(root, ec);
    rootFd_ = ::open(root.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (rootFd_ < 0) {
        error = Errno(("cannot open levels folder " + root.string()).c_str());
        return false;
    }
    historyFd_ = OpenDirAt(rootFd_, kHistory, true);
    if (historyFd_ < 0) {
        error = Errno("cannot open the history folder");
        return false;
    }
    // A run killed mid-upload leaves its temporary file; the served file was never touched.
    if (DIR* dir = ::fdopendir(::dup(rootFd_))) {
        // Names are collected first and removed after the scan, so the directory does not change
        // while it is being read.
        std::vector<std::string> stale;
        while (dirent* e = ::readdir(dir))
            if (std::strncmp(e->d_name, kTempPrefix, std::strlen(kTempPrefix)) == 0) stale.emplace_back(e->d_name);
        ::closedir(dir);
        for (const auto& name : stale) ::unlinkat(rootFd_, name.c_str(), 0);
    }
    return true;
}

int LevelStore::HistoryDir(const std::string& name, std::string& error) {
    const int fd = OpenDirAt(historyFd_, name.c_str(), true);
    if (fd < 0) error = Errno("cannot open the history folder of this name");
    return fd;
}

// Hard-links the current <name>.json into history under a fresh name. The served file stays in
// place, so a reader never sees it missing while a new version goes in.
bool LevelStore::KeepInHistory(const std::string& name, const char* suffix, bool& existed, std::string& error) {
    existed = false;
    const int dirFd = HistoryDir(name, error);
    if (dirFd < 0) return false;
    const std::string file = name + ".json";
    bool ok = false;
    for (int attempt = 0; attempt < 100; ++attempt) {
        // The sequence number is drawn again on each attempt, so a name that already exists
        // (EEXIST) leads to a different one on the next pass.
        const std::string kept = Stamp() + "-" + std::to_string(sequence++) + suffix + ".json";
        if (::linkat(rootFd_, file.c_str(), dirFd, kept.c_str(), 0) == 0) {
            existed = true;
            ok = ::fsync(dirFd) == 0 || (error = Errno("fsync history"), false);
            break;
        }
        // There is no current file, as on a first upload. That counts as success with `existed`
        // left false.
        if (errno == ENOENT) {
            ok = true;
            break;
        }
        if (errno != EEXIST) {
            error = Errno("cannot keep the previous version");
            break;
        }
    }
    ::close(dirFd);
    return ok;
}

LevelStore::Result LevelStore::Store(const std::string& name, const std::string& bytes, std::string& error) {
    // For name "board1", process 42 and sequence 7 this is ".tmp-board1-42-7". It lies in the root
    // folder itself, so the later rename stays within one directory.
    const std::string temp = std::string(kTempPrefix) + name + "-" + std::to_string(::getpid()) + "-" +
                             std::to_string(sequence++);
    const int fd = ::openat(rootFd_, temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0) {
        error = Errno("cannot create a temporary file");
        return Result::Failed;
    }
    // Synced before the rename, so the served name does not come to point at data that has not
    // reached the disk. The error text is built before close can change errno.
    const bool written = WriteAll(fd, bytes) && ::fsync(fd) == 0;
    if (!written) error = Errno("cannot write the temporary file");
    ::close(fd);
    if (!written) {
        ::unlinkat(rootFd_, temp.c_str(), 0);
        return Result::Failed;
    }

    // From here the link and the rename must act on the same current file; another upload slipping
    // in between would be replaced without a history entry.
    std::lock_guard lock(swapMutex_);
    bool existed = false;
    if (!KeepInHistory(name, "", existed, error)) {
        ::unlinkat(rootFd_, temp.c_str(), 0);
        return Result::Failed;
    }
    const std::string file = name + ".json";
    if (::renameat(rootFd_, temp.c_str(), rootFd_, file.c_str()) != 0) {
        error = Errno("cannot put the new version in place");
        ::unlinkat(rootFd_, temp.c_str(), 0);
        return Result::Failed;
    }
    ::fsync(rootFd_);
    return Result::Ok;
}

LevelStore::Result LevelStore::Read(const std::string& name, std::string& bytes, std::string& error) const {
    const std::string file = name + ".json";
    // O_NONBLOCK keeps the open from hanging on a named pipe, which the regular-file test below
    // then turns away. A symbolic link fails with ELOOP and is reported as not found.
    const int fd = ::openat(rootFd_, file.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT || errno == ELOOP) return Result::NotFound;
        error = Errno("cannot open");
        return Result::Failed;
    }
    struct stat st{};
    Result result = Result::Ok;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) result = Result::NotFound;
    else if (!ReadAll(fd, bytes)) {
        error = Errno("cannot read");
        result = Result::Failed;
    }
    ::close(fd);
    return result;
}

LevelStore::Result LevelStore::SoftDelete(const std::string& name, std::string& error) {
    std::lock_guard lock(swapMutex_);
    const std::string file = name + ".json";
    struct stat st{};
    // Checked first so that deleting an unknown name does not create an empty history folder for
    // it.
    if (::fstatat(rootFd_, file.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(st.st_mode))
        return Result::NotFound;
    bool existed = false;
    if (!KeepInHistory(name, ".deleted", existed, error)) return Result::Failed;
    if (!existed) return Result::NotFound;
    if (::unlinkat(rootFd_, file.c_str(), 0) != 0) {
        error = Errno("cannot remove");
        return Result::Failed;
    }
    ::fsync(rootFd_);
    return Result::Ok;
}

LevelStore::Result ReadBelow(int dirFd, const std::string& relative, std::string& bytes) {
    std::vector<std::string> segments;
    size_t start = 0;
    // The `<=` lets an empty path or a trailing slash yield an empty last segment, which
    // SafeSegment refuses: "a/" splits into "a" and "". The list therefore has at least one
    // element.
    while (start <= relative.size()) {
        size_t end = relative.find('/', start);
        if (end == std::string::npos) end = relative.size();
        segments.push_back(relative.substr(start, end - start));
        start = end + 1;
    }
    for (const auto& s : segments)
        if (!SafeSegment(s)) return LevelStore::Result::NotFound;

    // Works on a duplicate, so the loop can close each directory as it steps down while the
    // caller's descriptor stays open.
    int fd = ::dup(dirFd);
    for (size_t i = 0; fd >= 0 && i + 1 < segments.size(); ++i) {
        const int next = ::openat(fd, segments[i].c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        ::close(fd);
        fd = next;
    }
    if (fd < 0) return LevelStore::Result::NotFound;
    const int file = ::openat(fd, segments.back().c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    ::close(fd);
    if (file < 0) return LevelStore::Result::NotFound;
    struct stat st{};
    LevelStore::Result result = LevelStore::Result::Ok;
    if (::fstat(file, &st) != 0 || !S_ISREG(st.st_mode)) result = LevelStore::Result::NotFound;
    else if (!ReadAll(file, bytes)) result = LevelStore::Result::Failed;
    ::close(file);
    return result;
}

}  // namespace levelserver
