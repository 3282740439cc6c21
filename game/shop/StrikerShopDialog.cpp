/*
 * Connects the shared shop dialog to strikers: Ok and Cancel become callable by name, and the
 * hooks for equipping and list refresh are passed to the main menu. With no main menu instance the
 * hooks do nothing.
 */
#include "game/shop/StrikerShopDialog.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/ui/Actions.h"
#include "game/shop/MainMenu.h"
#include "game/shop/StrikerButton.h"

namespace Carrom {

ENGINE_REGISTER_COMPONENT_AS(Carrom::StrikerShopDialog, StrikerShopDialog, "StrikerShopDialog");

namespace {
// The initialiser of this constant does the registering, so it happens during static
// initialisation and needs no call from elsewhere.
const bool registered = [] {
    using engine::ui::Actions;
    using Fn = std::function<void(StrikerShopDialog&, const engine::ActionArg&)>;
    Actions::Register<StrikerShopDialog>("StrikerShopDialog", "Ok", Fn([](StrikerShopDialog& d, const engine::ActionArg&) { d.Ok(); }));
    Actions::Register<StrikerShopDialog>("StrikerShopDialog", "Cancel", Fn([](StrikerShopDialog& d, const engine::ActionArg&) { d.Cancel(); }));
    return true;
}();
} // namespace

// Null when the dialog has no item or the item is not a striker.
StrikerButton* StrikerShopDialog::strikerButton() const { return dynamic_cast<StrikerButton*>(item_.get()); }

void StrikerShopDialog::SetDialog(StrikerButton* b, int c, bool flag, int textNo, const std::string& name) {
    Setup(b, c, flag, textNo, name);
}

void StrikerShopDialog::MarkEquipped() {
    if (MainMenu* m = MainMenu::Instance()) m->CheckSetStriker();
}

void StrikerShopDialog::RefreshList() {
    if (MainMenu* m = MainMenu::Instance()) m->RefreshStrikers();
}

} // namespace Carrom
