#include "engine/core/ComponentRegistry.h"

#include <map>

#include "engine/core/Component.h"

namespace engine {

namespace {
std::map<std::string, ComponentRegistry::Factory, std::less<>>& Table() {
    static std::map<std::string, ComponentRegistry::Factory, std::less<>> t;
    return t;
}
} // namespace

void ComponentRegistry::Register(std::string name, Factory f) { Table()[std::move(name)] = std::move(f); }

std::unique_ptr<Component> ComponentRegistry::Create(std::string_view name) {
    auto it = Table().find(name);
    return it == Table().end() ? nullptr : it->second();
}

bool ComponentRegistry::Has(std::string_view name) { return Table().find(name) != Table().end(); }

std::vector<std::string> ComponentRegistry::Names() {
    std::vector<std::string> out;
    for (auto& [k, v] : Table()) out.push_back(k);
    return out;
}

} // namespace engine
