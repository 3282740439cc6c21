// A scene's text as the scene loader reads it: parsed, its objects built and their components
// read, a frame run, and the scene's objects destroyed.
#include <cstdlib>
#include <memory>

#include "engine/core/Prefab.h"
#include "engine/core/SceneManager.h"
#include "engine/core/World.h"
#include "engine/data/Json.h"
#include "engine/testing/Harness.h"
#include "fuzz/FuzzSupport.h"

using namespace engine;

namespace {
// Shut down at exit before the engine's own statics go (they exist once the app has started).
testing::Harness* harness = nullptr;
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    testing::HarnessOptions o;
    o.scene = "LevelSelect";
    harness = new testing::Harness(o);
    std::atexit([] { delete harness; });
    fuzz::Quiet();
    return harness->ok() ? 0 : 1;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    auto doc = ParseJson(fuzz::Text(data, size), nullptr, {.name = "Scenes/Fuzz"});
    if (!doc) return 0;
    BuildSceneObjects(std::make_shared<const Json>(std::move(*doc)), "Scenes/Fuzz");
    harness->Step();
    Scene* keep = SceneManager::KeepAliveScene();
    World::DestroySceneObjects([keep](const Scene* s) { return s != keep; });
    harness->Step();
    return 0;
}
