// A scene's text as the scene loader reads it: parsed, its objects built and their components
// read, a frame run, and the scene's objects destroyed.
#include <memory>

#include "engine/core/Prefab.h"
#include "engine/core/SceneManager.h"
#include "engine/core/World.h"
#include "engine/data/Json.h"
#include "fuzz/FuzzHarness.h"

using namespace engine;

extern "C" int LLVMFuzzerInitialize(int*, char***) { return fuzz::StartGame(); }

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    auto doc = ParseJson(fuzz::Text(data, size), nullptr, {.name = "Scenes/Fuzz"});
    if (!doc) return 0;
    BuildSceneObjects(std::make_shared<const Json>(std::move(*doc)), "Scenes/Fuzz");
    fuzz::Game().Step();
    Scene* keep = SceneManager::KeepAliveScene();
    World::DestroySceneObjects([keep](const Scene* s) { return s != keep; });
    fuzz::Game().Step();
    return 0;
}
