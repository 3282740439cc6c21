// Rasterised SVG pictures kept on disk, keyed by the picture's content, the rasteriser's version
// and the raster size, so a start of the game copies its pictures from a file instead of
// rasterising them again. Read-only folders (the set baked at build time beside the binary) are
// searched first, then the writable folder in the data folder, which new rasters are added to
// and which is kept under a size cap by dropping the least recently written files.
#pragma once
#include "engine/render/Texture.h"

#include <cstdint>
#include <filesystem>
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
    /// file is damaged (then it is removed when writable).
    static SurfacePtr Find(uint64_t contentKey, int w, int h);
    /// Keeps a raster; failures are logged once and otherwise ignored (the cache is only a speed-up).
    static void Store(uint64_t contentKey, const SDL_Surface& raster);

    /// The writable folder is kept under this many bytes.
    static constexpr uintmax_t kMaxBytes = 96u << 20;
    /// Rasters smaller than this many pixels are quicker to rasterise than to read.
    static constexpr int kMinPixels = 32 * 32;
};

} // namespace engine
