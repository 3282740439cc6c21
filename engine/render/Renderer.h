// The drawing surface: a resizable window with an SDL renderer, or headless, a software
// surface (no video driver needed) that can be saved as PNG. Every draw call is a batch of
// triangles for SDL_RenderGeometry, so rotation, tint with alpha and arbitrary quads behave the
// same on the GPU and in software.
//
// In software, where every pixel costs, axis-aligned draws land on whole pixels so SDL can blit
// them 1:1; scaled, mirrored and 9-sliced draws that hold still are baked at their drawn size;
// a large picture's opaque middle is copied rather than blended; and the clear is left out when
// the first draw covers the frame. The picture is the same.
//
// Coordinates are screen pixels, origin top-left, y down. Rotations are degrees counter-clockwise
// as seen on screen.
#pragma once
#include "engine/core/Math.h"
#include "engine/render/BakedCopies.h"
#include "engine/render/Sprite.h"
#include "engine/render/TextLayout.h"
#include "engine/render/Texture.h"

#include <SDL.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Renderer {
public:
    Renderer();
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    /// A window of w x h (resizable, vsync, accelerated with a software fallback), or headless a
    /// surface of that size. False (logged) on failure.
    bool Init(int w, int h, bool headless, const std::string& title);
    void Shutdown();
    bool IsHeadless() const { return surface_ != nullptr; }

    /// Drawable size in px; call HandleResize when the window reports a size change.
    int Width() const { return width_; }
    int Height() const { return height_; }
    void HandleResize();

    void BeginFrame(Color clear);
    /// Shows the frame (a window) or completes it on the surface (headless).
    void Present();
    /// Saves the frame drawn so far as PNG. Headless: any time after drawing, also after Present.
    /// A window: before Present (the back buffer is read).
    bool SaveFramePNG(const std::string& path);
    /// A copy of the frame drawn so far as RGBA32, for tests and screenshots (same timing rule).
    SurfacePtr ReadFrame();

    SDL_Renderer* Raw() const { return renderer_; }
    /// Drawing in software (headless, or a window without a GPU renderer).
    bool Software() const { return software_; }
    SDL_Window* Window() const { return window_; }
    /// Identifies this renderer's textures (ids are never reused).
    uint32_t Id() const { return id_; }
    static bool IsAlive(uint32_t id);

    /// The pivot (sprite-normalised, (0,0) bottom-left) lands on `centerPx`; the sprite is
    /// stretched to `sizePx` and rotated about the pivot. Flips mirror about the pivot.
    void DrawSprite(const Sprite& sprite, Vector2 centerPx, Vector2 sizePx, float rotationDeg, Color tint,
                    bool flipX, bool flipY, Vector2 pivot);
    /// Same with the sprite's own pivot.
    void DrawSprite(const Sprite& sprite, Vector2 centerPx, Vector2 sizePx, float rotationDeg = 0,
                    Color tint = Color::White(), bool flipX = false, bool flipY = false);
    /// 9-slice: corners keep their size (border x `borderScale` px), edges stretch one way, the
    /// centre both. Borders shrink proportionally when `dstPx` is smaller than they are.
    void DrawSliced(const Sprite& sprite, Rect dstPx, Color tint = Color::White(), float borderScale = 1);
    /// A textured axis-aligned quad: the `uv` part of the texture (normalised) over `dstPx`.
    void DrawTexture(const std::shared_ptr<Texture>& texture, Rect uv, Rect dstPx, Color tint = Color::White());

    void FillRect(Rect r, Color c);
    void DrawLine(Vector2 a, Vector2 b, float widthPx, Color c);
    void FillCircle(Vector2 center, float radius, Color c);
    /// Glyph by glyph with each glyph's colour; `originPx` is the layout box's top-left.
    void DrawText(const TextLayout& layout, Vector2 originPx);

    /// Clips drawing to `r` intersected with the current clip until PopClip.
    void PushClip(Rect r);
    void PopClip();

    /// Sends the pending batch to SDL (draw calls do so themselves when the texture changes).
    void Flush();

    /// In software, the copy of a draw that has held still for a few frames, baked at its drawn
    /// size (see BakedCopies); null before that, and always null on a GPU.
    std::shared_ptr<Texture> BakedCopy(const std::shared_ptr<Texture>& source, const BakePlan& plan);
    const BakedCopies& Bakes() const { return bakes_; }

private:
    /// Starts a batch for the texture unless it is the current one. `noBlend`: the draw covers
    /// its quad with opaque pixels, so it may be copied instead of blended.
    void Use(const std::shared_ptr<Texture>& texture, bool noBlend = false);
    void Quad(const SDL_FPoint p[4], const SDL_FPoint uv[4], SDL_Color c);
    void ApplyClip();
    /// The frame is cleared lazily in software: not at all when the first draw covers it opaquely.
    void EnsureCleared();

    // Software: axis-aligned draws on whole pixels, so SDL takes its 1:1 blits where it can.
    /// Scaled or mirrored: baked once the draw holds still (`mayBake`), else SDL scales it.
    void SoftCopy(const std::shared_ptr<Texture>& texture, SDL_Rect src, SDL_Rect dst, SDL_Color c, bool flipX,
                  bool flipY, bool mayBake);
    /// 1:1: a large picture's opaque middle is copied and only the rest is blended.
    void SoftCopyUnscaled(const std::shared_ptr<Texture>& texture, SDL_Rect src, SDL_Rect dst, SDL_Color c);
    void RotateAndBlit(const std::shared_ptr<Texture>& texture, SDL_Rect src, SDL_FRect dst, SDL_FPoint about,
                       float turn, bool mirrorX, bool mirrorY);
    /// One quad from the current batch's texture, texel rect to pixel rect.
    void EmitRect(SDL_Rect src, SDL_Rect dst, SDL_Color c, bool flipX = false, bool flipY = false);

    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Surface* surface_ = nullptr;
    bool ownsVideo_ = false;
    bool software_ = false;
    int width_ = 0, height_ = 0;
    uint32_t id_ = 0;

    std::shared_ptr<Texture> batchTexture_;  // kept alive until the batch is flushed
    SDL_Texture* batchSdl_ = nullptr;
    bool batchOpaque_ = false;
    std::vector<SDL_Vertex> vertices_;
    std::vector<int> indices_;
    std::vector<SDL_Rect> clips_;
    bool clearPending_ = false;
    SDL_Color clearColor_{0, 0, 0, 255};
    BakedCopies bakes_;
};

} // namespace engine
