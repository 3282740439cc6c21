// An SVG document kept as source and rasterised at the size it is drawn, so it stays crisp on
// any screen. A size seen for the first time gets a bucket raster: the scale rounded up to the
// next step of 2^(1/4) (exact at 1x, 2x, 4x). A size asked for again and again (a sprite at rest)
// gets a raster of exactly that size, so drawing it needs no scaling, which is what costs most in
// software. The longer side is capped at 4096 px; the few most recently used rasters are kept.
#pragma once
#include "engine/core/Math.h"
#include "engine/render/Texture.h"

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {

class SvgImage {
public:
    /// Null (logged with `name`) when the bytes are not an SVG document nanosvg can read.
    static std::shared_ptr<SvgImage> FromBytes(std::vector<uint8_t> bytes, std::string name);

    /// Width and height in px at scale 1 (the document's own size).
    Vector2 NaturalSize() const { return natural_; }

    /// A raster covering at least `scale` x the natural size (bucketed, capped). Falls back to
    /// the natural raster when rasterising fails.
    std::shared_ptr<Texture> RasterAt(float scale);
    /// The raster at the document's own size (made on first use: loading reads only the size).
    std::shared_ptr<Texture> Natural() { return NaturalRaster(); }

    /// The bucket scale RasterAt uses for `scale`.
    static float BucketScale(float scale);

    /// The size of the exact raster RasterAt settles on for `scale`; false when the side cap
    /// shrinks it.
    bool ExactSize(float scale, int& w, int& h) const;
    /// Only the `part` (in its pixels) of the exact w x h raster, for a picture drawn larger than
    /// the frame. Null until that part is on disk or has been asked for kSettleRequests times,
    /// so a picture on the move keeps drawing whole (from the exact raster, made here); making
    /// the part lets the whole raster go.
    std::shared_ptr<Texture> RasterPart(int w, int h, SDL_Rect part);
    static constexpr size_t kKeptParts = 2;

    static constexpr int kMaxRasterSide = 4096;
    static constexpr size_t kKeptRasters = 8;
    /// Requests of one exact size before it gets its own raster.
    static constexpr int kSettleRequests = 3;
    /// Stand-in rasters up to this many pixels are kept in the raster cache too.
    static constexpr int64_t kKeptStandInPixels = 256 * 256;

private:
    SvgImage() = default;
    /// The natural-size raster, made on first use.
    const std::shared_ptr<Texture>& NaturalRaster();

    struct Raster {
        int w, h;
        std::shared_ptr<Texture> texture;
        uint64_t lastUse;
        bool standIn = false;  // a bucket raster standing in until a size settles
    };
    /// `keep`: the raster cache stores it (exact sizes; not the bucket stand-ins).
    std::shared_ptr<Texture> RasterOfSize(int w, int h, bool keep = true);
    /// Adds a raster of w x h to the kept few, dropping the least recently used.
    std::shared_ptr<Texture> Keep(int w, int h, std::shared_ptr<Texture> tex);
    static uint64_t Key(int w, int h) { return (uint64_t(uint32_t(w)) << 32) | uint32_t(h); }
    std::vector<uint8_t> bytes_;
    // The raster cache's key of bytes_, worked out when a raster is first wanted: a start builds
    // many pictures it does not draw yet.
    uint64_t CacheKey();
    uint64_t key_ = 0;
    bool keyKnown_ = false;
    std::string name_;
    Vector2 natural_;
    std::shared_ptr<Texture> naturalRaster_;
    std::vector<Raster> rasters_;
    struct Part {
        int w, h;
        SDL_Rect part;
        std::shared_ptr<Texture> texture;
        uint64_t lastUse;
    };
    std::vector<Part> parts_;
    std::unordered_map<uint64_t, int> partRequests_;
    uint64_t useClock_ = 0;
    std::unordered_map<uint64_t, int> requests_;  // exact sizes asked for, and how often
};

} // namespace engine
