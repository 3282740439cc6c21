/*
 * Builds sprites on one of two pixel sources, a ready texture or an SVG, and picks the texture to
 * draw. An SVG gives a raster chosen by scale, while a plain texture comes back the same at every
 * scale.
 */
#include "engine/render/Sprite.h"

#include "engine/render/SpriteCache.h"
#include "engine/render/SvgImage.h"

namespace engine {

Sprite Sprite::Load(std::string_view assetPath) { return SpriteCache::Load(assetPath); }

Sprite Sprite::FromTexture(std::shared_ptr<Texture> texture, std::optional<Rect> rect, float pixelsPerUnit,
                           Vector2 pivot, SpriteBorder border) {
    Sprite s;
    if (!texture) return s;
    s.imageSize = {float(texture->Width()), float(texture->Height())};
    s.rect = rect.value_or(Rect{0, 0, s.imageSize.x, s.imageSize.y});
    // Moved only after the size was read above, since the pointer is null afterwards.
    s.texture_ = std::move(texture);
    // Zero, negative and NaN all fail this test and become 100.
    s.pixelsPerUnit = pixelsPerUnit > 0 ? pixelsPerUnit : 100;
    s.pivot = pivot;
    s.border = border;
    return s;
}

Sprite Sprite::FromSvg(std::shared_ptr<SvgImage> svg, float pixelsPerUnit, Vector2 pivot, SpriteBorder border) {
    if (!svg) return {};
    // No raster yet: the SVG is rasterised at the size it is first drawn at.
    Sprite s;
    s.pixelsPerUnit = pixelsPerUnit > 0 ? pixelsPerUnit : 100;
    s.pivot = pivot;
    s.border = border;
    s.imageSize = svg->NaturalSize();
    s.rect = {0, 0, s.imageSize.x, s.imageSize.y};
    s.svg_ = std::move(svg);
    return s;
}

std::shared_ptr<Texture> Sprite::texture() const { return svg_ ? svg_->Natural() : texture_; }

std::shared_ptr<Texture> Sprite::TextureFor(float scale) const {
    if (svg_) return svg_->RasterAt(scale);
    return texture_;
}

} // namespace engine

namespace engine {

std::shared_ptr<Texture> Sprite::TexturePart(float scale, int w, int h, SDL_Rect part) const {
    // Null unless an SVG sprite shows its whole image, so a cut-out rect gets no part.
    if (!svg_ || rect.x != 0 || rect.y != 0 || rect.width != imageSize.x || rect.height != imageSize.y) return nullptr;
    int ew = 0, eh = 0;
    // The SVG's own size for this scale must match exactly: if it reports 200 x 100, asking for
    // 201 x 100 gives null.
    if (!svg_->ExactSize(scale, ew, eh) || ew != w || eh != h) return nullptr;
    return svg_->RasterPart(w, h, part);
}

} // namespace engine
