// The cross-promotion plugin's fixed values for this app. The server's base address and the
// internet-check addresses are settings ("crossPromo.*" in config.json).
#pragma once
#include <cstddef>
#include <string>
#include <vector>

namespace TavroPlugin {

struct TavroPluginConfig {
    static constexpr const char* XML_PATH = "/xmlForThumbs/Brackwin_Android.xml";
    static constexpr const char* VERSION_PATH = "/versionInfo/Brackwin_Android.txt";
    static constexpr const char* REF_LINK_EXTRA_HOMESCREEN_MOREAPPS =
        "&referrer=utm_source%3DCarrom_game_Icon%26utm_medium%3DCarrom_game_Icon%26utm_term%3DCarrom_game_Icon"
        "%26utm_content%3DCarrom_game_Icon%26utm_campaign%3DCarrom_game_Icon%26anid%3Dadmob";
    static constexpr const char* REF_LINK_EXTRA_BOTTOM = "&referrer=utm_source%3D%26utm_medium%3Dicon_style";

    /// "crossPromo.server", without a trailing slash.
    static std::string Server();
    static std::string XML_URL() { return Server() + XML_PATH; }
    static std::string VERSION_URL() { return Server() + VERSION_PATH; }
    /// "crossPromo.internetCheck": the sites the internet check asks, in order.
    static std::vector<std::string> InternetCheckSites();

    // What one download may bring; anything larger is refused, never stored.
    static constexpr std::size_t kMaxVersionBytes = 64;
    static constexpr std::size_t kMaxXmlBytes = 256 * 1024;
    static constexpr std::size_t kMaxEntries = 24;
    static constexpr std::size_t kMaxPictureBytes = 1024 * 1024;
    static constexpr int kMaxPictureSide = 1024;  // pixels, read from the header before decoding
    static constexpr std::size_t kMaxFileNameBytes = 128;
    static constexpr long kConnectTimeoutMs = 3000;
    static constexpr long kTotalTimeoutMs = 15000;
    static constexpr long kCheckTimeoutMs = 2000;
};

}  // namespace TavroPlugin
