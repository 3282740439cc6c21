// What an item's price text offers: a whole number of stars (surrounding spaces and a leading
// "+" allowed), "Free", "?" (not for sale) or anything else, which is not for sale either.
#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "engine/render/Sprite.h"

namespace Carrom {

struct ShopPrice {
    enum class Kind { Stars, Free, NotForSale };
    Kind kind = Kind::NotForSale;
    int stars = 0;

    static ShopPrice Parse(std::string_view text);
};

/// The identity of an item: the last path segment of its picture ("StrikerSprites/3" -> "3").
std::string SpriteName(const engine::Sprite& sprite);

/// The dialog case a tap opens: 0 buy for `count` = -price, 1 cannot be bought, 2 equip.
struct ShopOffer {
    int textNo = 1;
    int count = 0;
    bool buy = false;
};

/// Decides the dialog for an item from whether it is owned, its price text and the star total.
/// `priceText` is ignored for an owned item. Writes the shop's diagnostic lines.
ShopOffer DecideOffer(bool owned, const std::string& priceText, int starsCount);

} // namespace Carrom
