// A prefab's text through the real loader: parsed, expanded, built into objects whose components
// read their properties, run for a frame and destroyed.
#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "fuzz/FuzzHarness.h"

using namespace engine;

extern "C" int LLVMFuzzerInitialize(int*, char***) { return fuzz::StartGame(); }

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    auto prefab = Prefab::FromText(fuzz::Text(data, size), "Prefabs/Fuzz");
    if (!prefab) return 0;
    GameObject* g = Instantiate(*prefab);
    fuzz::Game().Step();
    if (g) Destroy(g);
    fuzz::Game().Step();
    return 0;
}
