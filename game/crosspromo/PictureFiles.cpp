/*
 * Chooses names for cached picture files and reads picture dimensions from raw bytes.
 * CacheFileNames combines the helpers: a link's own last part is kept when it is usable and
 * belongs to one link only, otherwise a hash of the whole link is used. PictureSize stands apart
 * and reads only PNG and JPEG headers, without decoding.
 */
#include "game/crosspromo/PictureFiles.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <set>

#include "game/crosspromo/TavroPluginConfig.h"

namespace TavroPlugin::MoreApps {

std::string PictureFileName(const std::string& url) {
    // A link ending in a slash gives an empty name, which IsSafeFileName rejects, so it gets a
    // hashed one.
    const auto slash = url.rfind('/');
    return slash == std::string::npos ? url : url.substr(slash + 1);
}

bool IsSafeFileName(const std::string& name) {
    if (name.empty() || name == "." || name == ".." || name.size() > TavroPluginConfig::kMaxFileNameBytes) return false;
    for (unsigned char c : name)
        if (c < 0x20 || c == 0x7f || c == '/' || c == '\\' || c == '?' || c == '#') return false;
    return true;
}

std::string HashedFileName(const std::string& url) {
    uint64_t h = 1469598103934665603ull;
    for (unsigned char c : url) {
        h ^= c;
        h *= 1099511628211ull;
    }
    char text[24];
    // Sixteen hex digits and the closing zero fit in the 24 bytes.
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(h));
    return std::string("img_") + text;
}

std::vector<std::string> CacheFileNames(const std::vector<std::string>& urls) {
    std::map<std::string, std::set<std::string>> urlsByName;
    // A set, so the same link listed twice counts once and keeps its name, while a/icon.png and
    // b/icon.png share a name and are both hashed.
    for (const auto& url : urls) urlsByName[PictureFileName(url)].insert(url);
    std::vector<std::string> names;
    for (const auto& url : urls) {
        const std::string own = PictureFileName(url);
        const bool shared = urlsByName[own].size() > 1;
        // A hashed name never collides with a kept one: kept names are the URLs' own, and a URL
        // ending in "img_<hex>" of another URL is astronomically unlikely.
        names.push_back(IsSafeFileName(own) && !shared ? own : HashedFileName(url));
    }
    return names;
}

std::optional<std::pair<int, int>> PictureSize(const std::vector<uint8_t>& b) {
    auto be16 = [&](size_t i) { return (b[i] << 8) | b[i + 1]; };
    auto be32 = [&](size_t i) {
        return static_cast<long long>(b[i]) << 24 | b[i + 1] << 16 | b[i + 2] << 8 | b[i + 3];
    };
    static const uint8_t png[8] = {0x89, 'P', 'N', 'G', 0x0d, 0x0a, 0x1a, 0x0a};
    if (b.size() >= 24 && std::equal(png, png + 8, b.begin())) {
        if (b[12] != 'I' || b[13] != 'H' || b[14] != 'D' || b[15] != 'R') return std::nullopt;
        const long long w = be32(16), h = be32(20);
        if (w <= 0 || h <= 0 || w > 1 << 30 || h > 1 << 30) return std::nullopt;
        return std::make_pair(static_cast<int>(w), static_cast<int>(h));
    }
    if (b.size() >= 4 && b[0] == 0xff && b[1] == 0xd8) {
        size_t i = 2;
        while (i + 4 <= b.size()) {
            if (b[i] != 0xff) return std::nullopt;
            const int marker = b[i + 1];
            if (marker == 0xff) {
                ++i;
                continue;
            }
            // These markers carry no length field, so only their two bytes are skipped.
            if (marker == 0xd8 || marker == 0x01 || (marker >= 0xd0 && marker <= 0xd7)) {
                i += 2;
                continue;
            }
            const int length = be16(i + 2);
            if (length < 2) return std::nullopt;
            // Frame headers hold the size; C4, C8 and CC lie in the same range but are not frame
            // headers.
            const bool sof = marker >= 0xc0 && marker <= 0xcf && marker != 0xc4 && marker != 0xc8 && marker != 0xcc;
            if (sof) {
                if (i + 9 > b.size()) return std::nullopt;
                const int h = be16(i + 5), w = be16(i + 7);
                if (w <= 0 || h <= 0) return std::nullopt;
                return std::make_pair(w, h);
            }
            // The length counts its own two bytes but not the marker: a segment at 2 with length
            // 16 puts the next at 20.
            i += 2 + static_cast<size_t>(length);
        }
    }
    return std::nullopt;
}

}  // namespace TavroPlugin::MoreApps
