// Shipped assets addressed by path without extension ("JSONText/carrom_json"), resolved under
// one read-only root folder.
#pragma once
#include <filesystem>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

/// A whole file in one read (its size asked first); nullopt when it cannot be opened or read
/// (a missing file, a folder). For the start's many small files: no stream is set up for each.
std::optional<std::string> ReadWholeFile(const std::filesystem::path& file);
std::optional<std::vector<uint8_t>> ReadWholeFileBytes(const std::filesystem::path& file);

class Assets {
public:
    /// Sets the assets folder and drops the text cache.
    static void SetRoot(const std::filesystem::path& assetsDir);
    static const std::filesystem::path& Root();

    /// The file for `assetPath`: the path with each extension of `exts` tried in order (".json"
    /// or "json"), or the path itself when it already ends in one of them. Absolute paths and
    /// paths with ".." components are refused (logged); a missing asset gives nullopt silently.
    static std::optional<std::filesystem::path> Resolve(std::string_view assetPath,
                                                        std::initializer_list<std::string_view> exts);

    /// A text asset (.json, .txt or .xml). Logs an error naming the path when it is missing.
    /// Small texts are cached by path until SetRoot or ClearCache.
    static std::optional<std::string> LoadText(std::string_view assetPath);
    /// The same text without a copy: one shared string while the cache keeps it, so callers
    /// may tell an unchanged text by its address. Null (logged) when missing.
    static std::shared_ptr<const std::string> LoadSharedText(std::string_view assetPath);

    static void ClearCache();
};

} // namespace engine
