// The immediate-mode pass: text fields take focus and typing at top-left pixel rects, buttons
// report a click once, and a press elsewhere ends the edit.
#include "UiTestSupport.h"

#include "engine/core/Component.h"
#include "engine/input/Input.h"
#include "engine/ui/GUI.h"

using namespace engine;

namespace {

struct Overlay : Component {
    std::string name = "board";
    std::string other;
    int saves = 0;
    void OnGUI() override {
        GUI::Box({0, 0, 540, 200});
        GUI::Label({10, 10, 200, 40}, "File name");
        name = GUI::TextField({10, 60, 300, 40}, name, 8);
        other = GUI::TextField({10, 110, 300, 40}, other);
        if (GUI::Button({320, 60, 100, 40}, "Save")) ++saves;
    }
};

// GUI rects are from the top-left; pointers from the bottom-left.
Vector2 At(float x, float yFromTop) { return {x, 960 - yFromTop}; }

} // namespace

TEST(GuiTest, TextFieldsAndButtonsAnswerThePointerAndKeys) {
    uitest::Ui ui(540, 960, true); // OnGUI runs in frames that draw
    Overlay* o = GameObject::Create("Overlay")->AddComponent<Overlay>();
    ui.harness.Step();

    Input::Text("x"); // nothing focused yet
    ui.harness.Step();
    EXPECT_EQ(o->name, "board");

    ui.harness.Tap(At(50, 80));
    Input::Text("_01xyz");
    ui.harness.Step();
    EXPECT_EQ(o->name, "board_01"); // cut at 8 characters
    EXPECT_EQ(o->other, "");
    Input::KeyDown(KeyCode::Backspace);
    ui.harness.Step();
    Input::KeyUp(KeyCode::Backspace);
    EXPECT_EQ(o->name, "board_0");

    // The second field takes the focus from the first.
    ui.harness.Tap(At(50, 130));
    Input::Text("k");
    ui.harness.Step();
    EXPECT_EQ(o->name, "board_0");
    EXPECT_EQ(o->other, "k");

    ui.harness.Tap(At(350, 80));
    EXPECT_EQ(o->saves, 1);
    Input::Text("z"); // the press on the button ended the edit
    ui.harness.Step();
    EXPECT_EQ(o->other, "k");

    // A press that began elsewhere and is released over the button is no click.
    ui.harness.Press(At(500, 500));
    ui.harness.Step();
    ui.harness.Move(At(350, 80));
    ui.harness.Step();
    ui.harness.Release();
    ui.harness.Step();
    EXPECT_EQ(o->saves, 1);
}
