/*
 * Saves raw pixels under a name made of content key, full size and optional part, and reads them
 * back only when header and length agree. Find and StoreFile both name files through FileFor, so a
 * raster is found again only with the same key, full size and part. The shared State holds the
 * folders and a running byte total of the writable one, which MakeRoom checks before each write.
 */
#include "engine/render/RasterCache.h"

#include "engine/render/CacheFile.h"

#include <SDL_image.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <system_error>

namespace engine {
namespace fs = std::filesystem;

namespace {

// File: magic, width, height (little-endian 32-bit), then rows of ARGB8888 pixels, no padding.
constexpr char kMagic[4] = {'C', 'R', 'R', '1'};
// Four bytes each for the magic, the width and the height.
constexpr size_t kHeader = 12;

struct State {
    fs::path writable;
    std::vector<fs::path> readOnly;
    bool sized = false;       // the writable folder's size has been read
    uintmax_t bytes = 0;      // its size so far
    bool warned = false;
};

State& St() {
    static State s;
    return s;
}

// `w` and `h` are the full raster's size even for a part. Key 0xab at 200x100 gives
// "00000000000000ab-200x100.raster"; its 100x100 part at x 50, y 0 gives
// "00000000000000ab-200x100-50,0,100x100.raster". The same rectangle of another full size thus
// gets its own file.
fs::path FileFor(const fs::path& dir, uint64_t key, int w, int h, const SDL_Rect* part = nullptr) {
    char name[96];
    if (part)
        std::snprintf(name, sizeof name, "%016llx-%dx%d-%d,%d,%dx%d.raster", static_cast<unsigned long long>(key), w, h,
                      part->x, part->y, part->w, part->h);
    else
        std::snprintf(name, sizeof name, "%016llx-%dx%d.raster", static_cast<unsigned long long>(key), w, h);
    return dir / name;
}

// Read straight into the picture's own memory: no copy of a raster is made on the way.
std::shared_ptr<Texture> ReadRaster(const fs::path& file, int w, int h) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return nullptr;
    char header[kHeader];
    if (!in.read(header, kHeader) || std::memcmp(header, kMagic, 4) != 0) return nullptr;
    uint32_t fw = 0, fh = 0;
    std::memcpy(&fw, header + 4, 4);
    std::memcpy(&fh, header + 8, 4);
    // Checked before a texture is made. Widening to 64 bits keeps a huge stored value from
    // matching a negative int.
    if (int64_t(fw) != w || int64_t(fh) != h) return nullptr;
    return Texture::Make(w, h, true, [&](SDL_Surface* s) {
        const size_t row = size_t(w) * 4;
        auto* pixels = static_cast<char*>(s->pixels);
        // The file has no row padding but a surface may have some. Only when the pitch equals the
        // row length can all rows be read at once.
        if (size_t(s->pitch) == row) {
            if (!in.read(pixels, std::streamsize(row * size_t(h)))) return false;
        } else {
            for (int y = 0; y < h; ++y)
                if (!in.read(pixels + size_t(y) * size_t(s->pitch), std::streamsize(row))) return false;
        }
        // Exactly the pixels and nothing after them, or the file is not one of ours.
        return in.peek() == std::char_traits<char>::eof();
    });
}

// Drops the oldest files until the folder is under the cap with room for `incoming` more bytes.
void MakeRoom(State& st, uintmax_t incoming) {
    std::error_code ec;
    // The folder is listed once after SetFolders; later calls rely on the running total.
    if (!st.sized) {
        st.sized = true;
        st.bytes = 0;
        for (const auto& e : fs::directory_iterator(st.writable, ec))
            if (e.is_regular_file(ec)) st.bytes += e.file_size(ec);
    }
    // The cap is 96 MiB: with 95 stored and 2 incoming, the oldest files go until at most 46
    // remain, which with the new one makes 48.
    if (st.bytes + incoming <= RasterCache::kMaxBytes) return;
    struct Entry {
        fs::path path;
        fs::file_time_type time;
        uintmax_t size;
    };
    std::vector<Entry> files;
    for (const auto& e : fs::directory_iterator(st.writable, ec))
        if (e.is_regular_file(ec)) files.push_back({e.path(), e.last_write_time(ec), e.file_size(ec)});
    std::sort(files.begin(), files.end(), [](const Entry& a, const Entry& b) { return a.time < b.time; });
    // Counted afresh from this listing, replacing the running total.
    st.bytes = 0;
    for (const auto& f : files) st.bytes += f.size;
    for (const auto& f : files) {
        if (st.bytes + incoming <= RasterCache::kMaxBytes / 2) break;  // halve it, so this is rare
        // Only files really removed are deducted, and the min keeps the unsigned total from
        // wrapping below zero.
        if (fs::remove(f.path, ec)) st.bytes -= std::min(st.bytes, f.size);
    }
}

} // namespace

void RasterCache::SetFolders(fs::path writable, std::vector<fs::path> readOnly) {
    State& st = St();
    // A full reset, so the new folder is measured again and may log its own warning.
    st = State{};
    st.writable = std::move(writable);
    st.readOnly = std::move(readOnly);
}

// The version is part of the hash, so after a library change the same document gets another key
// and older rasters are no longer matched.
uint64_t RasterCache::ContentKey(const std::vector<uint8_t>& svg) {
    // FNV-1a over the rasteriser's version and the document.
    uint64_t h = 1469598103934665603ull;
    auto mix = [&](uint8_t b) { h = (h ^ b) * 1099511628211ull; };
    // The version built against: asking the library would load it, which a start whose
    // pictures are all stored never needs.
    mix(SDL_IMAGE_MAJOR_VERSION), mix(SDL_IMAGE_MINOR_VERSION), mix(SDL_IMAGE_PATCHLEVEL);
    for (uint8_t b : svg) mix(b);
    return h;
}

std::shared_ptr<Texture> RasterCache::Find(uint64_t contentKey, int w, int h, const SDL_Rect* part) {
    State& st = St();
    // The file holds the part's pixels only.
    const int pw = part ? part->w : w, ph = part ? part->h : h;
    // Multiplied in 64 bits so large sizes do not overflow. A 40x25 picture has 1000 pixels, under
    // the 1024 minimum; StoreFile applies the same limit, so such a file is not written either.
    if (pw * int64_t(ph) < kMinPixels) return nullptr;
    for (const auto& dir : st.readOnly)
        if (auto s = ReadRaster(FileFor(dir, contentKey, w, h, part), pw, ph)) return s;
    if (st.writable.empty()) return nullptr;
    const fs::path file = FileFor(st.writable, contentKey, w, h, part);
    std::error_code ec;
    // Tested first so that a raster not stored yet is not reported as damaged.
    if (!fs::exists(file, ec)) return nullptr;
    if (auto s = ReadRaster(file, pw, ph)) return s;
    spdlog::warn("RasterCache: {} is damaged; it is made again", file.string());
    fs::remove(file, ec);
    return nullptr;
}

// Goes by the full raster's name only; stored parts of the same raster stay.
void RasterCache::Drop(uint64_t contentKey, int w, int h) {
    State& st = St();
    if (st.writable.empty()) return;
    const fs::path file = FileFor(st.writable, contentKey, w, h);
    std::error_code ec;
    // Read before the removal, as the size is needed afterwards for the total. A missing file sets
    // `ec` and nothing changes.
    const uintmax_t size = fs::file_size(file, ec);
    if (!ec && fs::remove(file, ec)) st.bytes -= std::min(st.bytes, size);
}

void RasterCache::Store(uint64_t contentKey, const SDL_Surface& raster) {
    StoreFile(contentKey, raster, raster.w, raster.h, nullptr);
}

void RasterCache::Store(uint64_t contentKey, const SDL_Surface& raster, int w, int h, const SDL_Rect& part) {
    // The header records the surface's own size and Find expects the part's, so a mismatched file
    // could not be read back.
    if (raster.w != part.w || raster.h != part.h) return;
    StoreFile(contentKey, raster, w, h, &part);
}

void RasterCache::StoreFile(uint64_t contentKey, const SDL_Surface& raster, int fullW, int fullH, const SDL_Rect* part) {
    State& st = St();
    // Pixels are written as they lie in memory and read straight into a texture, so other formats
    // are refused.
    if (st.writable.empty() || raster.format->format != Texture::kFormat) return;
    const int w = raster.w, h = raster.h;
    if (w * int64_t(h) < kMinPixels) return;
    std::error_code ec;
    fs::create_directories(st.writable, ec);
    const uintmax_t size = kHeader + uintmax_t(w) * uintmax_t(h) * 4;
    // Must come before the write: a first listing then counts the folder without the new file,
    // whose size is added at the end.
    MakeRoom(st, size);
    const bool written = WriteCacheFile(FileFor(st.writable, contentKey, fullW, fullH, part), [&](std::ostream& out) {
        char header[kHeader];
        std::memcpy(header, kMagic, 4);
        const uint32_t fw = uint32_t(w), fh = uint32_t(h);
        std::memcpy(header + 4, &fw, 4);
        std::memcpy(header + 8, &fh, 4);
        out.write(header, kHeader);
        const auto* pixels = static_cast<const char*>(raster.pixels);
        // Row by row, leaving out the pitch's padding; stops early once the stream fails.
        for (int y = 0; y < h && out; ++y)
            out.write(pixels + size_t(y) * size_t(raster.pitch), std::streamsize(size_t(w) * 4));
    });
    if (!written) {
        if (!st.warned) spdlog::warn("RasterCache: cannot write into {}; pictures are rasterised each start", st.writable.string());
        st.warned = true;
        return;
    }
    st.bytes += size;
}

} // namespace engine
