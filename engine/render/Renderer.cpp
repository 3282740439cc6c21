#include "engine/render/Renderer.h"

#include <SDL_image.h>
#include <spdlog/spdlog.h>

#include <cmath>
#include <unordered_set>

namespace engine {

namespace {

std::unordered_set<uint32_t>& LiveIds() {
    static std::unordered_set<uint32_t> ids;
    return ids;
}
uint32_t g_nextId = 1;

SDL_Color ToSdl(Color c) {
    auto b = [](float v) { return Uint8(std::lround(math::Clamp01(v) * 255.f)); };
    return {b(c.r), b(c.g), b(c.b), b(c.a)};
}

// Whole pixels for a software draw: the edges of a box rounded, or its origin and size rounded
// (which keeps a picture drawn at its own size 1:1 wherever it lands).
int Px(float v) { return int(std::lround(v)); }
SDL_Rect SnapEdges(float x0, float y0, float x1, float y1) { return {Px(x0), Px(y0), Px(x1) - Px(x0), Px(y1) - Px(y0)}; }
SDL_Rect SnapBox(float x, float y, float w, float h) { return {Px(x), Px(y), Px(w), Px(h)}; }

// Smaller draws (dust, sparks) change every frame and cost little to scale; they are not tracked.
constexpr int64_t kMinBakePixels = 32 * 32;

// Splitting a 1:1 draw into a copied middle and a blended frame pays from about this size.
constexpr int64_t kSplitMinPixels = 128 * 128;

// Below this a fill stays in the batch.
constexpr int64_t kDirectFillPixels = 64 * 64;

// Source-over of one colour on a kFormat surface, two channels per multiply:
// out = (src * a + dst * (255 - a)) / 255, alpha likewise with a source alpha of 255.
void BlendFill(SDL_Surface* s, SDL_Rect r, SDL_Color c) {
    const uint32_t a = c.a, ia = 255 - a;
    const uint32_t srcRB = (uint32_t(c.r) * a) << 16 | uint32_t(c.b) * a;
    const uint32_t srcAG = (255u * a) << 16 | uint32_t(c.g) * a;
    auto div255 = [](uint32_t v) {
        v += 0x00800080u;
        return ((v + ((v >> 8) & 0x00FF00FFu)) >> 8) & 0x00FF00FFu;
    };
    SDL_LockSurface(s);
    for (int y = r.y; y < r.y + r.h; ++y) {
        auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(s->pixels) + y * s->pitch) + r.x;
        for (int x = 0; x < r.w; ++x) {
            uint32_t d = row[x];
            uint32_t rb = div255((d & 0x00FF00FFu) * ia + srcRB), ag = div255(((d >> 8) & 0x00FF00FFu) * ia + srcAG);
            row[x] = rb | ag << 8;
        }
    }
    SDL_UnlockSurface(s);
}

SDL_Rect ToPixels(Rect r) {
    int x0 = int(std::floor(r.x)), y0 = int(std::floor(r.y));
    int x1 = int(std::ceil(r.xMax())), y1 = int(std::ceil(r.yMax()));
    return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

} // namespace

Renderer::Renderer() = default;
Renderer::~Renderer() { Shutdown(); }

bool Renderer::IsAlive(uint32_t id) { return LiveIds().count(id) != 0; }

bool Renderer::Init(int w, int h, bool headless, const std::string& title) {
    Shutdown();
    w = std::max(1, w);
    h = std::max(1, h);
    if (headless) {
        surface_ = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, Texture::kFormat);
        if (surface_) renderer_ = SDL_CreateSoftwareRenderer(surface_);
        if (!renderer_) {
            spdlog::error("Renderer: cannot create a {}x{} software surface: {}", w, h, SDL_GetError());
            Shutdown();
            return false;
        }
    } else {
        if (!SDL_WasInit(SDL_INIT_VIDEO)) {
            if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
                spdlog::error("Renderer: SDL video init failed: {}", SDL_GetError());
                return false;
            }
            ownsVideo_ = true;
        }
        window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h,
                                   SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
        if (!window_) {
            spdlog::error("Renderer: cannot open a {}x{} window: {}", w, h, SDL_GetError());
            Shutdown();
            return false;
        }
        renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
        if (!renderer_) {
            spdlog::warn("Renderer: no accelerated renderer ({}); drawing in software", SDL_GetError());
            renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
        }
        if (!renderer_) {
            spdlog::error("Renderer: cannot create a renderer: {}", SDL_GetError());
            Shutdown();
            return false;
        }
    }
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    SDL_RendererInfo info;
    software_ = SDL_GetRendererInfo(renderer_, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE);
    id_ = g_nextId++;
    LiveIds().insert(id_);
    HandleResize();
    return true;
}

void Renderer::Shutdown() {
    vertices_.clear();
    indices_.clear();
    clips_.clear();
    batchTexture_.reset();
    batchSdl_ = nullptr;
    bakes_.Clear();
    clearPending_ = false;
    if (renderer_) {
        LiveIds().erase(id_);
        Texture::ReleaseRenderer(id_);
        SDL_DestroyRenderer(renderer_);  // frees every texture made for it
        renderer_ = nullptr;
    }
    if (surface_) SDL_FreeSurface(surface_);
    surface_ = nullptr;
    if (window_) SDL_DestroyWindow(window_);
    window_ = nullptr;
    if (ownsVideo_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    ownsVideo_ = false;
    width_ = height_ = 0;
}

void Renderer::HandleResize() {
    if (!renderer_) return;
    int w = 0, h = 0;
    if (SDL_GetRendererOutputSize(renderer_, &w, &h) == 0) {
        width_ = w;
        height_ = h;
    }
}

void Renderer::BeginFrame(Color clear) {
    if (!renderer_) return;
    vertices_.clear();
    indices_.clear();
    batchTexture_.reset();
    batchSdl_ = nullptr;
    clips_.clear();
    SDL_RenderSetClipRect(renderer_, nullptr);
    clearColor_ = ToSdl(clear);
    clearPending_ = true;
    // A GPU clears for free; software skips the clear when the first draw covers the frame.
    if (!software_) EnsureCleared();
    bakes_.NextFrame();
}

void Renderer::EnsureCleared() {
    if (!clearPending_) return;
    clearPending_ = false;
    // The clear ignores the clip rectangle, so it is safe whenever it comes.
    SDL_SetRenderDrawColor(renderer_, clearColor_.r, clearColor_.g, clearColor_.b, clearColor_.a);
    SDL_RenderClear(renderer_);
}

void Renderer::Present() {
    if (!renderer_) return;
    Flush();
    EnsureCleared();
    SDL_RenderPresent(renderer_);
}

SurfacePtr Renderer::ReadFrame() {
    if (!renderer_) return nullptr;
    Flush();
    EnsureCleared();
    SDL_RenderFlush(renderer_);
    if (surface_) return SurfacePtr(SDL_ConvertSurfaceFormat(surface_, SDL_PIXELFORMAT_RGBA32, 0));
    SurfacePtr out(SDL_CreateRGBSurfaceWithFormat(0, width_, height_, 32, SDL_PIXELFORMAT_RGBA32));
    if (out && SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, out->pixels, out->pitch) != 0) {
        spdlog::error("Renderer: cannot read the frame back: {}", SDL_GetError());
        out.reset();
    }
    return out;
}

bool Renderer::SaveFramePNG(const std::string& path) {
    SurfacePtr frame = ReadFrame();
    if (!frame) {
        spdlog::error("Renderer: no frame to save to {}", path);
        return false;
    }
    if (IMG_SavePNG(frame.get(), path.c_str()) != 0) {
        spdlog::error("Renderer: cannot write {}: {}", path, IMG_GetError());
        return false;
    }
    return true;
}

void Renderer::Flush() {
    if (!renderer_ || indices_.empty()) return;
    if (clearPending_) {
        // An opaque first quad over the whole frame leaves nothing of the clear to see.
        bool covers = batchOpaque_ && clips_.empty() && vertices_.size() >= 4;
        float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
        for (size_t i = 0; covers && i < 4; ++i) {
            x0 = std::min(x0, vertices_[i].position.x), x1 = std::max(x1, vertices_[i].position.x);
            y0 = std::min(y0, vertices_[i].position.y), y1 = std::max(y1, vertices_[i].position.y);
        }
        for (size_t i = 0; covers && i < 4; ++i) {
            const SDL_FPoint& v = vertices_[i].position;
            covers = (v.x == x0 || v.x == x1) && (v.y == y0 || v.y == y1);
        }
        covers = covers && x0 <= 0 && y0 <= 0 && x1 >= float(width_) && y1 >= float(height_);
        if (covers) clearPending_ = false;
        else EnsureCleared();
    }
    if (SDL_RenderGeometry(renderer_, batchSdl_, vertices_.data(), int(vertices_.size()), indices_.data(),
                           int(indices_.size())) != 0) {
        static bool told = false;  // once: a bad batch would repeat every frame
        if (!told) spdlog::error("Renderer: a batch of {} vertices was refused: {}", vertices_.size(), SDL_GetError());
        told = true;
    }
    vertices_.clear();
    indices_.clear();
}

void Renderer::Use(const std::shared_ptr<Texture>& texture, bool noBlend) {
    bool opaque = texture && noBlend;
    if (texture == batchTexture_ && opaque == batchOpaque_ && (!texture || texture->IsCurrent(id_))) return;
    Flush();
    batchTexture_ = texture;
    batchOpaque_ = opaque;
    batchSdl_ = texture ? texture->ForRenderer(renderer_, id_) : nullptr;
    if (!batchSdl_) return;
    // Copying instead of blending is several times faster in software for big backgrounds.
    SDL_BlendMode want = opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND, current;
    if (SDL_GetTextureBlendMode(batchSdl_, &current) == 0 && current != want) {
        SDL_RenderFlush(renderer_);  // a batching renderer reads the mode when it draws
        SDL_SetTextureBlendMode(batchSdl_, want);
    }
}

void Renderer::Quad(const SDL_FPoint p[4], const SDL_FPoint uv[4], SDL_Color c) {
    int base = int(vertices_.size());
    for (int i = 0; i < 4; ++i) vertices_.push_back({p[i], c, uv[i]});
    for (int k : {0, 1, 2, 2, 3, 0}) indices_.push_back(base + k);
}

void Renderer::DrawSprite(const Sprite& sprite, Vector2 centerPx, Vector2 sizePx, float rotationDeg, Color tint,
                          bool flipX, bool flipY) {
    DrawSprite(sprite, centerPx, sizePx, rotationDeg, tint, flipX, flipY, sprite.pivot);
}

void Renderer::DrawSprite(const Sprite& sprite, Vector2 centerPx, Vector2 sizePx, float rotationDeg, Color tint,
                          bool flipX, bool flipY, Vector2 pivot) {
    if (!renderer_ || !sprite.valid() || tint.a <= 0 || sprite.rect.width <= 0 || sprite.rect.height <= 0) return;
    float scale = std::max(std::abs(sizePx.x) / sprite.rect.width, std::abs(sizePx.y) / sprite.rect.height);
    auto texture = sprite.TextureFor(scale);
    if (!texture) return;
    float left = -pivot.x * sizePx.x, right = (1 - pivot.x) * sizePx.x;
    float top = -(1 - pivot.y) * sizePx.y, bottom = pivot.y * sizePx.y;
    float turn = math::NormalizeDegrees(rotationDeg);
    SDL_Color color = ToSdl(tint);

    if (software_ && turn == 0 && sizePx.x > 0 && sizePx.y > 0) {
        // Mirroring about the pivot moves the box; the picture is mirrored inside it.
        float x0 = flipX ? -right : left, x1 = flipX ? -left : right;
        float y0 = flipY ? -bottom : top, y1 = flipY ? -top : bottom;
        float tw = float(texture->Width()) / sprite.imageSize.x, th = float(texture->Height()) / sprite.imageSize.y;
        SDL_Rect src = SnapEdges(sprite.rect.x * tw, sprite.rect.y * th, sprite.rect.xMax() * tw, sprite.rect.yMax() * th);
        SoftCopy(texture, src, SnapBox(centerPx.x + x0, centerPx.y + y0, x1 - x0, y1 - y0), color, flipX, flipY, true);
        return;
    }
    if (software_ && turn != 0) {
        // SDL's rotate-then-blit terms: the box where the texture's edges land about the pivot
        // after mirroring; SDL flips first, then turns clockwise about `about`.
        float xl = flipX ? -left : left, xr = flipX ? -right : right;
        float yt = flipY ? -top : top, yb = flipY ? -bottom : bottom;
        bool mirrorX = xl > xr, mirrorY = yt > yb;
        float l = std::min(xl, xr), r = std::max(xl, xr), t = std::min(yt, yb), b = std::max(yt, yb);
        float tw = float(texture->Width()) / sprite.imageSize.x, th = float(texture->Height()) / sprite.imageSize.y;
        SDL_Rect src{int(std::lround(sprite.rect.x * tw)), int(std::lround(sprite.rect.y * th)),
                     int(std::lround(sprite.rect.width * tw)), int(std::lround(sprite.rect.height * th))};
        SDL_FRect dst{centerPx.x + l, centerPx.y + t, r - l, b - t};
        SDL_FPoint about{-l, -t};
        // A turned sprite that holds still (a wall at an angle, also one sliding along) is baked
        // turned, smoothly, and then blitted; SDL would turn it again every frame. The box is
        // whole pixels, as SDL takes it.
        SDL_Rect box{int(dst.x), int(dst.y), int(dst.w), int(dst.h)};
        if (int64_t(box.w) * box.h >= kMinBakePixels) {
            BakePlan plan = BakePlan::Turned(src, box.w, box.h, -turn, about.x, about.y, mirrorX, mirrorY);
            if (auto baked = bakes_.Find(texture, plan))
                return SoftCopyUnscaled(baked, {0, 0, plan.w, plan.h},
                                        {box.x - plan.originX, box.y - plan.originY, plan.w, plan.h}, color);
        }
        if (tint == Color::White()) return RotateAndBlit(texture, src, dst, about, turn, mirrorX, mirrorY);
    }
    // Tinted and turned in software, or any turn on a GPU: triangles.
    Use(texture, color.a == 255 && texture->Opaque());
    if (!batchSdl_) return;
    Vector2 local[4] = {{left, top}, {right, top}, {right, bottom}, {left, bottom}};
    float rad = rotationDeg * math::Deg2Rad;
    // SDL's software geometry copies a quad whose corners line up with the pixel grid as a plain
    // rectangle and loses a quarter turn's swap of the axes; a hair off the grid keeps it a turn.
    if (software_ && turn != 0 && std::fmod(turn, 90.f) == 0) rad += 1e-4f;
    float cs = std::cos(rad), sn = std::sin(rad);
    SDL_FPoint p[4];
    for (int i = 0; i < 4; ++i) {
        Vector2 l = local[i];
        if (flipX) l.x = -l.x;
        if (flipY) l.y = -l.y;
        // Counter-clockwise on a y-down screen.
        p[i] = {centerPx.x + l.x * cs + l.y * sn, centerPx.y - l.x * sn + l.y * cs};
    }
    float u0 = sprite.rect.x / sprite.imageSize.x, u1 = sprite.rect.xMax() / sprite.imageSize.x;
    float v0 = sprite.rect.y / sprite.imageSize.y, v1 = sprite.rect.yMax() / sprite.imageSize.y;
    SDL_FPoint uv[4] = {{u0, v0}, {u1, v0}, {u1, v1}, {u0, v1}};
    Quad(p, uv, color);
}

// Software triangles are several times slower than SDL's rotate-then-blit, so an untinted turned
// sprite goes that way. Its turned copy has transparent corners, so it always blends.
void Renderer::RotateAndBlit(const std::shared_ptr<Texture>& texture, SDL_Rect src, SDL_FRect dst, SDL_FPoint about,
                             float turn, bool mirrorX, bool mirrorY) {
    Use(texture, false);
    if (!batchSdl_) return;
    Flush();
    EnsureCleared();
    int flip = (mirrorX ? SDL_FLIP_HORIZONTAL : 0) | (mirrorY ? SDL_FLIP_VERTICAL : 0);
    // Nearest sampling, as the triangle path has: smoothing makes SDL's rotation 4x slower.
    SDL_ScaleMode mode;
    SDL_GetTextureScaleMode(batchSdl_, &mode);
    SDL_SetTextureScaleMode(batchSdl_, SDL_ScaleModeNearest);
    SDL_RenderCopyExF(renderer_, batchSdl_, &src, &dst, -double(turn), &about, SDL_RendererFlip(flip));
    SDL_RenderFlush(renderer_);  // a batching renderer reads the scale mode when it draws
    SDL_SetTextureScaleMode(batchSdl_, mode);
}

void Renderer::SoftCopy(const std::shared_ptr<Texture>& texture, SDL_Rect src, SDL_Rect dst, SDL_Color c, bool flipX,
                        bool flipY, bool mayBake) {
    if (src.w <= 0 || src.h <= 0 || dst.w <= 0 || dst.h <= 0) return;
    bool unscaled = src.w == dst.w && src.h == dst.h;
    if (unscaled && !flipX && !flipY) return SoftCopyUnscaled(texture, src, dst, c);
    if (mayBake && int64_t(dst.w) * dst.h >= kMinBakePixels) {
        BakePlan plan;
        plan.src = src, plan.w = dst.w, plan.h = dst.h, plan.flipX = flipX, plan.flipY = flipY;
        if (auto baked = bakes_.Find(texture, plan)) return SoftCopyUnscaled(baked, {0, 0, dst.w, dst.h}, dst, c);
    }
    Use(texture, c.a == 255 && texture->Opaque());
    if (batchSdl_) EmitRect(src, dst, c, flipX, flipY);
}

void Renderer::SoftCopyUnscaled(const std::shared_ptr<Texture>& texture, SDL_Rect src, SDL_Rect dst, SDL_Color c) {
    bool opaque = texture->Opaque();
    if (c.a == 255 && !opaque && int64_t(src.w) * src.h >= kSplitMinPixels) {
        SDL_Rect inner = texture->OpaqueInterior(), mid;
        if (inner.w > 0 && SDL_IntersectRect(&inner, &src, &mid) && int64_t(mid.w) * mid.h * 4 >= int64_t(src.w) * src.h) {
            int dx = dst.x - src.x, dy = dst.y - src.y;
            auto part = [&](SDL_Rect s) {
                if (s.w > 0 && s.h > 0) EmitRect(s, {s.x + dx, s.y + dy, s.w, s.h}, c);
            };
            Use(texture, false);
            if (!batchSdl_) return;
            part({src.x, src.y, src.w, mid.y - src.y});
            part({src.x, mid.y + mid.h, src.w, src.y + src.h - mid.y - mid.h});
            part({src.x, mid.y, mid.x - src.x, mid.h});
            part({mid.x + mid.w, mid.y, src.x + src.w - mid.x - mid.w, mid.h});
            Use(texture, true);
            if (batchSdl_) part(mid);
            return;
        }
    }
    Use(texture, c.a == 255 && opaque);
    if (batchSdl_) EmitRect(src, dst, c);
}

void Renderer::EmitRect(SDL_Rect src, SDL_Rect dst, SDL_Color c, bool flipX, bool flipY) {
    if (!batchTexture_) return;
    // SDL turns an axis-aligned quad back into a blit, truncating u * width to find the source
    // texel; a quarter texel past the edge keeps that on the intended one, so neighbours meet
    // without seams. SDL refuses coordinates outside [0, 1]; at those ends the product is exact.
    float tw = float(batchTexture_->Width()), th = float(batchTexture_->Height());
    auto at = [](float texel, float size) { return math::Clamp01(texel / size); };
    float uL = at(float(flipX ? src.x + src.w : src.x) + 0.25f, tw);
    float uR = at(flipX ? float(src.x) - 0.25f : float(src.x + src.w) + 0.25f, tw);
    float vT = at(float(flipY ? src.y + src.h : src.y) + 0.25f, th);
    float vB = at(flipY ? float(src.y) - 0.25f : float(src.y + src.h) + 0.25f, th);
    float x0 = float(dst.x), y0 = float(dst.y), x1 = float(dst.x + dst.w), y1 = float(dst.y + dst.h);
    SDL_FPoint p[4] = {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
    SDL_FPoint uv[4] = {{uL, vT}, {uR, vT}, {uR, vB}, {uL, vB}};
    Quad(p, uv, c);
}

std::shared_ptr<Texture> Renderer::BakedCopy(const std::shared_ptr<Texture>& source, const BakePlan& plan) {
    if (!renderer_ || !software_) return nullptr;
    return bakes_.Find(source, plan);
}

void Renderer::DrawTexture(const std::shared_ptr<Texture>& texture, Rect uv, Rect dst, Color tint) {
    if (!renderer_ || !texture || tint.a <= 0 || dst.width == 0 || dst.height == 0) return;
    if (software_ && uv.width > 0 && uv.height > 0 && dst.width > 0 && dst.height > 0) {
        float tw = float(texture->Width()), th = float(texture->Height());
        SDL_Rect src = SnapEdges(uv.x * tw, uv.y * th, uv.xMax() * tw, uv.yMax() * th);
        return SoftCopy(texture, src, SnapBox(dst.x, dst.y, dst.width, dst.height), ToSdl(tint), false, false, true);
    }
    Use(texture, ToSdl(tint).a == 255 && texture->Opaque());
    if (!batchSdl_) return;
    SDL_FPoint p[4] = {{dst.x, dst.y}, {dst.xMax(), dst.y}, {dst.xMax(), dst.yMax()}, {dst.x, dst.yMax()}};
    SDL_FPoint t[4] = {{uv.x, uv.y}, {uv.xMax(), uv.y}, {uv.xMax(), uv.yMax()}, {uv.x, uv.yMax()}};
    Quad(p, t, ToSdl(tint));
}

void Renderer::DrawSliced(const Sprite& sprite, Rect dst, Color tint, float borderScale) {
    if (!renderer_ || !sprite.valid() || tint.a <= 0 || dst.width <= 0 || dst.height <= 0) return;
    const SpriteBorder& b = sprite.border;
    const Rect& r = sprite.rect;
    borderScale = borderScale > 0 ? borderScale : 1;
    float L = b.left * borderScale, R = b.right * borderScale, T = b.top * borderScale, B = b.bottom * borderScale;
    float fx = L + R > dst.width ? dst.width / (L + R) : 1, fy = T + B > dst.height ? dst.height / (T + B) : 1;
    L *= fx, R *= fx, T *= fy, B *= fy;
    // Corners are drawn at borderScale x their natural size, so an SVG is rasterised for that.
    float rasterScale = b.IsZero() ? std::max(dst.width / r.width, dst.height / r.height) : borderScale * std::min(fx, fy);
    auto texture = sprite.TextureFor(rasterScale);
    if (!texture) return;
    const float xs[4] = {dst.x, dst.x + L, dst.xMax() - R, dst.xMax()};
    const float ys[4] = {dst.y, dst.y + T, dst.yMax() - B, dst.yMax()};
    const float us[4] = {r.x / sprite.imageSize.x, (r.x + b.left) / sprite.imageSize.x,
                         (r.xMax() - b.right) / sprite.imageSize.x, r.xMax() / sprite.imageSize.x};
    const float vs[4] = {r.y / sprite.imageSize.y, (r.y + b.top) / sprite.imageSize.y,
                         (r.yMax() - b.bottom) / sprite.imageSize.y, r.yMax() / sprite.imageSize.y};
    SDL_Color c = ToSdl(tint);
    if (software_) {
        // One grid of whole pixels and texels, so the nine pieces meet without seams; once the
        // panel holds still it is one baked picture.
        int X[4], Y[4], U[4], V[4];
        for (int i = 0; i < 4; ++i) {
            X[i] = Px(xs[i]), Y[i] = Px(ys[i]);
            U[i] = Px(us[i] * float(texture->Width())), V[i] = Px(vs[i] * float(texture->Height()));
        }
        BakePlan plan = BakePlan::Sliced(U, V, X, Y);
        if (auto baked = bakes_.Find(texture, plan))
            return SoftCopyUnscaled(baked, {0, 0, plan.w, plan.h}, {X[0], Y[0], plan.w, plan.h}, c);
        for (int row = 0; row < 3; ++row)
            for (int col = 0; col < 3; ++col)
                SoftCopy(texture, {U[col], V[row], U[col + 1] - U[col], V[row + 1] - V[row]},
                         {X[col], Y[row], X[col + 1] - X[col], Y[row + 1] - Y[row]}, c, false, false, false);
        return;
    }
    Use(texture, c.a == 255 && texture->Opaque());
    if (!batchSdl_) return;
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) {
            if (xs[col + 1] <= xs[col] || ys[row + 1] <= ys[row]) continue;
            SDL_FPoint p[4] = {{xs[col], ys[row]}, {xs[col + 1], ys[row]}, {xs[col + 1], ys[row + 1]}, {xs[col], ys[row + 1]}};
            SDL_FPoint t[4] = {{us[col], vs[row]}, {us[col + 1], vs[row]}, {us[col + 1], vs[row + 1]}, {us[col], vs[row + 1]}};
            Quad(p, t, c);
        }
    }
}

void Renderer::FillRect(Rect r, Color c) {
    if (!renderer_ || c.a <= 0 || r.width <= 0 || r.height <= 0) return;
    SDL_Color col = ToSdl(c);
    if (software_) {
        SDL_Rect px = SnapEdges(r.x, r.y, r.xMax(), r.yMax());
        // SDL blends every filled pixel, opaque or not, at several ns each: a large opaque
        // fill is a plain fill, and a large see-through one on our own surface a quick blend.
        if (int64_t(px.w) * px.h >= kDirectFillPixels && (col.a == 255 || surface_)) {
            Flush();
            EnsureCleared();
            if (col.a == 255) {
                SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
                SDL_SetRenderDrawColor(renderer_, col.r, col.g, col.b, 255);
                SDL_RenderFillRect(renderer_, &px);
                SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
            } else {
                SDL_RenderFlush(renderer_);
                SDL_Rect area{0, 0, surface_->w, surface_->h};
                if (!clips_.empty()) SDL_IntersectRect(&area, &clips_.back(), &area);
                if (SDL_IntersectRect(&area, &px, &area)) BlendFill(surface_, area, col);
            }
            return;
        }
        r = {float(px.x), float(px.y), float(px.w), float(px.h)};
    }
    Use(nullptr);
    SDL_FPoint p[4] = {{r.x, r.y}, {r.xMax(), r.y}, {r.xMax(), r.yMax()}, {r.x, r.yMax()}};
    SDL_FPoint uv[4] = {};
    Quad(p, uv, ToSdl(c));
}

void Renderer::DrawLine(Vector2 a, Vector2 b, float widthPx, Color c) {
    Vector2 d = b - a;
    if (!renderer_ || c.a <= 0 || widthPx <= 0 || d.sqrMagnitude() < 1e-8f) return;
    Use(nullptr);
    Vector2 n = Vector2{-d.y, d.x}.normalized() * (widthPx / 2);
    SDL_FPoint p[4] = {{a.x + n.x, a.y + n.y}, {b.x + n.x, b.y + n.y}, {b.x - n.x, b.y - n.y}, {a.x - n.x, a.y - n.y}};
    SDL_FPoint uv[4] = {};
    Quad(p, uv, ToSdl(c));
}

void Renderer::FillCircle(Vector2 center, float radius, Color c) {
    if (!renderer_ || c.a <= 0 || radius <= 0) return;
    Use(nullptr);
    // About one segment per 6 px of circumference keeps the edge round at any size.
    int segments = std::clamp(int(std::ceil(2 * 3.14159265f * radius / 6)), 12, 128);
    SDL_Color col = ToSdl(c);
    int base = int(vertices_.size());
    vertices_.push_back({{center.x, center.y}, col, {0, 0}});
    for (int i = 0; i < segments; ++i) {
        float a = 2 * 3.14159265f * float(i) / float(segments);
        vertices_.push_back({{center.x + radius * std::cos(a), center.y + radius * std::sin(a)}, col, {0, 0}});
    }
    for (int i = 0; i < segments; ++i) {
        indices_.push_back(base);
        indices_.push_back(base + 1 + i);
        indices_.push_back(base + 1 + (i + 1) % segments);
    }
}

void Renderer::DrawText(const TextLayout& layout, Vector2 origin) {
    if (!renderer_) return;
    for (const Glyph& g : layout.Glyphs()) {
        if (g.page < 0 || g.color.a <= 0) continue;
        const auto& page = layout.Page(g);
        if (!page) continue;
        Use(page);
        if (!batchSdl_) continue;
        Rect q{origin.x + g.quad.x, origin.y + g.quad.y, g.quad.width, g.quad.height};
        if (software_) {
            EmitRect(g.src, SnapBox(q.x, q.y, q.width, q.height), ToSdl(g.color));
            continue;
        }
        float pw = float(page->Width()), ph = float(page->Height());
        SDL_FPoint p[4] = {{q.x, q.y}, {q.xMax(), q.y}, {q.xMax(), q.yMax()}, {q.x, q.yMax()}};
        float u0 = float(g.src.x) / pw, u1 = float(g.src.x + g.src.w) / pw;
        float v0 = float(g.src.y) / ph, v1 = float(g.src.y + g.src.h) / ph;
        SDL_FPoint uv[4] = {{u0, v0}, {u1, v0}, {u1, v1}, {u0, v1}};
        Quad(p, uv, ToSdl(g.color));
    }
}

void Renderer::PushClip(Rect r) {
    if (!renderer_) return;
    Flush();
    SDL_Rect clip = ToPixels(r);
    if (!clips_.empty()) {
        SDL_Rect out;
        if (!SDL_IntersectRect(&clip, &clips_.back(), &out)) out = {clip.x, clip.y, 0, 0};
        clip = out;
    }
    clips_.push_back(clip);
    ApplyClip();
}

void Renderer::PopClip() {
    if (!renderer_ || clips_.empty()) return;
    Flush();
    clips_.pop_back();
    ApplyClip();
}

void Renderer::ApplyClip() {
    if (clips_.empty()) {
        SDL_RenderSetClipRect(renderer_, nullptr);
        return;
    }
    SDL_Rect c = clips_.back();
    // SDL treats an empty clip rectangle as "no clip"; a 1-px clip far off screen hides everything.
    if (c.w <= 0 || c.h <= 0) c = {-10, -10, 1, 1};
    SDL_RenderSetClipRect(renderer_, &c);
}

} // namespace engine
