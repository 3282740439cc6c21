// Text laid out in a box: font, size, colour, 9-way alignment, word wrap, line spacing, optional
// best fit, and rich-text tags <color=#RRGGBB>, <b>, <link="id">. The result is one Glyph per
// character of the text without its tags (indices match PlainText()), each with its own box and
// colour, which callers may read and change before drawing; links keep their glyph ranges.
// Coordinates are px relative to the box's top-left, y down.
#pragma once
#include "engine/core/Math.h"
#include "engine/render/Font.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class TextAnchor {
    UpperLeft, UpperCenter, UpperRight,
    MiddleLeft, MiddleCenter, MiddleRight,
    LowerLeft, LowerCenter, LowerRight,
};

struct TextStyle {
    std::string font = "Game-Regular";
    int size = 36;  // px
    Color color = Color::White();
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool wrap = true;
    float lineSpacing = 1.f;  // multiple of the font's line skip
    bool richText = true;
    /// Largest size in [minSize, maxSize] whose layout fits the box.
    bool bestFit = false;
    int minSize = 10, maxSize = 40;
};

struct Glyph {
    char32_t ch = 0;
    /// The character's cell: pen position to next pen position, line top to line bottom.
    Rect rect;
    Color color;
    int line = 0;
    bool bold = false;
    int link = -1;  // index into Links(), or -1
    // Drawing: the atlas quad, relative to the box like `rect`. page < 0 draws nothing.
    int page = -1;
    Rect quad;
    SDL_Rect src{0, 0, 0, 0};
};

struct TextLink {
    std::string id;
    int firstGlyph = 0;
    int glyphCount = 0;
};

class TextLayout {
public:
    TextLayout() = default;
    TextLayout(std::string_view text, const TextStyle& style, Vector2 boxSize) { Layout(text, style, boxSize); }

    /// Lays the text out again (fonts from Fonts::Get; no font draws nothing).
    void Layout(std::string_view text, const TextStyle& style, Vector2 boxSize);

    const std::vector<Glyph>& Glyphs() const { return glyphs_; }
    std::vector<Glyph>& Glyphs() { return glyphs_; }
    Color GlyphColor(int index) const;
    void SetGlyphColor(int index, Color c);

    const std::vector<TextLink>& Links() const { return links_; }
    /// The link whose glyph cell holds `point`; `origin` is where the box's top-left was drawn.
    int LinkIndexAt(Vector2 point, Vector2 origin = {}) const;
    std::optional<std::string> LinkAt(Vector2 point, Vector2 origin = {}) const;

    /// The text without tags, as UTF-32 (one code point per glyph).
    const std::u32string& PlainText() const { return plain_; }
    /// The font size actually used (differs from the style's under best fit).
    int FontSize() const { return fontSize_; }
    int LineCount() const { return lineCount_; }
    /// Bounds of all glyph cells; {0,0,0,0} for empty text.
    Rect Bounds() const { return bounds_; }
    Vector2 BoxSize() const { return box_; }

    /// The atlas page texture a glyph's `page` refers to.
    const std::shared_ptr<Texture>& Page(const Glyph& g) const;

private:
    struct RichChar {
        char32_t ch;
        Color color;
        bool bold;
        int link;
    };
    static std::vector<RichChar> Parse(std::string_view text, const TextStyle& style, std::vector<TextLink>& links);
    bool Arrange(const std::vector<RichChar>& chars, int size, bool final);

    TextStyle style_;
    Vector2 box_;
    std::vector<Glyph> glyphs_;
    std::vector<TextLink> links_;
    std::u32string plain_;
    int fontSize_ = 0;
    int lineCount_ = 0;
    Rect bounds_;
    // Fonts the glyph pages come from: [regular, bold] at fontSize_. Glyph page = font * kPagesPerFont + page.
    static constexpr int kPagesPerFont = 1024;
    std::shared_ptr<Font> fonts_[2];
};

} // namespace engine
