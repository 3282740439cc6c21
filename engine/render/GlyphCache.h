// Fonts' rendered glyphs and metrics kept on disk, so a start of the game draws its text from a
// file instead of loading and hinting every glyph again. One file per face content, library
// versions, pixel size and boldness. Like the raster cache: read-only folders (the set baked at
// build time beside the binary) are searched after the writable one in the data folder, which
// new glyphs are written to (a superset of what was read).
#pragma once
#include <cstdint>
#include <filesystem>
#include <optional>
#include <vector>

namespace engine {

class GlyphCache {
public:
    /// Where files are looked for and written. No folders at all turn the cache off (the default).
    static void SetFolders(std::filesystem::path writable, std::vector<std::filesystem::path> readOnly = {});
    static void Reset() { SetFolders({}, {}); }
    static bool Enabled();

    /// The key of a face file's content and of the libraries that render it; nullopt when the
    /// file cannot be read. Remembered per path for the process.
    static std::optional<uint64_t> KeyOf(const std::filesystem::path& fontFile);

    /// The stored bytes for that face at that size, the writable folder first; empty when none.
    static std::vector<uint8_t> Read(uint64_t key, int pixelSize, bool bold);
    /// Replaces the stored bytes (whole files only); failures are logged once and ignored.
    static void Write(uint64_t key, int pixelSize, bool bold, const std::vector<uint8_t>& bytes);
    /// A stored file that turned out damaged: removed from the writable folder, so it is made again.
    static void Discard(uint64_t key, int pixelSize, bool bold);
};

} // namespace engine
