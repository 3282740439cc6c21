/*
 * Hands out layer numbers from one process-wide table and turns names into bits. Asking for a
 * number or a mask registers an unknown name, and numbers are not given back, so at most 31 names
 * can join "Default".
 */
#include "engine/physics/LayerMask.h"

#include <array>
#include <map>

#include <spdlog/spdlog.h>

namespace engine {

namespace {
struct LayerTable {
    std::map<std::string, int, std::less<>> byName{{"Default", 0}};
    std::array<std::string, 32> names{"Default"};
    int next = 1;
};
LayerTable& Table() {
    static LayerTable t;
    return t;
}
} // namespace

int LayerMask::NameToLayer(std::string_view name) {
    LayerTable& t = Table();
    if (auto it = t.byName.find(name); it != t.byName.end()) return it->second;
    if (t.next >= 32) {
        spdlog::error("layer '{}' cannot be added: all 32 layers are in use", name);
        return -1;
    }
    int layer = t.next++;
    t.byName.emplace(std::string(name), layer);
    t.names[static_cast<size_t>(layer)] = std::string(name);
    return layer;
}

std::string LayerMask::LayerToName(int layer) {
    if (layer < 0 || layer >= 32) return {};
    return Table().names[static_cast<size_t>(layer)];
}

int LayerMask::GetMask(std::initializer_list<std::string_view> names) {
    int mask = 0;
    // A name refused by the full table adds 0, so the other names still count.
    for (std::string_view n : names) mask |= MaskOf(n);
    return mask;
}

} // namespace engine
