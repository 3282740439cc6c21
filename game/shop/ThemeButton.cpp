#include "game/shop/ThemeButton.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/ui/Text.h"
#include "game/hub/StoredKeyConstants.h"
#include "game/shop/ThemeShopDialog.h"

namespace Carrom {

ENGINE_REGISTER_COMPONENT_AS(Carrom::ThemeButton, ThemeButton, "ThemeButton");

const char* ThemeButton::Key() const { return StoredKeyConstants::BOARD_SPRITE; }

ThemeShopDialog* ThemeButton::themeShop() const { return dynamic_cast<ThemeShopDialog*>(dialog_.get()); }

std::string ThemeButton::PriceText() const {
    auto* text = gameObject().GetComponentInChildren<engine::Text>();
    return text ? text->text() : std::string{};
}

void ThemeButton::OnFreeStart() {
    if (engine::GameObject* star = StarImage()) star->SetActive(false);
}

} // namespace Carrom
