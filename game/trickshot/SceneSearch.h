// Scene-wide look-ups by component type, for board objects that find each other at start
// (the coin its target, the target its hoops, a portal its partners).
#pragma once
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace Carrom {

/// Every enabled T on an active, live object, in creation order.
template <class T>
std::vector<T*> FindObjectsOfType() {
    std::vector<T*> out;
    for (const auto& obj : engine::World::objects()) {
        if (!obj || obj->destroyed() || !obj->activeInHierarchy()) continue;
        for (T* t : obj->GetComponents<T>())
            if (t->enabled() && !t->destroyed()) out.push_back(t);
    }
    return out;
}

/// The first T found by FindObjectsOfType, or nullptr.
template <class T>
T* FindObjectOfType() {
    for (const auto& obj : engine::World::objects()) {
        if (!obj || obj->destroyed() || !obj->activeInHierarchy()) continue;
        for (T* t : obj->GetComponents<T>())
            if (t->enabled() && !t->destroyed()) return t;
    }
    return nullptr;
}

} // namespace Carrom
