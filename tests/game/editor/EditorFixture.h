// The level editor scene as an author meets it: started from the command line (through the home
// scene's hub), driven by taps and drags on the real screen, with its saved levels in the stored
// settings of a temporary data folder.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/platform/Services.h"
#include "engine/storage/Prefs.h"
#include "engine/testing/Harness.h"
#include "game/editor/LevelCreate.h"
#include "game/editor/LevelCreatorObject.h"
#include "game/editor/ObstacleBehaviourPanel.h"

namespace editortest {

inline const std::string kEdit = "EditorCanvas/EditControls";
inline const std::string kPalette = kEdit + "/Bottom/Palette/";
inline const std::string kPanel = kEdit + "/Bottom/BehaviourPanel/Window/";

class Editor : public ::testing::Test {
protected:
    void Open(std::vector<std::string> sets = {}, int w = 1080, int h = 1920, bool render = false) {
        harness.reset();
        engine::testing::HarnessOptions o;
        o.scene = "LevelEditor";
        o.width = w;
        o.height = h;
        o.sets = std::move(sets);
        // The hub's home screen starts the more-apps row's background fetch; these tests count
        // every transfer in flight, so the row gets no server here.
        o.sets.insert(o.sets.begin(), "crossPromo.server=");
        o.render = render;
        harness = std::make_unique<engine::testing::Harness>(o);
        ASSERT_TRUE(harness->ok());
        harness->Step(2);
        ASSERT_NE(lc(), nullptr);
    }

    /// Loads the editor scene again (its reload takes the frame after the ask).
    void Reload() {
        engine::SceneManager::LoadScene(5);
        harness->Step(2);
    }

    Carrom::LevelCreate* lc() const { return Carrom::LevelCreate::LC(); }
    engine::testing::Harness& h() { return *harness; }

    /// Names of the board's objects, in order.
    std::vector<std::string> Board() const {
        std::vector<std::string> out;
        engine::Transform& root = lc()->LevelObject->transform();
        for (int i = 0; i < root.childCount(); ++i) out.push_back(root.GetChild(i)->gameObject().name());
        return out;
    }

    /// The board's k-th object of this name.
    engine::GameObject* OnBoard(const std::string& name, int k = 0) const {
        engine::Transform& root = lc()->LevelObject->transform();
        for (int i = 0; i < root.childCount(); ++i) {
            engine::GameObject& g = root.GetChild(i)->gameObject();
            if (g.name() == name && k-- == 0) return &g;
        }
        return nullptr;
    }

    /// Taps a palette button and lets the new object start.
    engine::GameObject* Add(const std::string& name) {
        int before = static_cast<int>(Board().size());
        EXPECT_TRUE(h().TapObject(kPalette + name));
        h().Step();
        if (static_cast<int>(Board().size()) != before + 1) return nullptr;
        return &lc()->LevelObject->transform().GetChild(before)->gameObject();
    }

    /// Puts an object somewhere by dragging it there in move mode.
    void DragTo(engine::GameObject& g, engine::Vector3 to) {
        h().DragWorld(g.transform().position(), to, 30);
        h().Step();
    }

    bool PanelOpen() const {
        return lc()->BehaviourPanel && lc()->BehaviourPanel->window && lc()->BehaviourPanel->window->activeInHierarchy();
    }

    void Panel(const std::string& button) {
        ASSERT_TRUE(h().TapObject(kPanel + button)) << button;
    }

    /// Opens the panel on an object with a quick tap on it.
    void TapOn(engine::GameObject& g) {
        h().Tap(h().WorldToScreen(g.transform().position()));
        h().Step();
    }

    std::string Stored() const { return engine::Prefs::GetString("JSON_STRING"); }

    /// Messages the author was shown since the last call.
    std::vector<std::string> Toasts() {
        std::vector<std::string> out;
        for (const auto& c : engine::Services::Calls())
            if (c.service == "toast") out.push_back(c.name);
        engine::Services::ClearCalls();
        return out;
    }
    bool Told(const std::string& fragment) {
        for (const std::string& t : Toasts())
            if (t.find(fragment) != std::string::npos) return true;
        return false;
    }

    std::unique_ptr<engine::testing::Harness> harness;
};

} // namespace editortest
