#include "engine/render/SpriteRenderer.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/PropertyReader.h"
#include "engine/render/Renderer.h"

#include <cmath>

namespace engine {

ENGINE_REGISTER_COMPONENT(SpriteRenderer);

namespace {
// The farthest a corner of a w × h box lies from its pivot.
float ReachFromPivot(Vector2 sizePx, Vector2 pivot) {
    float x = std::abs(sizePx.x) * std::max(std::abs(pivot.x), std::abs(1 - pivot.x));
    float y = std::abs(sizePx.y) * std::max(std::abs(pivot.y), std::abs(1 - pivot.y));
    return std::sqrt(x * x + y * y);
}
} // namespace

void SpriteRenderer::SetSprite(std::string_view assetPath) { sprite_ = Sprite::Load(assetPath); }

Vector2 SpriteRenderer::localSize() const {
    if (drawMode == SpriteDrawMode::Sliced) return size;
    return sprite_.valid() ? sprite_.worldSize() : Vector2{};
}

Rect SpriteRenderer::bounds() const {
    Vector3 p = transform().position();
    if (!sprite_.valid()) return {p.x, p.y, 0, 0};
    Vector3 s = transform().lossyScale();
    Vector2 sz = localSize();
    float w = sz.x * s.x, h = sz.y * s.y;
    float left = -sprite_.pivot.x * w, bottom = -sprite_.pivot.y * h;
    float rad = transform().rotation() * math::Deg2Rad;
    float cs = std::cos(rad), sn = std::sin(rad);
    float minX = 1e30f, minY = 1e30f, maxX = -1e30f, maxY = -1e30f;
    for (Vector2 c : {Vector2{left, bottom}, Vector2{left + w, bottom}, Vector2{left, bottom + h},
                      Vector2{left + w, bottom + h}}) {
        float x = p.x + c.x * cs - c.y * sn, y = p.y + c.x * sn + c.y * cs;
        minX = std::min(minX, x), maxX = std::max(maxX, x);
        minY = std::min(minY, y), maxY = std::max(maxY, y);
    }
    return {minX, minY, maxX - minX, maxY - minY};
}

void SpriteRenderer::Read(PropertyReader& r) {
    ReadRenderable(r);
    std::string path = r.String("sprite");
    if (!path.empty()) SetSprite(path);
    color_ = r.Col("color", color_);
    flipX = r.Bool("flipX", flipX);
    flipY = r.Bool("flipY", flipY);
    std::string mode = r.String("drawMode", "simple");
    if (mode == "simple") drawMode = SpriteDrawMode::Simple;
    else if (mode == "sliced") drawMode = SpriteDrawMode::Sliced;
    else r.Error("drawMode", "expected \"simple\" or \"sliced\"");
    // A sliced sprite without a size starts at the sprite's own size.
    size = r.Vec2("size", drawMode == SpriteDrawMode::Sliced && sprite_.valid() ? sprite_.worldSize() : size);
}

void SpriteRenderer::Draw(Renderer& renderer, const RenderView& view) {
    if (!sprite_.valid() || color_.a <= 0) return;
    const Transform& t = transform();
    Vector3 scale = t.lossyScale();
    Vector2 local = localSize();
    Vector2 sizePx{view.ToPixels(local.x * std::abs(scale.x)), view.ToPixels(local.y * std::abs(scale.y))};
    if (sizePx.x <= 0 || sizePx.y <= 0) return;
    Vector2 at = view.ToPixels(t.position());
    if (!view.Overlaps(at, ReachFromPivot(sizePx, sprite_.pivot))) return;
    bool fx = flipX != (scale.x < 0), fy = flipY != (scale.y < 0);
    float rotation = t.rotation();

    if (drawMode == SpriteDrawMode::Simple || sprite_.border.IsZero()) {
        if (!DrawVisiblePart(renderer, view, at, sizePx, rotation, fx, fy))
            renderer.DrawSprite(sprite_, at, sizePx, rotation, color_, fx, fy);
        return;
    }
    // Border pixels keep their world size: source px / ppu, times the scale, in frame px.
    Vector2 borderScale{view.ToPixels(std::abs(scale.x) / sprite_.pixelsPerUnit),
                        view.ToPixels(std::abs(scale.y) / sprite_.pixelsPerUnit)};
    DrawSliced(renderer, at, sizePx, rotation, borderScale, fx, fy);
}

// A large picture reaching well past the frame (a backdrop drawn larger than the screen) is kept
// in software as only the part that shows, once that part holds still: the same pixels in the
// same places for much less memory. Only for the unscaled 1:1 draw, where the part is exact.
bool SpriteRenderer::DrawVisiblePart(Renderer& renderer, const RenderView& view, Vector2 at, Vector2 sizePx,
                                     float rotation, bool fx, bool fy) {
    if (!renderer.Software() || !sprite_.IsSvg() || fx || fy || math::NormalizeDegrees(rotation) != 0) return false;
    auto px = [](float v) { return int(std::lround(v)); };
    // The box the whole picture lands on, worked out as the renderer does.
    const float left = -sprite_.pivot.x * sizePx.x, right = (1 - sprite_.pivot.x) * sizePx.x;
    const float top = -(1 - sprite_.pivot.y) * sizePx.y, bottom = sprite_.pivot.y * sizePx.y;
    const SDL_Rect box{px(at.x + left), px(at.y + top), px(right - left), px(bottom - top)};
    if (int64_t(box.w) * box.h < kMinPartPixels) return false;
    const SDL_Rect frame{0, 0, int(view.framePx.x), int(view.framePx.y)};
    SDL_Rect shown;
    if (!SDL_IntersectRect(&box, &frame, &shown)) return false;
    if (int64_t(shown.w) * shown.h * 10 > int64_t(box.w) * box.h * 9) return false;  // not worth a second raster
    float scale = std::max(sizePx.x / sprite_.rect.width, sizePx.y / sprite_.rect.height);
    auto part = sprite_.TexturePart(scale, box.w, box.h, {shown.x - box.x, shown.y - box.y, shown.w, shown.h});
    if (!part) return false;
    Sprite piece = Sprite::FromTexture(part, std::nullopt, sprite_.pixelsPerUnit);
    renderer.DrawSprite(piece, {shown.x + shown.w * 0.5f, shown.y + shown.h * 0.5f}, {float(shown.w), float(shown.h)},
                        0, color_, false, false);
    return true;
}

// Nine quads laid out about the pivot in the object's frame, then turned with it; each is drawn
// from one raster so an SVG is rasterised once, at the corners' scale.
void SpriteRenderer::DrawSliced(Renderer& renderer, Vector2 pivotPx, Vector2 sizePx, float rotation,
                                Vector2 borderScale, bool fx, bool fy) {
    const SpriteBorder& b = sprite_.border;
    const Rect& r = sprite_.rect;
    float L = b.left * borderScale.x, R = b.right * borderScale.x;
    float B = b.bottom * borderScale.y, T = b.top * borderScale.y;
    // Borders shrink together when the sprite is drawn smaller than they are.
    float kx = L + R > sizePx.x ? sizePx.x / (L + R) : 1, ky = B + T > sizePx.y ? sizePx.y / (B + T) : 1;
    L *= kx, R *= kx, B *= ky, T *= ky;

    // An axis without borders is one stretched strip and needs its full drawn resolution.
    float sx = (b.left + b.right > 0) ? borderScale.x * kx : sizePx.x / r.width;
    float sy = (b.bottom + b.top > 0) ? borderScale.y * ky : sizePx.y / r.height;
    auto texture = sprite_.TextureFor(std::max(sx, sy));
    if (!texture) return;
    float tx = float(texture->Width()) / sprite_.imageSize.x, ty = float(texture->Height()) / sprite_.imageSize.y;

    if (renderer.Software()) {
        // In software a panel that holds still is drawn as one baked picture, turned as a whole,
        // instead of nine scaled and turned pieces. Mirroring is baked in, about the pivot.
        auto px = [](float v) { return int(std::lround(v)); };
        int U[4] = {px(r.x * tx), px((r.x + b.left) * tx), px((r.xMax() - b.right) * tx), px(r.xMax() * tx)};
        int V[4] = {px(r.y * ty), px((r.y + b.top) * ty), px((r.yMax() - b.bottom) * ty), px(r.yMax() * ty)};
        int w = px(sizePx.x), h = px(sizePx.y);
        int X[4] = {0, px(L), w - px(R), w}, Y[4] = {0, px(T), h - px(B), h};
        BakePlan plan = BakePlan::Sliced(U, V, X, Y);
        plan.flipX = fx, plan.flipY = fy;
        if (X[1] <= X[2] && Y[1] <= Y[2]) {
            if (auto baked = renderer.BakedCopy(texture, plan)) {
                Vector2 pivot{fx ? 1 - sprite_.pivot.x : sprite_.pivot.x, fy ? 1 - sprite_.pivot.y : sprite_.pivot.y};
                Sprite whole = Sprite::FromTexture(baked, std::nullopt, sprite_.pixelsPerUnit, pivot);
                renderer.DrawSprite(whole, pivotPx, sizePx, rotation, color_, false, false);
                return;
            }
        }
    }

    // Local layout in px with y up, origin at the pivot.
    float left = -sprite_.pivot.x * sizePx.x, bottom = -sprite_.pivot.y * sizePx.y;
    const float xs[4] = {left, left + L, left + sizePx.x - R, left + sizePx.x};
    const float ys[4] = {bottom, bottom + B, bottom + sizePx.y - T, bottom + sizePx.y};
    // Source columns left to right; source rows bottom to top (the image's y runs down).
    const float us[4] = {r.x, r.x + b.left, r.xMax() - b.right, r.xMax()};
    const float vs[4] = {r.yMax(), r.yMax() - b.bottom, r.y + b.top, r.y};

    float rad = rotation * math::Deg2Rad;
    float cs = std::cos(rad), sn = std::sin(rad);
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) {
            float w = xs[col + 1] - xs[col], h = ys[row + 1] - ys[row];
            float sw = us[col + 1] - us[col], sh = vs[row] - vs[row + 1];
            if (w <= 0 || h <= 0 || sw <= 0 || sh <= 0) continue;
            Vector2 c{(xs[col] + xs[col + 1]) * 0.5f, (ys[row] + ys[row + 1]) * 0.5f};
            if (fx) c.x = -c.x;
            if (fy) c.y = -c.y;
            Vector2 on{pivotPx.x + c.x * cs - c.y * sn, pivotPx.y - (c.x * sn + c.y * cs)};
            Sprite cell = Sprite::FromTexture(texture, Rect{us[col] * tx, vs[row + 1] * ty, sw * tx, sh * ty},
                                              sprite_.pixelsPerUnit);
            renderer.DrawSprite(cell, on, {w, h}, rotation, color_, fx, fy, {0.5f, 0.5f});
        }
    }
}

} // namespace engine
