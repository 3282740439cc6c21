// A sprite: a rectangle of an image with pixels-per-unit, pivot and 9-slice border. A cheap
// value type; copies share the image. An invalid sprite (missing file) draws as nothing.
#pragma once
#include "engine/core/Math.h"
#include "engine/render/Texture.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

class SvgImage;

/// 9-slice border in source pixels of the sprite.
struct SpriteBorder {
    float left = 0, bottom = 0, right = 0, top = 0;
    bool IsZero() const { return left <= 0 && bottom <= 0 && right <= 0 && top <= 0; }
    bool operator==(const SpriteBorder&) const = default;
};

class Sprite {
public:
    Sprite() = default;

    /// Through SpriteCache: "<root>/<assetPath>.svg", else ".png", plus the optional sidecar
    /// "<assetPath>.meta.json" {"ppu":100,"pivot":[x,y],"border":[l,b,r,t]}.
    static Sprite Load(std::string_view assetPath);

    /// A sprite over a texture made in code or from downloaded bytes; `rect` (source pixels,
    /// top-left origin) defaults to the whole texture. A null texture gives an invalid sprite.
    static Sprite FromTexture(std::shared_ptr<Texture> texture, std::optional<Rect> rect = {},
                              float pixelsPerUnit = 100, Vector2 pivot = {0.5f, 0.5f},
                              SpriteBorder border = {});
    /// A sprite over a whole SVG document (its natural size), rasterised as it is drawn.
    static Sprite FromSvg(std::shared_ptr<SvgImage> svg, float pixelsPerUnit = 100,
                          Vector2 pivot = {0.5f, 0.5f}, SpriteBorder border = {});

    bool valid() const { return texture_ != nullptr || svg_ != nullptr; }
    explicit operator bool() const { return valid(); }
    bool IsSvg() const { return svg_ != nullptr; }

    std::string assetPath;
    /// Source rectangle in pixels of the image at its natural size, origin top-left.
    Rect rect;
    /// The whole image's natural size in px (the SVG's own size, or the texture's).
    Vector2 imageSize;
    float pixelsPerUnit = 100;
    /// Normalised over the sprite's rect, (0,0) = bottom-left, (1,1) = top-right.
    Vector2 pivot{0.5f, 0.5f};
    SpriteBorder border;

    /// Natural size of the sprite in px.
    Vector2 size() const { return {rect.width, rect.height}; }
    /// Size in world units at scale 1.
    Vector2 worldSize() const { return size() / pixelsPerUnit; }

    /// The texture to draw when the sprite covers `scale` x its natural size: the SVG raster of
    /// that size bucket, or the one bitmap. Null for an invalid sprite.
    std::shared_ptr<Texture> TextureFor(float scale) const;
    /// The natural-size texture (the bitmap, or the SVG at scale 1).
    std::shared_ptr<Texture> texture() const;
    /// For a whole SVG sprite drawn at `scale` onto a box of w x h px that is exactly its raster's
    /// size: only the `part` of that raster (box pixels), or null when the sprite is not such a
    /// sprite or the part is not settled yet (see SvgImage::RasterPart).
    std::shared_ptr<Texture> TexturePart(float scale, int w, int h, SDL_Rect part) const;

private:
    std::shared_ptr<Texture> texture_;
    std::shared_ptr<SvgImage> svg_;
};

} // namespace engine
