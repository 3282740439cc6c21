/*
 * Lays out a string in screen pixels and keeps the result until something it depends on changes.
 * CurrentKey gathers those inputs, and layout() compares them with the key of the cached layout
 * and rebuilds on a difference. Queries and drawing go through layout() first, so setters
 * elsewhere need not invalidate anything, but a new input that affects the layout must be added to
 * the key.
 */
#include "engine/ui/Text.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/PropertyReader.h"
#include "engine/render/Renderer.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIRead.h"

#include <cmath>

namespace engine {

ENGINE_REGISTER_COMPONENT(Text);

Text::Key Text::CurrentKey() const {
    Key k;
    RectTransform* rt = rectTransform();
    float s = rt ? rt->canvasScale() : 1.f;
    Rect r = rt ? rt->GetScreenRect() : Rect{};
    k.text = text_;
    k.font = font;
    // Sizes are rounded to whole pixels and kept at 1 or more: size 24 at canvas scale 1.5 is 36
    // pixels.
    k.px = std::max(1, static_cast<int>(std::lround(fontSize * s)));
    k.color = color_;
    k.alignment = alignment;
    k.wrap = wrap;
    k.richText = richText;
    k.bestFit = bestFit;
    k.minPx = std::max(1, static_cast<int>(std::lround(minSize * s)));
    k.maxPx = std::max(1, static_cast<int>(std::lround(maxSize * s)));
    k.lineSpacing = lineSpacing;
    // Only the box size goes into the key, not its position, so moving the text does not lay it
    // out again.
    k.boxW = static_cast<int>(std::lround(r.width));
    k.boxH = static_cast<int>(std::lround(r.height));
    return k;
}

const TextLayout& Text::layout() {
    Key k = CurrentKey();
    // The flag forces the first layout, when laidOut_ does not yet describe one.
    if (!hasLayout_ || !(k == laidOut_)) {
        TextStyle st;
        st.font = k.font;
        st.size = k.px;
        st.color = k.color;
        st.alignment = k.alignment;
        st.wrap = k.wrap;
        st.richText = k.richText;
        st.bestFit = k.bestFit;
        st.minSize = k.minPx;
        st.maxSize = k.maxPx;
        st.lineSpacing = k.lineSpacing;
        layout_.Layout(k.text, st, {static_cast<float>(k.boxW), static_cast<float>(k.boxH)});
        // The key is moved only after its text has been used for the layout.
        laidOut_ = std::move(k);
        hasLayout_ = true;
    }
    return layout_;
}

namespace {
// A bottom-left screen point relative to the top-left of a bottom-left screen rect, y down.
Vector2 ToBox(Rect r, Vector2 p) { return {p.x - r.x, r.yMax() - p.y}; }
} // namespace

int Text::LinkIndexAt(Vector2 screenPx) {
    const TextLayout& l = layout();
    RectTransform* rt = rectTransform();
    if (!rt) return -1;
    return l.LinkIndexAt(ToBox(rt->GetScreenRect(), screenPx));
}

std::optional<std::string> Text::LinkAt(Vector2 screenPx) {
    int i = LinkIndexAt(screenPx);
    if (i < 0) return std::nullopt;
    // Reads layout_ directly because LinkIndexAt has just brought it up to date, so the index
    // matches.
    return layout_.Links()[size_t(i)].id;
}

const std::vector<TextLink>& Text::LinkRanges() { return layout().Links(); }

int Text::GlyphCount() { return static_cast<int>(layout().Glyphs().size()); }

Color Text::GetGlyphColor(int index) { return layout().GlyphColor(index); }

void Text::SetGlyphColor(int index, Color c) {
    // Brings the layout up to date first, so that the index refers to the current glyphs. The
    // colour is not part of the key, so setting it triggers no new layout.
    layout();
    layout_.SetGlyphColor(index, c);
}

bool Text::GlyphVisible(int index) {
    const auto& g = layout().Glyphs();
    if (index < 0 || index >= static_cast<int>(g.size())) return false;
    // A glyph with a negative page counts as not visible, as does an index out of range.
    return g[size_t(index)].page >= 0;
}

Vector2 Text::PreferredSize() {
    const TextLayout& l = layout();
    RectTransform* rt = rectTransform();
    float s = rt ? rt->canvasScale() : 1.f;
    Rect b = l.Bounds();
    // The layout is measured in pixels, so 300 pixels at scale 1.5 are reported as 200 canvas
    // units.
    return {b.width / s, b.height / s};
}

void Text::Read(PropertyReader& r) {
    ReadGraphic(r);
    text_ = r.String("text", text_);
    font = r.String("font", font);
    fontSize = r.Int("fontSize", fontSize);
    if (fontSize < 1) {
        r.Error("fontSize", "expected a size of at least 1");
        fontSize = 1;
    }
    alignment = uiread::Anchor(r, "alignment", alignment);
    wrap = r.Bool("wrap", wrap);
    richText = r.Bool("richText", richText);
    bestFit = r.Bool("bestFit", bestFit);
    minSize = r.Int("minSize", minSize);
    // The fallback is never below the font size: with fontSize 60 and a current maxSize of 40, it
    // is 60.
    maxSize = r.Int("maxSize", std::max(maxSize, fontSize));
    lineSpacing = r.Float("lineSpacing", lineSpacing);
}

void Text::DrawGraphic(Renderer& renderer, float, int screenHeight) {
    RectTransform* rt = rectTransform();
    if (!rt || text_.empty()) return;
    layout();
    Rect dst = ToRenderer(rt->GetScreenRect(), screenHeight);
    Color t = tint_;
    t.a *= drawAlpha_;
    // White leaves colours unchanged when multiplied, so the copy and restore below can be
    // skipped.
    if (t == Color::White()) {
        renderer.DrawText(layout_, {dst.x, dst.y});
        return;
    }
    // A widget's tint applies over the glyphs' own colours for this draw only.
    auto& glyphs = layout_.Glyphs();
    // The cached layout outlives the draw, so the original colours have to be put back. Without
    // that a tint of 0.5 would leave 0.25 after the second draw.
    std::vector<Color> saved;
    saved.reserve(glyphs.size());
    for (Glyph& g : glyphs) {
        saved.push_back(g.color);
        g.color = g.color * t;
    }
    renderer.DrawText(layout_, {dst.x, dst.y});
    for (size_t i = 0; i < glyphs.size(); ++i) glyphs[i].color = saved[i];
}

} // namespace engine
