// Shared set-up for the UI tests: a headless app on an empty scene, fonts from the shipped
// assets and UI trees built from prefab text.
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/data/Assets.h"
#include "engine/render/Fonts.h"
#include "engine/testing/Harness.h"

namespace uitest {

inline engine::testing::HarnessOptions Options(int w, int h, bool render) {
    engine::testing::HarnessOptions o;
    o.render = render;
    o.width = w;
    o.height = h;
    o.assetsDir = std::filesystem::path(CARROM_SOURCE_DIR) / "tests/engine/ui/fixtures/assets";
    return o;
}

/// The app on the fixture's empty scene; texts find the shipped fonts.
class Ui {
public:
    /// `render` draws every frame (and runs the OnGUI pass each frame, as a window does).
    explicit Ui(int w = 1080, int h = 1920, bool render = false) : harness(Options(w, h, render)) {
        // Scenes come from the fixture; fonts from the shipped tree (the scene is loaded by now).
        engine::Assets::SetRoot(std::filesystem::path(CARROM_SOURCE_DIR) / "assets");
        engine::Fonts::Clear();
    }

    /// Builds a tree from prefab text into the scene, named as written (no "(Clone)").
    engine::GameObject* Build(const std::string& json) {
        std::string error;
        auto prefab = engine::Prefab::FromText(json, "ui-test.json", &error);
        EXPECT_TRUE(prefab) << error;
        if (!prefab) return nullptr;
        engine::GameObject* g = engine::Instantiate(*prefab);
        if (g) g->SetName(prefab->name());
        return g;
    }

    engine::testing::Harness harness;
};

} // namespace uitest
