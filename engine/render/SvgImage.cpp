#include "engine/render/SvgImage.h"

#include "engine/render/RasterCache.h"

#include <SDL_image.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <string>

namespace engine {

namespace {

int BucketOf(float scale) {
    // The small epsilon keeps exact powers (1, 2, 4) in their own bucket despite rounding.
    return int(std::ceil(4.0 * std::log2(double(scale)) - 1e-4));
}

// The document's own size from the root element's width and height (plain numbers or px),
// so loading a picture need not rasterise it. Anything else is left to the rasteriser.
std::optional<Vector2> DeclaredSize(const std::vector<uint8_t>& bytes) {
    std::string head(bytes.begin(), bytes.begin() + std::min<size_t>(bytes.size(), 2048));
    size_t at = head.find("<svg");
    if (at == std::string::npos) return std::nullopt;
    size_t end = head.find('>', at);
    if (end == std::string::npos) return std::nullopt;
    std::string tag = head.substr(at, end - at);
    auto attr = [&](const char* name) -> float {
        std::string key = std::string(" ") + name + "=\"";
        size_t p = tag.find(key);
        if (p == std::string::npos) return -1;
        p += key.size();
        size_t q = tag.find('"', p);
        if (q == std::string::npos) return -1;
        std::string v = tag.substr(p, q - p);
        if (v.size() > 2 && v.compare(v.size() - 2, 2, "px") == 0) v.resize(v.size() - 2);
        char* stop = nullptr;
        float f = std::strtof(v.c_str(), &stop);
        return stop && *stop == 0 && f > 0 ? f : -1;
    };
    float w = attr("width"), h = attr("height");
    if (w <= 0 || h <= 0) return std::nullopt;
    // The rasteriser rounds the document size to whole pixels.
    return Vector2{std::round(w), std::round(h)};
}

// A raster of w x h (the document's own size when w is 0), from the raster cache when it has
// one; a new raster is stored there in the texture layout when `keep` is set.
SurfacePtr Rasterise(const std::vector<uint8_t>& bytes, uint64_t key, int w, int h, bool keep = true) {
    if (w > 0)
        if (SurfacePtr cached = RasterCache::Find(key, w, h)) return cached;
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), int(bytes.size()));
    if (!rw) return nullptr;
    // The library's own check, before its parser sees the document (see SvgImage::FromBytes).
    if (!IMG_isSVG(rw)) {
        SDL_RWclose(rw);
        SDL_SetError("not an SVG document");
        return nullptr;
    }
    SurfacePtr s(w > 0 ? IMG_LoadSizedSVG_RW(rw, w, h) : IMG_LoadSVG_RW(rw));
    SDL_RWclose(rw);
    if (s && keep && w > 0 && s->w == w && s->h == h) {
        if (s->format->format != Texture::kFormat) s.reset(SDL_ConvertSurfaceFormat(s.get(), Texture::kFormat, 0));
        if (s) RasterCache::Store(key, *s);
    }
    return s;
}

} // namespace

float SvgImage::BucketScale(float scale) {
    if (!(scale > 0)) return 1.f;
    return float(std::exp2(BucketOf(scale) / 4.0));
}

std::shared_ptr<SvgImage> SvgImage::FromBytes(std::vector<uint8_t> bytes, std::string name) {
    // SDL_image leaks the parsed document when it cannot size it, so plain junk is turned away
    // before it gets there: here by an "<svg" tag in the opening text (without loading the
    // library, which a start whose pictures are all stored never needs), and by the library's
    // own check before it rasterises.
    const size_t head = std::min<size_t>(bytes.size(), 4095);
    const auto end = std::find(bytes.begin(), bytes.begin() + std::ptrdiff_t(head), uint8_t(0));
    static constexpr std::string_view kTag = "<svg";
    bool looksSvg = std::search(bytes.begin(), end, kTag.begin(), kTag.end()) != end;
    if (!looksSvg) {
        spdlog::error("Sprite: {} is not an SVG document", name);
        return nullptr;
    }
    auto img = std::shared_ptr<SvgImage>(new SvgImage());
    img->key_ = RasterCache::ContentKey(bytes);
    if (auto size = DeclaredSize(bytes)) {
        img->natural_ = *size;
    } else {
        SurfacePtr natural = Rasterise(bytes, img->key_, 0, 0);
        if (!natural || natural->w <= 0 || natural->h <= 0) {
            spdlog::error("Sprite: cannot read SVG {}: {}", name, natural ? "empty size" : IMG_GetError());
            return nullptr;
        }
        img->natural_ = {float(natural->w), float(natural->h)};
        img->naturalRaster_ = Texture::FromSurface(std::move(natural));
        if (!img->naturalRaster_) return nullptr;
    }
    img->bytes_ = std::move(bytes);
    img->name_ = std::move(name);
    return img;
}

const std::shared_ptr<Texture>& SvgImage::NaturalRaster() {
    if (!naturalRaster_) {
        int w = std::max(1, int(natural_.x)), h = std::max(1, int(natural_.y));
        naturalRaster_ = Texture::FromSurface(Rasterise(bytes_, key_, w, h));
        if (!naturalRaster_) spdlog::error("Sprite: cannot rasterise SVG {}: {}", name_, IMG_GetError());
    }
    return naturalRaster_;
}

std::shared_ptr<Texture> SvgImage::RasterAt(float scale) {
    if (!(scale > 0) || !std::isfinite(scale)) return NaturalRaster();
    ++useClock_;
    auto fit = [&](double w, double h) {
        double longer = std::max(w, h);
        if (longer > kMaxRasterSide) w = std::floor(w * kMaxRasterSide / longer), h = std::floor(h * kMaxRasterSide / longer);
        return std::pair{std::max(1, int(w)), std::max(1, int(h))};
    };
    auto [ew, eh] = fit(std::round(natural_.x * double(scale)), std::round(natural_.y * double(scale)));
    if (ew == int(natural_.x) && eh == int(natural_.y)) return NaturalRaster();
    for (auto& r : rasters_) {
        if (r.w == ew && r.h == eh) {
            r.lastUse = useClock_;
            return r.texture;
        }
    }
    if (requests_.size() > 64) requests_.clear();
    int& asked = ++requests_[Key(ew, eh)];
    if (asked >= kSettleRequests) return RasterOfSize(ew, eh);
    // A size met before (another start) is on disk: exact from the first frame.
    if (asked == 1)
        if (SurfacePtr stored = RasterCache::Find(key_, ew, eh)) return Keep(ew, eh, Texture::FromSurface(std::move(stored)));

    int bucket = BucketOf(scale);
    if (bucket == 0) return NaturalRaster();
    double s = std::exp2(bucket / 4.0);
    auto [bw, bh] = fit(std::ceil(natural_.x * s), std::ceil(natural_.y * s));
    // A stand-in until the size settles: a large one is not worth keeping on disk (the exact
    // raster will be), a small one is, for a sprite that is always on the move.
    return RasterOfSize(bw, bh, int64_t(bw) * bh <= kKeptStandInPixels);
}

std::shared_ptr<Texture> SvgImage::RasterOfSize(int w, int h, bool keep) {
    for (auto& r : rasters_) {
        if (r.w == w && r.h == h) {
            r.lastUse = useClock_;
            return r.texture;
        }
    }
    auto tex = Texture::FromSurface(Rasterise(bytes_, key_, w, h, keep));
    if (!tex) {
        spdlog::error("Sprite: rasterising SVG {} at {}x{} failed: {}", name_, w, h, IMG_GetError());
        return NaturalRaster();
    }
    return Keep(w, h, std::move(tex));
}

std::shared_ptr<Texture> SvgImage::Keep(int w, int h, std::shared_ptr<Texture> tex) {
    if (!tex) return NaturalRaster();
    Raster entry{w, h, tex, useClock_};
    if (rasters_.size() >= kKeptRasters) {
        *std::min_element(rasters_.begin(), rasters_.end(),
                          [](const Raster& a, const Raster& b) { return a.lastUse < b.lastUse; }) = entry;
    } else {
        rasters_.push_back(entry);
    }
    return tex;
}

} // namespace engine
