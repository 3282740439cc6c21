// Rasterised SVG pictures kept on disk, keyed by the picture's content, the rasteriser's version
// and the raster size, so a start of the game copies its pictures from a file instead of
// rasterising them again. Read-only folders (the set baked at build time beside the binary) are
// searched first, then the writable folder in the data folder, which new rasters are added to
// and which is kept under a size cap by dropping the least recently written files.
#pragma once
#include "engine/render/Texture.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <vector>

namespace engine {

class RasterCache {
public:
    /// Where rasters are looked for and written. An empty writable folder writes nothing; no
    /// folders at all turn the cache off (the default).
    static void SetFolders(std::filesystem::path writable, std::vector<std::filesystem::path> readOnly = {});
    static void Reset() { SetFolders({}, {}); }

    /// The key of a picture's content (and the rasteriser's version).
    static uint64_t ContentKey(const std::vector<uint8_t>& svg);

    /// The stored raster of that content at exactly w x h, or null when none is stored or the
    /// file is damaged (then it is removed when writable). With `part`, only that rectangle of
    /// the w x h raster (a picture drawn larger than the screen keeps only what shows).
    static std::shared_ptr<Texture> Find(uint64_t contentKey, int w, int h, const SDL_Rect* part = nullptr);
    /// Keeps a raster, or the `part` of a w x h raster that `raster` holds; failures are logged
    /// once and otherwise ignored (the cache is only a speed-up).
    static void Store(uint64_t contentKey, const SDL_Surface& raster);
    static void Store(uint64_t contentKey, const SDL_Surface& raster, int w, int h, const SDL_Rect& part);
    /// Removes the stored w x h raster from the writable folder (a part of it replaces it).
    static void Drop(uint64_t contentKey, int w, int h);

    /// The writable folder is kept under this many bytes.
    static constexpr uintmax_t kMaxBytes = 96u << 20;
    /// Rasters smaller than this many pixels are quicker to rasterise than to read.
    static constexpr int kMinPixels = 32 * 32;

private:
    static void StoreFile(uint64_t contentKey, const SDL_Surface& raster, int fullW, int fullH, const SDL_Rect* part);
};

} // namespace engine
