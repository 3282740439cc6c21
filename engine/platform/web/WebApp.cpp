#include "engine/platform/web/WebApp.h"

#include <emscripten.h>
#include <emscripten/html5.h>
#include <SDL.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <cmath>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/app/Systems.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/testing/Harness.h"
#include "engine/ui/Graphic.h"

extern "C" void carrom_web_init(); // carrom_web.js

namespace engine::web {

namespace {

struct LoopState {
    double last = 0;
    bool releaseBack = false;
    long frames = 0;
    double frameMsTotal = 0; // time spent inside App::Frame
    long framesTimed = 0;
};

LoopState& St() {
    static LoopState s;
    return s;
}

// The canvas fills the page (CSS); its drawing buffer follows at the device's pixel ratio.
void WantedSize(int& w, int& h) {
    double cssW = 0, cssH = 0;
    emscripten_get_element_css_size("#canvas", &cssW, &cssH);
    double ratio = std::clamp(emscripten_get_device_pixel_ratio(), 1.0, 4.0);
    w = std::max(1, static_cast<int>(std::lround(cssW * ratio)));
    h = std::max(1, static_cast<int>(std::lround(cssH * ratio)));
}

void FollowCanvasSize() {
    SDL_Window* window = SDL_GetWindowFromID(1);
    if (!window) return;
    int w = 0, h = 0, cw = 0, ch = 0;
    WantedSize(w, h);
    SDL_GetWindowSize(window, &cw, &ch);
    // The window's size is the drawing buffer's: SDL then reports pointers in buffer pixels.
    if (w != cw || h != ch) SDL_SetWindowSize(window, w, h);
}

void Frame() {
    LoopState& s = St();
    if (s.releaseBack) {
        Input::KeyUp(KeyCode::Back);
        s.releaseBack = false;
    }
    FollowCanvasSize();
    systems::PumpEvents();
    double now = emscripten_get_now();
    double dt = s.last == 0 ? 1.0 / 60.0 : std::clamp((now - s.last) / 1000.0, 0.0, 0.1);
    s.last = now;
    App::Frame(dt);
    double spent = emscripten_get_now() - now;
    ++s.frames;
    // The first frames load the scene; the figure is about steady play.
    if (s.frames > 30) {
        s.frameMsTotal += spent;
        ++s.framesTimed;
    }
}

} // namespace

bool Start(AppOptions options) {
    carrom_web_init();
    options.headless = false;
    if (options.dataDir.empty()) options.dataDir = "/data";
    if (options.assetsDir.empty()) options.assetsDir = "/assets";
    // Our own window size is the canvas's pixel size (see FollowCanvasSize), so SDL must not
    // multiply it by the pixel ratio again.
    SDL_SetHint(SDL_HINT_VIDEO_HIGHDPI_DISABLED, "1");
    // Touches come as touches; a mouse stays a mouse.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_EMSCRIPTEN_KEYBOARD_ELEMENT, "#canvas");
    // WebGL where the browser has a real GPU behind it; where its WebGL is itself drawn on the CPU
    // (no GPU, or one the browser refuses), the software renderer is several times faster.
    // "?renderer=software" or "?renderer=webgl" chooses (benchmarks compare the two).
    if (EM_ASM_INT({
            var q = location.search;
            if (q.indexOf('renderer=software') >= 0) return 1;
            if (q.indexOf('renderer=webgl') >= 0) return 0;
            try {
                var gl = document.createElement('canvas').getContext('webgl');
                if (!gl) return 1;
                var info = gl.getExtension('WEBGL_debug_renderer_info');
                var name = String(gl.getParameter(info ? info.UNMASKED_RENDERER_WEBGL : gl.RENDERER));
                var lose = gl.getExtension('WEBGL_lose_context');
                if (lose) lose.loseContext();
                return /swiftshader|llvmpipe|softpipe|software/i.test(name) ? 1 : 0;
            } catch (e) {
                return 0;
            }
        }))
        SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
    WantedSize(options.width, options.height);
    if (!App::Init(options)) return false;
    FollowCanvasSize();
    emscripten_set_main_loop(Frame, 0, 0);
    return true;
}

} // namespace engine::web

using namespace engine;

extern "C" {

// The browser's back gesture: one press of the back key, released the frame after.
EMSCRIPTEN_KEEPALIVE void carrom_web_back() {
    Input::KeyDown(KeyCode::Back);
    web::St().releaseBack = true;
}

EMSCRIPTEN_KEEPALIVE int carrom_web_scene_index() {
    const Scene* s = SceneManager::GetActiveScene();
    return s ? s->buildIndex() : -1;
}

// A read-only view of the running game as JSON, for the page's automation: the scene and frame
// figures, and for each "|"-separated object path (see below) whether it is active, where it is on screen
// (CSS pixels from the canvas's top left, the coordinates a pointer uses) and its colour's alpha.
EMSCRIPTEN_KEEPALIVE const char* carrom_web_query(const char* paths) {
    static std::string out;
    nlohmann::json j;
    const Scene* scene = SceneManager::GetActiveScene();
    j["scene"] = scene ? scene->name() : "";
    j["frames"] = web::St().frames;
    j["frameMs"] = web::St().framesTimed ? web::St().frameMsTotal / web::St().framesTimed : 0.0;
    int w = 0, h = 0;
    if (SDL_Window* win = SDL_GetWindowFromID(1)) SDL_GetWindowSize(win, &w, &h);
    double cssW = 0, cssH = 0;
    emscripten_get_element_css_size("#canvas", &cssW, &cssH);
    const double toCss = w > 0 ? cssW / w : 1.0;
    j["size"] = {w, h};
    nlohmann::json objects = nlohmann::json::object();
    std::string all = paths ? paths : "";
    size_t start = 0;
    while (start <= all.size() && !all.empty()) {
        size_t bar = all.find('|', start);
        std::string path = all.substr(start, bar == std::string::npos ? std::string::npos : bar - start);
        start = bar == std::string::npos ? all.size() + 1 : bar + 1;
        nlohmann::json o;
        // "Name>child/path": the object named Name wherever it is, then a path below it.
        GameObject* g = nullptr;
        if (size_t gt = path.find('>'); gt != std::string::npos) {
            if (GameObject* base = GameObject::Find(path.substr(0, gt)))
                if (Transform* t = base->transform().Find(path.substr(gt + 1))) g = &t->gameObject();
        } else {
            g = GameObject::Find(path);
        }
        o["found"] = g != nullptr;
        if (g) {
            o["active"] = g->activeInHierarchy();
            std::optional<Vector2> p;
            if (testing::Harness::screenRectOf_)
                if (auto r = testing::Harness::screenRectOf_(*g)) p = r->center();
            if (!p)
                if (Camera* cam = Camera::main()) p = cam->WorldToScreenPoint(g->transform().position()).xy();
            // Screen space has y up from the bottom; the page's has y down.
            if (p) o["point"] = {p->x * toCss, (h - p->y) * toCss};
            if (auto* gr = g->GetComponent<Graphic>()) o["alpha"] = gr->color().a;
        }
        objects[path] = o;
    }
    j["objects"] = objects;
    out = j.dump();
    return out.c_str();
}

// Starts the frame-time figure again (a benchmark, once the screen it measures is showing).
EMSCRIPTEN_KEEPALIVE void carrom_web_reset_frame_stats() {
    web::St().frameMsTotal = 0;
    web::St().framesTimed = 0;
}

// World point to the page's CSS pixels, for shots aimed in world units.
EMSCRIPTEN_KEEPALIVE const char* carrom_web_world_to_page(float x, float y) {
    static std::string out;
    nlohmann::json j = nullptr;
    int w = 0, h = 0;
    if (SDL_Window* win = SDL_GetWindowFromID(1)) SDL_GetWindowSize(win, &w, &h);
    double cssW = 0, cssH = 0;
    emscripten_get_element_css_size("#canvas", &cssW, &cssH);
    if (Camera* cam = Camera::main(); cam && w > 0) {
        Vector3 p = cam->WorldToScreenPoint({x, y, 0});
        double toCss = cssW / w;
        j = {p.x * toCss, (h - p.y) * toCss};
    }
    out = j.dump();
    return out.c_str();
}

} // extern "C"
