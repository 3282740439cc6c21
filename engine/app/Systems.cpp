/*
 * Connects the frame loop to SDL and the engine modules. Setup stores the surface size, starts
 * rendering when it is wanted, requests audio, and registers a raycaster that turns a screen point
 * into the object under it. The event pump converts SDL positions with that stored size and hands
 * them to Input, so setup has to come before pumping. The remaining functions mostly forward to
 * one module each.
 */
#include "engine/app/Systems.h"

#include <SDL.h>
#include <spdlog/spdlog.h>

#include "engine/input/Input.h"
#include "engine/platform/Device.h"
#include "engine/audio/Audio.h"
#include "engine/input/EventSystem.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/tween/Tween.h"
#include "engine/ui/UI.h"

namespace engine::systems {

namespace {
// Surface size in pixels, kept current by size-change events. ToScreen flips y with the height,
// and touch positions are scaled by both.
int g_width = 0, g_height = 0;
bool g_headless = true;

// Keypad Enter and the main Return key give the same code. Keys without an entry become None,
// which is still passed on to Input.
KeyCode MapKey(SDL_Keycode k) {
    switch (k) {
    case SDLK_ESCAPE: return KeyCode::Escape;
    case SDLK_AC_BACK: return KeyCode::Back;
    case SDLK_RETURN: return KeyCode::Return;
    case SDLK_KP_ENTER: return KeyCode::Return;
    case SDLK_SPACE: return KeyCode::Space;
    case SDLK_BACKSPACE: return KeyCode::Backspace;
    case SDLK_DELETE: return KeyCode::Delete;
    case SDLK_LEFT: return KeyCode::Left;
    case SDLK_RIGHT: return KeyCode::Right;
    case SDLK_UP: return KeyCode::Up;
    case SDLK_DOWN: return KeyCode::Down;
    case SDLK_TAB: return KeyCode::Tab;
    case SDLK_HOME: return KeyCode::Home;
    case SDLK_END: return KeyCode::End;
    case SDLK_F1: return KeyCode::F1;
    default: return KeyCode::None;
    }
}

// SDL gives y down from the top; the engine's screen space has y up from the bottom.
Vector2 ToScreen(float x, float y) { return {x, static_cast<float>(g_height) - y}; }
} // namespace

// Returns false only when the renderer fails to start; audio, UI and the raycaster are then left
// untouched. Audio is merely requested here, so a device that fails to open later does not change
// the result.
bool InitPresentation(int width, int height, bool headless, bool render, bool audio) {
    g_width = width;
    g_height = height;
    g_headless = headless;
    // Headless runs that draw only on demand (tests) make their surface at the first saved frame.
    if ((render || !headless) && !RenderSystem::Init(width, height, headless)) return false;
    // Without a device the sources still keep their play log.
    if (audio) Audio::BeginInitAfterFirstFrame(headless);
    ui::Init();
    // Presses that hit no UI element go to the collider under the pointer.
    EventSystem::AddRaycaster(EventSystem::kWorldPriority, [](Vector2 screen) -> GameObject* {
        // Looked up on each press, so a changed main camera is picked up. No camera counts as no
        // hit.
        Camera* cam = Camera::main();
        if (!cam) return nullptr;
        Vector3 p = cam->ScreenToWorldPoint({screen.x, screen.y, 0});
        Collider2D* c = Physics2D::OverlapPoint({p.x, p.y});
        return c ? &c->gameObject() : nullptr;
    });
    return true;
}

// Audio::Shutdown joins an opening thread still at work before it closes the device, so this call
// can block briefly.
void ShutdownPresentation() {
    Audio::Shutdown();
    RenderSystem::Shutdown();
}

// Drains the whole queue, except that a quit returns at once and leaves later events unread.
bool PumpEvents() {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
        case SDL_QUIT: return false;
        case SDL_MOUSEBUTTONDOWN:
            // SDL can also report touches as mouse events. Those are skipped, since the finger
            // cases already deliver them and one tap would press twice. The mouse is pointer -1.
            if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT)
                Input::PointerDown(-1, ToScreen(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
            break;
        case SDL_MOUSEBUTTONUP:
            if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT)
                Input::PointerUp(-1, ToScreen(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
            break;
        case SDL_MOUSEMOTION:
            if (e.motion.which != SDL_TOUCH_MOUSEID)
                Input::PointerMove(-1, ToScreen(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)));
            break;
        case SDL_FINGERDOWN:
            // The mask keeps the low 31 bits, so a finger id is never negative and cannot collide
            // with the mouse's -1. SDL gives touch positions as fractions of the window: at
            // 800x600, (0.5, 0.25) becomes (400, 150), then (400, 450) after the flip.
            Input::PointerDown(static_cast<int>(e.tfinger.fingerId & 0x7fffffff),
                               ToScreen(e.tfinger.x * g_width, e.tfinger.y * g_height));
            break;
        case SDL_FINGERMOTION:
            Input::PointerMove(static_cast<int>(e.tfinger.fingerId & 0x7fffffff),
                               ToScreen(e.tfinger.x * g_width, e.tfinger.y * g_height));
            break;
        case SDL_FINGERUP:
            Input::PointerUp(static_cast<int>(e.tfinger.fingerId & 0x7fffffff),
                             ToScreen(e.tfinger.x * g_width, e.tfinger.y * g_height));
            break;
        case SDL_KEYDOWN:
            // A held key sends repeats; only the first press counts.
            if (!e.key.repeat) Input::KeyDown(MapKey(e.key.keysym.sym));
            break;
        case SDL_KEYUP: Input::KeyUp(MapKey(e.key.keysym.sym)); break;
        case SDL_TEXTINPUT: Input::Text(e.text.text); break;
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                // Stored before the next event is read, so pointer positions later in the same
                // queue use the new size.
                g_width = e.window.data1;
                g_height = e.window.data2;
                Device::SetScreenSize(g_width, g_height);
                RenderSystem::HandleResize();
            } else if (e.window.event == SDL_WINDOWEVENT_EXPOSED || e.window.event == SDL_WINDOWEVENT_SHOWN ||
                       e.window.event == SDL_WINDOWEVENT_RESTORED) {
                RenderSystem::HandleExposed();
            }
            break;
        default: break;
        }
    }
    return true;
}

void StepPhysics(float dt) { Physics2D::Simulate(dt); }
void AdvanceTweens(float dt) { Tween::Advance(dt); }
void Render() { RenderSystem::Render(); }
void EndFrame() { RenderSystem::EndFrame(); }
void Present() { RenderSystem::Present(); }
bool SaveFrame(const std::filesystem::path& file) { return RenderSystem::SaveFrame(file); }
Renderer* GetRenderer() { return RenderSystem::Get(); }
// Also removes the world raycaster added by InitPresentation, so presses reach no collider until
// one is registered again. The audio device stays as it is; only its play log is emptied.
void ResetModules() {
    Tween::Reset();
    ui::Reset();
    EventSystem::ClearRaycasters();
    Physics2D::Reset();
    Audio::ClearLog();
}

} // namespace engine::systems
