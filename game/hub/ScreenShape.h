// Squat and tall screens: height ÷ width against the single-precision 1.4 and 2.1, compared in
// double precision (so exactly 1000 × 1400 is not squat and 1000 × 2100 is tall).
#pragma once
#include "engine/platform/Device.h"

namespace Carrom {

inline double ScreenRatio() {
    int w = engine::Device::ScreenWidth();
    return w > 0 ? static_cast<double>(engine::Device::ScreenHeight()) / static_cast<double>(w) : 0.0;
}
inline bool IsSquatScreen() { return ScreenRatio() < static_cast<double>(1.4f); }
inline bool IsTallScreen() { return ScreenRatio() >= static_cast<double>(2.1f); }

} // namespace Carrom
