// The editor operations that the editor scene's buttons bind to in data.
#include <string>
#include <variant>

#include "engine/ui/Actions.h"
#include "game/editor/InstantiateObstacles.h"
#include "game/editor/LevelCreate.h"
#include "game/editor/ObstacleBehaviourPanel.h"

namespace Carrom {

namespace {

// An argument that does not hold a string gives an empty string rather than an error.
std::string StringArg(const engine::ActionArg& a) {
    if (auto* s = std::get_if<std::string>(&a)) return *s;
    return {};
}

// Scene data may give the flag as a bool or as an int, where 0 is false and any other number, such
// as 2, is true. A missing argument or a string counts as false.
bool BoolArg(const engine::ActionArg& a) {
    if (auto* b = std::get_if<bool>(&a)) return *b;
    if (auto* i = std::get_if<int>(&a)) return *i != 0;
    return false;
}

// Wraps a method without parameters in the signature the action table takes. The button's argument
// is dropped, so scene data may carry one without effect.
template <class T>
void Plain(const char* component, const char* method, void (T::*fn)()) {
    engine::ui::Actions::Register<T>(component, method,
                                     std::function<void(T&, const engine::ActionArg&)>([fn](T& t, const engine::ActionArg&) { (t.*fn)(); }));
}

// The counterpart of Plain for methods that need the button's text, which StringArg unpacks on
// each press.
template <class T>
void WithText(const char* component, const char* method, void (T::*fn)(const std::string&)) {
    engine::ui::Actions::Register<T>(component, method, std::function<void(T&, const engine::ActionArg&)>(
                                                            [fn](T& t, const engine::ActionArg& a) { (t.*fn)(StringArg(a)); }));
}

// The lambda runs during static initialization, so the actions register themselves without a call
// from elsewhere; the constant exists only to trigger it. The component and method strings are the
// keys that scene data uses, so renaming one here means changing the scenes as well.
const bool registered = [] {
    const char* lc = "LevelCreate";
    WithText<LevelCreate>(lc, "NavigateLevels", &LevelCreate::NavigateLevels);
    Plain<LevelCreate>(lc, "GO", &LevelCreate::GO);
    Plain<LevelCreate>(lc, "Reset", &LevelCreate::Reset);
    Plain<LevelCreate>(lc, "Back", &LevelCreate::Back);
    Plain<LevelCreate>(lc, "ResetStriker", &LevelCreate::ResetStriker);
    engine::ui::Actions::Register<LevelCreate>(lc, "SetActiveDrag",
                                               std::function<void(LevelCreate&, const engine::ActionArg&)>(
                                                   [](LevelCreate& l, const engine::ActionArg& a) {
                                                       // A button without an argument means "start the
                                                       // test". BoolArg would turn the missing argument
                                                       // into false and end the test instead, so this case
                                                       // is picked out first.
                                                       if (std::holds_alternative<std::monostate>(a)) l.SetActiveDrag();
                                                       else l.SetActiveDrag(BoolArg(a));
                                                   }));
    Plain<LevelCreate>(lc, "Save", &LevelCreate::Save);
    Plain<LevelCreate>(lc, "ClearData", &LevelCreate::ClearData);
    Plain<LevelCreate>(lc, "PlaySavedLevels", &LevelCreate::PlaySavedLevels);
    Plain<LevelCreate>(lc, "FinalUpload", &LevelCreate::FinalUpload);
    Plain<LevelCreate>(lc, "CloseFinalUpload", &LevelCreate::CloseFinalUpload);
    Plain<LevelCreate>(lc, "UploadJson", &LevelCreate::UploadJson);
    Plain<LevelCreate>(lc, "SelectJSON", &LevelCreate::SelectJSON);
    Plain<LevelCreate>(lc, "CloseLoadJson", &LevelCreate::CloseLoadJson);
    Plain<LevelCreate>(lc, "ChangeJSONName", &LevelCreate::ChangeJSONName);
    Plain<LevelCreate>(lc, "LoadJSONParse", &LevelCreate::LoadJSONParse);
    Plain<LevelCreate>(lc, "DeleteFile", &LevelCreate::DeleteFile);

    // The panel has its own Reset, as LevelCreate does; the component name in the key keeps the
    // two apart.
    const char* panel = "ObstacleBehaviourPanel";
    WithText<ObstacleBehaviourPanel>(panel, "GetBehaviour", &ObstacleBehaviourPanel::GetBehaviour);
    Plain<ObstacleBehaviourPanel>(panel, "StartAction", &ObstacleBehaviourPanel::StartAction);
    Plain<ObstacleBehaviourPanel>(panel, "Rotate", &ObstacleBehaviourPanel::Rotate);
    Plain<ObstacleBehaviourPanel>(panel, "ScaleDown", &ObstacleBehaviourPanel::ScaleDown);
    Plain<ObstacleBehaviourPanel>(panel, "ScaleUp", &ObstacleBehaviourPanel::ScaleUp);
    Plain<ObstacleBehaviourPanel>(panel, "ScaleX", &ObstacleBehaviourPanel::ScaleX);
    Plain<ObstacleBehaviourPanel>(panel, "ScaleY", &ObstacleBehaviourPanel::ScaleY);
    Plain<ObstacleBehaviourPanel>(panel, "ScaleXY", &ObstacleBehaviourPanel::ScaleXY);
    Plain<ObstacleBehaviourPanel>(panel, "Reset", &ObstacleBehaviourPanel::Reset);
    Plain<ObstacleBehaviourPanel>(panel, "Delete", &ObstacleBehaviourPanel::Delete);
    Plain<ObstacleBehaviourPanel>(panel, "Close", &ObstacleBehaviourPanel::Close);

    // The text is the palette name of the object to add, so one action serves the whole palette.
    WithText<InstantiateObstacles>("InstantiateObstacles", "Instantiate", &InstantiateObstacles::Instantiate);
    return true;
}();

} // namespace

} // namespace Carrom
