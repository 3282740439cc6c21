// The board theme item's dialog (see ShopDialog).
#pragma once
#include "game/shop/ShopDialog.h"

namespace Carrom {

class ThemeButton;

// A typed layer over ShopDialog, which keeps the item and the name; this class supplies the
// question and the two hooks.
class ThemeShopDialog : public ShopDialog {
public:
    // Refers to the dialog's own string, so copy it to keep it longer.
    const std::string& btnThemeName() const { return spriteName_; }
    ThemeButton* themeButton() const;
    void SetDialog(ThemeButton* themeButton, int count, bool flag, int textNo, const std::string& btnThemeName);

protected:
    const char* Question() const override { return "Do you want to buy this Theme for "; }
    void MarkEquipped() override;
    void RefreshList() override;
};

} // namespace Carrom
