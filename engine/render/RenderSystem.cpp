#include "engine/render/RenderSystem.h"

#include "engine/core/World.h"
#include "engine/platform/Device.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderable.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteCache.h"
#include "engine/ui/UI.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <memory>

namespace engine {

namespace {
std::unique_ptr<Renderer> g_renderer;
bool g_drawn = false; // something was drawn since the renderer was made

struct Entry {
    Renderable* renderable;
    int order;
    float z;
};
std::vector<Entry> g_entries; // kept between frames to spare the allocation

void Collect() {
    g_entries.clear();
    for (const auto& o : World::objects()) {
        if (o->destroyed() || !o->activeInHierarchy()) continue;
        for (const auto& c : o->components()) {
            auto* r = dynamic_cast<Renderable*>(c.get());
            if (r && r->enabled() && !r->destroyed()) g_entries.push_back({r, r->sortingOrder, o->transform().position().z});
        }
    }
    // Stable: equal order and depth keep creation order.
    std::stable_sort(g_entries.begin(), g_entries.end(), [](const Entry& a, const Entry& b) {
        if (a.order != b.order) return a.order < b.order;
        return a.z > b.z;
    });
}
} // namespace

bool RenderSystem::Init(int width, int height, bool headless) {
    auto r = std::make_unique<Renderer>();
    if (!r->Init(width, height, headless, "Carrom")) return false;
    g_renderer = std::move(r);
    g_drawn = false;
    // Drawing in software: pictures are made in the renderer's own memory (none on a GPU).
    Texture::UseSoftwareStore(g_renderer->Software() ? g_renderer->Raw() : nullptr, g_renderer->Id());
    return true;
}

void RenderSystem::Shutdown() {
    g_entries.clear();
    g_drawn = false;
    // The next run may read another assets folder. Dropped before the renderer goes, so the
    // pictures nobody holds any more are freed with it instead of copied out of it first.
    SpriteCache::Clear();
    g_renderer.reset();
}

Renderer* RenderSystem::Get() { return g_renderer.get(); }

void RenderSystem::Render() {
    if (!g_renderer && !Init(Device::ScreenWidth(), Device::ScreenHeight(), true)) return;
    Renderer& r = *g_renderer;
    Camera* camera = Camera::main();
    r.BeginFrame(camera ? camera->backgroundColor : Color::Black());
    if (camera) DrawWorld(r, *camera);
    r.Flush();
    ui::RenderCanvases(r);
    r.Flush();
    g_drawn = true;
}

void RenderSystem::EndFrame() {
    if (g_renderer) g_renderer->EndFrame();
}

void RenderSystem::Present() {
    if (g_renderer) g_renderer->Present();
}

bool RenderSystem::SaveFrame(const std::filesystem::path& file) {
    if (!g_renderer || !g_drawn) Render();
    if (!g_renderer) {
        spdlog::error("no renderer; frame {} not saved", file.string());
        return false;
    }
    return g_renderer->SaveFramePNG(file.string());
}

void RenderSystem::HandleResize() {
    if (g_renderer) g_renderer->HandleResize();
}

void RenderSystem::HandleExposed() {
    if (g_renderer) g_renderer->HandleExposed();
}

void RenderSystem::DrawWorld(Renderer& renderer, const Camera& camera) {
    RenderView view = RenderView::Of(camera, renderer.Width(), renderer.Height());
    Collect();
    for (const Entry& e : g_entries) e.renderable->Draw(renderer, view);
}

std::vector<Renderable*> RenderSystem::DrawOrder() {
    Collect();
    std::vector<Renderable*> out;
    out.reserve(g_entries.size());
    for (const Entry& e : g_entries) out.push_back(e.renderable);
    return out;
}

} // namespace engine
