/*
 * Turns an image's settings into at most one renderer call per pass. DrawnScreenRect works in
 * screen pixels with y up and may shrink the rect to the sprite's aspect; DrawGraphic then narrows
 * it for a filled image, flips it to top-left pixels and picks the call for the type. Without a
 * valid sprite, any type is drawn as a flat rectangle.
 */
#include "engine/ui/Image.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/PropertyReader.h"
#include "engine/render/Renderer.h"
#include "engine/ui/RectTransform.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(Image);

void Image::SetSprite(std::string_view assetPath) { sprite_ = Sprite::Load(assetPath); }

// A 200x100 sprite in a 100x100 rect has aspect 2, so the height drops to 50; with pivot y 0.5 the
// result starts 25 px above the rect's bottom.
Rect Image::DrawnScreenRect() const {
    RectTransform* rt = rectTransform();
    if (!rt) return {};
    Rect r = rt->GetScreenRect();
    if (!preserveAspect || type != ImageType::Simple || !sprite_.valid() || sprite_.rect.height <= 0 || r.height <= 0)
        return r;
    // Fit the sprite's aspect inside the rect, about the rect's pivot.
    float aspect = sprite_.rect.width / sprite_.rect.height;
    Vector2 pv = rt->pivot();
    Rect out = r;
    if (r.width / r.height > aspect) {
        out.width = r.height * aspect;
        out.x = r.x + (r.width - out.width) * pv.x;
    } else {
        out.height = r.width / aspect;
        out.y = r.y + (r.height - out.height) * pv.y;
    }
    return out;
}

// An absent imageType sets the type back to simple, while the other settings keep their present
// values.
void Image::Read(PropertyReader& r) {
    ReadGraphic(r);
    std::string path = r.String("sprite");
    if (!path.empty()) SetSprite(path);
    preserveAspect = r.Bool("preserveAspect", preserveAspect);
    // "type" names the component itself in the data, so the kind of image is "imageType".
    std::string t = r.String("imageType", "simple");
    if (t == "simple") type = ImageType::Simple;
    else if (t == "sliced") type = ImageType::Sliced;
    else if (t == "filled") type = ImageType::Filled;
    else r.Error("imageType", "expected \"simple\", \"sliced\" or \"filled\"");
    fillAmount = math::Clamp01(r.Float("fillAmount", fillAmount));
}

void Image::DrawGraphic(Renderer& renderer, float canvasScale, int screenHeight) {
    Color c = drawColor();
    if (c.a <= 0) return;
    Rect screen = DrawnScreenRect();
    // Only the target narrows here; the UV below is cut by the same fraction, so at 0.25 a quarter
    // of the sprite covers a quarter of the width without being squeezed.
    if (type == ImageType::Filled) screen.width *= math::Clamp01(fillAmount);
    Rect dst = ToRenderer(screen, screenHeight);
    if (dst.width <= 0 || dst.height <= 0) return;
    if (!sprite_.valid()) {
        renderer.FillRect(dst, c);
        return;
    }
    switch (type) {
    case ImageType::Sliced:
        // Borders are in sprite pixels; a sprite of 100 px per unit keeps them in canvas units.
        renderer.DrawSliced(sprite_, dst, c, canvasScale * 100.f / std::max(1.f, sprite_.pixelsPerUnit));
        break;
    case ImageType::Filled: {
        float f = math::Clamp01(fillAmount);
        // The larger of the two drawn-to-sprite pixel ratios is used; the floors of 1 keep a tiny
        // fill from dividing by almost zero.
        auto tex = sprite_.TextureFor(std::max(dst.width / std::max(1.f, sprite_.rect.width * f),
                                               dst.height / std::max(1.f, sprite_.rect.height)));
        if (!tex || sprite_.imageSize.x <= 0 || sprite_.imageSize.y <= 0) return;
        Rect uv{sprite_.rect.x / sprite_.imageSize.x, sprite_.rect.y / sprite_.imageSize.y,
                sprite_.rect.width * f / sprite_.imageSize.x, sprite_.rect.height / sprite_.imageSize.y};
        renderer.DrawTexture(tex, uv, dst, c);
        break;
    }
    case ImageType::Simple:
        renderer.DrawSprite(sprite_, dst.center(), {dst.width, dst.height}, 0, c, false, false, {0.5f, 0.5f});
        break;
    }
}

} // namespace engine
