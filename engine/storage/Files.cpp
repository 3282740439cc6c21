/*
 * Turns caller-supplied relative paths into paths under one process-wide root, then reads, writes,
 * lists or deletes what they name. The operations that take a relative path go through Resolve
 * first and give up with false, nothing or an empty list when it refuses, so the path rules live
 * in one place. Both readers share ReadAll and both writers share WriteAtomically. The root is a
 * static without a lock and starts empty, so SetDataRoot has to run before anything else here.
 */
#include "engine/storage/Files.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <system_error>
#if !defined(_WIN32)
#include <unistd.h>
#endif

namespace fs = std::filesystem;

namespace engine {

namespace {

fs::path& Root() {
    static fs::path root;
    return root;
}

bool WriteAtomically(const fs::path& target, const void* data, size_t size) {
    std::error_code ec;
    // The error is not checked here: a folder that could not be made shows up as the failed open
    // below.
    fs::create_directories(target.parent_path(), ec);
    fs::path temp = target;
    // Appended to the whole name, so "a/b.json" gives "a/b.json.tmp" in the same folder, which
    // keeps the rename within one filesystem.
    temp += ".tmp";
    std::FILE* f = std::fopen(temp.c_str(), "wb");
    if (!f) {
        spdlog::error("Files: cannot write {}", temp.string());
        return false;
    }
    // Empty content skips fwrite, as its data pointer may be null, and still produces an empty
    // file.
    bool ok = size == 0 || std::fwrite(data, 1, size, f) == size;
    // Each call stands before "&& ok" so that it runs even after an earlier failure; fclose must,
    // to release the handle. The flush comes before fsync, which sees only what has left the stdio
    // buffer.
    ok = std::fflush(f) == 0 && ok;
#if !defined(_WIN32)
    ok = ::fsync(::fileno(f)) == 0 && ok;
#endif
    ok = std::fclose(f) == 0 && ok;
    if (ok) {
        fs::rename(temp, target, ec);
        ok = !ec;
    }
    if (!ok) {
        spdlog::error("Files: writing {} failed{}", target.string(), ec ? ": " + ec.message() : "");
        fs::remove(temp, ec);
    }
    return ok;
}

// A missing file gives nothing without a log line, while an empty one gives an empty value.
template <typename Out> std::optional<Out> ReadAll(std::string_view relative) {
    auto path = Files::Resolve(relative);
    if (!path) return std::nullopt;
    std::error_code ec;
    if (!fs::is_regular_file(*path, ec)) return std::nullopt;
    std::ifstream in(*path, std::ios::binary);
    if (!in) {
        spdlog::error("Files: cannot read {}", path->string());
        return std::nullopt;
    }
    Out out;
    in.seekg(0, std::ios::end);
    auto size = in.tellg();
    in.seekg(0, std::ios::beg);
    if (size > 0) {
        out.resize(static_cast<size_t>(size));
        in.read(reinterpret_cast<char*>(out.data()), size);
        // A short read sets the fail bit, so a file that shrank after being measured is not
        // returned in part.
        if (!in) {
            spdlog::error("Files: reading {} failed", path->string());
            return std::nullopt;
        }
    }
    return out;
}

} // namespace

void Files::SetDataRoot(const fs::path& root) { Root() = root; }

const fs::path& Files::DataRoot() { return Root(); }

std::optional<fs::path> Files::Resolve(std::string_view relative) {
    if (Root().empty()) {
        spdlog::error("Files: no data folder set (asked for '{}')", relative);
        return std::nullopt;
    }
    // C file calls stop at the first NUL, so "a\0b" would open "a".
    if (relative.find('\0') != std::string_view::npos) {
        spdlog::error("Files: refused a path with a NUL byte");
        return std::nullopt;
    }
    fs::path rel(relative);
    // Joining with operator/ drops the left side when the right one is absolute, which would
    // discard the root.
    if (rel.has_root_path()) {
        spdlog::error("Files: refused absolute path '{}'", relative);
        return std::nullopt;
    }
    // Whole components are compared: "a..b" passes, but "a/../b" is refused although it stays
    // inside.
    for (const fs::path& part : rel) {
        if (part == "..") {
            spdlog::error("Files: refused path leaving the data folder '{}'", relative);
            return std::nullopt;
        }
    }
    return (Root() / rel).lexically_normal();
}

bool Files::Exists(std::string_view relative) {
    auto path = Resolve(relative);
    std::error_code ec;
    return path && fs::exists(*path, ec);
}

std::optional<std::string> Files::ReadText(std::string_view relative) { return ReadAll<std::string>(relative); }

std::optional<std::vector<uint8_t>> Files::ReadBytes(std::string_view relative) {
    return ReadAll<std::vector<uint8_t>>(relative);
}

bool Files::WriteText(std::string_view relative, std::string_view content) {
    auto path = Resolve(relative);
    return path && WriteAtomically(*path, content.data(), content.size());
}

bool Files::WriteBytes(std::string_view relative, const std::vector<uint8_t>& content) {
    auto path = Resolve(relative);
    return path && WriteAtomically(*path, content.data(), content.size());
}

bool Files::CreateDirectory(std::string_view relative) {
    auto path = Resolve(relative);
    if (!path) return false;
    std::error_code ec;
    fs::create_directories(*path, ec);
    // The folder's presence decides, since create_directories also returns false when it already
    // existed.
    if (fs::is_directory(*path, ec)) return true;
    spdlog::error("Files: cannot create folder {}", path->string());
    return false;
}

std::vector<std::string> Files::ListDirectory(std::string_view relative) {
    std::vector<std::string> names;
    auto path = Resolve(relative);
    if (!path) return names;
    std::error_code ec;
    // The error_code forms keep a missing folder from throwing; an error midway ends the loop with
    // the names found so far.
    for (fs::directory_iterator it(*path, ec), end; !ec && it != end; it.increment(ec))
        names.push_back(it->path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

bool Files::DeleteDirectory(std::string_view relative) {
    auto path = Resolve(relative);
    if (!path) return false;
    // Normalising first makes spellings such as "./." count as the root too.
    fs::path norm = fs::path(relative).lexically_normal();
    if (norm.empty() || norm == "." || norm == "./") {
        spdlog::error("Files: refused to delete the data folder itself");
        return false;
    }
    std::error_code ec;
    if (!fs::is_directory(*path, ec)) return false;
    fs::remove_all(*path, ec);
    // A failure can leave the folder partly emptied.
    if (ec) spdlog::error("Files: deleting folder {} failed: {}", path->string(), ec.message());
    return !ec;
}

bool Files::DeleteFile(std::string_view relative) {
    auto path = Resolve(relative);
    if (!path) return false;
    std::error_code ec;
    // symlink_status looks at the link itself, so a link is removed rather than its target, and a
    // real folder is refused even when empty.
    if (!fs::is_regular_file(fs::symlink_status(*path, ec)) && !fs::is_symlink(fs::symlink_status(*path, ec)))
        return false;
    bool removed = fs::remove(*path, ec);
    if (ec) spdlog::error("Files: deleting {} failed: {}", path->string(), ec.message());
    return removed && !ec;
}

} // namespace engine
