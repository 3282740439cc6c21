/*
 * Starts the player's aim from a press on the placement striker and follows it while it is held.
 * OnMouseDown stores the pressing pointer's id in the match, and Update then runs the match's
 * control() each frame and draws the guide for that same pointer. isMouseDown links the two:
 * nothing happens in Update until a press has set it.
 */
#include "game/classic/DummyStriker.h"

#include <spdlog/spdlog.h>

#include "engine/core/ComponentRegistry.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "game/classic/striker.h"
#include "game/trickshot/DottedLine.h"

ENGINE_REGISTER_COMPONENT(DummyStriker);

void DummyStriker::Awake() {
    // The first one awake stays the instance; a later one does not replace it while it exists.
    if (!instance_) instance_ = this;
}

void DummyStriker::Start() { camera = engine::Camera::main(); }

void DummyStriker::OnMouseDown() {
    striker* match = striker::instance();
    if (!match || match->phase() != striker::Phase::Placing || match->ComputerTurn()) return;
    // The pointer that pressed (the mouse or a finger) is the one the aim follows until its up.
    int id = -2;
    for (const auto& p : engine::Input::pointers())
        if (p.downThisFrame) {
            id = p.id;
            break;
        }
    // No pointer went down this frame, so there is none to follow and no aim starts.
    if (id == -2) return;
    spdlog::debug("OnMouseDown");
    match->primaryPointer_ = id;
    isMouseDown = true;
    startPos = transform().position();
    // No pull until the pointer has been seen held (a tap shoots nothing).
    const engine::Vector3 at = match->transform().position();
    match->endpos = {at.x, at.y, camera ? camera->transform().position().z : striker::kCameraDepth};
}

void DummyStriker::Update() {
    if (!isMouseDown) return;
    striker* match = striker::instance();
    if (!match) return;
    const int id = match->primaryPointer_;
    // Runs before the drawing, so a release handled inside leaves no new guide lines behind.
    match->control();
    if (!isMouseDown) return; // the release was handled
    for (const auto& p : engine::Input::pointers()) {
        if (p.id != id) continue;
        if (p.downThisFrame) startPos = transform().position();
        if (p.pressed && camera) {
            endPos = camera->ScreenToWorldPoint({p.position.x, p.position.y, 0}) + camOffset;
            if (auto* line = Carrom::DottedLine::Instance()) {
                const engine::Vector2 s{startPos.x, startPos.y};
                const engine::Vector2 e{endPos.x, endPos.y};
                // The far end is the pointer mirrored through the start: start (0, -2) and pointer
                // (0, -3) give (0, -1), the way the shot goes.
                line->DrawDottedLine(s, s - (e - s));
                line->DrawDottedAlphaLine(s, e);
            }
        }
    }
}
