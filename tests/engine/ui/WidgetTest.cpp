// The pointer paths of the widgets: buttons (listeners, interactable, bound actions), the
// topmost-graphic rule, sliders, toggles and input fields.
#include "UiTestSupport.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/input/Input.h"
#include "engine/ui/Actions.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"

using namespace engine;

namespace {

// Something game code would bind a button to.
struct Hub : Component {
    // One entry per handled click, method name and argument together, so one comparison checks
    // count, order and argument.
    std::vector<std::string> calls;
};
// The binding in kPanel and the call to Actions::Register both refer to this type by the string
// "Hub", so the names have to agree.
ENGINE_REGISTER_COMPONENT(Hub);

// Play is bound to "/Hub", an object this tree does not contain, which lets a test create and
// destroy it. Cover has no graphic of its own, only two children of equal size lying on top of
// each other.
constexpr const char* kPanel = R"({"name":"Canvas","components":[{"type":"Canvas"}],"children":[
  {"name":"Play","components":[{"type":"RectTransform","anchoredPosition":[0,300],"sizeDelta":[300,120]},
     {"type":"Image","color":[0.2,0.6,1,1]},{"type":"Button",
      "onClick":[{"target":"/Hub","component":"Hub","method":"NewLevel","arg":3}]}]},
  {"name":"Other","components":[{"type":"RectTransform","anchoredPosition":[0,0],"sizeDelta":[300,120]},
     {"type":"Image"},{"type":"Button"}],
   "children":[{"name":"Label","components":[{"type":"RectTransform","anchorMin":[0,0],"anchorMax":[1,1],
     "sizeDelta":[0,0]},{"type":"Text","text":"Other"}]}]},
  {"name":"Cover","components":[{"type":"RectTransform","anchoredPosition":[0,-300],"sizeDelta":[300,120]},
     {"type":"Button"}],
   "children":[{"name":"Back","components":[{"type":"RectTransform","sizeDelta":[300,120]},{"type":"Image"}]},
               {"name":"Front","components":[{"type":"RectTransform","sizeDelta":[300,120]},{"type":"Image"}]}]}
]})";

// For paths known to be in the built tree: the object found is used directly.
Button* ButtonAt(const char* path) { return GameObject::Find(path)->GetComponent<Button>(); }

} // namespace

TEST(WidgetTest, ButtonClicksRunListenersOnceAndRespectInteractable) {
    uitest::Ui ui;
    ASSERT_TRUE(ui.Build(kPanel));
    Button* other = ButtonAt("Canvas/Other");
    int clicks = 0;
    // The id is kept because RemoveListener needs it at the end of the test.
    int id = other->onClick.AddListener([&] { ++clicks; });

    // The label over the button takes no hits, so the tap reaches the button's image.
    ASSERT_TRUE(ui.harness.TapObject("Canvas/Other/Label"));
    EXPECT_EQ(clicks, 1);

    other->SetInteractable(false);
    // No frame is stepped here: the tint has to change within SetInteractable itself. The image
    // sets no colour of its own, so white means untinted.
    EXPECT_NE(other->GetComponent<Image>()->drawColor(), Color::White()); // tinted grey
    ui.harness.TapObject("Canvas/Other");
    EXPECT_EQ(clicks, 1);

    other->SetInteractable(true);
    EXPECT_EQ(other->GetComponent<Image>()->drawColor(), Color::White());
    other->SetEnabled(false); // a switched-off button is not pressable either
    ui.harness.TapObject("Canvas/Other");
    EXPECT_EQ(clicks, 1);
    other->SetEnabled(true);

    // Pressing, sliding off past the drag threshold and releasing is no click.
    Vector2 c = *ui.harness.ScreenPointOf("Canvas/Other");
    // The button reaches only 60 units above its centre, so 400 ends well outside it, and also
    // above Play, whose top is 360 above that centre.
    ui.harness.Drag(c, c + Vector2{0, 400}, 4);
    EXPECT_EQ(clicks, 1);

    // The button is enabled and interactable again by now, so only the removed listener can
    // explain a count that stays at 1.
    other->onClick.RemoveListener(id);
    ui.harness.TapObject("Canvas/Other");
    EXPECT_EQ(clicks, 1);
}

TEST(WidgetTest, BoundClickFindsItsTargetWhenClickedAndWarnsWhenItIsGone) {
    uitest::Ui ui;
    ASSERT_TRUE(ui.Build(kPanel));
    // The handler gets the component as its base type and the argument as a variant. The cast
    // relies on the "Hub" key, and std::get<int> throws unless the 3 in the prefab arrives as an
    // int.
    ui::Actions::Register("Hub", "NewLevel", [](Component& c, const ActionArg& a) {
        static_cast<Hub&>(c).calls.push_back("NewLevel " + std::to_string(std::get<int>(a)));
    });
    // The target is made after the button: it is looked up at the click.
    GameObject* hubObject = GameObject::Create("Hub");
    Hub* hub = hubObject->AddComponent<Hub>();
    ui.harness.TapObject("Canvas/Play");
    EXPECT_EQ(hub->calls, (std::vector<std::string>{"NewLevel 3"}));

    // A frame runs after Destroy, before the next tap. The log is then cleared, so the warning
    // found below can only come from that tap.
    Destroy(hubObject);
    ui.harness.Step();
    ui.harness.ClearLogs();
    ui.harness.TapObject("Canvas/Play");
    EXPECT_TRUE(ui.harness.LogContains("no active object '/Hub'"));
    // Actions are registered through static calls and do not belong to `ui`; clearing them keeps
    // this handler out of other tests.
    ui::Actions::Clear();
}

TEST(WidgetTest, TheLaterSiblingIsOnTopAndTakesTheHit) {
    uitest::Ui ui;
    ASSERT_TRUE(ui.Build(kPanel));
    // Cover's centre lies inside both Back and Front, so sibling order alone decides the hit. The
    // raycast returns the graphic's own object, not the parent that holds the Button.
    Vector2 p = *ui.harness.ScreenPointOf("Canvas/Cover");
    EXPECT_EQ(EventSystem::RaycastAt(p), GameObject::Find("Canvas/Cover/Front"));
    // Hits fall through to the next graphic below at once, without a frame in between.
    GameObject::Find("Canvas/Cover/Front")->GetComponent<Image>()->raycastTarget = false;
    EXPECT_EQ(EventSystem::RaycastAt(p), GameObject::Find("Canvas/Cover/Back"));
    // Switching off the root takes every graphic under it out of the raycast.
    GameObject::Find("Canvas")->SetActive(false);
    EXPECT_EQ(EventSystem::RaycastAt(p), nullptr);
}

namespace {
// References such as "Slider/Fill Area/Fill" begin with the widget's own name, not with Canvas.
// The slider's range of -2 to 2 makes a quarter of the track a whole value, and Check takes no
// hits, so taps on the toggle's centre reach its own image.
constexpr const char* kControls = R"({"name":"Canvas","components":[{"type":"Canvas"}],"children":[
  {"name":"Slider","components":[{"type":"RectTransform","anchoredPosition":[0,400],"sizeDelta":[800,60]},
     {"type":"Image"},{"type":"Slider","minValue":-2,"maxValue":2,"value":0,"fillRect":"Slider/Fill Area/Fill",
      "handleRect":"Slider/Fill Area/Handle"}],
   "children":[{"name":"Fill Area","components":[{"type":"RectTransform","anchorMin":[0,0],"anchorMax":[1,1],"sizeDelta":[0,0]}],
     "children":[{"name":"Fill","components":[{"type":"RectTransform","anchorMin":[0,0],"anchorMax":[0,1],"sizeDelta":[0,0]},{"type":"Image"}]},
                 {"name":"Handle","components":[{"type":"RectTransform","sizeDelta":[40,0],"anchorMin":[0,0],"anchorMax":[0,1]},{"type":"Image"}]}]}]},
  {"name":"Toggle","components":[{"type":"RectTransform","anchoredPosition":[0,200],"sizeDelta":[80,80]},
     {"type":"Image"},{"type":"Toggle","isOn":true,"graphic":"Toggle/Check"}],
   "children":[{"name":"Check","components":[{"type":"RectTransform","sizeDelta":[60,60]},{"type":"Image","raycastTarget":false}]}]},
  {"name":"Name","components":[{"type":"RectTransform","sizeDelta":[600,100]},{"type":"Image"},
     {"type":"InputField","characterLimit":5,"textComponent":"Name/Text","placeholder":"Name/Placeholder"}],
   "children":[{"name":"Text","components":[{"type":"RectTransform","anchorMin":[0,0],"anchorMax":[1,1],"sizeDelta":[0,0]},{"type":"Text"}]},
               {"name":"Placeholder","components":[{"type":"RectTransform","anchorMin":[0,0],"anchorMax":[1,1],"sizeDelta":[0,0]},
                 {"type":"Text","text":"Enter name"}]}]},
  {"name":"Elsewhere","components":[{"type":"RectTransform","anchoredPosition":[0,-400],"sizeDelta":[200,100]},{"type":"Image"}]}
]})";
} // namespace

TEST(WidgetTest, SliderValueFollowsPressAndDragAndRangeChangesClampIt) {
    uitest::Ui ui;
    ASSERT_TRUE(ui.Build(kControls));
    auto* slider = GameObject::Find("Canvas/Slider")->GetComponent<Slider>();
    std::vector<float> seen;
    slider->onValueChanged.AddListener([&](float v) { seen.push_back(v); });
    Rect track = slider->GetComponent<RectTransform>()->GetScreenRect();
    float y = track.center().y;

    // Press at a quarter of the track, drag to the right end and beyond.
    ui.harness.Drag({track.x + track.width * 0.25f, y}, {track.xMax() + 100, y}, 4);
    // Fatal, because front() and back() on an empty vector are undefined.
    ASSERT_FALSE(seen.empty());
    // The press alone already sets the value: -2 + 0.25 * 4 = -1. The drag then ends 100 px past
    // the track and is held at the maximum.
    EXPECT_NEAR(seen.front(), -1, 1e-3f);
    EXPECT_NEAR(slider->value(), 2, 1e-4f);
    EXPECT_NEAR(seen.back(), 2, 1e-4f);
    // The fill reaches the handle at the value.
    EXPECT_NEAR(slider->fillRect()->anchorMax().x, 1, 1e-4f);
    // The handle's centre marks the value, so at the maximum half of its width sticks out past the
    // track.
    EXPECT_NEAR(slider->handleRect()->GetScreenRect().center().x, track.xMax(), 0.5f);

    // Narrowing the range clamps the value and says so.
    seen.clear();
    slider->SetMaxValue(1);
    // Exactly one notification, carrying the clamped value and not the old 2.
    EXPECT_EQ(seen, (std::vector<float>{1}));
    slider->SetWholeNumbers(true);
    // Whole numbers round 0.4 to 0, which is inside the current range of -2 to 1.
    slider->SetValue(0.4f);
    EXPECT_EQ(slider->value(), 0);

    // Not interactable: the pointer leaves it alone.
    slider->SetInteractable(false);
    // The far left of the track would mean a value near -2, so a press that got through would
    // show.
    ui.harness.Tap({track.x + 1, y});
    EXPECT_EQ(slider->value(), 0);
}

TEST(WidgetTest, ToggleFlipsAndHidesItsCheck) {
    uitest::Ui ui;
    ASSERT_TRUE(ui.Build(kControls));
    auto* toggle = GameObject::Find("Canvas/Toggle")->GetComponent<Toggle>();
    std::vector<bool> seen;
    toggle->onValueChanged.AddListener([&](bool on) { seen.push_back(on); });
    ui.harness.TapObject("Canvas/Toggle");
    ui.harness.TapObject("Canvas/Toggle");
    // The toggle starts on, so the first tap reports false.
    EXPECT_EQ(seen, (std::vector<bool>{false, true}));
    ui.harness.TapObject("Canvas/Toggle");
    // The check is hidden through its drawn alpha, which is what this reads after the third tap
    // turns the toggle off.
    EXPECT_EQ(toggle->graphic()->drawColor().a, 0);
    toggle->SetIsOnWithoutNotify(true);
    // Still the three reports from the taps, while the check is visible again: the graphic is
    // updated even when listeners are not told.
    EXPECT_EQ(seen.size(), 3u);
    EXPECT_EQ(toggle->graphic()->drawColor().a, 1);
}

TEST(WidgetTest, InputFieldTakesTypingUpToItsLimitAndEndsOnReturnOrAPressElsewhere) {
    // Locals are destroyed in reverse order, so declared after `ui` these would be gone while the
    // listeners could still write to them.
    std::vector<std::string> changes, ends; // outlive the app: its teardown ends the edit
    uitest::Ui ui;
    ASSERT_TRUE(ui.Build(kControls));
    auto* field = GameObject::Find("Canvas/Name")->GetComponent<InputField>();
    auto* label = GameObject::Find("Canvas/Name/Text")->GetComponent<Text>();
    auto* placeholder = GameObject::Find("Canvas/Name/Placeholder")->GetComponent<Text>();
    field->onValueChanged.AddListener([&](std::string s) { changes.push_back(s); });
    field->onEndEdit.AddListener([&](std::string s) { ends.push_back(s); });

    Input::Text("ignored"); // typing before the field is focused goes nowhere
    ui.harness.Step();
    EXPECT_EQ(field->text(), "");
    EXPECT_TRUE(placeholder->enabled());

    ui.harness.TapObject("Canvas/Name");
    EXPECT_TRUE(field->isFocused());
    Input::Text("Ab");
    ui.harness.Step();
    // The limit counts characters, not bytes: "é" is two bytes in UTF-8 but fills one place, so A,
    // b, é, x, y make five and z is dropped. The hex escape ends at 01 because x is not a hex
    // digit; a letter from a to f there would be read as part of it.
    Input::Text("é\x01xyz"); // a control character never enters; the limit cuts at five
    ui.harness.Step();
    EXPECT_EQ(field->text(), "Abéxy");
    EXPECT_EQ(label->text(), "Abéxy");
    EXPECT_FALSE(placeholder->enabled());
    Input::KeyDown(KeyCode::Backspace);
    ui.harness.Step();
    // Released after the frame that handled it, so the key is not still held in the steps that
    // follow.
    Input::KeyUp(KeyCode::Backspace);
    EXPECT_EQ(field->text(), "Abéx");
    // One report for each frame that changed the text, not one per character, and none for the
    // typing before the focus.
    EXPECT_EQ(changes, (std::vector<std::string>{"Ab", "Abéxy", "Abéx"}));

    Input::KeyDown(KeyCode::Return);
    ui.harness.Step();
    Input::KeyUp(KeyCode::Return);
    EXPECT_FALSE(field->isFocused());
    // Ending the edit reports the final text once.
    EXPECT_EQ(ends, (std::vector<std::string>{"Abéx"}));

    // Focused again, a press on another element ends the edit.
    ui.harness.TapObject("Canvas/Name");
    // Elsewhere has an image but no widget, so any press outside the field is enough to end the
    // edit.
    ui.harness.TapObject("Canvas/Elsewhere");
    EXPECT_FALSE(field->isFocused());
    // The second edit typed nothing and is reported all the same.
    EXPECT_EQ(ends.size(), 2u);

    // A number field filters what it takes.
    field->contentType = InputField::ContentType::IntegerNumber;
    // Emptied first so that only the typing below is judged by the new filter.
    field->SetText("");
    ui.harness.TapObject("Canvas/Name");
    Input::Text("-1a2-");
    ui.harness.Step();
    // A minus is taken only in front: "-" and "1" enter, "a" is dropped, "2" enters and the last
    // "-" is refused.
    EXPECT_EQ(field->text(), "-12");
}
