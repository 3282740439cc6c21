// Named layers as bits of a 32-bit mask. Layers are the GameObject::layer() strings; a name gets
// its bit the first time it is used ("Default" is bit 0), so scenes need no layer table.
#pragma once
#include <initializer_list>
#include <string>
#include <string_view>

namespace engine {

class LayerMask {
public:
    static constexpr int All = -1;

    /// The layer number (0..31) of a name, registering it when new; -1 once all 32 are taken.
    static int NameToLayer(std::string_view name);
    /// "" for a number that has no name.
    static std::string LayerToName(int layer);
    /// The mask with the bits of the named layers.
    static int GetMask(std::initializer_list<std::string_view> names);
    static int MaskOf(std::string_view name) { int l = NameToLayer(name); return l < 0 ? 0 : Bit(l); }
    static constexpr int Bit(int layer) { return static_cast<int>(1u << static_cast<unsigned>(layer)); }
    static bool Contains(int mask, std::string_view layerName) { return (mask & MaskOf(layerName)) != 0; }
};

} // namespace engine
