/*
 * Turns tagged UTF-8 text into positioned, coloured glyphs in a box and answers questions about
 * them afterwards. Layout stores the style and box, has Parse strip the tags into one record per
 * visible character, then runs Arrange, which breaks lines, measures them and fills in the glyphs.
 * Best fit runs Arrange several times as a trial before the final pass. Hit tests, colour edits
 * and page lookups read the state left by that final pass, so Layout must run first, and running
 * it again discards colour edits.
 */
#include "engine/render/TextLayout.h"

#include "engine/render/Fonts.h"

#include <spdlog/spdlog.h>

#include <cctype>
#include <cmath>

namespace engine {

namespace {

// Decodes one UTF-8 sequence at s[i], advancing i; malformed bytes give U+FFFD.
char32_t NextCodePoint(std::string_view s, size_t& i) {
    auto b = uint8_t(s[i++]);
    if (b < 0x80) return b;
    // Stray continuation bytes and 0xC0 or 0xC1 give -1. Bytes from 0xF8 up fall into the 2 case,
    // and the next line rejects them.
    int extra = b >= 0xF0 && b < 0xF8 ? 3 : b >= 0xE0 ? 2 : b >= 0xC2 ? 1 : -1;
    if (extra < 0 || (b >= 0xF0 && extra != 3)) return 0xFFFD;
    // Keeps the payload bits of the lead byte. For E2 82 AC, extra is 2 and the mask 0x0F, so cp
    // goes 2, 130, 8364, which is U+20AC.
    char32_t cp = b & (0x3F >> extra);
    for (int k = 0; k < extra; ++k) {
        // The byte that breaks the sequence is not consumed, so the next call starts on it and an
        // ordinary character after a cut-off sequence survives.
        if (i >= s.size() || (uint8_t(s[i]) & 0xC0) != 0x80) return 0xFFFD;
        cp = (cp << 6) | (uint8_t(s[i++]) & 0x3F);
    }
    if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0xFFFD;
    return cp;
}

std::string Lower(std::string_view s) {
    std::string out(s);
    // The cast matters because std::tolower is undefined for negative values other than EOF, which
    // a signed char can hold for non-ASCII bytes.
    for (char& c : out) c = char(std::tolower(uint8_t(c)));
    return out;
}

std::string_view Unquote(std::string_view v) {
    // The length check keeps a lone quote character from counting as both its opening and closing
    // quote.
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
        return v.substr(1, v.size() - 2);
    return v;
}

std::optional<Color> ParseColor(std::string_view v) {
    v = Unquote(v);
    if (!v.empty() && v.front() == '#') {
        std::string hex(v.substr(1));
        // Short form doubles each digit: #f80 becomes ff8800, giving 255, 136, 0 with alpha 255.
        if (hex.size() == 3) hex = {hex[0], hex[0], hex[1], hex[1], hex[2], hex[2]};
        if (hex.size() != 6 && hex.size() != 8) return std::nullopt;
        // Checked first because std::stoul throws when it finds no digits and silently stops at a
        // bad second digit.
        for (char c : hex)
            if (!std::isxdigit(uint8_t(c))) return std::nullopt;
        auto byte = [&](int k) { return int(std::stoul(hex.substr(size_t(k) * 2, 2), nullptr, 16)); };
        return Color::FromBytes(byte(0), byte(1), byte(2), hex.size() == 8 ? byte(3) : 255);
    }
    static const std::pair<const char*, Color> named[] = {
        {"white", Color::White()},           {"black", Color::Black()},
        {"red", {1, 0, 0}},                  {"green", {0, 0.5f, 0}},
        {"blue", {0, 0, 1}},                 {"yellow", {1, 0.92f, 0.016f}},
        {"orange", {1, 0.5f, 0}},            {"purple", {0.63f, 0.13f, 0.94f}},
        {"grey", {0.5f, 0.5f, 0.5f}},        {"gray", {0.5f, 0.5f, 0.5f}},
        {"cyan", {0, 1, 1}},                 {"magenta", {1, 0, 1}},
    };
    std::string name = Lower(v);
    for (auto& [n, c] : named)
        if (name == n) return c;
    return std::nullopt;
}

bool IsSpace(char32_t c) { return c == U' ' || c == U'\t'; }

} // namespace

std::vector<TextLayout::RichChar> TextLayout::Parse(std::string_view text, const TextStyle& style,
                                                    std::vector<TextLink>& links) {
    std::vector<RichChar> out;
    out.reserve(text.size());
    std::vector<Color> colors{style.color};
    int boldDepth = 0;
    int openLink = -1;
    size_t i = 0;
    while (i < text.size()) {
        if (style.richText && text[i] == '<') {
            size_t close = text.find('>', i + 1);
            if (close != std::string_view::npos) {
                std::string_view tag = text.substr(i + 1, close - i - 1);
                std::string name = Lower(tag.substr(0, tag.find('=')));
                std::string_view value = tag.find('=') == std::string_view::npos ? std::string_view{}
                                                                                  : tag.substr(tag.find('=') + 1);
                bool known = true;
                if (name == "b") {
                    ++boldDepth;
                } else if (name == "/b") {
                    // Bold nests by depth, and a surplus closing tag is swallowed without going
                    // below zero.
                    boldDepth = std::max(0, boldDepth - 1);
                } else if (name == "color" && ParseColor(value)) {
                    colors.push_back(*ParseColor(value));
                } else if (name == "/color") {
                    // The bottom entry is the style's own colour and stays, so colors.back() is
                    // valid for every character.
                    if (colors.size() > 1) colors.pop_back();
                } else if (name == "link") {
                    // Links do not nest: opening a new one ends the previous range here. Ranges
                    // count output characters, not bytes of the source text.
                    if (openLink >= 0) links[size_t(openLink)].glyphCount = int(out.size()) - links[size_t(openLink)].firstGlyph;
                    links.push_back({std::string(Unquote(value)), int(out.size()), 0});
                    openLink = int(links.size()) - 1;
                } else if (name == "/link") {
                    if (openLink >= 0) links[size_t(openLink)].glyphCount = int(out.size()) - links[size_t(openLink)].firstGlyph;
                    openLink = -1;
                } else {
                    known = false;  // not a tag of ours: shown as typed
                }
                if (known) {
                    i = close + 1;
                    continue;
                }
            }
        }
        char32_t cp = NextCodePoint(text, i);
        // Dropping the carriage return leaves Windows line endings as a single line break.
        if (cp == U'\r') continue;
        out.push_back({cp, colors.back(), boldDepth > 0, openLink});
    }
    if (openLink >= 0) links[size_t(openLink)].glyphCount = int(out.size()) - links[size_t(openLink)].firstGlyph;
    return out;
}

void TextLayout::Layout(std::string_view text, const TextStyle& style, Vector2 boxSize) {
    style_ = style;
    box_ = boxSize;
    links_.clear();
    auto chars = Parse(text, style, links_);
    plain_.clear();
    plain_.reserve(chars.size());
    for (auto& c : chars) plain_.push_back(c.ch);

    int size = std::max(1, style.size);
    if (style.bestFit) {
        // The bounds are repaired so that 1 <= lo <= hi. The smallest size is the answer when no
        // trial fits.
        int lo = std::max(1, std::min(style.minSize, style.maxSize)), hi = std::max(lo, style.maxSize);
        size = lo;
        // Binary search, relying on smaller sizes fitting whenever a larger one does. With 10 to
        // 40 the first trial is 25; if it fits, the next is 33, otherwise 17.
        while (lo <= hi) {
            int mid = (lo + hi) / 2;
            if (Arrange(chars, mid, false)) {
                size = mid;
                lo = mid + 1;
            } else {
                hi = mid - 1;
            }
        }
    }
    Arrange(chars, size, true);
}

bool TextLayout::Arrange(const std::vector<RichChar>& chars, int size, bool final) {
    std::shared_ptr<Font> fonts[2] = {Fonts::Get(style_.font, size, false), nullptr};
    // The bold font is fetched only if some character needs it. When it is null, bold characters
    // use the regular font instead.
    for (auto& c : chars)
        if (c.bold) {
            fonts[1] = Fonts::Get(style_.font, size, true);
            break;
        }
    const size_t n = chars.size();
    std::vector<float> x(n, 0.f), adv(n, 0.f);
    std::vector<int> lineOf(n, 0);
    int lines = n ? 1 : 0;
    const float width = box_.x;
    if (fonts[0]) {
        float pen = 0;
        size_t lineStart = 0;
        long lastBreak = -1;
        for (size_t i = 0; i < n; ++i) {
            const RichChar& c = chars[i];
            lineOf[i] = lines - 1;
            // The newline stays on the line it ends with zero advance, so glyph indices still
            // match the plain text. A trailing newline adds an empty last line.
            if (c.ch == U'\n') {
                x[i] = pen;
                ++lines;
                pen = 0;
                lineStart = i + 1;
                lastBreak = -1;
                continue;
            }
            Font* f = (c.bold && fonts[1] ? fonts[1] : fonts[0]).get();
            float a = float(f->Advance(c.ch));
            // Kerning applies only within one line and one weight, since a pair across two fonts
            // has no common table.
            if (i > lineStart && chars[i - 1].bold == c.bold) a += float(f->Kerning(chars[i - 1].ch, c.ch));
            // Spaces never cause a wrap and may hang past the edge. The i > lineStart test gives
            // every line at least one character, even in a box narrower than that.
            if (style_.wrap && !IsSpace(c.ch) && pen + a > width && i > lineStart) {
                // Wraps after the last space, or right before this character if the line has none.
                // With 10 px characters and width 45, "ab cde" overflows at d: c moves from x 30
                // to 0 on the new line, and d follows at 10.
                size_t newStart = lastBreak >= long(lineStart) ? size_t(lastBreak) + 1 : i;
                float shift = newStart < i ? x[newStart] : pen;
                for (size_t j = newStart; j < i; ++j) {
                    x[j] -= shift;
                    lineOf[j] = lines;
                }
                pen -= shift;
                ++lines;
                lineOf[i] = lines - 1;
                lineStart = newStart;
                lastBreak = -1;
            }
            x[i] = pen;
            adv[i] = a;
            pen += a;
            if (IsSpace(c.ch)) lastBreak = long(i);
        }
    }

    // Line widths leave out trailing spaces, so alignment sees only the ink.
    std::vector<float> lineWidth(size_t(std::max(lines, 0)), 0.f);
    for (size_t i = 0; i < n; ++i)
        if (!IsSpace(chars[i].ch) && chars[i].ch != U'\n')
            lineWidth[size_t(lineOf[i])] = std::max(lineWidth[size_t(lineOf[i])], x[i] + adv[i]);
    // Whole-pixel line steps keep every line at the same vertical pixel alignment. Negative
    // spacing counts as zero.
    const float lineHeight = fonts[0] ? std::round(float(fonts[0]->LineSkip()) * std::max(0.f, style_.lineSpacing)) : 0;
    // The last line counts with the font height, not the line step: three lines with step 30 and
    // height 18 take 78 px.
    const float total = lines > 0 && fonts[0] ? float(lines - 1) * lineHeight + float(fonts[0]->Height()) : 0;
    float widest = 0;
    for (float w : lineWidth) widest = std::max(widest, w);
    bool fits = total <= box_.y + 0.5f && widest <= width + 0.5f;
    // Trial passes leave here, before any member is written.
    if (!final) return fits;

    // Relies on the order of TextAnchor, three columns per row: LowerCenter is 7, giving column 1
    // and row 2.
    int column = int(style_.alignment) % 3, row = int(style_.alignment) / 3;
    // Text taller than the box gives a negative top unless it is top-aligned: 78 px centred in 60
    // starts at -9.
    float top = std::round(row == 0 ? 0 : row == 1 ? (box_.y - total) / 2 : box_.y - total);
    glyphs_.assign(n, Glyph{});
    fontSize_ = size;
    lineCount_ = lines;
    fonts_[0] = fonts[0];
    fonts_[1] = fonts[1];
    float minX = 0, minY = 0, maxX = 0, maxY = 0;
    bool any = false;
    for (size_t i = 0; i < n; ++i) {
        const RichChar& c = chars[i];
        Glyph& g = glyphs_[i];
        g.ch = c.ch;
        g.color = c.color;
        g.bold = c.bold;
        g.link = c.link;
        g.line = lineOf[i];
        // Without a font the glyph keeps its character, colour and link, but has an empty cell and
        // no page.
        if (!fonts[0]) continue;
        float lw = lineWidth[size_t(g.line)];
        float left = std::round(column == 0 ? 0 : column == 1 ? (width - lw) / 2 : width - lw);
        g.rect = {left + x[i], top + float(g.line) * lineHeight, adv[i], lineHeight};
        if (g.ch != U'\n') {
            if (!any) {
                minX = g.rect.x, minY = g.rect.y, maxX = g.rect.xMax(), maxY = g.rect.yMax();
                any = true;
            }
            minX = std::min(minX, g.rect.x);
            minY = std::min(minY, g.rect.y);
            maxX = std::max(maxX, g.rect.xMax());
            maxY = std::max(maxY, g.rect.yMax());
        }
        int fi = c.bold && fonts[1] ? 1 : 0;
        if (g.ch == U'\n' || IsSpace(g.ch)) continue;
        if (const Font::AtlasGlyph* ag = fonts[fi]->Rasterise(g.ch)) {
            // Packs font and page into one number that Page() splits again: bold page 2 is stored
            // as 1026. This needs fewer than kPagesPerFont pages per font.
            g.page = fi * kPagesPerFont + ag->page;
            g.src = ag->src;
            // Whole pixels keep glyphs crisp (and on the software renderer's plain-blit path).
            g.quad = {std::round(g.rect.x) + float(ag->offsetX), g.rect.y + float(ag->offsetY), float(ag->src.w),
                      float(ag->src.h)};
        }
    }
    bounds_ = any ? Rect{minX, minY, maxX - minX, maxY - minY} : Rect{};
    return fits;
}

Color TextLayout::GlyphColor(int index) const {
    if (index < 0 || size_t(index) >= glyphs_.size()) return Color::Clear();
    return glyphs_[size_t(index)].color;
}

void TextLayout::SetGlyphColor(int index, Color c) {
    if (index < 0 || size_t(index) >= glyphs_.size()) return;
    glyphs_[size_t(index)].color = c;
}

int TextLayout::LinkIndexAt(Vector2 point, Vector2 origin) const {
    Vector2 p = point - origin;
    // Tests whole cells, so spaces inside a link count as hits too. Later edits to a glyph's rect
    // or link change the result.
    for (const Glyph& g : glyphs_)
        if (g.link >= 0 && g.ch != U'\n' && g.rect.Contains(p)) return g.link;
    return -1;
}

std::optional<std::string> TextLayout::LinkAt(Vector2 point, Vector2 origin) const {
    int i = LinkIndexAt(point, origin);
    if (i < 0) return std::nullopt;
    return links_[size_t(i)].id;
}

const std::shared_ptr<Texture>& TextLayout::Page(const Glyph& g) const {
    // A static null pointer, so that the returned reference stays valid when there is no page.
    static const std::shared_ptr<Texture> none;
    if (g.page < 0) return none;
    const auto& font = fonts_[g.page / kPagesPerFont];
    int page = g.page % kPagesPerFont;
    if (!font || page >= font->PageCount()) return none;
    return font->Page(page);
}

} // namespace engine
