// The analytics entry point: starts the analytics SDK once per run with the application key (the
// setting "analytics.appKey", else "analytics.defaultAppKey") and sends named events with at
// most one text parameter. The first object made is kept across scene loads.
#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace Carrom {

class InitFlurry : public engine::Component {
public:
    static InitFlurry* Instance() { return instance.get(); }
    /// The application key, read from configuration at start (never logged).
    std::string FLURRY_API_KEY;

    void Awake() override;
    void Start() override;

    static void LogFlurry(const std::string& eventname, const std::string& param, const std::string& value);
    static void LogFlurryWithoutParam(const std::string& EventName);
    static std::string ReplaceSpace(std::string str);

    static void Reset() { instance.reset(); }

private:
    static inline engine::Ref<InitFlurry> instance;
};

} // namespace Carrom
