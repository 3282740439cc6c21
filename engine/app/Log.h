// The developer log: spdlog to stderr (and a file in the data folder), plus an in-memory copy of
// recent lines that tests and the harness read.
#pragma once
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Log {
public:
    /// Sets up the default logger. `file` may be empty (no log file).
    static void Init(const std::filesystem::path& file, bool quiet);
    /// Lines captured since the last Clear (message text only, newest last; capped).
    static std::vector<std::string> Captured();
    static bool Contains(std::string_view fragment);
    static void Clear();
};

} // namespace engine
