// The frame's drawing: clears to the main camera's background, draws the world's renderables
// through that camera, then the UI canvases over them. Owns the one Renderer (a window, or
// headless a software surface). The frame loop calls Render once per drawn frame.
#pragma once
#include <filesystem>
#include <vector>

namespace engine {

class Camera;
class Renderable;
class Renderer;

class RenderSystem {
public:
    /// Opens the window (or the headless surface) of w × h px. False (logged) on failure.
    static bool Init(int width, int height, bool headless);
    static void Shutdown();
    /// The renderer, or nullptr before Init.
    static Renderer* Get();

    /// Draws one frame. Without a renderer (headless runs that draw only on demand) a headless
    /// one of the device's screen size is made first.
    static void Render();
    /// Completes the frame's pixels once everything is drawn (the immediate GUI draws after
    /// Render); Present, SaveFrame and the next Render do it too.
    static void EndFrame();
    /// Shows the frame in the window; nothing headless.
    static void Present();
    /// Saves the frame drawn so far as PNG, drawing one first when nothing was drawn yet.
    static bool SaveFrame(const std::filesystem::path& file);
    /// After the window changed size: the renderer reads its new drawable size.
    static void HandleResize();
    /// The window was uncovered or shown again and needs the whole frame.
    static void HandleExposed();

    /// The world pass alone, into any renderer: the renderables in drawing order through `camera`.
    static void DrawWorld(Renderer& renderer, const Camera& camera);
    /// Enabled renderables on active objects, in drawing order (see Renderable).
    static std::vector<Renderable*> DrawOrder();
};

} // namespace engine
