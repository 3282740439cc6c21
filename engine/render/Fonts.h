// The bundled fonts by name and pixel size: "<assets>/Fonts/<name>.ttf", opened once per size.
#pragma once
#include "engine/render/Font.h"

#include <memory>
#include <string_view>

namespace engine {

class Fonts {
public:
    static constexpr std::string_view kDefault = "Game-Regular";

    /// The font "Fonts/<name>" ("Game-Regular", "Game-Bold") at `pixelSize`. With `bold`, the
    /// name's "-Bold" sibling of a "-Regular" face when bundled, else the face emboldened. A missing
    /// font is logged once and falls back to the default one; null only when that is missing too.
    static std::shared_ptr<Font> Get(std::string_view name, int pixelSize, bool bold = false);

    /// Writes what the open fonts learned to the glyph cache (see Font::SaveCache).
    static void SaveCaches();
    static void Clear();
};

} // namespace engine
