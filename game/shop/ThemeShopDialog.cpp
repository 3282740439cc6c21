/*
 * Binds the dialog's Ok and Cancel actions by name and passes its two list hooks on to the main
 * menu. Both hooks do nothing when there is no menu.
 */
#include "game/shop/ThemeShopDialog.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/ui/Actions.h"
#include "game/shop/MainMenu.h"
#include "game/shop/ThemeButton.h"

namespace Carrom {

ENGINE_REGISTER_COMPONENT_AS(Carrom::ThemeShopDialog, ThemeShopDialog, "ThemeShopDialog");

namespace {
// Runs once during static initialisation. The handlers ignore the action's argument.
const bool registered = [] {
    using engine::ui::Actions;
    using Fn = std::function<void(ThemeShopDialog&, const engine::ActionArg&)>;
    Actions::Register<ThemeShopDialog>("ThemeShopDialog", "Ok", Fn([](ThemeShopDialog& d, const engine::ActionArg&) { d.Ok(); }));
    Actions::Register<ThemeShopDialog>("ThemeShopDialog", "Cancel", Fn([](ThemeShopDialog& d, const engine::ActionArg&) { d.Cancel(); }));
    return true;
}();
} // namespace

// Null when the dialog has no item yet or holds another kind of shop item, so callers must check
// it.
ThemeButton* ThemeShopDialog::themeButton() const { return dynamic_cast<ThemeButton*>(item_.get()); }

void ThemeShopDialog::SetDialog(ThemeButton* b, int c, bool flag, int textNo, const std::string& name) {
    Setup(b, c, flag, textNo, name);
}

void ThemeShopDialog::MarkEquipped() {
    if (MainMenu* m = MainMenu::Instance()) m->CheckSetTheme();
}

void ThemeShopDialog::RefreshList() {
    if (MainMenu* m = MainMenu::Instance()) m->RefreshThemes();
}

} // namespace Carrom
