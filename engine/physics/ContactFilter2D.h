// Which colliders an overlap query counts. A default filter counts every solid collider (no layer
// or depth test, triggers left out); NoFilter() also counts triggers.
#pragma once
#include <limits>

namespace engine {

struct ContactFilter2D {
    bool useTriggers = false;
    bool useLayerMask = false;
    int layerMask = -1;
    /// Depth is the collider object's z.
    bool useDepth = false;
    float minDepth = -std::numeric_limits<float>::infinity();
    float maxDepth = std::numeric_limits<float>::infinity();

    ContactFilter2D& SetLayerMask(int mask) {
        layerMask = mask;
        useLayerMask = true;
        return *this;
    }
    ContactFilter2D& SetDepth(float lo, float hi) {
        minDepth = lo;
        maxDepth = hi;
        useDepth = true;
        return *this;
    }
    static ContactFilter2D NoFilter() {
        ContactFilter2D f;
        f.useTriggers = true;
        return f;
    }
};

} // namespace engine
