/*
 * Reads the plugin's server address and internet-check sites from the app's config on each call; a
 * site list that is absent or not an array comes back empty.
 */
#include "game/crosspromo/TavroPluginConfig.h"

#include "engine/app/Config.h"

namespace TavroPlugin {

std::string TavroPluginConfig::Server() {
    std::string s = engine::Config::GetString("crossPromo.server", "");
    while (!s.empty() && s.back() == '/') s.pop_back();
    return s;
}

std::vector<std::string> TavroPluginConfig::InternetCheckSites() {
    std::vector<std::string> sites;
    const auto& root = engine::Config::Root();
    if (!root.is_object() || !root.contains("crossPromo")) return sites;
    const auto& promo = root["crossPromo"];
    if (!promo.is_object() || !promo.contains("internetCheck") || !promo["internetCheck"].is_array()) return sites;
    // Entries that are not strings are skipped; the rest keep their order.
    for (const auto& site : promo["internetCheck"])
        if (site.is_string()) sites.push_back(site.get<std::string>());
    return sites;
}

}  // namespace TavroPlugin
