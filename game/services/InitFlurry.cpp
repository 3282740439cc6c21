#include "game/services/InitFlurry.h"

#include "engine/platform/Services.h"

namespace Carrom {

void InitFlurry::LogFlurry(const std::string& event, const std::string& parameter, const std::string& value) {
    engine::Services::Analytics().LogEvent(event, {{parameter, value}});
}

void InitFlurry::LogFlurryWithoutParam(const std::string& event) { engine::Services::Analytics().LogEvent(event, {}); }

} // namespace Carrom
