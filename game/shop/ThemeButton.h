// A board theme of the shop list (see ShopItemButton). The equipped theme's picture is shown on
// the trick-shot board from the next level load.
#pragma once
#include "game/shop/ShopItemButton.h"

namespace Carrom {

class ThemeShopDialog;

class ThemeButton : public ShopItemButton {
public:
    engine::Button* themeBtn() const { return itemButton_.get(); }
    ThemeShopDialog* themeShop() const;
    const engine::Prefab* themeShopDialogTemplate() const { return dialogTemplate.get(); }

    void SelectTheme() { SelectItem(); }
    bool CheckThemeBought() const { return Bought(); }
    void CheckTheme() { CheckItem(); }
    void ThemeBought(const std::string& name) { ItemBought(name); }

    const char* Key() const override;
    /// Keeps the action label beside the price while the price shows, across the panel otherwise.
    void LateUpdate() override;

protected:
    const char* BoughtEvent() const override { return "theme Bought"; }
    std::string PriceText() const override;
    void OnFreeStart() override;
};

} // namespace Carrom
