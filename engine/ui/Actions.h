// Named methods of game components that UI data can bind to ("onClick": [{"target": "/Hub",
// "component": "HomeSceneScript", "method": "NewLevel", "arg": 1}]). Game code registers them
// once at start-up; a bound call finds its target by path when it fires, so it survives scene
// loads, and logs a warning when the target, the component or the method is missing.
#pragma once
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <typeinfo>
#include <variant>
#include <vector>

#include <nlohmann/json.hpp>

namespace engine {

class Component;
class GameObject;
class PropertyReader;

/// The argument of a bound call: none, an integer, a float, a string or a bool.
using ActionArg = std::variant<std::monostate, int, float, std::string, bool>;

namespace ui {

/// One data-bound call.
struct PersistentCall {
    std::string target;    // object path, "/Hub" or "Canvas/Panel"
    std::string component; // registered component name
    std::string method;
    /// Fixed argument; none passes the event's own value (a slider's value), if any.
    ActionArg arg;
    bool hasArg = false;
};

class Actions {
public:
    using Fn = std::function<void(Component&, const ActionArg&)>;

    /// Registers a method of the component class named `component` (its registered name, or
    /// its class name without namespace).
    static void Register(std::string component, std::string method, Fn fn);
    /// The same with the component's type known, which finds it without looking at names.
    template <class T>
    static void Register(std::string component, std::string method, std::function<void(T&, const ActionArg&)> fn) {
        RegisterTyped(std::move(component), std::move(method), typeid(T),
                      [fn = std::move(fn)](Component& c, const ActionArg& a) { fn(static_cast<T&>(c), a); });
    }
    static bool Has(std::string_view component, std::string_view method);

    /// Runs one bound call now. `value` is passed when the call has no fixed argument.
    static bool Call(const PersistentCall& call, const ActionArg& value = {});

    /// Reads an array of calls from data; bad entries are reported and skipped.
    static std::vector<PersistentCall> ReadCalls(PropertyReader& r, std::string_view field);

    static void Clear();

private:
    static void RegisterTyped(std::string component, std::string method, const std::type_info& type, Fn fn);
};

} // namespace ui
} // namespace engine
