/*
 * Carries a component's enabled flag, routines and delayed calls. Routines and invokes live in
 * World, tied to this component by pointer, and cancelling an invoke only marks its entry there.
 */
#include "engine/core/Component.h"

#include "engine/core/Time.h"
#include "engine/core/World.h"

namespace engine {

Component::~Component() = default;

void Component::SetEnabled(bool e) {
    if (e == enabled_) return;
    enabled_ = e;
    // The flag is stored even when no hook may run yet; GameObject checks it again on activation.
    if (!owner_ || !owner_->awoken_ || !owner_->activeInHierarchy() || destroyed_) return;
    if (e && !enabledCalled_) {
        // Set before the hook, so a SetEnabled call inside OnEnable sees the right state.
        enabledCalled_ = true;
        OnEnable();
    } else if (!e && enabledCalled_) {
        enabledCalled_ = false;
        OnDisable();
    }
}

RoutineHandle Component::StartRoutine(Routine r) {
    Routine::Handle h = r.release();
    if (!h) return {};
    // A routine that finished in its first step is freed here, since release gave up its
    // ownership.
    if (h.done()) {
        h.destroy();
        return {};
    }
    return World::AddRoutine(this, h);
}

void Component::StopRoutine(const RoutineHandle& h) { World::StopRoutine(h); }

void Component::StopAllRoutines() { World::StopRoutines(this); }

void Component::Invoke(const std::string& name, float seconds, std::function<void()> fn) {
    World::AddInvoke({this, alive_, name, Time::timeAsDouble() + seconds, std::move(fn)});
}

void Component::CancelInvoke(const std::string& name) {
    for (auto& e : World::invokes())
        if (e.owner == this && e.name == name) e.cancelled = true;
}

void Component::CancelInvoke() {
    for (auto& e : World::invokes())
        if (e.owner == this) e.cancelled = true;
}

bool Component::IsInvoking(const std::string& name) const {
    for (auto& e : World::invokes())
        if (e.owner == this && e.name == name && !e.cancelled && !e.ownerAlive.expired()) return true;
    return false;
}

} // namespace engine
