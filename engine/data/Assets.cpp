/*
 * Turns relative asset paths into files under one root folder and reads them whole, keeping small
 * texts in memory. A text load looks in the cache first, then resolves the path by trying
 * extensions, reads the file and stores the result as a shared string. The root, the texts and
 * their byte count sit in one State with no lock, so calls that touch it must not overlap between
 * threads. The root starts empty and has to be set before the first load; setting it drops the
 * texts read under the old one.
 */
#include "engine/data/Assets.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <system_error>
#include <unordered_map>

namespace engine {
namespace fs = std::filesystem;

namespace {

template <class Bytes> std::optional<Bytes> ReadWhole(const fs::path& file) {
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    Bytes out;
    struct stat st {};
    // The size is only a first guess: a file that is not regular, or reports 0, leaves the buffer
    // empty and is read wholly through the probe below.
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0) out.resize(size_t(st.st_size));
    size_t got = 0;
    bool ok = true;
    for (;;) {
        // The size asked first is all there normally is; a file that grew is read on.
        if (got == out.size()) {
            char probe[4096];
            const ssize_t n = ::read(fd, probe, sizeof probe);
            if (n < 0 && errno == EINTR) continue;
            // Zero is the end of the file; a negative count is an error, as for a folder, which
            // opens but cannot be read.
            if (n <= 0) {
                ok = n == 0;
                break;
            }
            out.insert(out.end(), probe, probe + n);
            got += size_t(n);
            continue;
        }
        const ssize_t n = ::read(fd, reinterpret_cast<char*>(out.data()) + got, out.size() - got);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            ok = n == 0;
            break;
        }
        got += size_t(n);
    }
    ::close(fd);
    if (!ok) return std::nullopt;
    // A file that shrank after fstat ends with got below the buffer's size; the unread zero tail
    // is cut off here.
    out.resize(got);
    return out;
}

// Texts above this size are read each time rather than kept.
constexpr std::uintmax_t kMaxCachedText = 1u << 20;
constexpr size_t kMaxCacheBytes = 8u << 20;

struct State {
    fs::path root;
    std::unordered_map<std::string, std::shared_ptr<const std::string>> texts;
    size_t cachedBytes = 0;
};

State& St() {
    static State s;
    return s;
}

// Asset paths are relative, '/'-separated and stay inside the root.
bool IsSafeAssetPath(std::string_view p, std::string& why) {
    if (p.empty()) {
        why = "empty path";
        return false;
    }
    if (p.front() == '/' || p.find('\\') != std::string_view::npos ||
        p.find('\0') != std::string_view::npos || (p.size() > 1 && p[1] == ':')) {
        why = "absolute or not a '/'-separated path";
        return false;
    }
    size_t start = 0;
    while (start <= p.size()) {
        size_t end = p.find('/', start);
        if (end == std::string_view::npos) end = p.size();
        // Only a whole part counts, so "a..b" passes and "a/../b" does not.
        if (p.substr(start, end - start) == "..") {
            why = "'..' component";
            return false;
        }
        start = end + 1;
    }
    return true;
}

std::string Dotted(std::string_view ext) {
    if (!ext.empty() && ext.front() == '.') return std::string(ext);
    return "." + std::string(ext);
}

bool IsFile(const fs::path& p) {
    std::error_code ec;
    // The error_code overload does not throw; a file system error counts as no file.
    return fs::is_regular_file(p, ec);
}

} // namespace

std::optional<std::string> ReadWholeFile(const fs::path& file) { return ReadWhole<std::string>(file); }
std::optional<std::vector<uint8_t>> ReadWholeFileBytes(const fs::path& file) { return ReadWhole<std::vector<uint8_t>>(file); }

void Assets::SetRoot(const fs::path& assetsDir) {
    St().root = assetsDir;
    ClearCache();
}

const fs::path& Assets::Root() { return St().root; }

void Assets::ClearCache() {
    St().texts.clear();
    St().cachedBytes = 0;
}

std::optional<fs::path> Assets::Resolve(std::string_view assetPath,
                                        std::initializer_list<std::string_view> exts) {
    std::string why;
    if (!IsSafeAssetPath(assetPath, why)) {
        spdlog::error("Assets: refusing asset path \"{}\": {}", assetPath, why);
        return std::nullopt;
    }
    const fs::path base = St().root / fs::path(assetPath);
    const std::string own = base.extension().string();
    for (std::string_view ext : exts) {
        if (own == Dotted(ext) && IsFile(base)) return base;
    }
    for (std::string_view ext : exts) {
        fs::path candidate = base;
        // Appending keeps dots in the name: "level.1" becomes "level.1.json", where
        // replace_extension would give "level.json".
        candidate += Dotted(ext);
        if (IsFile(candidate)) return candidate;
    }
    return std::nullopt;
}

std::optional<std::string> Assets::LoadText(std::string_view assetPath) {
    auto text = LoadSharedText(assetPath);
    if (!text) return std::nullopt;
    return *text;
}

std::shared_ptr<const std::string> Assets::LoadSharedText(std::string_view assetPath) {
    State& s = St();
    std::string key(assetPath);
    // The key is the path as passed, so "a" and "a.json" are held apart even when they name one
    // file.
    if (auto it = s.texts.find(key); it != s.texts.end()) return it->second;

    auto file = Resolve(assetPath, {".json", ".txt", ".xml"});
    if (!file) {
        spdlog::error("Assets: text asset \"{}\" not found under {}", assetPath, s.root.string());
        return nullptr;
    }
    auto read = ReadWholeFile(*file);
    if (!read) {
        spdlog::error("Assets: cannot read text asset \"{}\" ({})", assetPath, file->string());
        return nullptr;
    }
    auto text = std::make_shared<const std::string>(std::move(*read));
    if (text->size() <= kMaxCachedText) {
        // Clearing only drops the cache's own references; strings that callers hold live on. With
        // texts of at most 1 MiB and a bound of 8 MiB, the new one fits after a clear.
        if (s.cachedBytes + text->size() > kMaxCacheBytes) ClearCache();
        s.cachedBytes += text->size();
        s.texts.emplace(std::move(key), text);
    }
    return text;
}

} // namespace engine
