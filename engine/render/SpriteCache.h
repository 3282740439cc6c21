// Sprites loaded by asset path ("BoardSprites/Coin"), each file read once. An SVG's rasters are
// cached inside it per drawn size; bitmaps keep one surface. A missing or unreadable file is
// logged once by path and cached as an invalid sprite.
#pragma once
#include "engine/render/Sprite.h"

#include <filesystem>
#include <string_view>

namespace engine {

class SpriteCache {
public:
    /// Folder sprite paths are resolved in. Empty (the default) means Assets::Root().
    static void SetRoot(const std::filesystem::path& root);
    static std::filesystem::path Root();

    /// The sprite at "<root>/<assetPath>.svg" or ".png" (or the path itself when it already
    /// ends in one). Absolute paths and ".." are refused.
    static Sprite Load(std::string_view assetPath);

    static void Clear();
};

} // namespace engine
