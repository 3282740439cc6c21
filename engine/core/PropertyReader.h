// Typed reading of a component's properties from scene or prefab data. A wrong type is an error
// naming the file and field (and the default is used); references to other objects are "/"-paths
// resolved once the whole tree exists.
#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {

using Json = nlohmann::ordered_json;

/// Where a node or field sits in its file, e.g. "objects[2].children[0].components[1](Image)".
/// Kept as a chain of parts on the stack while a tree is built and spelled out only when a
/// problem is reported: a level build reads thousands of fields and reports none. The names
/// (and the parent) must outlive the path.
class DataPath {
public:
    /// The first part: "name", or "name[index]" with an index of 0 or more.
    explicit DataPath(std::string_view name, long index = -1) : name_(name), index_(index) {}
    /// `parent` followed by ".name" or ".name[index]", then "(type)" when a type is given.
    DataPath(const DataPath& parent, std::string_view name, long index = -1, std::string_view type = {})
        : parent_(&parent), name_(name), type_(type), index_(index) {}

    std::string str() const;

private:
    void AppendTo(std::string& out) const;
    const DataPath* parent_ = nullptr;
    std::string_view name_, type_;
    long index_ = -1;
};

/// One reference waiting for the tree to be complete.
struct PendingReference {
    std::string path;
    GameObject* self = nullptr;
    GameObject* scope = nullptr; // prefab instance root, or nullptr for the scene's roots
    std::string where;
    /// Receives the target object; returns false when it lacks the wanted component.
    std::function<bool(GameObject*)> assign;
    bool optional = false;
};

/// Collects what went wrong while building one scene or prefab copy.
struct LoadContext {
    std::string file;
    std::vector<std::string> errors;
    std::vector<PendingReference> references;
    void Error(const std::string& where, const std::string& message);
};

class PropertyReader {
public:
    PropertyReader(const Json& props, LoadContext& ctx, GameObject& self, GameObject* scope, const DataPath& where)
        : props_(props), ctx_(ctx), self_(self), scope_(scope), where_(where) {}

    bool Has(std::string_view name) const;
    const Json* Raw(std::string_view name) const;
    float Float(std::string_view name, float def = 0) const;
    int Int(std::string_view name, int def = 0) const;
    bool Bool(std::string_view name, bool def = false) const;
    std::string String(std::string_view name, std::string_view def = "") const;
    /// [x,y] or {"x":..,"y":..}.
    Vector2 Vec2(std::string_view name, Vector2 def = {}) const;
    /// [x,y,z] or {"x":..,"y":..,"z":..}; a 2-element array gives z = 0.
    Vector3 Vec3(std::string_view name, Vector3 def = {}) const;
    /// [r,g,b,a] in 0..1, or "#RRGGBB" / "#RRGGBBAA".
    Color Col(std::string_view name, Color def = Color::White()) const;
    std::vector<std::string> Strings(std::string_view name) const;
    std::vector<float> Floats(std::string_view name) const;

    /// A reference to an object ("Panel/Button") or to a component of type T on it.
    template <class T>
    void Ref(std::string_view name, engine::Ref<T>& out, bool optional = false) {
        std::string path;
        if (!PathOf(name, path)) return;
        Defer(name, std::move(path), optional, [&out](GameObject* g) {
            if constexpr (std::is_same_v<T, GameObject>) {
                out = g;
                return true;
            } else {
                T* c = g->GetComponent<T>();
                out = c;
                return c != nullptr;
            }
        });
    }
    template <class T>
    void RefList(std::string_view name, std::vector<engine::Ref<T>>& out) {
        const Json* v = Raw(name);
        if (!v) return;
        if (!v->is_array()) {
            Error(name, "expected an array of object paths");
            return;
        }
        out.assign(v->size(), nullptr);
        for (size_t i = 0; i < v->size(); ++i) {
            if (!(*v)[i].is_string()) {
                Error(std::string(name) + "[" + std::to_string(i) + "]", "expected an object path");
                continue;
            }
            Defer(std::string(name) + "[" + std::to_string(i) + "]", (*v)[i].get<std::string>(), false,
                  [&out, i](GameObject* g) {
                      if constexpr (std::is_same_v<T, GameObject>) {
                          out[i] = g;
                          return true;
                      } else {
                          T* c = g->GetComponent<T>();
                          out[i] = c;
                          return c != nullptr;
                      }
                  });
        }
    }

    void Error(std::string_view field, std::string_view message) const;
    std::string where() const { return where_.str(); }
    const std::string& file() const { return ctx_.file; }
    GameObject& self() const { return self_; }
    /// Problems reported so far while building this scene or copy.
    size_t errorCount() const { return ctx_.errors.size(); }

private:
    bool PathOf(std::string_view name, std::string& path) const;
    void Defer(std::string_view field, std::string path, bool optional, std::function<bool(GameObject*)> assign);
    const Json& props_;
    LoadContext& ctx_;
    GameObject& self_;
    GameObject* scope_;
    DataPath where_;
};

} // namespace engine
