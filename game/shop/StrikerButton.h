// A striker of the shop list (see ShopItemButton). The free first striker moves its price text
// onto the star icon's place; the price that decides the dialog is the label on child 1.
#pragma once
#include "game/shop/ShopItemButton.h"

namespace Carrom {

class StrikerShopDialog;

class StrikerButton : public ShopItemButton {
public:
    engine::Button* strikerBtn() const { return itemButton_.get(); }
    StrikerShopDialog* strikerShop() const;
    const engine::Prefab* strikerShopDialogTemplate() const { return dialogTemplate.get(); }

    void SelectStriker() { SelectItem(); }
    bool CheckStrikerBought() const { return Bought(); }
    void CheckStriker() { CheckItem(); }
    void StrikerBought(const std::string& name) { ItemBought(name); }

    const char* Key() const override;

protected:
    const char* BoughtEvent() const override { return "Striker Bought"; }
    std::string PriceText() const override;
    void OnFreeStart() override;
};

} // namespace Carrom
