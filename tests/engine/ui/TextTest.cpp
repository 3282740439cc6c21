// Labels: link spans hit-tested at screen points, per-glyph colours read and changed, and what
// the canvases draw (colour, fill, clipping under a mask, disabled tint).
#include "UiTestSupport.h"

#include "engine/render/Renderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UI.h"

#include <array>

using namespace engine;

namespace {

// The centre of glyph i in screen pixels (bottom-left origin).
Vector2 GlyphPoint(Text& t, int i) {
    Rect box = t.rectTransform()->GetScreenRect();
    Rect g = t.layout().Glyphs()[size_t(i)].rect;
    return {box.x + g.center().x, box.yMax() - g.center().y};
}

constexpr const char* kLabel = R"({"name":"Canvas","components":[{"type":"Canvas"}],"children":[
  {"name":"Label","components":[{"type":"RectTransform","anchorMin":[0,1],"anchorMax":[0,1],"pivot":[0,1],
     "anchoredPosition":[40,-100],"sizeDelta":[900,300]},
    {"type":"Text","fontSize":48,"color":[1,0,0,1],
     "text":"Go <link=\"shop\">shop</link> or <link=\"web\"><color=#00FF00>web</color> page</link>"}]}]})";

} // namespace

TEST(TextTest, LinksAreFoundUnderScreenPointsAtAScaledCanvas) {
    uitest::Ui ui(1536, 2048);
    ASSERT_TRUE(ui.Build(kLabel));
    Text* t = GameObject::Find("Canvas/Label")->GetComponent<Text>();
    ASSERT_EQ(t->GlyphCount(), 19); // "Go shop or web page"
    ASSERT_GT(t->layout().FontSize(), 48); // drawn at the canvas scale
    const auto& links = t->LinkRanges();
    ASSERT_EQ(links.size(), 2u);
    EXPECT_EQ(links[0].id, "shop");
    EXPECT_EQ(links[0].firstGlyph, 3);
    EXPECT_EQ(links[0].glyphCount, 4);
    EXPECT_EQ(links[1].glyphCount, 8);

    EXPECT_EQ(t->LinkAt(GlyphPoint(*t, 4)), "shop");
    EXPECT_EQ(t->LinkIndexAt(GlyphPoint(*t, 18)), 1);
    EXPECT_EQ(t->LinkAt(GlyphPoint(*t, 0)), std::nullopt);
    EXPECT_EQ(t->LinkAt(GlyphPoint(*t, 8)), std::nullopt); // "or"
    Rect box = t->rectTransform()->GetScreenRect();
    EXPECT_EQ(t->LinkAt({box.xMax() + 5, box.yMax() - 10}), std::nullopt);
    // Moving the label moves its links with it.
    Vector2 before = GlyphPoint(*t, 4);
    t->rectTransform()->SetAnchoredPosition({40, -600});
    EXPECT_EQ(t->LinkAt(before), std::nullopt);
    EXPECT_EQ(t->LinkAt(GlyphPoint(*t, 4)), "shop");
}

TEST(TextTest, GlyphColoursComeFromTheTextAndStayChangedUntilTheTextChanges) {
    uitest::Ui ui;
    ASSERT_TRUE(ui.Build(kLabel));
    Text* t = GameObject::Find("Canvas/Label")->GetComponent<Text>();
    EXPECT_EQ(t->GetGlyphColor(4), (Color{1, 0, 0, 1}));
    EXPECT_EQ(t->GetGlyphColor(11), (Color{0, 1, 0, 1})); // <color> span
    EXPECT_FALSE(t->GlyphVisible(2));                      // the space draws nothing
    EXPECT_TRUE(t->GlyphVisible(3));

    Color hover = Color::FromBytes(60, 120, 255);
    for (int i = 3; i < 7; ++i) t->SetGlyphColor(i, hover);
    ui.harness.Step(2); // layout passes and frames do not undo it
    EXPECT_EQ(t->GetGlyphColor(5), hover);
    EXPECT_EQ(t->GetGlyphColor(7), (Color{1, 0, 0, 1}));

    t->SetText("Go <link=\"shop\">shop</link>");
    EXPECT_EQ(t->GetGlyphColor(5), (Color{1, 0, 0, 1}));
    EXPECT_EQ(t->GlyphCount(), 7);
}

namespace {
using Rgba = std::array<int, 4>;
Rgba PixelAt(SDL_Surface* s, int x, int y) {
    const auto* p = static_cast<const uint8_t*>(s->pixels) + y * s->pitch + x * 4;
    return {p[0], p[1], p[2], p[3]};
}
bool Near(Rgba a, Rgba b) {
    for (int i = 0; i < 3; ++i)
        if (std::abs(a[i] - b[i]) > 10) return false;
    return true;
}
} // namespace

TEST(TextTest, CanvasesDrawImagesWithFillClipAndTint) {
    // Half the reference size: the canvas scale is 0.5.
    uitest::Ui ui(540, 960);
    ASSERT_TRUE(ui.Build(R"({"name":"Canvas","components":[{"type":"Canvas"}],"children":[
      {"name":"Red","components":[{"type":"RectTransform","anchorMin":[0,1],"anchorMax":[0,1],"pivot":[0,1],
         "sizeDelta":[200,200]},{"type":"Image","color":[1,0,0,1]}]},
      {"name":"Half","components":[{"type":"RectTransform","anchorMin":[0,1],"anchorMax":[0,1],"pivot":[0,1],
         "anchoredPosition":[400,0],"sizeDelta":[200,200]},{"type":"Image","color":[0,0,1,1],"imageType":"filled","fillAmount":0.5}]},
      {"name":"Mask","components":[{"type":"RectTransform","anchorMin":[0,1],"anchorMax":[0,1],"pivot":[0,1],
         "anchoredPosition":[0,-400],"sizeDelta":[200,200]},{"type":"RectMask2D"}],
       "children":[{"name":"Big","components":[{"type":"RectTransform","pivot":[0,1],"anchorMin":[0,1],"anchorMax":[0,1],
         "sizeDelta":[600,600]},{"type":"Image","color":[0,1,0,1]}]}]},
      {"name":"Off","components":[{"type":"RectTransform","anchorMin":[0,1],"anchorMax":[0,1],"pivot":[0,1],
         "anchoredPosition":[600,-400],"sizeDelta":[200,200]},{"type":"Image"},{"type":"Button","interactable":false}]}
    ]})"));
    ui.harness.Step(); // the button applies its state tint when it starts
    Renderer r;
    ASSERT_TRUE(r.Init(540, 960, true, "ui-test"));
    r.BeginFrame(Color::Black());
    ui::RenderCanvases(r);
    r.Present();
    SurfacePtr f = r.ReadFrame();
    ASSERT_TRUE(f);
    EXPECT_TRUE(Near(PixelAt(f.get(), 50, 50), {255, 0, 0, 255}));    // 200 units = 100 px
    EXPECT_TRUE(Near(PixelAt(f.get(), 105, 50), {0, 0, 0, 255}));
    EXPECT_TRUE(Near(PixelAt(f.get(), 220, 50), {0, 0, 255, 255}));   // left half of the filled image
    EXPECT_TRUE(Near(PixelAt(f.get(), 280, 50), {0, 0, 0, 255}));     // right half empty
    EXPECT_TRUE(Near(PixelAt(f.get(), 50, 250), {0, 255, 0, 255}));   // inside the mask
    EXPECT_TRUE(Near(PixelAt(f.get(), 150, 250), {0, 0, 0, 255}));    // the big image clipped away
    EXPECT_TRUE(Near(PixelAt(f.get(), 50, 350), {0, 0, 0, 255}));
    Rgba off = PixelAt(f.get(), 350, 250);                            // grey at half alpha over black
    EXPECT_TRUE(Near(off, {100, 100, 100, 255})) << off[0] << "," << off[1] << "," << off[2];
    r.Shutdown();
}
