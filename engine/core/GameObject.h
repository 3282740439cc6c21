// Game objects: a name, tag, layer, active flag, a transform and components.
#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

namespace engine {

class Component;
class Scene;
struct PrefabNode;

class GameObject {
public:
    explicit GameObject(std::string name = "GameObject");
    ~GameObject();
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;

    /// Creates an empty object in the active scene. Awake of its components runs when they are added.
    static GameObject* Create(std::string name = "GameObject");

    const std::string& name() const { return name_; }
    void SetName(std::string n) { name_ = std::move(n); }
    const std::string& tag() const { return tag_; }
    void SetTag(std::string t) { tag_ = std::move(t); }
    bool CompareTag(std::string_view t) const { return tag_ == t; }
    const std::string& layer() const { return layer_; }
    void SetLayer(std::string l) { layer_ = std::move(l); }

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }

    /// Own flag (activeSelf) and effective state (every parent active too).
    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const;
    void SetActive(bool active);

    Scene* scene() const { return scene_; }
    bool destroyed() const { return destroyed_; }

    template <class T, class... Args>
    T* AddComponent(Args&&... args) {
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = c.get();
        Attach(std::move(c));
        return raw;
    }
    /// Adds a component built elsewhere (the data loader). Awake runs unless the scene is being built.
    Component* Attach(std::unique_ptr<Component> c);

    template <class T>
    T* GetComponent() const {
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        return out;
    }
    /// Searches this object, then its children depth first. Inactive objects only with includeInactive.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        T* found = nullptr;
        VisitSelfAndChildren(includeInactive, [&](const GameObject& g) {
            if (!found) found = g.GetComponent<T>();
            return found == nullptr;
        });
        return found;
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        VisitSelfAndChildren(includeInactive, [&](const GameObject& g) {
            for (T* t : g.GetComponents<T>()) out.push_back(t);
            return true;
        });
        return out;
    }
    template <class T>
    T* GetComponentInParent() const {
        for (const GameObject* g = this; g; g = g->parentObject())
            if (T* t = g->GetComponent<T>()) return t;
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    GameObject* parentObject() const;

    /// The liveness token for Ref<GameObject>.
    const AliveToken& aliveToken() const { return alive_; }

    // Searches over the live objects of every loaded scene (active objects only unless noted).
    static GameObject* Find(std::string_view nameOrPath);
    static GameObject* FindWithTag(std::string_view tag);
    static std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag);

    /// Where this object was built from, so Instantiate can copy it.
    std::shared_ptr<const PrefabNode> source;

private:
    friend class World;
    friend class Transform;
    friend class Component;
    template <class F>
    void VisitSelfAndChildren(bool includeInactive, F&& f) const {
        if (!includeInactive && !activeInHierarchy()) return;
        VisitImpl(includeInactive, f);
    }
    template <class F>
    bool VisitImpl(bool includeInactive, F& f) const {
        if (!f(*this)) return false;
        for (Transform* c : transform_.children()) {
            const GameObject& g = c->gameObject();
            if (!includeInactive && !g.activeSelf_) continue;
            if (!g.VisitImpl(includeInactive, f)) return false;
        }
        return true;
    }
    void PropagateActive(bool wasActive);
    /// Anything that can change an object's activity in the hierarchy (its own flag, an
    /// ancestor's, its parent) calls this, so the cached answers are worked out again.
    static void ActivityChanged() { ++activityGeneration_; }

    std::string name_;
    std::string tag_ = "Untagged";
    std::string layer_ = "Default";
    bool activeSelf_ = true;
    // activeInHierarchy is asked several times per object and frame, walking the parents.
    inline static uint64_t activityGeneration_ = 1;
    mutable uint64_t activeGeneration_ = 0;
    mutable bool activeCached_ = false;
    bool destroyed_ = false;
    bool awoken_ = false;
    Scene* scene_ = nullptr;
    Transform transform_{*this};
    std::vector<std::unique_ptr<Component>> components_;
    AliveToken alive_ = std::make_shared<const int>(0);
};

/// Destroys an object (with its children) or a component at the end of the frame; `delay`
/// seconds later when given.
void Destroy(GameObject* obj, float delay = 0);
void Destroy(Component* c);
/// Keeps a root object (and its children) across scene loads.
void DontDestroyOnLoad(GameObject* obj);

} // namespace engine
