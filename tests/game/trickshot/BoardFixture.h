// A trick-shot board in the real scene, reached the way a player reaches it: the home scene makes
// the hub, then scene 2 is loaded with a level from a small table of the test's own (or the
// shipped one). Helpers read the board's objects and shoot the striker through the drag surface.
#pragma once
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "engine/audio/Audio.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/World.h"
#include "engine/data/Json.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/platform/Services.h"
#include "engine/render/Camera.h"
#include "engine/storage/Prefs.h"
#include "engine/testing/Harness.h"
#include "game/hub/HomeSceneScript.h"
#include "game/trickshot/Coin.h"
#include "game/trickshot/GameManager.h"
#include "game/trickshot/Hoop.h"
#include "game/trickshot/Striker.h"

namespace boardtest {

using engine::Vector2;
using engine::Vector3;

/// One board element as the levels table writes it.
inline engine::Json Element(const std::string& name, Vector3 pos, Vector3 scale = {1, 1, 1}, float rot = 0) {
    engine::Json e = engine::Json::object();
    e["Name"] = name;
    e["pos"] = engine::Json::array({pos.x, pos.y, pos.z});
    e["scale"] = engine::Json::array({scale.x, scale.y, scale.z});
    e["rot"] = rot;
    return e;
}

/// Board, striker, coin and target; positions in the table's coordinates (the loader adds 1 to y).
inline engine::Json BasicLevel(Vector3 striker, Vector3 coin, Vector3 target) {
    engine::Json l = engine::Json::object();
    l["Object0"] = Element("Common", {0, -1, 0});
    l["Object1"] = Element("Striker", striker);
    l["Object2"] = Element("Coin", coin);
    l["Object3"] = Element("Target", target);
    return l;
}

class BoardTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Services::ClearCalls();
        engine::testing::HarnessOptions o;
        o.width = 1080;
        o.height = 1920;
        o.scene = "HomeScene";
        h = std::make_unique<engine::testing::Harness>(o);
        ASSERT_TRUE(h->ok());
        h->Step();
        ASSERT_NE(hub(), nullptr);
        Carrom::GameManager::levelNumber = 1;
    }
    void TearDown() override { h.reset(); }

    Carrom::HomeSceneScript* hub() const { return Carrom::HomeSceneScript::Instance(); }

    /// Replaces the levels table with `levels` ({"Level1": {...}, ...}) and opens level n.
    void Open(const engine::Json& levels, int n = 1) {
        hub()->Levels() = levels;
        OpenLevel(n);
    }
    void OpenLevel(int n) {
        Carrom::GameManager::levelNumber = n;
        engine::SceneManager::LoadScene(2);
        h->Step(2); // the load at the end of one frame, the starts in the next
        engine::Audio::ClearLog();
    }
    /// A table holding one level.
    static engine::Json Table(const engine::Json& level) {
        engine::Json t = engine::Json::object();
        t["Level1"] = level;
        return t;
    }

    engine::GameObject* Find(const std::string& path) const { return h->Find(path); }
    /// Like Find, but also inactive objects: "/Root/Child" from a root of any loaded scene.
    static engine::GameObject* FindAny(const std::string& path) {
        std::string rest = path.front() == '/' ? path.substr(1) : path;
        size_t slash = rest.find('/');
        std::string first = rest.substr(0, slash);
        for (const auto& o : engine::World::objects()) {
            if (o->destroyed() || o->transform().parent() || o->name() != first) continue;
            if (slash == std::string::npos) return o.get();
            if (engine::Transform* t = o->transform().Find(rest.substr(slash + 1))) return &t->gameObject();
        }
        return nullptr;
    }
    engine::Rigidbody2D* Body(const std::string& path) const {
        engine::GameObject* g = Find(path);
        return g ? g->GetComponent<engine::Rigidbody2D>() : nullptr;
    }
    Carrom::Striker* striker() const { return Carrom::Striker::Instance(); }
    Carrom::Coin* coin() const {
        engine::GameObject* g = Find("Coin");
        return g ? g->GetComponent<Carrom::Coin>() : nullptr;
    }
    /// Number of scene loads so far, read from the board's own objects: a reload makes a new striker.
    const void* boardId() const { return striker(); }

    /// Drags on screen from a world point by `drag` world units and releases: the shot goes the
    /// other way.
    void Pull(Vector3 from, Vector2 drag, int frames = 8) {
        h->DragWorld(from, {from.x + drag.x, from.y + drag.y, 0}, frames);
    }

    std::unique_ptr<engine::testing::Harness> h;
};

} // namespace boardtest
