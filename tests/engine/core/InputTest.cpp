// Pointer dispatch: UI above colliders, drag threshold, clicks only without a drag.
#include <gtest/gtest.h>

#include "engine/core/Component.h"
#include "engine/input/EventSystem.h"
#include "engine/input/Input.h"
#include "engine/testing/Harness.h"

using namespace engine;

namespace {

// Records the callbacks it gets, in order, so one comparison of the list checks what arrived, in
// which order, and that nothing else came. Drag entries carry x cut to an int, which tells one
// move from the next.
struct Probe : Component, IPointerDownHandler, IPointerUpHandler, IPointerClickHandler, IBeginDragHandler, IDragHandler {
    std::vector<std::string> events;
    void OnPointerDown(const PointerEventData&) override { events.push_back("down"); }
    void OnPointerUp(const PointerEventData&) override { events.push_back("up"); }
    void OnPointerClick(const PointerEventData&) override { events.push_back("click"); }
    void OnBeginDrag(const PointerEventData&) override { events.push_back("begin"); }
    void OnDrag(const PointerEventData& e) override { events.push_back("drag " + std::to_string(int(e.position.x))); }
    // The test expects this right after "down" on the world object and not at all on the UI
    // object, though both carry the same component.
    void OnMouseDown() override { events.push_back("mousedown"); }
};

TEST(InputTest, UiElementsTakeThePointerBeforeCollidersAndDragsAreNotClicks) {
    engine::testing::HarnessOptions o;
    o.assetsDir = std::filesystem::path(CARROM_SOURCE_DIR) / "tests/engine/core/fixtures/assets";
    o.scene = "Second";
    engine::testing::Harness h(o);
    ASSERT_TRUE(h.ok());
    GameObject* ui = GameObject::Create("ui");
    GameObject* world = GameObject::Create("world");
    auto* uiProbe = ui->AddComponent<Probe>();
    auto* worldProbe = world->AddComponent<Probe>();
    // Stand-ins for the UI and physics raycasters: the UI covers x < 100.
    EventSystem::AddRaycaster(0, [ui](Vector2 p) { return p.x < 100 ? ui : nullptr; });
    // Answers for every point, so at x below 100 both raycasters return an object and the priority
    // has to decide.
    EventSystem::AddRaycaster(EventSystem::kWorldPriority, [world](Vector2) { return world; });

    h.Tap({50, 50});
    EXPECT_EQ(uiProbe->events, (std::vector<std::string>{"down", "up", "click"}));
    EXPECT_TRUE(worldProbe->events.empty());

    // 60 units in 3 moves is 20 each, hence 220, 240 and 260. The press point 200 gives no drag
    // entry, and "up" is not followed by "click" because a drag has begun.
    h.Drag({200, 50}, {260, 50}, 3);
    EXPECT_EQ(worldProbe->events,
              (std::vector<std::string>{"down", "mousedown", "begin", "drag 220", "drag 240", "drag 260", "up"}));

    // A second finger on the UI while the first drags the world.
    worldProbe->events.clear();
    uiProbe->events.clear();
    // Pointer 0 stays down without moving and is not released here, so the world list ends after
    // "mousedown". Pointer 1 still gets its own full click.
    h.Press({300, 50}, 0);
    h.Step();
    h.Press({10, 10}, 1);
    h.Step();
    h.Release(1);
    h.Step();
    EXPECT_EQ(uiProbe->events, (std::vector<std::string>{"down", "up", "click"}));
    EXPECT_EQ(worldProbe->events, (std::vector<std::string>{"down", "mousedown"}));
    // The raycasters are registered through static calls and hold raw pointers to this test's
    // objects, so they must not stay for the next test.
    EventSystem::ClearRaycasters();
}

TEST(InputTest, BackKeyIsDownForOneFrame) {
    Input::Reset();
    Input::KeyDown(KeyCode::Escape);
    EXPECT_TRUE(Input::backKeyDown());
    // A new frame clears the "went down" mark but not the held state: backKeyDown turns false
    // while GetKey stays true until KeyUp.
    Input::BeginFrame();
    EXPECT_FALSE(Input::backKeyDown());
    EXPECT_TRUE(Input::GetKey(KeyCode::Escape));
    Input::KeyUp(KeyCode::Escape);
}

} // namespace
