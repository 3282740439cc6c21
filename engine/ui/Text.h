// A label: text laid out in its rect with a font, size (canvas units), colour, alignment, wrap,
// best fit and rich-text tags (<color=#..>, <b>, <link="id">). The layout is made on demand,
// again only when the text, the style or the rect's pixel size change; until then each glyph's
// colour may be read and changed (linked text recolours the link under the pointer), and links
// can be hit-tested at screen points. Text does not take pointer hits unless raycastTarget is set.
#pragma once
#include "engine/render/TextLayout.h"
#include "engine/ui/Graphic.h"

#include <optional>
#include <string>
#include <vector>

namespace engine {

class Text : public Graphic {
public:
    Text() { raycastTarget = false; }

    const std::string& text() const { return text_; }
    void SetText(std::string t) { text_ = std::move(t); }

    std::string font = "Game-Regular";
    /// Canvas units (reference px); drawn at fontSize × canvas scale.
    int fontSize = 36;
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool wrap = true;
    bool richText = true;
    bool bestFit = false;
    int minSize = 10, maxSize = 40;
    float lineSpacing = 1;

    /// The layout for the current rect (made or refreshed now when needed). Pixel units,
    /// relative to the rect's top-left, y down.
    const TextLayout& layout();

    /// The id of the link under a screen point (pixels, bottom-left origin), if any.
    std::optional<std::string> LinkAt(Vector2 screenPx);
    /// The index into LinkRanges() of the link under a screen point, or -1.
    int LinkIndexAt(Vector2 screenPx);
    const std::vector<TextLink>& LinkRanges();

    /// One glyph per character of the text without its tags.
    int GlyphCount();
    Color GetGlyphColor(int index);
    /// Lasts until the text, style or size changes (the next layout starts from the style again).
    void SetGlyphColor(int index, Color c);
    /// False for glyphs that draw nothing (spaces, line breaks).
    bool GlyphVisible(int index);

    /// Size the text needs in canvas units with no wrapping limit other than the rect's width.
    Vector2 PreferredSize();

    void Read(PropertyReader& r) override;
    void DrawGraphic(Renderer& renderer, float canvasScale, int screenHeight) override;

private:
    struct Key {
        std::string text;
        std::string font;
        int px = 0;
        Color color;
        TextAnchor alignment{};
        bool wrap = true, richText = true, bestFit = false;
        int minPx = 0, maxPx = 0;
        float lineSpacing = 1;
        int boxW = 0, boxH = 0;
        bool operator==(const Key&) const = default;
    };
    Key CurrentKey() const;
    std::string text_;
    TextLayout layout_;
    Key laidOut_;
    bool hasLayout_ = false;
};

} // namespace engine
