// Pixels kept on the CPU as an SDL surface, uploaded lazily as an SDL texture for each renderer
// that draws them (a texture belongs to one SDL_Renderer; the surface outlives them all).
// A software renderer's texture is itself plain memory: the first one a picture is uploaded to
// takes the pixels over and the surface becomes a view of them, so a picture is not kept twice.
// When that renderer goes, the surface gets its own copy back (see ReleaseRenderer).
#pragma once
#include <SDL.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

namespace engine {

struct SurfaceDeleter {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

class Texture {
public:
    /// The pixel layout of every texture surface and of the headless frame. ARGB8888 is the
    /// format SDL's software blitters and fills have fast paths for (about twice as fast as
    /// RGBA32 here), and what GPU renderers take natively.
    static constexpr Uint32 kFormat = SDL_PIXELFORMAT_ARGB8888;

    /// Takes ownership of the surface (converted to kFormat). Null gives null.
    static std::shared_ptr<Texture> FromSurface(SurfacePtr surface, bool smooth = true);
    /// Decodes PNG, JPEG, SVG (at its own size) ... from memory, e.g. a downloaded picture.
    /// Bad bytes give null and a logged error; `what` names the source in that message.
    static std::shared_ptr<Texture> FromBytes(const std::vector<uint8_t>& bytes,
                                              std::string_view what = "image bytes");
    /// PNG file bytes of the surface; empty (logged) on failure.
    static std::vector<uint8_t> EncodePNG(SDL_Surface* surface);
    /// A w x h picture whose pixels `fill` writes into a cleared kFormat surface (false from it
    /// gives null). In the store set by UseSoftwareStore the pixels are written straight into a
    /// texture of that renderer, so a new picture is never held twice, not even for a moment.
    static std::shared_ptr<Texture> Make(int w, int h, bool smooth, const std::function<bool(SDL_Surface*)>& fill);
    /// Where Make keeps new pictures: in this software renderer's memory until it is released
    /// (see ReleaseRenderer); null keeps them as plain surfaces.
    static void UseSoftwareStore(SDL_Renderer* renderer, uint32_t rendererId);

    ~Texture();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    int Width() const { return surface_->w; }
    int Height() const { return surface_->h; }
    SDL_Surface* Surface() const { return surface_.get(); }
    std::vector<uint8_t> EncodePNG() const { return EncodePNG(surface_.get()); }

    /// Call after changing the surface's pixels; renderers upload them again before the next draw.
    void MarkDirty() {
        ++version_;
        opaque_ = false;
        interior_.reset();
        interiorAsks_ = 0;
    }
    uint32_t Version() const { return version_; }
    bool Smooth() const { return smooth_; }
    /// Every pixel has full alpha (checked once when made), so an opaque draw may skip blending.
    bool Opaque() const { return opaque_; }
    /// The largest rectangle of fully opaque pixels (empty for small or see-through pictures).
    /// Software drawing copies it without blending. The scan is made on the kAsksBeforeScan-th
    /// call, so a picture drawn only once (a loading frame) never pays for it; empty before.
    SDL_Rect OpaqueInterior();
    static constexpr int kAsksBeforeScan = 3;

    /// The SDL texture for the renderer with this id (see Renderer::Id), created or refreshed on
    /// demand. Null when the upload fails (logged once).
    SDL_Texture* ForRenderer(SDL_Renderer* renderer, uint32_t rendererId);
    /// Whether that renderer's copy is up to date with the surface.
    bool IsCurrent(uint32_t rendererId) const;
    /// Called by a renderer before it is destroyed: every surface sharing its texture memory
    /// takes a copy of its pixels back.
    static void ReleaseRenderer(uint32_t rendererId);
    /// Whether the surface's pixels are those of a software renderer's texture.
    bool SharesPixels() const { return sharedWith_ != 0; }

private:
    Texture(SurfacePtr surface, bool smooth);

    struct Upload {
        uint32_t rendererId;
        SDL_Texture* texture;
        uint32_t version;
    };
    SurfacePtr surface_;
    bool smooth_;
    uint32_t version_ = 0;
    bool failed_ = false;
    bool opaque_ = false;
    std::optional<SDL_Rect> interior_;
    int interiorAsks_ = 0;
    std::vector<Upload> uploads_;
    uint32_t sharedWith_ = 0;  // the renderer whose texture holds the surface's pixels, or 0

    SDL_Texture* ShareWith(SDL_Renderer* renderer, uint32_t rendererId);
    void Adopt(SDL_Texture* texture, uint32_t rendererId);
    void TakeBackPixels();
};

} // namespace engine
