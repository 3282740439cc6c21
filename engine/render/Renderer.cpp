#include "engine/render/Renderer.h"

#include <SDL_image.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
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
#ifndef __EMSCRIPTEN__
            // Our own frame keeps its pixels, so a frame draws only what changed.
            if (!MakeWindowFrame())
#endif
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
    retain_ = surface_ != nullptr && software_;
    id_ = g_nextId++;
    LiveIds().insert(id_);
    HandleResize();
    return true;
}

bool Renderer::MakeWindowFrame() {
    SDL_Surface* shown = SDL_GetWindowSurface(window_);
    if (!shown) return false;
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, shown->w, shown->h, 32, Texture::kFormat);
    if (surface_) renderer_ = SDL_CreateSoftwareRenderer(surface_);
    if (!renderer_) {
        spdlog::warn("Renderer: cannot make a {}x{} frame for the window: {}", shown->w, shown->h, SDL_GetError());
        if (surface_) SDL_FreeSurface(surface_);
        surface_ = nullptr;
        return false;
    }
    windowFrame_ = true;
    showAll_ = true;
    return true;
}

void Renderer::DropRenderer() {
    ops_.clear();
    prevOps_.clear();
    vertices_.clear();
    indices_.clear();
    batchTexture_.reset();
    batchSdl_ = nullptr;
    bakes_.Clear();
    framesBegun_ = 0;
    frameOpen_ = backValid_ = false;
    clipKnown_ = false;
    if (renderer_) {
        LiveIds().erase(id_);
        Texture::ReleaseRenderer(id_);
        SDL_DestroyRenderer(renderer_);  // frees every texture made for it
        renderer_ = nullptr;
    }
    if (surface_) SDL_FreeSurface(surface_);
    surface_ = nullptr;
}

void Renderer::Shutdown() {
    DropRenderer();
    clips_.clear();
    clearPending_ = false;
    retain_ = windowFrame_ = false;
    lastDraw_ = {};
    toShow_.clear();
    showAll_ = toShowAll_ = true;
    if (window_) SDL_DestroyWindow(window_);
    window_ = nullptr;
    if (ownsVideo_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    ownsVideo_ = false;
    width_ = height_ = 0;
}

void Renderer::HandleResize() {
    if (!renderer_) return;
    if (windowFrame_) {
        // The window's surface follows its new size; our frame and its renderer are made again
        // at that size (pictures upload again on their next draw).
        SDL_Surface* shown = SDL_GetWindowSurface(window_);
        if (shown && (shown->w != surface_->w || shown->h != surface_->h)) {
            EndFrame();
            DropRenderer();
            if (!MakeWindowFrame()) {
                spdlog::error("Renderer: cannot follow the window's new size");
                return;
            }
            SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
            id_ = g_nextId++;
            LiveIds().insert(id_);
            retain_ = true;
        }
        showAll_ = true;
    }
    int w = 0, h = 0;
    if (SDL_GetRendererOutputSize(renderer_, &w, &h) == 0) {
        if (w != width_ || h != height_) backValid_ = false;
        width_ = w;
        height_ = h;
    }
}

void Renderer::SetRetained(bool on) {
    EndFrame();
    retain_ = on && surface_ && software_;
    backValid_ = false;
}

void Renderer::BeginFrame(Color clear) {
    if (!renderer_) return;
    EndFrame();
    vertices_.clear();
    indices_.clear();
    batchTexture_.reset();
    batchSdl_ = nullptr;
    clips_.clear();
    SDL_RenderSetClipRect(renderer_, nullptr);
    clipKnown_ = true, clipOn_ = false;
    clearColor_ = ToSdl(clear);
    clearPending_ = true;
    frameOpen_ = true;
    prevOps_.swap(ops_);
    ops_.clear();
    // A GPU clears for free; software skips the clear when the first draw covers the frame.
    if (!software_) EnsureCleared();
    bakes_.NextFrame();
    bakes_.SetBakeAtOnce(++framesBegun_ == 1);
}

void Renderer::EnsureCleared() {
    if (!clearPending_) return;
    clearPending_ = false;
    Op op;
    op.kind = Op::Kind::Clear;
    op.color = clearColor_;
    Record(std::move(op));
}

void Renderer::Present() {
    if (!renderer_) return;
    EndFrame();
    Flush();
    EnsureCleared();
    if (windowFrame_) return ShowWindowFrame();
    SDL_RenderPresent(renderer_);
}

std::vector<SDL_Rect> Renderer::CopyChangesTo(SDL_Surface* target, bool all) {
    std::vector<SDL_Rect> copied;
    if (!surface_ || !target) return copied;
    SDL_RenderFlush(renderer_);
    if (all || toShowAll_ || !retain_) {
        copied.push_back({0, 0, surface_->w, surface_->h});
    } else {
        copied.swap(toShow_);
    }
    SDL_BlendMode mode;
    SDL_GetSurfaceBlendMode(surface_, &mode);
    SDL_SetSurfaceBlendMode(surface_, SDL_BLENDMODE_NONE);
    for (SDL_Rect r : copied) {
        SDL_Rect at = r;
        SDL_BlitSurface(surface_, &r, target, &at);
    }
    SDL_SetSurfaceBlendMode(surface_, mode);
    toShow_.clear();
    toShowAll_ = false;
    return copied;
}

void Renderer::ShowWindowFrame() {
    SDL_Surface* shown = SDL_GetWindowSurface(window_);
    if (!shown) return;
    std::vector<SDL_Rect> copied = CopyChangesTo(shown, showAll_);
    if (showAll_) SDL_UpdateWindowSurface(window_);
    else if (!copied.empty()) SDL_UpdateWindowSurfaceRects(window_, copied.data(), int(copied.size()));
    showAll_ = false;
}

SurfacePtr Renderer::ReadFrame() {
    if (!renderer_) return nullptr;
    EndFrame();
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
    Op op;
    op.kind = Op::Kind::Geometry;
    op.texture = batchTexture_;
    op.opaque = batchOpaque_;
    op.exact = batchExact_;
    op.quads = batchQuads_;
    op.vertices.swap(vertices_);
    op.indices.swap(indices_);
    bool keep = retain_ && frameOpen_;
    Record(std::move(op));
    if (!keep) {
        // Run at once: the buffers go back to the batch with their capacity.
        op.vertices.clear();
        op.indices.clear();
        vertices_.swap(op.vertices);
        indices_.swap(op.indices);
    }
    batchExact_ = batchQuads_ = true;
}

void Renderer::Use(const std::shared_ptr<Texture>& texture, bool noBlend) {
    bool opaque = texture && noBlend;
    if (texture == batchTexture_ && opaque == batchOpaque_ && (!texture || texture->IsCurrent(id_))) return;
    Flush();
    batchTexture_ = texture;
    batchOpaque_ = opaque;
    batchSdl_ = texture ? texture->ForRenderer(renderer_, id_) : nullptr;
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
    Op op;
    op.kind = Op::Kind::Turned;
    op.texture = texture;
    op.exact = false;  // SDL turns the whole picture and then blits it, scaled
    op.rect = src;
    op.dst = dst;
    op.about = about;
    op.angle = -turn;
    op.flip = (mirrorX ? SDL_FLIP_HORIZONTAL : 0) | (mirrorY ? SDL_FLIP_VERTICAL : 0);
    Record(std::move(op));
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
    // SDL blits a scaled or mirrored rectangle from a source rect it works out from the clip,
    // which can shift a texel against the whole draw; a 1:1 blit clips exactly.
    if (src.w != dst.w || src.h != dst.h || flipX || flipY) batchExact_ = false;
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
    batchExact_ = false;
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
            Op op;
            op.kind = col.a == 255 ? Op::Kind::Fill : Op::Kind::Blend;
            op.color = col;
            op.rect = px;
            Record(std::move(op));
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
    batchQuads_ = false;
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
}

void Renderer::PopClip() {
    if (!renderer_ || clips_.empty()) return;
    Flush();
    clips_.pop_back();
}

void Renderer::SetClip(bool clipped, SDL_Rect c) {
    if (clipKnown_ && clipped == clipOn_ && (!clipped || SDL_RectEquals(&c, &clipSet_))) return;
    clipKnown_ = true, clipOn_ = clipped, clipSet_ = c;
    if (!clipped) {
        SDL_RenderSetClipRect(renderer_, nullptr);
        return;
    }
    // SDL treats an empty clip rectangle as "no clip"; a 1-px clip far off screen hides everything.
    if (c.w <= 0 || c.h <= 0) c = {-10, -10, 1, 1};
    SDL_RenderSetClipRect(renderer_, &c);
}

// ---- Recorded frames ------------------------------------------------------------------------

bool Renderer::Op::SameSetup(const Op& o) const {
    auto same = [](SDL_Rect a, SDL_Rect b) { return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h; };
    auto sameColor = [](SDL_Color a, SDL_Color b) { return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a; };
    if (kind != o.kind || opaque != o.opaque || exact != o.exact || quads != o.quads || clipped != o.clipped ||
        !sameColor(color, o.color))
        return false;
    if (clipped && !same(clip, o.clip)) return false;
    if (texture != o.texture || version != o.version) return false;
    switch (kind) {
    case Kind::Clear: return true;
    case Kind::Fill:
    case Kind::Blend: return same(rect, o.rect);
    case Kind::Turned:
        return same(rect, o.rect) && dst.x == o.dst.x && dst.y == o.dst.y && dst.w == o.dst.w && dst.h == o.dst.h &&
               about.x == o.about.x && about.y == o.about.y && angle == o.angle && flip == o.flip;
    case Kind::Geometry: return vertices.size() == o.vertices.size() && indices == o.indices;
    }
    return false;
}

bool Renderer::Op::operator==(const Op& o) const {
    // Vertices bit for bit: SDL_Vertex has no padding.
    return SameSetup(o) && (kind != Kind::Geometry ||
                            std::memcmp(vertices.data(), o.vertices.data(), vertices.size() * sizeof(SDL_Vertex)) == 0);
}

SDL_Rect Renderer::WithinFrame(const Op& op, SDL_Rect b) const {
    SDL_Rect screen{0, 0, width_, height_}, out{0, 0, 0, 0};
    if (!SDL_IntersectRect(&b, &screen, &out)) return {0, 0, 0, 0};
    if (op.clipped) {
        SDL_Rect c = op.clip;
        if (c.w <= 0 || c.h <= 0 || !SDL_IntersectRect(&out, &c, &out)) return {0, 0, 0, 0};
    }
    return out;
}

SDL_Rect Renderer::Bounds(const Op& op) const {
    SDL_Rect b{0, 0, width_, height_};
    switch (op.kind) {
    case Op::Kind::Clear: return b;
    case Op::Kind::Fill:
    case Op::Kind::Blend: b = op.rect; break;
    case Op::Kind::Geometry: return VertexBounds(op, 0, op.vertices.size());
    case Op::Kind::Turned: {
        // The turned box, about its pivot, plus SDL's own rounding of the turned picture's size.
        double a = double(op.angle) * 3.14159265358979323846 / 180, cs = std::cos(a), sn = std::sin(a);
        double px = op.dst.x + op.about.x, py = op.dst.y + op.about.y;
        double x0 = 1e30, y0 = 1e30, x1 = -1e30, y1 = -1e30;
        for (auto [x, y] : {std::pair{op.dst.x, op.dst.y}, {op.dst.x + op.dst.w, op.dst.y},
                            {op.dst.x + op.dst.w, op.dst.y + op.dst.h}, {op.dst.x, op.dst.y + op.dst.h}}) {
            double dx = x - px, dy = y - py;
            double rx = px + dx * cs - dy * sn, ry = py + dx * sn + dy * cs;
            x0 = std::min(x0, rx), x1 = std::max(x1, rx), y0 = std::min(y0, ry), y1 = std::max(y1, ry);
        }
        x0 = std::max(x0, -1e6), y0 = std::max(y0, -1e6), x1 = std::min(x1, 1e6), y1 = std::min(y1, 1e6);
        b = {int(std::floor(x0)) - 3, int(std::floor(y0)) - 3, 0, 0};
        b.w = int(std::ceil(x1)) + 3 - b.x, b.h = int(std::ceil(y1)) + 3 - b.y;
        break;
    }
    }
    return WithinFrame(op, b);
}

SDL_Rect Renderer::VertexBounds(const Op& op, size_t first, size_t count) const {
    if (count == 0) return {0, 0, 0, 0};
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    for (size_t i = first; i < first + count; ++i) {
        const SDL_FPoint& p = op.vertices[i].position;
        x0 = std::min(x0, p.x), x1 = std::max(x1, p.x), y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
    }
    // A pixel of margin for SDL's rounding of edges.
    x0 = std::max(x0, -1e6f), y0 = std::max(y0, -1e6f), x1 = std::min(x1, 1e6f), y1 = std::min(y1, 1e6f);
    SDL_Rect b{int(std::floor(x0)) - 1, int(std::floor(y0)) - 1, 0, 0};
    b.w = int(std::ceil(x1)) + 1 - b.x, b.h = int(std::ceil(y1)) + 1 - b.y;
    return WithinFrame(op, b);
}

void Renderer::AddDifference(const Op& now, const Op& before, std::vector<SDL_Rect>& rs) const {
    // A batch of quads (glyphs, pieces sharing a picture) where only some quads changed: only
    // those. SDL draws each quad on its own, in order.
    bool quadwise = now.kind == Op::Kind::Geometry && now.quads && now.vertices.size() % 4 == 0 && now.SameSetup(before);
    if (!quadwise) {
        rs.push_back(now.bounds);
        rs.push_back(before.bounds);
        return;
    }
    for (size_t q = 0; q < now.vertices.size(); q += 4)
        if (std::memcmp(&now.vertices[q], &before.vertices[q], 4 * sizeof(SDL_Vertex)) != 0) {
            rs.push_back(VertexBounds(now, q, 4));
            rs.push_back(VertexBounds(before, q, 4));
        }
}

void Renderer::Record(Op&& op) {
    op.clipped = !clips_.empty();
    if (op.clipped) op.clip = clips_.back();
    if (!retain_ || !frameOpen_) {
        // Drawn outside a recorded frame: the frame no longer holds what the last list drew.
        if (retain_) backValid_ = false;
        toShowAll_ = true;
        Execute(op, nullptr);
        return;
    }
    ops_.push_back(std::move(op));
}

void Renderer::Execute(const Op& op, const SDL_Rect* part) {
    bool clipped = op.clipped;
    SDL_Rect clip = op.clip;
    if (part) {
        if (!clipped) clip = *part;
        else if (!SDL_IntersectRect(&clip, part, &clip)) return;
        clipped = true;
    }
    switch (op.kind) {
    case Op::Kind::Clear:
        SDL_SetRenderDrawColor(renderer_, op.color.r, op.color.g, op.color.b, op.color.a);
        if (!part) {
            // The clear ignores the clip rectangle.
            SDL_RenderClear(renderer_);
        } else {
            SetClip(false, {});
            SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
            SDL_RenderFillRect(renderer_, &clip);
            SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
        }
        return;
    case Op::Kind::Fill:
        SetClip(clipped, clip);
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(renderer_, op.color.r, op.color.g, op.color.b, 255);
        SDL_RenderFillRect(renderer_, &op.rect);
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
        return;
    case Op::Kind::Blend: {
        if (!surface_) return;
        SDL_RenderFlush(renderer_);
        SDL_Rect area{0, 0, surface_->w, surface_->h};
        if (clipped && !SDL_IntersectRect(&area, &clip, &area)) return;
        if (SDL_IntersectRect(&area, &op.rect, &area)) BlendFill(surface_, area, op.color);
        return;
    }
    case Op::Kind::Geometry: {
        SDL_Texture* t = op.texture ? op.texture->ForRenderer(renderer_, id_) : nullptr;
        if (op.texture && !t) return;
        if (t) {
            // Copying instead of blending is several times faster in software for big backgrounds.
            SDL_BlendMode want = op.opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND, current;
            if (SDL_GetTextureBlendMode(t, &current) == 0 && current != want) {
                SDL_RenderFlush(renderer_);  // a batching renderer reads the mode when it draws
                SDL_SetTextureBlendMode(t, want);
            }
        }
        SetClip(clipped, clip);
        if (SDL_RenderGeometry(renderer_, t, op.vertices.data(), int(op.vertices.size()), op.indices.data(),
                               int(op.indices.size())) != 0) {
            static bool told = false;  // once: a bad batch would repeat every frame
            if (!told) spdlog::error("Renderer: a batch of {} vertices was refused: {}", op.vertices.size(), SDL_GetError());
            told = true;
        }
        return;
    }
    case Op::Kind::Turned: {
        SDL_Texture* t = op.texture ? op.texture->ForRenderer(renderer_, id_) : nullptr;
        if (!t) return;
        SDL_BlendMode current;
        if (SDL_GetTextureBlendMode(t, &current) == 0 && current != SDL_BLENDMODE_BLEND) {
            SDL_RenderFlush(renderer_);
            SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
        }
        SetClip(clipped, clip);
        // Nearest sampling, as the triangle path has: smoothing makes SDL's rotation 4x slower.
        SDL_ScaleMode mode;
        SDL_GetTextureScaleMode(t, &mode);
        SDL_SetTextureScaleMode(t, SDL_ScaleModeNearest);
        SDL_RenderCopyExF(renderer_, t, &op.rect, &op.dst, double(op.angle), &op.about, SDL_RendererFlip(op.flip));
        SDL_RenderFlush(renderer_);  // a batching renderer reads the scale mode when it draws
        SDL_SetTextureScaleMode(t, mode);
        return;
    }
    }
}

namespace {

int64_t Area(const SDL_Rect& r) { return int64_t(r.w) * r.h; }

SDL_Rect Union(const SDL_Rect& a, const SDL_Rect& b) {
    SDL_Rect u;
    SDL_UnionRect(&a, &b, &u);
    return u;
}

bool Contains(const SDL_Rect& outer, const SDL_Rect& r) {
    return r.x >= outer.x && r.y >= outer.y && r.x + r.w <= outer.x + outer.w && r.y + r.h <= outer.y + outer.h;
}

// A few rectangles that never overlap (each is drawn once over the whole list, so an overlap
// would blend twice), covering all of `rs`. Neighbours merge when that costs little more.
constexpr size_t kMaxRects = 8;
void MergeRects(std::vector<SDL_Rect>& rs) {
    rs.erase(std::remove_if(rs.begin(), rs.end(), [](const SDL_Rect& r) { return r.w <= 0 || r.h <= 0; }), rs.end());
    if (rs.size() > 64) {
        for (size_t i = 1; i < rs.size(); ++i) rs[0] = Union(rs[0], rs[i]);
        rs.resize(1);
        return;
    }
    for (;;) {
        bool merged = false;
        for (size_t i = 0; i < rs.size() && !merged; ++i)
            for (size_t j = i + 1; j < rs.size() && !merged; ++j) {
                SDL_Rect u = Union(rs[i], rs[j]);
                // Overlapping, or close enough that one rectangle costs about what two do.
                if (SDL_HasIntersection(&rs[i], &rs[j]) || Area(u) * 4 <= (Area(rs[i]) + Area(rs[j])) * 5) {
                    rs[i] = u;
                    rs.erase(rs.begin() + long(j));
                    merged = true;
                }
            }
        if (merged) continue;
        if (rs.size() <= kMaxRects) return;
        size_t bi = 0, bj = 1;
        int64_t best = INT64_MAX;
        for (size_t i = 0; i < rs.size(); ++i)
            for (size_t j = i + 1; j < rs.size(); ++j) {
                int64_t extra = Area(Union(rs[i], rs[j])) - Area(rs[i]) - Area(rs[j]);
                if (extra < best) best = extra, bi = i, bj = j;
            }
        rs[bi] = Union(rs[bi], rs[bj]);
        rs.erase(rs.begin() + long(bj));
    }
}

} // namespace

std::vector<SDL_Rect> Renderer::Changes() const {
    // The two lists lined up in order: ops that match stay, the rest (changed, come, gone) are
    // redrawn where they were and where they are. Any pixel outside those bounds is touched by
    // the same ops in the same order as last frame, so it holds.
    std::vector<SDL_Rect> rs;
    const size_t n = ops_.size(), m = prevOps_.size();
    constexpr size_t kLookAhead = 8;
    size_t i = 0, j = 0;
    while (i < n && j < m) {
        if (ops_[i] == prevOps_[j]) {
            ++i, ++j;
            continue;
        }
        bool synced = false;
        for (size_t d = 1; d <= kLookAhead && !synced; ++d) {
            if (i + d < n && ops_[i + d] == prevOps_[j]) {  // ops came
                for (size_t k = i; k < i + d; ++k) rs.push_back(ops_[k].bounds);
                i += d, synced = true;
            } else if (j + d < m && ops_[i] == prevOps_[j + d]) {  // ops went
                for (size_t k = j; k < j + d; ++k) rs.push_back(prevOps_[k].bounds);
                j += d, synced = true;
            }
        }
        if (!synced) AddDifference(ops_[i++], prevOps_[j++], rs);
    }
    for (; i < n; ++i) rs.push_back(ops_[i].bounds);
    for (; j < m; ++j) rs.push_back(prevOps_[j].bounds);
    MergeRects(rs);
    // A draw that does not clip exactly is never cut: a rectangle touching it takes all of it.
    for (bool grown = true; grown && !rs.empty();) {
        grown = false;
        for (const Op& op : ops_) {
            if (op.exact || op.bounds.w <= 0) continue;
            for (SDL_Rect& r : rs)
                if (SDL_HasIntersection(&r, &op.bounds) && !Contains(r, op.bounds)) r = Union(r, op.bounds), grown = true;
        }
        if (grown) MergeRects(rs);
    }
    return rs;
}

void Renderer::Redraw() {
    if (!renderer_ || !retain_ || frameOpen_ || !backValid_) return;
    for (const Op& op : ops_) Execute(op, nullptr);
    SetClip(false, {});
    toShowAll_ = true;
}

void Renderer::EndFrame() {
    if (!renderer_ || !frameOpen_) return;
    Flush();
    EnsureCleared();
    frameOpen_ = false;
    for (Op& op : ops_) {
        if (op.texture) op.version = op.texture->Version();
        op.bounds = Bounds(op);
    }
    if (!backValid_) {
        for (const Op& op : ops_) Execute(op, nullptr);
        lastDraw_ = {true, 1, int64_t(width_) * height_};
        toShowAll_ = true;
    } else {
        std::vector<SDL_Rect> parts = Changes();
        lastDraw_ = {false, int(parts.size()), 0};
        toShow_.insert(toShow_.end(), parts.begin(), parts.end());
        if (toShow_.size() > 64) toShowAll_ = true, toShow_.clear();
        for (const SDL_Rect& part : parts) {
            lastDraw_.pixels += Area(part);
            for (const Op& op : ops_)
                if (SDL_HasIntersection(&op.bounds, &part)) Execute(op, &part);
        }
    }
    SetClip(false, {});
    backValid_ = true;
    prevOps_.clear();  // lets go of the last frame's textures
}

} // namespace engine
