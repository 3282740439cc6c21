// Base class of every behaviour attached to a GameObject, with the hooks the frame loop calls.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"

namespace engine {

class Collider2D;
struct Collision2D;
class PropertyReader;

class Component {
public:
    virtual ~Component();
    Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    GameObject& gameObject() const { return *owner_; }
    Transform& transform() const { return owner_->transform(); }
    const std::string& name() const { return owner_->name(); }
    const std::string& tag() const { return owner_->tag(); }
    bool CompareTag(std::string_view t) const { return owner_->CompareTag(t); }

    bool enabled() const { return enabled_; }
    void SetEnabled(bool e);
    bool isActiveAndEnabled() const { return enabled_ && owner_ && owner_->activeInHierarchy(); }
    bool destroyed() const { return destroyed_; }

    template <class T>
    T* GetComponent() const { return owner_->GetComponent<T>(); }
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        return owner_->GetComponentInChildren<T>(includeInactive);
    }
    template <class T>
    T* GetComponentInParent() const { return owner_->GetComponentInParent<T>(); }

    // Hooks, in frame order. Awake when created (after the whole tree of a scene or prefab exists),
    // OnEnable/OnDisable on activation changes, Start once before the first frame it takes part in.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void OnDisable() {}
    virtual void Start() {}
    // The per-frame hooks note when a class leaves them empty, so the frame loop stops calling
    // them. An override must not call these base versions.
    virtual void FixedUpdate() { quiet_ |= kQuietFixedUpdate; }
    virtual void Update() { quiet_ |= kQuietUpdate; }
    virtual void LateUpdate() { quiet_ |= kQuietLateUpdate; }
    /// Immediate-mode GUI pass, after rendering.
    virtual void OnGUI() { quiet_ |= kQuietOnGUI; }
    virtual void OnDestroy() {}
    /// Physics callbacks, delivered after the step that produced them.
    virtual void OnCollisionEnter2D(const Collision2D&) {}
    virtual void OnCollisionExit2D(const Collision2D&) {}
    virtual void OnTriggerEnter2D(Collider2D&) {}
    virtual void OnTriggerExit2D(Collider2D&) {}
    /// A press on this object's collider (no UI element above it).
    virtual void OnMouseDown() {}

    /// Reads the component's properties from scene or prefab data. References are resolved
    /// after the whole tree exists.
    virtual void Read(PropertyReader&) {}

    /// Starts a routine owned by this component's object; its first step has already run.
    RoutineHandle StartRoutine(Routine r);
    void StopRoutine(const RoutineHandle& h);
    void StopAllRoutines();

    /// Calls fn after `seconds` of game time, unless cancelled or the component is gone.
    void Invoke(const std::string& name, float seconds, std::function<void()> fn);
    void CancelInvoke(const std::string& name);
    void CancelInvoke();
    bool IsInvoking(const std::string& name) const;

    const AliveToken& aliveToken() const { return alive_; }

private:
    friend class GameObject;
    friend class World;
    GameObject* owner_ = nullptr;
    bool enabled_ = true;
    bool started_ = false;
    bool destroyed_ = false;
    bool enabledCalled_ = false;
    enum : uint8_t { kQuietFixedUpdate = 1, kQuietUpdate = 2, kQuietLateUpdate = 4, kQuietOnGUI = 8 };
    uint8_t quiet_ = 0;  // the per-frame hooks this component's class leaves empty
    AliveToken alive_ = std::make_shared<const int>(0);
};

} // namespace engine
