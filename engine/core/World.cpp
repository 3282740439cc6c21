/*
 * Owns the game objects and drives their life: awakening, Start, the per-frame calls, routines,
 * delayed calls and destruction. Callbacks may change the world during a pass, so the frame passes
 * work on a snapshot or a count taken at the start and check each entry again before calling it.
 * DestroyNow marks a tree and runs its last callbacks, and FreeDestroyed releases the memory
 * afterwards. Queued entries hold raw pointers beside a liveness token, which must be tested
 * before the pointer is used.
 */
#include "engine/core/World.h"

#include <algorithm>

#include <spdlog/spdlog.h>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

namespace engine {

namespace {
// Small tolerance so a wait of n frames at 1/60 s is not lost to rounding.
constexpr double kTimeEpsilon = 1e-6;
} // namespace

void World::Reset() {
    for (auto& o : objects_)
        if (!o->destroyed_ && !o->transform().parent()) DestroyNow(o.get());
    FreeDestroyed();
    objects_.clear();
    StructureChanged();
    // The queues are cleared after the objects, so whatever their last callbacks queued is dropped
    // as well.
    routines_.clear();
    invokes_.clear();
    destroys_.clear();
    buildDepth_ = 0;
}

void World::Register(std::unique_ptr<GameObject> obj) {
    objects_.push_back(std::move(obj));
    StructureChanged();
}

void World::MoveToScene(GameObject* obj, Scene* scene) { obj->scene_ = scene; }

// Builds can nest: a depth of 2 goes to 1 at the inner end, which wakes nothing, and to 0 at the
// outer one, which wakes its list. Objects already woken through a parent are skipped.
void World::EndBuild(const std::vector<GameObject*>& built) {
    if (--buildDepth_ > 0) return;
    for (GameObject* g : built)
        if (!g->destroyed_ && !g->awoken_ && g->activeInHierarchy()) Awaken(*g);
}

void World::Awaken(GameObject& obj) {
    if (obj.awoken_ || obj.destroyed_ || !obj.activeInHierarchy()) return;
    // Set before the callbacks, so a nested Awaken of the same object returns at once.
    obj.awoken_ = true;
    StructureChanged();
    // Components added during Awake are awoken by Attach; iterate by index.
    for (size_t i = 0; i < obj.components_.size(); ++i) {
        Component* c = obj.components_[i].get();
        c->Awake();
        // Checked after Awake, which may have disabled the component or switched the object off.
        if (c->enabled_ && obj.activeInHierarchy() && !c->enabledCalled_) {
            c->enabledCalled_ = true;
            c->OnEnable();
        }
    }
    for (Transform* child : obj.transform().children())
        if (child->gameObject().activeSelf()) Awaken(child->gameObject());
}

void World::QueueDestroy(GameObject* obj, float delay) {
    destroys_.push_back({obj->aliveToken(), obj, nullptr, Time::timeAsDouble() + delay});
}

// A due time of 0 has already passed, so the component goes at the next ApplyDestroys.
void World::QueueDestroy(Component* c) { destroys_.push_back({c->aliveToken(), nullptr, c, 0}); }

// Rebuilt when the structure generation has moved on. The list still holds disabled and unstarted
// components, and a later call may refill it, so callers copy what they need before running
// callbacks.
const std::vector<Component*>& World::LiveComponents() {
    if (liveGeneration_ != structureGeneration_) {
        live_.clear();
        for (auto& o : objects_) {
            if (o->destroyed_ || !o->awoken_) continue;
            for (auto& c : o->components_) live_.push_back(c.get());
        }
        liveGeneration_ = structureGeneration_;
    }
    return live_;
}

void World::ForEachActive(uint8_t quietBit, void (*call)(Component&)) {
    std::vector<Component*> snap;
    // Borrows the shared buffer to reuse its capacity; a nested call then finds an empty vector
    // instead of overwriting this snapshot.
    snap.swap(snapshot_);
    snap.clear();
    for (Component* c : LiveComponents())
        if (!(c->quiet_ & quietBit)) snap.push_back(c);
    // An earlier call may have disabled or destroyed a later component, hence the second check.
    // Callbacks must not free objects here, as the snapshot holds raw pointers.
    for (Component* c : snap)
        if (!c->destroyed_ && c->started_ && !(c->quiet_ & quietBit) && c->isActiveAndEnabled()) call(*c);
    snap.swap(snapshot_);
}

void World::RunStarts() {
    // Objects created by a Start (a level built in Start) start in the same pass.
    for (int pass = 0; pass < 32; ++pass) {
        // If A's Start creates B, the first pass starts A, the second starts B and the third finds
        // nothing and returns.
        std::vector<Component*> ready;
        for (Component* c : LiveComponents())
            if (!c->started_ && !c->destroyed_ && c->enabled_ && c->owner_->activeInHierarchy()) ready.push_back(c);
        if (ready.empty()) return;
        for (Component* c : ready) {
            if (c->started_ || c->destroyed_ || !c->isActiveAndEnabled()) continue;
            c->started_ = true;
            c->Start();
        }
    }
    spdlog::warn("objects kept creating objects in Start; the rest start next frame");
}

void World::RunFixedUpdate() {
    ForEachActive(Component::kQuietFixedUpdate, [](Component& c) { c.FixedUpdate(); });
}

void World::RunUpdate() {
    ForEachActive(Component::kQuietUpdate, [](Component& c) { c.Update(); });
}

void World::RunLateUpdate() {
    ForEachActive(Component::kQuietLateUpdate, [](Component& c) { c.LateUpdate(); });
}

void World::RunOnGUI() {
    ForEachActive(Component::kQuietOnGUI, [](Component& c) { c.OnGUI(); });
}

// Takes over the coroutine handle, which RoutineEntry destroys. The returned handle is weak and
// does not keep the routine alive.
RoutineHandle World::AddRoutine(Component* owner, Routine::Handle h) {
    auto e = std::make_shared<RoutineEntry>();
    e->handle = h;
    e->owner = owner;
    e->ownerAlive = owner->aliveToken();
    e->startedFrame = Time::frameCount();
    routines_.push_back(e);
    return RoutineHandle{e};
}

// Entries are just marked, because this may be called from inside a running routine: erasing would
// destroy its frame and shift the list RunRoutines is walking.
void World::StopRoutines(Component* owner) {
    for (auto& e : routines_)
        if (e->owner == owner) e->stopped = true;
}

void World::StopRoutine(const RoutineHandle& h) {
    if (auto e = h.entry.lock()) e->stopped = true;
}

namespace {
bool WaitOver(Routine::promise_type& p) {
    switch (p.wait) {
    case Routine::Wait::None: return true;
    case Routine::Wait::Seconds: return Time::timeAsDouble() + kTimeEpsilon >= p.until;
    // Strictly later: a NextFrame awaited in frame 10 is over in frame 11, even if routines run
    // again in frame 10.
    case Routine::Wait::Frame: return Time::frameCount() > p.frame;
    case Routine::Wait::Until: return !p.predicate || p.predicate();
    case Routine::Wait::Child: return !p.child || p.child.done();
    }
    return true;
}
} // namespace

void World::RunRoutines() {
    // Routines added by a resumed routine lie beyond this count and wait for the next call.
    const size_t count = routines_.size();
    for (size_t i = 0; i < count && i < routines_.size(); ++i) {
        // This copy keeps the entry alive should the vector reallocate during the resume.
        std::shared_ptr<RoutineEntry> e = routines_[i];
        if (e->stopped || e->ownerAlive.expired()) {
            e->stopped = true;
            continue;
        }
        Component* owner = e->owner;
        if (!owner->gameObject().activeInHierarchy()) {
            e->stopped = true; // a routine ends when its object is switched off
            continue;
        }
        // Resume the innermost awaited routine; when it finishes, its parent goes on at once.
        for (int guard = 0; guard < 64 && !e->stopped; ++guard) {
            // If Outer awaits Middle and Middle awaits Inner, the chain has three handles and
            // Inner is resumed. Once Inner is done, the next turn stops the chain at Middle and
            // resumes it in the same frame.
            std::vector<Routine::Handle> chain{e->handle};
            while (chain.back().promise().wait == Routine::Wait::Child && chain.back().promise().child &&
                   !chain.back().promise().child.done())
                chain.push_back(chain.back().promise().child);
            Routine::Handle inner = chain.back();
            if (inner.done()) break;
            auto& p = inner.promise();
            if (p.wait == Routine::Wait::Child) {
                if (p.child) {
                    // The awaited child has finished; its handle is cleared so that the promise's
                    // destructor does not destroy it a second time.
                    p.child.destroy();
                    p.child = {};
                }
            } else if (!WaitOver(p)) {
                break;
            }
            // Cleared before the resume, since the next co_await writes its new wait into the same
            // fields.
            p.wait = Routine::Wait::None;
            p.predicate = nullptr;
            inner.resume();
            if (!inner.done() || chain.size() == 1) break;
        }
    }
    std::erase_if(routines_, [](const std::shared_ptr<RoutineEntry>& e) {
        return e->stopped || e->ownerAlive.expired() || !e->handle || e->handle.done();
    });
}

void World::RunInvokes() {
    const double now = Time::timeAsDouble() + kTimeEpsilon;
    const size_t count = invokes_.size();
    // Indexed access throughout, because a called function may grow the vector.
    for (size_t i = 0; i < count && i < invokes_.size(); ++i) {
        if (invokes_[i].cancelled || invokes_[i].ownerAlive.expired()) {
            invokes_[i].cancelled = true;
            continue;
        }
        if (invokes_[i].due > now) continue;
        // An overdue call of an inactive object stays queued and runs once the object is active
        // again.
        if (!invokes_[i].owner->gameObject().activeInHierarchy()) continue;
        // Marked before the call, so it cannot fire twice if the function runs this pass again.
        invokes_[i].cancelled = true;
        auto fn = std::move(invokes_[i].fn); // the call may add invokes and move the vector
        if (fn) fn();
    }
    std::erase_if(invokes_, [](const InvokeEntry& e) { return e.cancelled; });
}

void World::CollectTree(GameObject* obj, std::vector<GameObject*>& out) {
    for (Transform* c : obj->transform().children()) CollectTree(&c->gameObject(), out);
    out.push_back(obj);
}

// The tree is collected before any callback, so changes to the hierarchy in OnDisable or OnDestroy
// do not disturb the walk. OnDestroy is reserved for objects that were awoken. The objects stay
// allocated until FreeDestroyed.
void World::DestroyNow(GameObject* obj) {
    std::vector<GameObject*> tree;
    CollectTree(obj, tree); // children first
    for (GameObject* g : tree) {
        if (g->destroyed_) continue;
        g->destroyed_ = true;
        for (auto& c : g->components_) {
            if (c->destroyed_) continue;
            c->destroyed_ = true;
            StopRoutines(c.get());
            if (c->enabledCalled_) {
                c->enabledCalled_ = false;
                c->OnDisable();
            }
            if (g->awoken_) c->OnDestroy();
        }
    }
}

bool World::ApplyDestroys() {
    bool any = false;
    const double now = Time::timeAsDouble() + kTimeEpsilon;
    std::vector<PendingDestroy> later;
    // Moved out first, so callbacks can queue further destroys without touching the list being
    // walked.
    auto pending = std::move(destroys_);
    destroys_.clear();
    for (auto& d : pending) {
        if (d.alive.expired()) continue;
        // A delay of 2 queued at time 5 is due at 7 and goes back into the queue until then.
        if (d.due > now) {
            later.push_back(d);
            continue;
        }
        if (d.obj) {
            DestroyNow(d.obj);
        } else if (d.comp && !d.comp->destroyed_) {
            Component* c = d.comp;
            c->destroyed_ = true;
            if (c->enabledCalled_) {
                c->enabledCalled_ = false;
                c->OnDisable();
            }
            c->OnDestroy();
            auto& list = c->owner_->components_;
            std::erase_if(list, [c](const std::unique_ptr<Component>& u) { return u.get() == c; });
            // The component is freed at once, unlike an object, so the cached list with its raw
            // pointer must be rebuilt.
            StructureChanged();
        }
        any = true;
    }
    // OnDestroy may have queued more; keep them for the next frame's end.
    for (auto& d : destroys_) later.push_back(d);
    destroys_ = std::move(later);
    if (any) FreeDestroyed();
    return any;
}

void World::FreeDestroyed() {
    {
        std::vector<std::unique_ptr<GameObject>> dead;
        for (auto& o : objects_)
            if (o->destroyed_) dead.push_back(std::move(o));
        std::erase_if(objects_, [](const std::unique_ptr<GameObject>& o) { return !o; });
        if (!dead.empty()) StructureChanged();
        // Links are cut in both directions while all the dead objects still exist. A surviving
        // child of a dead parent becomes a root.
        for (auto& d : dead) {
            // Unhook from a surviving parent.
            if (Transform* p = d->transform().parent(); p && !p->gameObject().destroyed_) p->DetachChild(&d->transform());
            d->transform().parent_ = nullptr;
            for (Transform* c : d->transform().children_) c->parent_ = nullptr;
            d->transform().children_.clear();
        }
        if (!dead.empty()) GameObject::ActivityChanged();
        // The tokens have not expired yet, but DestroyNow has marked these routines as stopped, so
        // their frames go before the components they may refer to.
        StopDeadRoutines();
        dead.clear();
    }
}

void World::StopDeadRoutines() {
    std::erase_if(routines_, [](const std::shared_ptr<RoutineEntry>& e) { return e->ownerAlive.expired() || e->stopped; });
}

// The test is applied to roots; children go with their root whatever scene they name.
void World::DestroySceneObjects(const std::function<bool(const Scene*)>& which) {
    for (auto& o : objects_)
        if (!o->destroyed_ && !o->transform().parent() && which(o->scene_)) DestroyNow(o.get());
    // Free at once: a scene load ends the old scene before the new one is built.
    FreeDestroyed();
    // Drops requests whose target has just been freed; delayed destroys of remaining objects stay
    // queued.
    std::erase_if(destroys_, [](const PendingDestroy& d) { return d.alive.expired(); });
}

} // namespace engine
