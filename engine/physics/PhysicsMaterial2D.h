// Surface of a collider: friction and bounciness. Two touching surfaces combine as the square root
// of the frictions' product and the larger bounciness.
#pragma once
#include <optional>
#include <string_view>

#include "engine/core/PropertyReader.h"

namespace engine {

struct PhysicsMaterial2D {
    float friction = 0.4f;
    /// Restitution, 0 (no bounce) .. 1 (full bounce).
    float bounciness = 0;

    /// {"friction":..,"bounciness":..}; missing members keep their defaults, bad ones are reported.
    static PhysicsMaterial2D FromJson(const Json& j, std::string_view where, bool& ok);
    /// A material asset ("Physics/Bouncy" → Physics/Bouncy.json); nullopt with a logged error
    /// when missing or malformed.
    static std::optional<PhysicsMaterial2D> Load(std::string_view assetPath);
    /// Reads the "material" property (an inline object or an asset path) into `out`.
    static void Read(PropertyReader& r, std::string_view field, PhysicsMaterial2D& out);
};

} // namespace engine
