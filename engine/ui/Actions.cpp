/*
 * Maps a component name and a method name to a function, and runs calls that UI data describes by
 * name. Game code fills the table through the Register overloads, and ReadCalls turns JSON into
 * PersistentCall values without checking that their names exist. Call resolves everything when it
 * fires: first the table entry, then the target object, then the component on it. A failure at any
 * of these steps logs a warning and returns false.
 */
#include "engine/ui/Actions.h"

#include "engine/core/Component.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/PropertyReader.h"

#include <cxxabi.h>
#include <spdlog/spdlog.h>

#include <cstdlib>
#include <map>
#include <memory>
#include <typeindex>

namespace engine::ui {

namespace {

// Without a type, the component is matched by its class name.
struct Entry {
    std::optional<std::type_index> type;
    Actions::Fn fn;
};
std::map<std::pair<std::string, std::string>, Entry, std::less<>>& Table() {
    static std::map<std::pair<std::string, std::string>, Entry, std::less<>> t;
    return t;
}

// The class name without namespaces, as registered components are usually named.
std::string ShortTypeName(const Component& c) {
    int status = 0;
    // __cxa_demangle returns a buffer from malloc, so it has to be released with std::free. If it
    // fails, the raw type name is used.
    std::unique_ptr<char, void (*)(void*)> d(abi::__cxa_demangle(typeid(c).name(), nullptr, nullptr, &status), std::free);
    std::string n = status == 0 && d ? d.get() : typeid(c).name();
    // Keeps what follows the last "::", so "game::HomeSceneScript" becomes "HomeSceneScript".
    if (auto p = n.rfind("::"); p != std::string::npos) n = n.substr(p + 2);
    return n;
}

Component* FindComponent(GameObject& g, const std::string& name, const Entry& e) {
    for (auto& c : g.components()) {
        if (c->destroyed()) continue;
        // typeid gives the object's exact class, so a component of a class derived from the
        // registered one does not match.
        if (e.type ? std::type_index(typeid(*c)) == *e.type : ShortTypeName(*c) == name) return c.get();
    }
    return nullptr;
}

} // namespace

void Actions::Register(std::string component, std::string method, Fn fn) {
    // Registering the same pair of names again replaces the earlier entry.
    Table()[{std::move(component), std::move(method)}] = {std::nullopt, std::move(fn)};
}

void Actions::RegisterTyped(std::string component, std::string method, const std::type_info& type, Fn fn) {
    Table()[{std::move(component), std::move(method)}] = {std::type_index(type), std::move(fn)};
}

bool Actions::Has(std::string_view component, std::string_view method) {
    return Table().count({std::string(component), std::string(method)}) > 0;
}

void Actions::Clear() { Table().clear(); }

bool Actions::Call(const PersistentCall& call, const ActionArg& value) {
    auto it = Table().find(std::make_pair(call.component, call.method));
    if (it == Table().end()) {
        spdlog::warn("UI action {}.{} is not registered", call.component, call.method);
        return false;
    }
    GameObject* target = GameObject::Find(call.target);
    if (!target) {
        spdlog::warn("UI action {}.{}: no active object '{}'", call.component, call.method, call.target);
        return false;
    }
    Component* c = FindComponent(*target, call.component, it->second);
    if (!c) {
        spdlog::warn("UI action {}.{}: '{}' has no {}", call.component, call.method, call.target, call.component);
        return false;
    }
    // The entry may go away while it runs (a listener clearing the table); keep the function.
    Fn fn = it->second.fn;
    // A fixed argument wins over the event's value. The result true means that the function ran,
    // and says nothing about what it did.
    fn(*c, call.hasArg ? call.arg : value);
    return true;
}

std::vector<PersistentCall> Actions::ReadCalls(PropertyReader& r, std::string_view field) {
    std::vector<PersistentCall> out;
    const Json* v = r.Raw(field);
    if (!v) return out;
    if (!v->is_array()) {
        r.Error(field, "expected an array of {\"target\", \"component\", \"method\", \"arg\"}");
        return out;
    }
    for (size_t i = 0; i < v->size(); ++i) {
        const Json& e = (*v)[i];
        std::string where = std::string(field) + "[" + std::to_string(i) + "]";
        // Each contains check must come before its lookup, because operator[] on a const JSON
        // object requires the key to exist.
        if (!e.is_object() || !e.contains("target") || !e["target"].is_string() || !e.contains("component") ||
            !e["component"].is_string() || !e.contains("method") || !e["method"].is_string()) {
            r.Error(where, "expected {\"target\": path, \"component\": name, \"method\": name}");
            continue;
        }
        PersistentCall c;
        c.target = e["target"].get<std::string>();
        c.component = e["component"].get<std::string>();
        c.method = e["method"].get<std::string>();
        // A null arg counts as no arg, so the event's own value is passed.
        if (auto a = e.find("arg"); a != e.end() && !a->is_null()) {
            c.hasArg = true;
            if (a->is_boolean()) c.arg = a->get<bool>();
            else if (a->is_number_integer()) c.arg = a->get<int>();
            else if (a->is_number()) c.arg = a->get<float>();
            else if (a->is_string()) c.arg = a->get<std::string>();
            else {
                r.Error(where + ".arg", "expected a number, a string or true/false");
                // Only the argument is dropped. The call itself stays in the list and receives the
                // event's value.
                c.hasArg = false;
            }
        }
        out.push_back(std::move(c));
    }
    return out;
}

} // namespace engine::ui
