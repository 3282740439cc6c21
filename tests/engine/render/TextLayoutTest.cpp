/*
 * Checks how a string and a style become placed glyphs, and how a font packs those glyphs into
 * atlas pages. A TextLayout does its work on construction: tags are stripped into per-glyph
 * colour, weight and link data, lines are broken to the box, and the block is sized and aligned.
 * The tests then read the glyphs, lines, bounds and links back. One test also draws a layout and
 * compares it with SDL_ttf's own rendering, and the last works on the font directly, without a
 * layout.
 */
#include "engine/render/Renderer.h"
#include "engine/render/TextLayout.h"
#include "RenderTestSupport.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

class TextLayoutTest : public ::testing::Test {
protected:
    void SetUp() override { rendertest::UseTestAssets(); }
    // Widens byte by byte, so it is right for ASCII only; a multi-byte UTF-8 character would
    // become several code points.
    static std::u32string U(std::string_view s) { return {s.begin(), s.end()}; }
};

TEST_F(TextLayoutTest, RichTagsAreParsedAndNotDrawn) {
    TextStyle style;
    style.color = Color::Black();
    TextLayout t("Go <b>now</b> to <link=\"shop\"><color=#FF0000>the shop</color></link>!"
                 " <i>as typed</i> <color=nonsense>x</color>",
                 style, {2000, 100});
    // A tag that is not supported, or a colour that cannot be parsed, stays in the text as typed.
    // The closing color tag is still removed, which is why the expected text ends in a bare "x".
    EXPECT_EQ(t.PlainText(), U("Go now to the shop! <i>as typed</i> <color=nonsense>x"));
    const auto& g = t.Glyphs();
    // Spaces get glyphs too, so an index into PlainText is also an index into Glyphs: "the shop"
    // covers 10 to 17, and 18 is the "!" after the link.
    ASSERT_EQ(g.size(), t.PlainText().size());
    EXPECT_FALSE(g[0].bold);
    EXPECT_TRUE(g[3].bold);
    EXPECT_FALSE(g[6].bold);
    ASSERT_EQ(t.Links().size(), 1u);
    EXPECT_EQ(t.Links()[0].id, "shop");
    EXPECT_EQ(t.Links()[0].firstGlyph, 10);
    EXPECT_EQ(t.Links()[0].glyphCount, 8);
    EXPECT_EQ(g[10].color, Color(1, 0, 0));
    EXPECT_EQ(g[10].link, 0);
    EXPECT_EQ(g[18].color, Color::Black());
    EXPECT_EQ(g[18].link, -1);

    // Unquoted ids, short colours, and a link left open runs to the end.
    TextLayout u("<link=a><color=#0f0>x</color></link><link='b'>yz", style, {500, 100});
    ASSERT_EQ(u.Links().size(), 2u);
    EXPECT_EQ(u.Links()[0].id, "a");
    EXPECT_EQ(u.Glyphs()[0].color, Color(0, 1, 0));
    EXPECT_EQ(u.Links()[1].id, "b");
    EXPECT_EQ(u.Links()[1].glyphCount, 2);

    style.richText = false;
    TextLayout plain("<b>x</b>", style, {500, 100});
    EXPECT_EQ(plain.PlainText(), U("<b>x</b>"));
}

TEST_F(TextLayoutTest, WrapsAtSpacesBreaksLongWordsAndHonoursNewlines) {
    TextStyle style;
    style.size = 30;
    std::string text = "alpha beta gamma delta epsilon zeta eta theta";
    TextLayout one(text, style, {5000, 500});
    EXPECT_EQ(one.LineCount(), 1);
    // The unwrapped width is measured first so that the narrow box follows the font's real
    // metrics. At full / 2.5 the text is two and a half boxes wide and needs at least three lines.
    float full = one.Bounds().width;

    TextLayout wrapped(text, style, {full / 2.5f, 500});
    EXPECT_GE(wrapped.LineCount(), 3);
    for (const Glyph& g : wrapped.Glyphs()) {
        // Spaces are exempt because one that ends a line may hang past the edge; half a pixel is
        // left for rounding.
        if (g.ch != U' ') { EXPECT_LE(g.rect.xMax(), full / 2.5f + 0.5f) << char(g.ch); }
    }
    // Words stay whole: each line starts at a word's first letter.
    for (size_t i = 1; i < wrapped.Glyphs().size(); ++i) {
        const Glyph& prev = wrapped.Glyphs()[i - 1];
        const Glyph& cur = wrapped.Glyphs()[i];
        // The space at a break stays on the line it ends, so the glyph before each line change
        // must be a space.
        if (cur.line != prev.line) { EXPECT_EQ(prev.ch, U' ') << i; }
    }

    style.wrap = false;
    TextLayout noWrap(text, style, {100, 500});
    // With wrapping off the box width is ignored and the text runs past 100 px on one line.
    EXPECT_EQ(noWrap.LineCount(), 1);

    style.wrap = true;
    TextLayout word("abcdefghijklmnopqrstuvwxyz", style, {100, 500});
    // A word with no space to break at is split between letters instead of overflowing.
    EXPECT_GT(word.LineCount(), 2);
    for (const Glyph& g : word.Glyphs()) EXPECT_LE(g.rect.xMax(), 100.5f);

    TextLayout lines("a\nb\n\nc", style, {500, 500});
    // The empty line between the two newlines counts, so "c" is on line index 3.
    EXPECT_EQ(lines.LineCount(), 4);
    EXPECT_EQ(lines.Glyphs().back().line, 3);
    EXPECT_GT(lines.Glyphs().back().rect.y, lines.Glyphs()[0].rect.y);
}

TEST_F(TextLayoutTest, AlignsInNinePositions) {
    TextStyle style;
    style.size = 24;
    const Vector2 box{400, 300};
    for (int a = 0; a < 9; ++a) {
        style.alignment = TextAnchor(a);
        TextLayout t("Middle of the box", style, box);
        Rect b = t.Bounds();
        // Anchors run row by row from the top left: 5 is column 2, row 1, the middle of the right
        // edge.
        int column = a % 3, row = a / 3;
        float expectX = column == 0 ? 0 : column == 1 ? (box.x - b.width) / 2 : box.x - b.width;
        EXPECT_NEAR(b.x, expectX, 1.f) << a;
        if (row == 0) { EXPECT_NEAR(b.y, 0, 0.5f) << a; }
        if (row == 1) { EXPECT_NEAR(b.center().y, box.y / 2, 4.f) << a; }
        if (row == 2) { EXPECT_NEAR(b.yMax(), box.y, 10.f) << a; }
    }
}

TEST_F(TextLayoutTest, BestFitPicksTheLargestSizeThatFits) {
    TextStyle style;
    style.bestFit = true;
    style.minSize = 8;
    style.maxSize = 80;
    std::string text = "A fairly long sentence that has to fit the panel";
    TextLayout t(text, style, {300, 120});
    // The size must lie strictly between the limits, or the test would not show that a search took
    // place.
    EXPECT_LT(t.FontSize(), 80);
    EXPECT_GT(t.FontSize(), 8);
    EXPECT_LE(t.Bounds().yMax(), 120.5f);
    TextStyle bigger = style;
    bigger.bestFit = false;
    // One size up must overflow the 120 px height; together with the fit above this proves the
    // chosen size is the largest.
    bigger.size = t.FontSize() + 1;
    TextLayout over(text, bigger, {300, 120});
    EXPECT_GT(over.LineCount() * (over.Glyphs()[0].rect.height), 120 - over.Glyphs()[0].rect.height);
    EXPECT_GT(over.Bounds().yMax(), 120.f);

    TextLayout tiny(text, style, {10, 10});
    // Text that does not fit even at minSize is laid out at minSize and not shrunk further.
    EXPECT_EQ(tiny.FontSize(), 8);
}

TEST_F(TextLayoutTest, LinksAndGlyphColoursAreReachableByPoint) {
    TextStyle style;
    style.size = 32;
    TextLayout t("Read <link=\"terms\">the terms</link> and <link=\"privacy\">privacy</link>", style, {2000, 60});
    const Vector2 origin{50, 400};
    ASSERT_EQ(t.Links().size(), 2u);
    // Glyph rects are relative to the box, so the drawing origin is added to get the point a
    // pointer would hit.
    auto centreOf = [&](int glyph) { return origin + t.Glyphs()[size_t(glyph)].rect.center(); };
    EXPECT_EQ(t.LinkAt(centreOf(t.Links()[0].firstGlyph), origin), "terms");
    EXPECT_EQ(t.LinkAt(centreOf(t.Links()[0].firstGlyph + 3), origin), "terms");  // the space inside
    EXPECT_EQ(t.LinkIndexAt(centreOf(t.Links()[1].firstGlyph + 2), origin), 1);
    EXPECT_EQ(t.LinkAt(centreOf(1), origin), std::nullopt);
    EXPECT_EQ(t.LinkAt(origin + Vector2{0, -5}, origin), std::nullopt);
    EXPECT_EQ(t.LinkAt(t.Glyphs()[5].rect.center()), "terms");  // origin defaults to the box

    int first = t.Links()[1].firstGlyph;
    t.SetGlyphColor(first, {0, 0, 1});
    EXPECT_EQ(t.GlyphColor(first), Color(0, 0, 1));
    // Indices outside the glyph list are ignored when setting a colour and give Clear when reading
    // one.
    t.SetGlyphColor(-1, {});
    t.SetGlyphColor(10000, {});
    EXPECT_EQ(t.GlyphColor(10000), Color::Clear());

    TextLayout empty("", style, {100, 100});
    EXPECT_TRUE(empty.Glyphs().empty());
    EXPECT_EQ(empty.Bounds(), Rect{});
    EXPECT_EQ(empty.LinkAt({0, 0}), std::nullopt);
}

// Glyph-by-glyph drawing lands where SDL_ttf puts the same text when it renders it whole.
TEST_F(TextLayoutTest, GlyphsLineUpWithSdlTtfRendering) {
    TextStyle style;
    style.size = 40;
    const char* text = "Hello jumpy fog, 42!";
    TextLayout t(text, style, {1000, 100});
    Renderer r;
    ASSERT_TRUE(r.Init(700, 80, true, "text"));
    r.BeginFrame(Color::Black());
    // The layout is drawn at (10, 10), while the reference surface starts at its own (0, 0); the
    // comparison below adds the 10 back.
    r.DrawText(t, {10, 10});
    r.Present();
    auto ours = r.ReadFrame();

    auto font = Fonts::Get("Game-Regular", 40);
    ASSERT_TRUE(font);
    SurfacePtr ref(TTF_RenderUTF8_Blended(font->Raw(), text, SDL_Color{255, 255, 255, 255}));
    ASSERT_TRUE(ref);
    SurfacePtr refRgba(SDL_ConvertSurfaceFormat(ref.get(), SDL_PIXELFORMAT_RGBA32, 0));
    // Mean |difference| over a region's ink, ours shifted by dx. SDL_ttf keeps fractional pen
    // positions, so a glyph of ours may sit a pixel off; more would be a placement fault.
    auto diff = [&](const Rect& r, int dx) {
        long sum = 0, ink = 0;
        for (int y = int(r.y); y < int(r.yMax()); ++y)
            for (int x = int(r.x); x < int(r.xMax()); ++x) {
                // Glyph quads can reach past the reference surface, so pixels outside it are left
                // out.
                if (x < 0 || y < 0 || x >= refRgba->w || y >= refRgba->h) continue;
                // Blended SDL_ttf output keeps coverage in alpha. Ours was drawn over black, so
                // with white text the red channel holds the same coverage.
                int a = rendertest::Pixel(refRgba.get(), x, y)[3];
                int b = rendertest::Pixel(ours.get(), x + 10 + dx, y + 10)[0];
                sum += std::abs(a - b);
                ink += a;
            }
        // The floor of 1 avoids dividing by zero when a region holds no ink.
        return double(sum) / double(std::max(1L, ink));
    };
    int drawn = 0;
    for (const Glyph& g : t.Glyphs()) {
        // Glyphs without an atlas page have nothing to draw. Here those are the 3 spaces among 20
        // characters, which leaves the 17 counted below.
        if (g.page < 0) continue;
        ++drawn;
        double best = std::min({diff(g.quad, -1), diff(g.quad, 0), diff(g.quad, 1)});
        EXPECT_LT(best, 0.1) << "glyph " << char(g.ch);
    }
    EXPECT_EQ(drawn, 17);
    EXPECT_GT(diff({0, 0, 400, 45}, 3), 0.5);  // the measure does see a shift
}

TEST_F(TextLayoutTest, MissingFontFallsBackToTheDefault) {
    rendertest::LogCapture log;
    TextStyle style;
    style.font = "No-Such-Font";
    TextLayout t("abc", style, {300, 100});
    ASSERT_EQ(t.Glyphs().size(), 3u);
    // A page of 0 or more shows that real glyphs came from the fallback font, not just empty
    // advances.
    EXPECT_GE(t.Glyphs()[0].page, 0);
    EXPECT_NE(log.Text().find("No-Such-Font"), std::string::npos);
    TextLayout again("abc", style, {300, 100});
    // The second layout asks for the same missing font and must add no further message.
    EXPECT_EQ(log.Count("No-Such-Font"), 1);
}

} // namespace

namespace {

// A large size's atlas page starts short and grows as glyphs come; glyphs placed before a growth
// keep their pixels, and the page never passes its full side.
TEST(FontAtlasTest, PagesGrowWithoutLosingGlyphs) {
    // This test has no fixture, so it selects the assets itself before asking for a font.
    rendertest::UseTestAssets();
    auto font = Fonts::Get("Game-Regular", 120);
    ASSERT_TRUE(font);
    const Font::AtlasGlyph* a = font->Rasterise(U'A');
    ASSERT_TRUE(a);
    // Rect and page are copied out so that the checks below do not depend on the pointer staying
    // good while more glyphs are added.
    const SDL_Rect at = a->src;
    const int page = a->page;
    auto pixelsOf = [&](const Texture& t) {
        // Pitch is in bytes and a pixel takes 4, so y * pitch / 4 + x indexes the pixel even where
        // rows are padded.
        std::vector<uint32_t> px;
        for (int y = at.y; y < at.y + at.h; ++y)
            for (int x = at.x; x < at.x + at.w; ++x)
                px.push_back(static_cast<const uint32_t*>(t.Surface()->pixels)[y * t.Surface()->pitch / 4 + x]);
        return px;
    };
    const int firstHeight = font->Page(page)->Height();
    const auto before = pixelsOf(*font->Page(page));
    EXPECT_LT(firstHeight, font->Page(page)->Width()) << "one line of glyphs needs no full page";
    // These 57 characters at size 120 need several rows, which forces the page to grow.
    for (char32_t c = U'B'; c <= U'z'; ++c) font->Rasterise(c);
    EXPECT_GT(font->Page(page)->Height(), firstHeight);
    EXPECT_LE(font->Page(page)->Height(), font->Page(page)->Width());
    // Growth must carry the old pixels over to the same coordinates, because source rects already
    // handed out still point there.
    EXPECT_EQ(pixelsOf(*font->Page(page)), before);
    EXPECT_EQ(font->Rasterise(U'A')->src.x, at.x);
}

} // namespace
