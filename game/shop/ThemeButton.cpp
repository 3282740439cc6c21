/*
 * Supplies the storage key, price text and free layout of a board theme, and keeps the action
 * label clear of the price. Unlike a free striker, a free theme loses its star but its price text
 * stays in place.
 */
#include "game/shop/ThemeButton.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/hub/StoredKeyConstants.h"
#include "game/shop/ThemeShopDialog.h"

namespace Carrom {

ENGINE_REGISTER_COMPONENT_AS(Carrom::ThemeButton, ThemeButton, "ThemeButton");

const char* ThemeButton::Key() const { return StoredKeyConstants::BOARD_SPRITE; }

ThemeShopDialog* ThemeButton::themeShop() const { return dynamic_cast<ThemeShopDialog*>(dialog_.get()); }

std::string ThemeButton::PriceText() const {
    // Uses the label that the search through the children returns, with no fixed child index.
    auto* text = gameObject().GetComponentInChildren<engine::Text>();
    return text ? text->text() : std::string{};
}

void ThemeButton::LateUpdate() {
    if (!components) return;
    engine::Transform* price = components->transform().GetChild(1);
    engine::Transform* label = components->transform().GetChild(2);
    auto* rt = label ? label->gameObject().GetComponent<engine::RectTransform>() : nullptr;
    if (!rt || !price) return;
    // A visible price takes up room on the right, so the label ends 150 units before its right
    // anchor, otherwise 10. This is checked every frame because the price can be hidden at any
    // time.
    const engine::Vector2 max = price->gameObject().activeSelf() ? engine::Vector2{-150, 0} : engine::Vector2{-10, 0};
    if (rt->offsetMax() != max) rt->SetOffsetMax(max);
}

void ThemeButton::OnFreeStart() {
    if (engine::GameObject* star = StarImage()) star->SetActive(false);
}

} // namespace Carrom
