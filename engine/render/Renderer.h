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
// In software the frame is our own surface, which keeps its pixels between frames (headless, and
// a window without a GPU renderer, whose frame is copied to the window's own surface). There a
// frame's draws are recorded and run at EndFrame: only the rectangles where this frame's list
// differs from the last one's are drawn again (the whole list, clipped to each), and only those
// are copied to the window; an unchanged frame draws and copies nothing. What the list cannot
// describe (the first frame, drawing outside a frame, a resize, Invalidate) redraws everything.
// A GPU renderer draws every frame in full: its back buffer is not kept between presents.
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
    bool IsHeadless() const { return surface_ != nullptr && window_ == nullptr; }

    /// Drawable size in px; call HandleResize when the window reports a size change.
    int Width() const { return width_; }
    int Height() const { return height_; }
    void HandleResize();
    /// The window was uncovered or shown again: the next Present gives it the whole frame.
    void HandleExposed() { showAll_ = true; }

    /// Starts a frame (ending the last one if it is still open).
    void BeginFrame(Color clear);
    /// Completes the frame's pixels; recorded draws run here. Present and ReadFrame call it.
    void EndFrame();
    /// Shows the frame (a window) or completes it on the surface (headless).
    void Present();
    /// The frame's pixels were changed behind the renderer's back (through Raw): the next frame
    /// is drawn in full.
    void Invalidate() { backValid_ = false; }
    /// Retained, after EndFrame: draws the last frame's list again, whole (what the frame would be
    /// had nothing been kept). Nothing otherwise.
    void Redraw();
    /// Whether frames are recorded and only their changes drawn (on by default where the frame
    /// is kept: in software). Off, every draw goes to SDL at once, as a GPU's do.
    void SetRetained(bool on);
    bool Retained() const { return retain_; }
    /// What the last EndFrame drew: the whole frame, or `rects` rectangles of `pixels` in all.
    struct FrameDraw {
        bool full = true;
        int rects = 0;
        int64_t pixels = 0;
    };
    const FrameDraw& LastDraw() const { return lastDraw_; }
    /// Retained: copies what the frames drew since the last copy onto `target` (the whole frame
    /// after a full redraw, or with `all`), as a window without a GPU is given its frame. The
    /// rectangles copied; empty when nothing changed.
    std::vector<SDL_Rect> CopyChangesTo(SDL_Surface* target, bool all = false);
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
    /// The frame is cleared lazily in software: not at all when the first draw covers it opaquely.
    void EnsureCleared();
    /// A window without a GPU renderer: our own frame of the window's pixel size, drawn by a
    /// software renderer. False when the window has no surface to copy it to.
    bool MakeWindowFrame();
    void DropRenderer();
    /// Copies what changed of our frame to the window and shows it.
    void ShowWindowFrame();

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

    // One call to SDL, as recorded: enough to run it again, clipped to a part of the frame, and
    // to tell whether the next frame's call is the same.
    struct Op {
        enum class Kind : uint8_t { Clear, Geometry, Fill, Blend, Turned };
        Kind kind = Kind::Clear;
        bool opaque = false;   // geometry: copied, not blended
        bool exact = true;     // clipped to a part, that part comes out as in the whole draw
        bool quads = true;     // geometry: every 4 vertices and 6 indices are one quad of their own
        bool clipped = false;
        SDL_Color color{};
        SDL_Rect clip{};       // when clipped
        SDL_Rect rect{};       // fill and blend: the box; turned: the source texels
        SDL_FRect dst{};       // turned
        SDL_FPoint about{};
        float angle = 0;
        int flip = 0;
        std::shared_ptr<Texture> texture;
        uint32_t version = 0;  // the texture's, read when the frame ends
        std::vector<SDL_Vertex> vertices;
        std::vector<int> indices;
        SDL_Rect bounds{};     // every pixel it may touch
        /// All but the vertices' values.
        bool SameSetup(const Op& o) const;
        bool operator==(const Op& o) const;
    };
    /// Records the op, or outside a retained frame runs it at once.
    void Record(Op&& op);
    /// Runs the op, clipped also to `part` when given.
    void Execute(const Op& op, const SDL_Rect* part);
    SDL_Rect Bounds(const Op& op) const;
    /// `b` cut to the frame and the op's clip; empty when nothing is left.
    SDL_Rect WithinFrame(const Op& op, SDL_Rect b) const;
    /// The pixels `count` vertices from `first` may touch, within the op's clip and the frame.
    SDL_Rect VertexBounds(const Op& op, size_t first, size_t count) const;
    /// Adds where two ops at the same place in the lists draw differently.
    void AddDifference(const Op& now, const Op& before, std::vector<SDL_Rect>& rs) const;
    void SetClip(bool clipped, SDL_Rect clip);
    /// The rectangles where this frame's list draws differently from the last one's.
    std::vector<SDL_Rect> Changes() const;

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
    bool batchExact_ = true;
    bool batchQuads_ = true;
    std::vector<SDL_Vertex> vertices_;
    std::vector<int> indices_;
    std::vector<SDL_Rect> clips_;
    bool clearPending_ = false;
    SDL_Color clearColor_{0, 0, 0, 255};
    BakedCopies bakes_;
    int framesBegun_ = 0;  // since Init

    bool retain_ = false;
    bool windowFrame_ = false;  // a software window drawn on surface_
    bool showAll_ = true;       // the window has not been given the whole frame since it changed
    std::vector<SDL_Rect> toShow_;  // what changed since the last CopyChangesTo
    bool toShowAll_ = true;         // ... all of it
    bool frameOpen_ = false;
    bool backValid_ = false;  // the frame holds what prevOps_ drew
    std::vector<Op> ops_, prevOps_;
    FrameDraw lastDraw_;
    bool clipKnown_ = false, clipOn_ = false;  // what SDL was last told
    SDL_Rect clipSet_{};
};

} // namespace engine
