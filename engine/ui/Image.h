// A sprite (or a plain colour without one) filling its rect: simple (stretched, or fitted with
// preserveAspect), sliced (9-slice panels whose borders keep their size in canvas units) or
// filled (horizontally from the left, by fillAmount).
#pragma once
#include "engine/render/Sprite.h"
#include "engine/ui/Graphic.h"

#include <string_view>

namespace engine {

enum class ImageType { Simple, Sliced, Filled };

class Image : public Graphic {
public:
    const Sprite& sprite() const { return sprite_; }
    void SetSprite(Sprite s) { sprite_ = std::move(s); }
    /// Loads through the sprite cache; a missing file is logged and draws the plain colour.
    void SetSprite(std::string_view assetPath);

    ImageType type = ImageType::Simple;
    bool preserveAspect = false;
    /// Filled images: the visible fraction, 0..1, from the left.
    float fillAmount = 1;

    /// The rectangle actually covered on screen (smaller than the rect under preserveAspect).
    Rect DrawnScreenRect() const;

    void Read(PropertyReader& r) override;
    void DrawGraphic(Renderer& renderer, float canvasScale, int screenHeight) override;

private:
    Sprite sprite_;
};

} // namespace engine
