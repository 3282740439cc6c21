// Shared set-up for the physics tests: a clean world and the fixed-step frame, one physics step
// per frame at 1/60 s, in the frame loop's order.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Collision2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/PolygonCollider2D.h"
#include "engine/physics/Rigidbody2D.h"

namespace physics_test {

using namespace engine;

// Sixty steps make one second, which the expected values in the tests rely on.
constexpr float kDt = 1.f / 60.f;

/// Records every physics callback its object receives; optional hooks act on them.
class Recorder : public Component {
public:
    // Names and contacts are stored as copies, so an entry can still be read after the other
    // object has been destroyed.
    struct Entry {
        std::string kind;  // "enter", "exit", "trigger enter", "trigger exit"
        std::string other; // the other object's name
        std::vector<ContactPoint2D> contacts;
        Vector2 relativeVelocity;
        bool otherHasBody = false;
    };
    std::vector<Entry> log;
    // Hooks run after the entry is logged, so one that destroys or disables something cannot lose
    // the record of its own contact.
    std::function<void(const Collision2D&)> onEnter;
    std::function<void(Collider2D&)> onTrigger;

    void OnCollisionEnter2D(const Collision2D& c) override {
        log.push_back({"enter", c.gameObject->name(), c.contacts, c.relativeVelocity, c.rigidbody != nullptr});
        if (onEnter) onEnter(c);
    }
    // Exits are logged with no contact points and a zero relative velocity, so tests can check
    // those two only on enter entries.
    void OnCollisionExit2D(const Collision2D& c) override { log.push_back({"exit", c.gameObject->name(), {}, {}, c.rigidbody != nullptr}); }
    void OnTriggerEnter2D(Collider2D& other) override {
        log.push_back({"trigger enter", other.gameObject().name(), {}, {}, other.attachedRigidbody() != nullptr});
        if (onTrigger) onTrigger(other);
    }
    // The body flag is a fixed false here and says nothing about the other object.
    void OnTriggerExit2D(Collider2D& other) override { log.push_back({"trigger exit", other.gameObject().name(), {}, {}, false}); }

    // The kind is matched as a whole, so counting "enter" leaves out "trigger enter". Each
    // comparison adds 0 or 1.
    int Count(const std::string& kind) const {
        int n = 0;
        for (auto& e : log) n += e.kind == kind;
        return n;
    }
    // Entries keep the order of delivery, so comparing the list checks the sequence as well as the
    // contents.
    std::vector<std::string> Kinds() const {
        std::vector<std::string> k;
        for (auto& e : log) k.push_back(e.kind + " " + e.other);
        return k;
    }
};

class PhysicsTest : public ::testing::Test {
protected:
    // Objects are cleared before the physics, and time restarts as well. Tests that loop over
    // cases repeat the first two calls in this order.
    void SetUp() override {
        World::Reset();
        Physics2D::Reset();
        Time::Reset();
    }
    void TearDown() override {
        World::Reset();
        Physics2D::Reset();
    }

    // The order matters: starts and fixed updates come before the simulation, so forces they add
    // count in the same frame. Destroys come last, so an object removed from a contact callback
    // still exists for the rest of that frame.
    static void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            Time::Advance(kDt);
            World::RunStarts();
            World::RunFixedUpdate();
            Physics2D::Simulate(kDt);
            World::RunUpdate();
            World::ApplyDestroys();
        }
    }

    static GameObject* Make(const std::string& name, Vector2 at) {
        GameObject* g = GameObject::Create(name);
        g->transform().SetPosition({at.x, at.y, 0});
        return g;
    }
    /// A dynamic circle with no drag and no bounce loss set.
    static Rigidbody2D* Ball(const std::string& name, Vector2 at, float radius = 0.5f, Vector2 velocity = {}) {
        GameObject* g = Make(name, at);
        auto* rb = g->AddComponent<Rigidbody2D>();
        g->AddComponent<CircleCollider2D>()->SetRadius(radius);
        // The velocity is set directly, so the ball moves at full speed from the first step.
        rb->SetVelocity(velocity);
        return rb;
    }
    // The wall gets no Rigidbody2D. The size is the full width and height, centred on the given
    // point, so 1 wide at x = 2.5 has its face at 2.
    static BoxCollider2D* Wall(const std::string& name, Vector2 at, Vector2 size) {
        auto* box = Make(name, at)->AddComponent<BoxCollider2D>();
        box->SetSize(size);
        return box;
    }
};

} // namespace physics_test
