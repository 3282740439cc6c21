// Component types by name, so scene and prefab data can create them.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Component;

class ComponentRegistry {
public:
    using Factory = std::function<std::unique_ptr<Component>()>;
    static void Register(std::string name, Factory f);
    /// nullptr for an unknown name.
    static std::unique_ptr<Component> Create(std::string_view name);
    static bool Has(std::string_view name);
    static std::vector<std::string> Names();
};

template <class T>
struct ComponentRegistration {
    explicit ComponentRegistration(const char* name) {
        ComponentRegistry::Register(name, [] { return std::make_unique<T>(); });
    }
};

} // namespace engine

/// Registers a component class under its own name; place once in the class's .cpp file.
#define ENGINE_REGISTER_COMPONENT(T) \
    static const ::engine::ComponentRegistration<T> engineComponentRegistration_##T(#T)
/// Registers a component class under another name (namespaced classes, names with spaces).
#define ENGINE_REGISTER_COMPONENT_AS(T, Id, Name) \
    static const ::engine::ComponentRegistration<T> engineComponentRegistration_##Id(Name)
