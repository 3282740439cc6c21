// An SVG document kept as source and rasterised at the size it is drawn, so it stays crisp on
// any screen. Rasters are cached per size bucket: scales round up to the next step of 2^(1/4)
// (exact at 1x, 2x, 4x), the longer side is capped at 4096 px, and the few most recently used
// buckets are kept.
#pragma once
#include "engine/core/Math.h"
#include "engine/render/Texture.h"

#include <cstdint>
#include <memory>
#include <string>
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

    /// The bucket scale RasterAt uses for `scale`.
    static float BucketScale(float scale);

    static constexpr int kMaxRasterSide = 4096;
    static constexpr size_t kKeptBuckets = 6;

private:
    SvgImage() = default;

    struct Raster {
        int bucket;
        std::shared_ptr<Texture> texture;
        uint64_t lastUse;
    };
    std::vector<uint8_t> bytes_;
    std::string name_;
    Vector2 natural_;
    std::shared_ptr<Texture> naturalRaster_;
    std::vector<Raster> rasters_;
    uint64_t useClock_ = 0;
};

} // namespace engine
