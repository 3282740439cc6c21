// The engine modules the frame loop drives beyond the object model. One place, so the loop in
// App.cpp reads in frame order and each module is wired once.
#pragma once
#include <filesystem>

namespace engine {
class Renderer;
}

namespace engine::systems {

/// Window or headless surface, audio device (opened on a thread), UI and physics raycasters.
bool InitPresentation(int width, int height, bool headless, bool render, bool audio);
void ShutdownPresentation();
/// Reads SDL events into Input. Returns false when the window was closed.
bool PumpEvents();
void StepPhysics(float dt);
void AdvanceTweens(float dt);
/// Draws the world, then the canvases, into the frame buffer.
void Render();
/// Shows the frame (window only), after the immediate-mode pass has drawn over it.
void EndFrame();
void Present();
bool SaveFrame(const std::filesystem::path& file);
Renderer* GetRenderer();
/// Forgets every module's per-run state (tests).
void ResetModules();

} // namespace engine::systems
