// Reading helpers shared by the UI components' data: alignments by name, padding.
#pragma once
#include "engine/core/PropertyReader.h"
#include "engine/render/TextLayout.h"
#include "engine/ui/LayoutGroup.h"

#include <array>
#include <string_view>

namespace engine::uiread {

inline TextAnchor Anchor(PropertyReader& r, std::string_view name, TextAnchor def) {
    // The order must match the TextAnchor enumerators, because the index found is cast to the
    // enum: "MiddleCenter" is index 4.
    static constexpr std::array<std::string_view, 9> names = {"UpperLeft", "UpperCenter", "UpperRight",
                                                              "MiddleLeft", "MiddleCenter", "MiddleRight",
                                                              "LowerLeft", "LowerCenter", "LowerRight"};
    // A missing property quietly keeps the default, while an unknown name is reported below and
    // then keeps it too. Names must match exactly, including case.
    if (!r.Has(name)) return def;
    std::string v = r.String(name);
    for (size_t i = 0; i < names.size(); ++i)
        if (v == names[i]) return static_cast<TextAnchor>(i);
    r.Error(name, "expected an alignment such as \"UpperLeft\" or \"MiddleCenter\"");
    return def;
}

/// [left, right, top, bottom], or one number for all four.
inline Padding ReadPadding(PropertyReader& r, std::string_view name, Padding def) {
    const Json* v = r.Raw(name);
    if (!v) return def;
    if (v->is_number()) {
        // A single 8 gives 8 on all four sides.
        float p = v->get<float>();
        return {p, p, p, p};
    }
    std::vector<float> f = r.Floats(name);
    // A list of any other length is reported and ignored as a whole, so padding is never half
    // applied.
    if (f.size() != 4) {
        r.Error(name, "expected [left, right, top, bottom]");
        return def;
    }
    return {f[0], f[1], f[2], f[3]};
}

} // namespace engine::uiread
