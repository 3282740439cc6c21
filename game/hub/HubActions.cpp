// The hub's operations that scene buttons bind to in data ("component": "HomeSceneScript").
#include <string>
#include <variant>

#include "engine/ui/Actions.h"
#include "game/hub/HomeSceneScript.h"

namespace Carrom {

namespace {

// Accepts either number type, since an argument may arrive as a float. Fractions are cut toward
// zero, so 2.9 gives 2; any other kind of argument gives 0.
int IntArg(const engine::ActionArg& a) {
    if (auto* i = std::get_if<int>(&a)) return *i;
    if (auto* f = std::get_if<float>(&a)) return static_cast<int>(*f);
    return 0;
}

// An argument that is not a string becomes an empty clip name.
std::string StringArg(const engine::ActionArg& a) {
    if (auto* s = std::get_if<std::string>(&a)) return *s;
    return {};
}

// The initializer runs once at program start, and the bool exists only to make that happen. The
// names must match those in the scene data exactly, as the binding goes by text.
const bool registered = [] {
    using engine::ui::Actions;
    using Fn = std::function<void(HomeSceneScript&, const engine::ActionArg&)>;
    const char* c = "HomeSceneScript";
    // With a missing or non-numeric argument the step is 0, which starts the current level again.
    Actions::Register<HomeSceneScript>(c, "NewLevel", Fn([](HomeSceneScript& h, const engine::ActionArg& a) { h.NewLevel(IntArg(a)); }));
    Actions::Register<HomeSceneScript>(c, "LoadScene", Fn([](HomeSceneScript& h, const engine::ActionArg& a) { h.LoadScene(IntArg(a)); }));
    Actions::Register<HomeSceneScript>(c, "BackButton", Fn([](HomeSceneScript& h, const engine::ActionArg&) { h.BackButton(); }));
    Actions::Register<HomeSceneScript>(c, "PlayUIButtonSFX",
                                       Fn([](HomeSceneScript& h, const engine::ActionArg& a) { h.PlayUIButtonSFX(StringArg(a)); }));
    Actions::Register<HomeSceneScript>(c, "AddLevelsScore", Fn([](HomeSceneScript& h, const engine::ActionArg&) { h.AddLevelsScore(); }));
    Actions::Register<HomeSceneScript>(c, "LoadLevels", Fn([](HomeSceneScript& h, const engine::ActionArg&) { h.LoadLevels(); }));
    return true;
}();

} // namespace

} // namespace Carrom
