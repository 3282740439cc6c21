// A classic board in the real scene, reached as a player reaches it (the home scene makes the hub
// and the services, then the board loads), with helpers that play through the real input path:
// the side's slider is pressed at a value, the placement striker is pulled and released.
#pragma once
#include <cmath>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "engine/audio/Audio.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/World.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/platform/Services.h"
#include "engine/render/Camera.h"
#include "engine/storage/Prefs.h"
#include "engine/testing/Harness.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/classic/DummyStriker.h"
#include "game/classic/MatchSetup.h"
#include "game/classic/pocket.h"
#include "game/classic/striker.h"

namespace classictest {

using engine::Vector2;
using engine::Vector3;

inline int Calls(const std::string& service, const std::string& name) { return engine::Services::Count(service, name); }

inline bool HasEvent(const std::string& name, const std::string& value) {
    for (const auto& c : engine::Services::Calls())
        if (c.name == name && c.params.count("Action") && c.params.at("Action") == value) return true;
    return false;
}

inline int Played(const std::string& clip) {
    int n = 0;
    for (const auto& p : engine::Audio::Log()) n += p.clip == clip;
    return n;
}

struct Board {
    engine::testing::Harness* h;

    striker* match() const { return striker::instance(); }
    pocket* turn() const { return pocket::Instance(); }

    /// Also inactive objects: "/Root/Child" from a root of any loaded scene.
    static engine::GameObject* Any(const std::string& path) {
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
    static engine::GameObject* Piece(const std::string& name) { return Any("/Pieces/" + name); }
    static engine::Rigidbody2D* Body(const std::string& name) { return Piece(name)->GetComponent<engine::Rigidbody2D>(); }
    static bool Shown(const std::string& path) {
        engine::GameObject* g = Any(path);
        return g && g->activeInHierarchy();
    }
    static std::string TextOf(const std::string& path) {
        engine::GameObject* g = Any(path);
        auto* t = g ? g->GetComponent<engine::Text>() : nullptr;
        return t ? t->text() : "<none>";
    }

    /// Presses the side's slider where its value is `value` (a world coordinate on the baseline).
    void Slide(float value) {
        engine::Slider* s = match()->SideSlider();
        ASSERT_NE(s, nullptr);
        const float t = (value - s->minValue()) / (s->maxValue() - s->minValue());
        auto* area = s->handleRect()->transform().parent()->gameObject().GetComponent<engine::RectTransform>();
        engine::Rect r = area->GetScreenRect();
        const bool horizontal = s->direction == engine::Slider::Direction::LeftToRight;
        Vector2 p = horizontal ? Vector2{r.x + t * r.width, r.y + r.height / 2} : Vector2{r.x + r.width / 2, r.y + t * r.height};
        h->Tap(p);
    }

    /// Presses the placement striker, pulls by `pull` world units (the shot goes the other way)
    /// over `frames` frames and releases.
    void Pull(Vector2 pull, int frames = 6) {
        engine::GameObject* d = match()->dummyStriker.get();
        ASSERT_TRUE(d && d->activeInHierarchy()) << "no placement striker to press";
        Vector3 at = d->transform().position();
        h->DragWorld({at.x, at.y, 0}, {at.x + pull.x, at.y + pull.y, 0}, frames);
    }
    /// Shoots towards `dir` (normalised here) with a pull of `length` world units.
    void Shoot(Vector2 dir, float length, int frames = 6) {
        Vector2 n = dir.normalized();
        Pull({-n.x * length, -n.y * length}, frames);
    }

    /// Slides along the baseline to the first free place when the present one is covered.
    void SlideToFree() {
        engine::Slider* s = match()->SideSlider();
        for (int i = 0; i < 40 && match()->PlacementBlocked(); ++i)
            Slide(s->minValue() + (s->maxValue() - s->minValue()) * static_cast<float>(i) / 39.f);
        ASSERT_FALSE(match()->PlacementBlocked());
    }

    /// Steps until the shot is judged and handed over (or the match is won); false when it hangs.
    bool Settle(int maxFrames = 60 * 25) {
        return h->StepUntil([this] { return match()->phase() == striker::Phase::Placing || match()->phase() == striker::Phase::Won; },
                            maxFrames);
    }

    /// Moves a piece into a pocket trigger now; it falls at the next physics step.
    static void Drop(const std::string& name, int pocketIndex = 3) {
        const float x = pocketIndex % 2 ? 6.08f : -6.08f, y = pocketIndex < 2 ? 6.08f : -6.08f;
        engine::GameObject* g = Piece(name);
        g->transform().SetPosition({x, y, 0});
    }
};

class ClassicTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Services::ClearCalls();
        engine::testing::HarnessOptions o;
        o.width = width;
        o.height = height;
        o.scene = "HomeScene";
        h = std::make_unique<engine::testing::Harness>(o);
        ASSERT_TRUE(h->ok());
        h->Step();
        b.h = h.get();
    }
    void TearDown() override { h.reset(); }

    /// Opens a board as the setup panel does: the record first, then the scene.
    void Open(int players) {
        MatchSetup& s = MatchSetup::Current();
        s.noOfPlayers = players;
        s.names = {"Ann", "Bo", "Cy", "Di", "Ed", "Flo"};
        s.namesSet = true;
        engine::SceneManager::LoadScene(players == 4 ? "Gameplay 1" : "Gameplay");
        h->Step(3);
        ASSERT_NE(b.match(), nullptr);
        engine::Audio::ClearLog();
        engine::Services::ClearCalls();
    }

    /// A short, straight shot from the slider's middle that hits nothing, so the pieces a test
    /// drops decide the turn.
    void QuietShot() {
        b.SlideToFree();
        striker* m = b.match();
        Vector3 at = m->transform().position();
        // Away from the board's centre along the baseline, into the frame and back.
        Vector2 out = std::abs(at.y) > std::abs(at.x) ? Vector2{0, at.y > 0 ? 1.f : -1.f} : Vector2{at.x > 0 ? 1.f : -1.f, 0};
        b.Shoot(out, 0.6f);
    }

    int width = 1080, height = 1920;
    std::unique_ptr<engine::testing::Harness> h;
    Board b;
};

} // namespace classictest
