// Draws a sprite at its object's transform: the sprite's pivot at the position, its natural size
// (px / pixels-per-unit) times the world scale (a negative scale mirrors), turned by the world
// rotation, tinted by `color` with alpha. In sliced mode the sprite is stretched to `size`
// (world units) while its 9-slice border keeps its size, as walls of any length need.
#pragma once
#include "engine/core/Colorable.h"
#include "engine/render/Renderable.h"
#include "engine/render/Sprite.h"

#include <string_view>

namespace engine {

enum class SpriteDrawMode { Simple, Sliced };

class SpriteRenderer : public Renderable, public Colorable {
public:
    const Sprite& sprite() const { return sprite_; }
    void SetSprite(Sprite sprite) { sprite_ = std::move(sprite); }
    /// Loads through the sprite cache ("Sprites/Board/coin"); a missing file is logged and draws nothing.
    void SetSprite(std::string_view assetPath);

    Color color() const { return color_; }
    Color GetColor() const override { return color_; }
    void SetColor(Color c) override { color_ = c; }

    bool flipX = false;
    bool flipY = false;
    SpriteDrawMode drawMode = SpriteDrawMode::Simple;
    /// Sliced mode: the drawn size in world units before the transform's scale.
    Vector2 size;

    /// Size in world units before the transform's scale: `size` when sliced, else the sprite's own.
    Vector2 localSize() const;
    /// Axis-aligned world rectangle covering the drawn sprite (zero size without a sprite).
    Rect bounds() const;

    void Read(PropertyReader& r) override;
    void Draw(Renderer& renderer, const RenderView& view) override;

    /// Pictures drawn over more pixels than this may be kept as only their part in the frame.
    static constexpr int64_t kMinPartPixels = 512 * 512;

private:
    bool DrawVisiblePart(Renderer& renderer, const RenderView& view, Vector2 at, Vector2 sizePx, float rotation,
                         bool fx, bool fy);
    void DrawSliced(Renderer& renderer, Vector2 pivotPx, Vector2 sizePx, float rotation, Vector2 borderScale,
                    bool flipX, bool flipY);

    Sprite sprite_;
    Color color_ = Color::White();
};

} // namespace engine
