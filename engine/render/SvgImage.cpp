#include "engine/render/SvgImage.h"

#include <SDL_image.h>
#include <spdlog/spdlog.h>

#include <cmath>

namespace engine {

namespace {

int BucketOf(float scale) {
    // The small epsilon keeps exact powers (1, 2, 4) in their own bucket despite rounding.
    return int(std::ceil(4.0 * std::log2(double(scale)) - 1e-4));
}

SurfacePtr Rasterise(const std::vector<uint8_t>& bytes, int w, int h) {
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), int(bytes.size()));
    if (!rw) return nullptr;
    SurfacePtr s(w > 0 ? IMG_LoadSizedSVG_RW(rw, w, h) : IMG_LoadSVG_RW(rw));
    SDL_RWclose(rw);
    return s;
}

} // namespace

float SvgImage::BucketScale(float scale) {
    if (!(scale > 0)) return 1.f;
    return float(std::exp2(BucketOf(scale) / 4.0));
}

std::shared_ptr<SvgImage> SvgImage::FromBytes(std::vector<uint8_t> bytes, std::string name) {
    SurfacePtr natural;
    if (!bytes.empty()) natural = Rasterise(bytes, 0, 0);
    if (!natural || natural->w <= 0 || natural->h <= 0) {
        spdlog::error("Sprite: cannot read SVG {}: {}", name, natural ? "empty size" : IMG_GetError());
        return nullptr;
    }
    auto img = std::shared_ptr<SvgImage>(new SvgImage());
    img->natural_ = {float(natural->w), float(natural->h)};
    img->naturalRaster_ = Texture::FromSurface(std::move(natural));
    if (!img->naturalRaster_) return nullptr;
    img->bytes_ = std::move(bytes);
    img->name_ = std::move(name);
    return img;
}

std::shared_ptr<Texture> SvgImage::RasterAt(float scale) {
    if (!(scale > 0) || !std::isfinite(scale)) return naturalRaster_;
    int bucket = BucketOf(scale);
    if (bucket == 0) return naturalRaster_;
    ++useClock_;
    for (auto& r : rasters_) {
        if (r.bucket == bucket) {
            r.lastUse = useClock_;
            return r.texture;
        }
    }
    double s = std::exp2(bucket / 4.0);
    double w = std::ceil(natural_.x * s), h = std::ceil(natural_.y * s);
    double longer = std::max(w, h);
    if (longer > kMaxRasterSide) {
        w = std::floor(w * kMaxRasterSide / longer);
        h = std::floor(h * kMaxRasterSide / longer);
    }
    int iw = std::max(1, int(w)), ih = std::max(1, int(h));
    // A bucket already capped to the same raster is shared rather than rasterised again.
    for (auto& r : rasters_) {
        if (r.texture->Width() == iw && r.texture->Height() == ih) {
            r.lastUse = useClock_;
            return r.texture;
        }
    }
    auto tex = Texture::FromSurface(Rasterise(bytes_, iw, ih));
    if (!tex) {
        spdlog::error("Sprite: rasterising SVG {} at {}x{} failed: {}", name_, iw, ih, IMG_GetError());
        return naturalRaster_;
    }
    if (rasters_.size() >= kKeptBuckets) {
        auto oldest = std::min_element(rasters_.begin(), rasters_.end(),
                                       [](const Raster& a, const Raster& b) { return a.lastUse < b.lastUse; });
        *oldest = {bucket, tex, useClock_};
    } else {
        rasters_.push_back({bucket, tex, useClock_});
    }
    return tex;
}

} // namespace engine
