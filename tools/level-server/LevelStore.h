// The levels folder: one file <name>.json per author, replaced atomically, with every replaced or
// deleted version kept under history/<name>/. All access goes through a directory descriptor and
// refuses symbolic links, so no request can reach outside the folder.
#pragma once
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>

namespace levelserver {

class LevelStore {
public:
    enum class Result { Ok, NotFound, Failed };

    LevelStore() = default;
    ~LevelStore();
    LevelStore(const LevelStore&) = delete;
    LevelStore& operator=(const LevelStore&) = delete;

    /// Creates the folder and its history folder when missing, opens them and removes temporary
    /// files a killed run left behind. False with `error` set on failure.
    bool Open(const std::filesystem::path& root, std::string& error);

    /// `name` must already satisfy the upload name rule.
    Result Store(const std::string& name, const std::string& bytes, std::string& error);
    Result Read(const std::string& name, std::string& bytes, std::string& error) const;
    Result SoftDelete(const std::string& name, std::string& error);

private:
    int HistoryDir(const std::string& name, std::string& error);
    bool KeepInHistory(const std::string& name, const char* suffix, bool& existed, std::string& error);

    int rootFd_ = -1;
    int historyFd_ = -1;
    // Held only for the link-and-rename swap, so concurrent uploads of one name each keep their
    // predecessor in history; the writing and syncing happen outside it.
    std::mutex swapMutex_;
};

/// Reads a regular file below `dirFd` along `relative` ("a/b/c.png"), refusing symbolic links at
/// every step, empty, "." and ".." segments, hidden names and control bytes.
LevelStore::Result ReadBelow(int dirFd, const std::string& relative, std::string& bytes);

}  // namespace levelserver
