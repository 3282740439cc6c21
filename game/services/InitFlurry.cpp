/*
 * Starts the analytics service from one surviving component and forwards named events to it. Awake
 * picks the instance and Start runs the service for that object only. The logging methods are
 * static and go straight to the service, so callers need no instance.
 */
#include "game/services/InitFlurry.h"

#include <spdlog/spdlog.h>

#include "engine/app/Config.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/platform/Services.h"
#include "engine/testing/Harness.h"

namespace Carrom {

ENGINE_REGISTER_COMPONENT_AS(Carrom::InitFlurry, InitFlurry, "InitFlurry");

namespace {
const bool registered = [] {
    engine::testing::Harness::AddProcessResetHook([] { InitFlurry::Reset(); });
    return true;
}();
} // namespace

void InitFlurry::Awake() {
    if (instance && instance.get() != this) {
        engine::Destroy(&gameObject());
        return;
    }
    instance = this;
    engine::DontDestroyOnLoad(&gameObject());
}

void InitFlurry::Start() {
    // A surplus copy marked for destruction in Awake must not start the service again.
    if (instance.get() != this) return;
    // The inner lookup is passed as the fallback, so the default key applies only when no
    // application key is configured.
    FLURRY_API_KEY = engine::Config::GetString("analytics.appKey", engine::Config::GetString("analytics.defaultAppKey"));
    engine::AnalyticsService& analytics = engine::Services::Analytics();
    analytics.Start(FLURRY_API_KEY, {.crashReporting = true, .logging = true, .logLevel = 2});
    spdlog::info("AgentVersion: {}", analytics.AgentVersion());
    spdlog::info("ReleaseVersion: {}", analytics.ReleaseVersion());
}

void InitFlurry::LogFlurry(const std::string& eventname, const std::string& param, const std::string& value) {
    spdlog::info("{} LogFlurry {} {}", eventname, param, value);
    engine::Services::Analytics().LogEvent(eventname, {{param, value}});
}

void InitFlurry::LogFlurryWithoutParam(const std::string& EventName) {
    spdlog::info("{} LogFlurryWithoutParam", EventName);
    engine::Services::Analytics().LogEvent(EventName, {});
}

// Works on its own copy, so the caller's text is unchanged: "level 3 won" gives "level_3_won".
std::string InitFlurry::ReplaceSpace(std::string str) {
    for (char& c : str)
        if (c == ' ') c = '_';
    return str;
}

} // namespace Carrom
