/*
 * Puts ad formats and errors into words; a format value outside the enumeration comes back as
 * "unknown".
 */
#include "engine/platform/Ads.h"

namespace engine {

const char* AdFormatName(AdFormat format) {
    switch (format) {
    case AdFormat::Banner: return "banner";
    case AdFormat::Interstitial: return "interstitial";
    case AdFormat::Rewarded: return "rewarded";
    }
    return "unknown";
}

std::string AdError::ToString() const { return "code " + std::to_string(code) + ": " + message; }

} // namespace engine
