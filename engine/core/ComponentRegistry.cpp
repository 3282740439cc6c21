/*
 * Maps type names to factories in one table. Static registration objects fill it at start-up, and
 * the data loader then asks it for new components by name.
 */
#include "engine/core/ComponentRegistry.h"

#include <algorithm>
#include <unordered_map>

#include "engine/core/Component.h"

namespace engine {

namespace {
struct NameHash {
    using is_transparent = void;
    // With is_transparent, find takes a string_view without building a string.
    size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};
// Hashed: every component of every object built from data is looked up here by name.
using TableType = std::unordered_map<std::string, ComponentRegistry::Factory, NameHash, std::equal_to<>>;
// Built on first use, so registrations work in whatever order static initialisers run.
TableType& Table() {
    static TableType t;
    return t;
}
} // namespace

// A name registered twice keeps the later factory.
void ComponentRegistry::Register(std::string name, Factory f) { Table()[std::move(name)] = std::move(f); }

std::unique_ptr<Component> ComponentRegistry::Create(std::string_view name) {
    auto it = Table().find(name);
    return it == Table().end() ? nullptr : it->second();
}

bool ComponentRegistry::Has(std::string_view name) { return Table().find(name) != Table().end(); }

std::vector<std::string> ComponentRegistry::Names() {
    std::vector<std::string> out;
    for (auto& [k, v] : Table()) out.push_back(k);
    std::sort(out.begin(), out.end());
    return out;
}

} // namespace engine
