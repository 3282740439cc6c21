// Files inside the app's writable data folder. Every path is relative to the data root; absolute
// paths and ".." are refused, so nothing here reads or writes outside that folder.
#pragma once
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Files {
public:
    /// The app sets it at start-up (the data folder); tests point it at a temporary folder.
    static void SetDataRoot(const std::filesystem::path& root);
    static const std::filesystem::path& DataRoot();

    /// DataRoot() / relative, or nothing (logged) when the path is absolute, contains "..", or no
    /// root is set. "" and "." name the root itself.
    static std::optional<std::filesystem::path> Resolve(std::string_view relative);

    static bool Exists(std::string_view relative);
    static std::optional<std::string> ReadText(std::string_view relative);
    static std::optional<std::vector<uint8_t>> ReadBytes(std::string_view relative);
    /// Atomic: written to a temporary file beside the target, synced, then renamed over it, so a
    /// crash leaves either the old or the new content. Missing parent folders are created.
    static bool WriteText(std::string_view relative, std::string_view content);
    static bool WriteBytes(std::string_view relative, const std::vector<uint8_t>& content);
    /// Creates the folder and any missing parents; true when it exists afterwards.
    static bool CreateDirectory(std::string_view relative);
    /// Names of the entries (files and folders) in the folder, sorted; empty when it is missing.
    static std::vector<std::string> ListDirectory(std::string_view relative);
    /// Deletes the folder with its contents. The data root itself cannot be deleted.
    static bool DeleteDirectory(std::string_view relative);
    static bool DeleteFile(std::string_view relative);
};

} // namespace engine
