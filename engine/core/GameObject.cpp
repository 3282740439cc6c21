/*
 * Creates objects, attaches components, tracks activity in the hierarchy and searches World's
 * objects. World owns the objects and callers get raw pointers. Awake and OnEnable are held back
 * while World is building, so that components do not wake inside a half-built tree. Activity is
 * cached in each object and checked against one shared generation number, which moves on when a
 * flag changes.
 */
#include "engine/core/GameObject.h"

#include "engine/core/Component.h"
#include "engine/core/SceneManager.h"
#include "engine/core/World.h"

namespace engine {

GameObject::GameObject(std::string name) : name_(std::move(name)) {}

GameObject::~GameObject() {
    // Children are destroyed by World before their parent; unhook what is left.
    if (transform_.parent_) transform_.parent_->DetachChild(&transform_);
    // Children that are left become roots instead of pointing at freed memory.
    for (Transform* c : transform_.children_) c->parent_ = nullptr;
    ActivityChanged();
}

GameObject* GameObject::Create(std::string name) {
    auto obj = std::make_unique<GameObject>(std::move(name));
    GameObject* raw = obj.get();
    raw->scene_ = SceneManager::GetActiveScene();
    World::Register(std::move(obj));
    if (!World::building()) World::Awaken(*raw);
    return raw;
}

Component* GameObject::Attach(std::unique_ptr<Component> c) {
    Component* raw = c.get();
    raw->owner_ = this;
    components_.push_back(std::move(c));
    World::StructureChanged();
    if (awoken_ && !World::building()) {
        raw->Awake();
        // Checked after Awake, because Awake may have disabled the component or its object.
        if (raw->enabled_ && activeInHierarchy()) {
            raw->enabledCalled_ = true;
            raw->OnEnable();
        }
    }
    return raw;
}

GameObject* GameObject::parentObject() const {
    return transform_.parent_ ? &transform_.parent_->owner_ : nullptr;
}

bool GameObject::activeInHierarchy() const {
    // The shared number starts at 1 and the object's at 0, so the first call computes. When a
    // change moves the shared number from 7 to 8, an answer stamped 7 is worked out again on the
    // next call.
    if (activeGeneration_ != activityGeneration_) {
        const GameObject* parent = parentObject();
        activeCached_ = activeSelf_ && (!parent || parent->activeInHierarchy());
        activeGeneration_ = activityGeneration_;
    }
    return activeCached_;
}

void GameObject::SetActive(bool active) {
    if (active == activeSelf_) return;
    // Read before the flag changes, since PropagateActive compares the old state with the new one.
    bool was = activeInHierarchy();
    activeSelf_ = active;
    ActivityChanged();
    PropagateActive(was);
}

void GameObject::PropagateActive(bool wasActive) {
    bool now = activeInHierarchy();
    // Switching a flag beneath an inactive parent changes nothing in effect, so no hooks run.
    if (now == wasActive || destroyed_) return;
    if (now && !awoken_) {
        if (!World::building()) World::Awaken(*this);
    } else if (awoken_) {
        for (auto& c : components_) {
            if (!c->enabled_ || c->destroyed_) continue;
            if (now && !c->enabledCalled_) {
                c->enabledCalled_ = true;
                c->OnEnable();
            } else if (!now && c->enabledCalled_) {
                c->enabledCalled_ = false;
                c->OnDisable();
                // Routines stop when the object goes inactive; SetEnabled(false) on the component
                // alone leaves them running.
                World::StopRoutines(c.get());
            }
        }
    }
    for (Transform* child : transform_.children_) {
        GameObject& g = child->owner_;
        if (!g.activeSelf_) continue; // its own flag keeps it off either way
        g.PropagateActive(wasActive);
    }
}

namespace {
bool Live(const GameObject& g) { return !g.destroyed() && g.activeInHierarchy(); }
} // namespace

// A bare name matches a live object at any depth. "/Hud" matches roots only, and "Hud/Panel/Title"
// looks for "Panel/Title" below a root named "Hud".
GameObject* GameObject::Find(std::string_view nameOrPath) {
    if (nameOrPath.empty()) return nullptr;
    bool rooted = nameOrPath.front() == '/';
    if (rooted) nameOrPath.remove_prefix(1);
    size_t slash = nameOrPath.find('/');
    if (slash == std::string_view::npos && !rooted) {
        for (auto& o : World::objects())
            if (o->name_ == nameOrPath && Live(*o)) return o.get();
        return nullptr;
    }
    std::string_view first = nameOrPath.substr(0, slash);
    std::string_view rest = slash == std::string_view::npos ? std::string_view{} : nameOrPath.substr(slash + 1);
    for (auto& o : World::objects()) {
        if (o->transform_.parent_ || o->name_ != first || !Live(*o)) continue;
        if (rest.empty()) return o.get();
        // A root without the rest of the path does not end the search, as another root may share
        // its name.
        if (Transform* t = o->transform_.Find(rest); t && Live(t->owner_)) return &t->owner_;
    }
    return nullptr;
}

GameObject* GameObject::FindWithTag(std::string_view tag) {
    for (auto& o : World::objects())
        if (o->tag_ == tag && Live(*o)) return o.get();
    return nullptr;
}

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(std::string_view tag) {
    std::vector<GameObject*> out;
    for (auto& o : World::objects())
        if (o->tag_ == tag && Live(*o)) out.push_back(o.get());
    return out;
}

void Destroy(GameObject* obj, float delay) {
    if (obj) World::QueueDestroy(obj, delay);
}

void Destroy(Component* c) {
    if (c) World::QueueDestroy(c);
}

void DontDestroyOnLoad(GameObject* obj) {
    if (!obj) return;
    // Starts from the root, so passing a child keeps its whole tree.
    GameObject* root = &obj->transform().root()->gameObject();
    std::vector<GameObject*> stack{root};
    Scene* keep = SceneManager::KeepAliveScene();
    while (!stack.empty()) {
        GameObject* g = stack.back();
        stack.pop_back();
        // scene_ is private to GameObject; World is a friend and does the move.
        World::MoveToScene(g, keep);
        for (Transform* c : g->transform().children()) stack.push_back(&c->gameObject());
    }
}

} // namespace engine
