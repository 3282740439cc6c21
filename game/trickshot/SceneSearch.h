// Scene-wide look-ups by component type, for board objects that find each other at start
// (the coin its target, the target its hoops, a portal its partners).
#pragma once
#include <string_view>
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

/// An active object by name or "/"-path. Unlike GameObject::Find, a path need not start at a root
/// object: "Background/NextLevel" matches a "NextLevel" under any active "Background".
inline engine::GameObject* FindPath(std::string_view path) {
    if (engine::GameObject* g = engine::GameObject::Find(path)) return g;
    size_t slash = path.find('/');
    if (slash == std::string_view::npos || path.front() == '/') return nullptr;
    std::string_view first = path.substr(0, slash), rest = path.substr(slash + 1);
    for (const auto& obj : engine::World::objects()) {
        if (!obj || obj->destroyed() || !obj->activeInHierarchy() || obj->name() != first) continue;
        if (engine::Transform* t = obj->transform().Find(rest); t && t->gameObject().activeInHierarchy())
            return &t->gameObject();
    }
    return nullptr;
}

} // namespace Carrom
