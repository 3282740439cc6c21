/*
 * Supplies the parts of a shop item that differ for strikers: the storage key, where the price
 * text is read and how a free item is laid out. The dialog is held by the base as its general type
 * and cast back here when asked for.
 */
#include "game/shop/StrikerButton.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/hub/StoredKeyConstants.h"
#include "game/shop/StrikerShopDialog.h"

namespace Carrom {

ENGINE_REGISTER_COMPONENT_AS(Carrom::StrikerButton, StrikerButton, "StrikerButton");

const char* StrikerButton::Key() const { return StoredKeyConstants::STRIKER_SPRITE; }

StrikerShopDialog* StrikerButton::strikerShop() const { return dynamic_cast<StrikerShopDialog*>(dialog_.get()); }

std::string StrikerButton::PriceText() const {
    // A missing child or label gives an empty text, which ShopPrice::Parse reads as not for sale.
    engine::Transform* price = gameObject().transform().GetChild(1);
    auto* text = price ? price->gameObject().GetComponent<engine::Text>() : nullptr;
    return text ? text->text() : std::string{};
}

void StrikerButton::OnFreeStart() {
    engine::GameObject* star = StarImage();
    engine::GameObject* price = StarsText();
    auto* starRect = star ? star->GetComponent<engine::RectTransform>() : nullptr;
    auto* priceRect = price ? price->GetComponent<engine::RectTransform>() : nullptr;
    // "Free" takes the star's place, a little to the left.
    if (starRect && priceRect) priceRect->SetAnchoredPosition(starRect->anchoredPosition() + engine::Vector2{-16, 0});
    // The star goes even when the price could not be moved.
    if (star) star->SetActive(false);
}

} // namespace Carrom
