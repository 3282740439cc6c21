// The UI module's entry points for the frame loop: canvases are drawn after the world.
#pragma once

namespace engine {
class Renderer;
}

namespace engine::ui {
void Init();
void RenderCanvases(Renderer&);
void Reset();
} // namespace engine::ui
