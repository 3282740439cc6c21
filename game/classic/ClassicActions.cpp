// The classic match's operations that scene buttons bind to in data.
#include <string>
#include <variant>

#include "engine/ui/Actions.h"
#include "game/classic/PlayCarromButton.h"
#include "game/classic/striker.h"

namespace {
// A number may arrive as an int or a float: a float is cut toward zero, so 2.9 gives 2, and any
// other kind of argument gives 0.
int IntArg(const engine::ActionArg& a) {
    if (auto* i = std::get_if<int>(&a)) return *i;
    if (auto* f = std::get_if<float>(&a)) return static_cast<int>(*f);
    return 0;
}

// The lambda runs during static initialisation, so no call is needed to register the actions; the
// bool exists only to trigger it.
const bool registered = [] {
    using engine::ui::Actions;
    using P = std::function<void(PlayCarromButton&, const engine::ActionArg&)>;
    // The two strings are what scene data refers to: the C++ method can be renamed freely, but
    // changing a string breaks the buttons bound to it.
    Actions::Register<PlayCarromButton>("PlayCarromButton", "Openpanel", P([](PlayCarromButton& b, const engine::ActionArg&) { b.Openpanel(); }));
    Actions::Register<PlayCarromButton>("PlayCarromButton", "ClosePanel", P([](PlayCarromButton& b, const engine::ActionArg&) { b.ClosePanel(); }));
    Actions::Register<PlayCarromButton>("PlayCarromButton", "LoadGame", P([](PlayCarromButton& b, const engine::ActionArg& a) { b.LoadGame(IntArg(a)); }));
    Actions::Register<PlayCarromButton>("PlayCarromButton", "ChooseOpponent", P([](PlayCarromButton& b, const engine::ActionArg& a) {
        // An argument that is not a string is ignored here, where LoadGame would go on with 0.
        if (auto* s = std::get_if<std::string>(&a)) b.ChooseOpponent(*s);
    }));
    using S = std::function<void(striker&, const engine::ActionArg&)>;
    Actions::Register<striker>("striker", "OnBack", S([](striker& s, const engine::ActionArg&) { s.OnBack(); }));
    Actions::Register<striker>("striker", "OnYesClick", S([](striker& s, const engine::ActionArg&) { s.OnYesClick(); }));
    Actions::Register<striker>("striker", "OnNoClick", S([](striker& s, const engine::ActionArg&) { s.OnNoClick(); }));
    Actions::Register<striker>("striker", "OnReplay", S([](striker& s, const engine::ActionArg&) { s.OnReplay(); }));
    Actions::Register<striker>("striker", "OnMoreAppIconClick", S([](striker& s, const engine::ActionArg&) { s.OnMoreAppIconClick(); }));
    return true;
}();
} // namespace
