#include "engine/render/SvgImage.h"

#include "engine/render/RasterCache.h"

#include <SDL_image.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <tuple>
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

// The rasteriser's own surface (its pixel layout), w x h or the document's own size when w is 0.
SurfacePtr RasteriseRaw(const std::vector<uint8_t>& bytes, int w, int h) {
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
    return s;
}

// A raster of w x h (the document's own size when w is 0), from the raster cache when it has
// one; a new raster is stored there when `keep` is set. The rasteriser's own surface is turned
// into the picture's layout straight into the picture's memory and freed at once.
std::shared_ptr<Texture> Rasterise(const std::vector<uint8_t>& bytes, uint64_t key, int w, int h, bool keep = true) {
    if (w > 0)
        if (auto cached = RasterCache::Find(key, w, h)) return cached;
    SurfacePtr s = RasteriseRaw(bytes, w, h);
    if (!s) return nullptr;
    auto texture = Texture::Make(s->w, s->h, true, [&](SDL_Surface* out) {
        return SDL_ConvertPixels(s->w, s->h, s->format->format, s->pixels, s->pitch, out->format->format, out->pixels,
                                 out->pitch) == 0;
    });
    const bool exact = s->w == w && s->h == h;
    s.reset();
    if (texture && keep && w > 0 && exact) RasterCache::Store(key, *texture->Surface());
    return texture;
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
    if (auto size = DeclaredSize(bytes)) {
        img->natural_ = *size;
    } else {
        img->key_ = RasterCache::ContentKey(bytes);
        img->keyKnown_ = true;
        auto natural = Rasterise(bytes, img->key_, 0, 0);
        if (!natural) {
            spdlog::error("Sprite: cannot read SVG {}: {}", name, IMG_GetError());
            return nullptr;
        }
        img->natural_ = {float(natural->Width()), float(natural->Height())};
        img->naturalRaster_ = std::move(natural);
    }
    img->bytes_ = std::move(bytes);
    img->name_ = std::move(name);
    return img;
}

uint64_t SvgImage::CacheKey() {
    if (!keyKnown_) {
        key_ = RasterCache::ContentKey(bytes_);
        keyKnown_ = true;
    }
    return key_;
}

const std::shared_ptr<Texture>& SvgImage::NaturalRaster() {
    if (!naturalRaster_) {
        int w = std::max(1, int(natural_.x)), h = std::max(1, int(natural_.y));
        naturalRaster_ = Rasterise(bytes_, CacheKey(), w, h);
        if (!naturalRaster_) spdlog::error("Sprite: cannot rasterise SVG {}: {}", name_, IMG_GetError());
    }
    return naturalRaster_;
}

namespace {
std::pair<int, int> Fit(double w, double h) {
    double longer = std::max(w, h);
    if (longer > SvgImage::kMaxRasterSide)
        w = std::floor(w * SvgImage::kMaxRasterSide / longer), h = std::floor(h * SvgImage::kMaxRasterSide / longer);
    return std::pair{std::max(1, int(w)), std::max(1, int(h))};
}
} // namespace

bool SvgImage::ExactSize(float scale, int& w, int& h) const {
    if (!(scale > 0) || !std::isfinite(scale)) return false;
    const double rw = std::round(natural_.x * double(scale)), rh = std::round(natural_.y * double(scale));
    std::tie(w, h) = Fit(rw, rh);
    return w == int(rw) && h == int(rh);
}

std::shared_ptr<Texture> SvgImage::RasterPart(int w, int h, SDL_Rect part) {
    if (part.w <= 0 || part.h <= 0 || part.x < 0 || part.y < 0 || part.x + part.w > w || part.y + part.h > h) return nullptr;
    ++useClock_;
    auto same = [&](const SDL_Rect& r) { return r.x == part.x && r.y == part.y && r.w == part.w && r.h == part.h; };
    for (auto& p : parts_) {
        if (p.w == w && p.h == h && same(p.part)) {
            p.lastUse = useClock_;
            return p.texture;
        }
    }
    if (partRequests_.size() > 64) partRequests_.clear();
    uint64_t k = Key(w, h);
    for (int v : {part.x, part.y, part.w, part.h}) k = k * 1000003u ^ uint32_t(v);
    const int asked = ++partRequests_[k];
    std::shared_ptr<Texture> tex;
    if (asked == 1) tex = RasterCache::Find(CacheKey(), w, h, &part);
    if (!tex && asked >= kSettleRequests) {
        const bool natural = w == int(natural_.x) && h == int(natural_.y);
        std::shared_ptr<Texture> whole = natural ? naturalRaster_ : nullptr;
        for (const auto& r : rasters_)
            if (r.w == w && r.h == h) whole = r.texture;
        // The whole raster and its stand-ins (as large or larger) are not drawn while the part
        // is: they go before the part is made, so the start never holds them all at once.
        std::erase_if(rasters_, [&](const Raster& r) { return int64_t(r.w) * r.h >= int64_t(w) * h; });
        if (natural) naturalRaster_.reset();
        if (!whole) whole = RasterCache::Find(CacheKey(), w, h);
        SurfacePtr raw = whole ? nullptr : RasteriseRaw(bytes_, w, h);
        SDL_Surface* from = whole ? whole->Surface() : raw.get();
        if (!from || from->w != w || from->h != h) {
            spdlog::error("Sprite: rasterising SVG {} at {}x{} failed: {}", name_, w, h, IMG_GetError());
            return nullptr;
        }
        // Cut out, in the texture layout, straight from whichever raster there is.
        tex = Texture::Make(part.w, part.h, true, [&](SDL_Surface* out) {
            const auto* at = static_cast<const uint8_t*>(from->pixels) + size_t(part.y) * size_t(from->pitch) + size_t(part.x) * 4;
            return SDL_ConvertPixels(part.w, part.h, from->format->format, at, from->pitch, out->format->format,
                                     out->pixels, out->pitch) == 0;
        });
        whole.reset();
        raw.reset();
        if (!tex) return nullptr;
        RasterCache::Store(CacheKey(), *tex->Surface(), w, h, part);
        // Nor is it kept on disk beside its part.
        RasterCache::Drop(CacheKey(), w, h);
    }
    if (!tex) {
        // Until then the whole is drawn from its exact raster (RasterAt finds it), never from a
        // larger stand-in drawn scaled, which in software also costs a scratch frame of its size.
        if (!(w == int(natural_.x) && h == int(natural_.y))) RasterOfSize(w, h);
        return nullptr;
    }
    Part entry{w, h, part, tex, useClock_};
    if (parts_.size() >= kKeptParts) {
        *std::min_element(parts_.begin(), parts_.end(), [](const Part& a, const Part& b) { return a.lastUse < b.lastUse; }) =
            entry;
    } else {
        parts_.push_back(entry);
    }
    return tex;
}

std::shared_ptr<Texture> SvgImage::RasterAt(float scale) {
    if (!(scale > 0) || !std::isfinite(scale)) return NaturalRaster();
    ++useClock_;
    auto fit = Fit;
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
    int bucket = BucketOf(scale);
    double s = std::exp2(bucket / 4.0);
    auto [bw, bh] = fit(std::ceil(natural_.x * s), std::ceil(natural_.y * s));
    if (asked >= kSettleRequests) {
        auto exact = RasterOfSize(ew, eh);
        // The stand-in that served this size until now is not needed by it any more. (Copied in:
        // the browser's clang cannot capture structured bindings.)
        std::erase_if(rasters_, [w = bw, h = bh](const Raster& r) { return r.standIn && r.w == w && r.h == h; });
        return exact;
    }
    // A size met before (another start) is on disk: exact from the first frame.
    if (asked == 1)
        if (auto stored = RasterCache::Find(CacheKey(), ew, eh)) return Keep(ew, eh, std::move(stored));

    if (bucket == 0) return NaturalRaster();
    // A stand-in until the size settles: a large one is not worth keeping on disk (the exact
    // raster will be), a small one is, for a sprite that is always on the move.
    auto standIn = RasterOfSize(bw, bh, int64_t(bw) * bh <= kKeptStandInPixels);
    for (auto& r : rasters_)
        if (r.w == bw && r.h == bh && r.texture == standIn) r.standIn = true;
    return standIn;
}

std::shared_ptr<Texture> SvgImage::RasterOfSize(int w, int h, bool keep) {
    for (auto& r : rasters_) {
        if (r.w == w && r.h == h) {
            r.lastUse = useClock_;
            return r.texture;
        }
    }
    auto tex = Rasterise(bytes_, CacheKey(), w, h, keep);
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
