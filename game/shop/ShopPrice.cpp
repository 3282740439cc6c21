/*
 * Turns an item's price text and the player's star total into the dialog case a tap opens.
 * DecideOffer lets ownership win before the text is looked at, then has Parse sort the text into a
 * kind and compares a star price with the total. Text that Parse can't read ends as not for sale.
 */
#include "game/shop/ShopPrice.h"

#include <cctype>
#include <charconv>

#include <spdlog/spdlog.h>

namespace Carrom {

ShopPrice ShopPrice::Parse(std::string_view text) {
    size_t b = 0, e = text.size();
    while (b < e && std::isspace(static_cast<unsigned char>(text[b]))) ++b;
    while (e > b && std::isspace(static_cast<unsigned char>(text[e - 1]))) --e;
    std::string_view t = text.substr(b, e - b);
    if (t == "Free") return {Kind::Free, 0};
    if (t.empty() || t == "?") return {};
    bool negative = false;
    if (t.front() == '+' || t.front() == '-') {
        negative = t.front() == '-';
        t.remove_prefix(1);
    }
    int value = 0;
    auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), value);
    // The number must fill the rest of the text: "12x" stops short of the end, a value too large
    // for int sets an error code, and a lone sign leaves nothing to read, so none of them gets a
    // price.
    if (t.empty() || ec != std::errc{} || end != t.data() + t.size()) return {};
    // A negative price would pay the player for taking the item.
    if (negative && value != 0) return {};
    return {Kind::Stars, value};
}

std::string SpriteName(const engine::Sprite& sprite) {
    const std::string& p = sprite.assetPath;
    size_t slash = p.find_last_of('/');
    return slash == std::string::npos ? p : p.substr(slash + 1);
}

ShopOffer DecideOffer(bool owned, const std::string& priceText, int starsCount) {
    if (owned) {
        spdlog::info("0");
        return {2, 0, true};
    }
    ShopPrice price = ShopPrice::Parse(priceText);
    switch (price.kind) {
    case ShopPrice::Kind::Stars:
        // Having exactly the price is enough: 50 stars against a price of 50 gives case 0 with a
        // count of -50.
        if (price.stars > starsCount) {
            spdlog::info("not enough stars...");
            return {1, 0, false};
        }
        return {0, -price.stars, true};
    case ShopPrice::Kind::Free:
        spdlog::info("0");
        return {2, 0, true};
    case ShopPrice::Kind::NotForSale:
        break;
    }
    // The text is shop data, so it goes in as an argument, never as the format.
    spdlog::info("str  {}", priceText);
    return {1, 0, false};
}

} // namespace Carrom
