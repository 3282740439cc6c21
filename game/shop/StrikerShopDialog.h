// The striker item's dialog (see ShopDialog).
#pragma once
#include "game/shop/ShopDialog.h"

namespace Carrom {

class StrikerButton;

// Strikers differ from the shared dialog in the question's wording and the two main menu hooks;
// the item itself is kept by the base, so strikerButton() casts it back.
class StrikerShopDialog : public ShopDialog {
public:
    const std::string& btnSpriteName() const { return spriteName_; }
    StrikerButton* strikerButton() const;
    void SetDialog(StrikerButton* strikerButton, int count, bool flag, int textNo, const std::string& btnSpriteName);

protected:
    const char* Question() const override { return "Do you want to buy this Striker for "; }
    void MarkEquipped() override;
    void RefreshList() override;
};

} // namespace Carrom
