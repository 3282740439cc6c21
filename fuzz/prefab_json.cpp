// A prefab's text through the real loader: parsed, expanded, built into objects whose components
// read their properties, run for a frame and destroyed.
#include <cstdlib>
#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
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
    auto prefab = Prefab::FromText(fuzz::Text(data, size), "Prefabs/Fuzz");
    if (!prefab) return 0;
    GameObject* g = Instantiate(*prefab);
    harness->Step();
    if (g) Destroy(g);
    harness->Step();
    return 0;
}
