// The game's analytics entry point.
#pragma once
#include <string>

namespace Carrom {

class InitFlurry {
public:
    static void LogFlurry(const std::string& event, const std::string& parameter, const std::string& value);
    static void LogFlurryWithoutParam(const std::string& event);
};

} // namespace Carrom
