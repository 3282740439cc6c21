// Owner of every live object and component, and the phases of the frame loop that belong to
// the object model. The app (and the test harness) calls the phases in frame order.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"

namespace engine {

class Component;
class GameObject;
class Scene;

struct RoutineEntry {
    Routine::Handle handle;
    Component* owner = nullptr;
    std::weak_ptr<const int> ownerAlive;
    long startedFrame = 0;
    bool stopped = false;
    ~RoutineEntry();
};

class World {
public:
    /// Destroys everything, including kept-alive objects; used between tests and at exit.
    static void Reset();

    static void Register(std::unique_ptr<GameObject> obj);
    /// Objects in creation order (live and queued for destruction).
    static const std::vector<std::unique_ptr<GameObject>>& objects() { return objects_; }

    /// While a scene or prefab is being built, Awake is held back until the tree is complete.
    static bool building() { return buildDepth_ > 0; }
    static void BeginBuild() { ++buildDepth_; }
    static void EndBuild(const std::vector<GameObject*>& built);

    static void Awaken(GameObject& obj);
    static void MoveToScene(GameObject* obj, Scene* scene);
    static void QueueDestroy(GameObject* obj, float delay);
    static void QueueDestroy(Component* c);

    // Frame phases.
    static void RunStarts();
    static void RunFixedUpdate();
    static void RunUpdate();
    static void RunRoutines();
    static void RunInvokes();
    static void RunLateUpdate();
    static void RunOnGUI();
    /// Applies queued destroys. Returns true when anything was destroyed.
    static bool ApplyDestroys();
    /// Destroys every object of the given scenes (scene unload).
    static void DestroySceneObjects(const std::function<bool(const Scene*)>& which);

    static RoutineHandle AddRoutine(Component* owner, Routine::Handle h);
    static void StopRoutines(Component* owner);
    static void StopRoutine(const RoutineHandle& h);

    struct InvokeEntry {
        Component* owner;
        std::weak_ptr<const int> ownerAlive;
        std::string name;
        double due;
        std::function<void()> fn;
        bool cancelled = false;
    };
    static void AddInvoke(InvokeEntry e) { invokes_.push_back(std::move(e)); }
    static std::vector<InvokeEntry>& invokes() { return invokes_; }

    /// Objects or components were added, removed or awoken: the component list is made again.
    static void StructureChanged() { ++structureGeneration_; }

private:
    static void DestroyNow(GameObject* obj);
    static void StopDeadRoutines();
    static void FreeDestroyed();
    static void CollectTree(GameObject* obj, std::vector<GameObject*>& out);

    static inline std::vector<std::unique_ptr<GameObject>> objects_;
    static inline int buildDepth_ = 0;
    static inline std::vector<std::shared_ptr<RoutineEntry>> routines_;
    static inline std::vector<InvokeEntry> invokes_;
    struct PendingDestroy {
        std::weak_ptr<const int> alive;
        GameObject* obj = nullptr;
        Component* comp = nullptr;
        double due = 0;
    };
    static inline std::vector<PendingDestroy> destroys_;
    static inline std::vector<Component*> snapshot_;
    // Components of the awoken, live objects in creation order, remade when the structure changes.
    static const std::vector<Component*>& LiveComponents();
    /// Calls `call` for every started, enabled component on an active object whose class fills
    /// in the hook, in creation order, over a snapshot (objects created during the walk wait for
    /// the next phase).
    static void ForEachActive(uint8_t quietBit, void (*call)(Component&));
    static inline std::vector<Component*> live_;
    static inline uint64_t structureGeneration_ = 1, liveGeneration_ = 0;
};

} // namespace engine
