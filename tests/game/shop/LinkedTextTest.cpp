// Linked text on a small fixture label with two links, and on the guide's real page: hover
// recolours a link's letters and leaving gives their colours back; a click logs where it landed.
#include <optional>

#include <gtest/gtest.h>

#include "engine/platform/Application.h"
#include "engine/testing/Harness.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/shop/HowToPlay.h"
#include "game/shop/TabbedScroll.h"
#include "game/shop/TextMPhandler.h"

using namespace engine;
using engine::testing::Harness;
using Carrom::TextMPhandler;

namespace {

// Colours accepts a channel that is less than 0.01 off these two values. Nothing hands kHover to
// the handler, so the value here has to match the hover colour the handler uses by itself.
const Color kInk = Color::FromBytes(59, 35, 20);
const Color kHover = Color::FromBytes(60, 120, 255);

struct Label {
    Text* text = nullptr;
    TextMPhandler* handler = nullptr;
};

// Builds a canvas with one label holding two links. The handler gets its setting after it is
// added, so callers run a frame before they look for links or move the pointer.
Label Make(bool hover = true) {
    GameObject* canvas = GameObject::Create("TestCanvas");
    canvas->AddComponent<RectTransform>();
    canvas->AddComponent<Canvas>()->sortingOrder = 200;
    GameObject* g = GameObject::Create("Label");
    g->transform().SetParent(&canvas->transform(), false);
    g->AddComponent<RectTransform>()->SetSizeDelta({900, 200});
    Label l;
    l.text = g->AddComponent<Text>();
    // The space after abc lies inside the first link. The visible text is "Go abc and xyz", so
    // link 0 covers glyphs 3 to 6 and link 1 covers glyphs 11 to 13.
    l.text->SetText(R"(Go <link="a">abc </link>and <link="b">xyz</link>)");
    l.text->fontSize = 60;
    l.text->SetColor(kInk);
    l.text->raycastTarget = true;
    l.handler = g->AddComponent<TextMPhandler>();
    l.handler->doesColorChangeOnHover = hover;
    return l;
}

/// A screen point over link `index`, found by scanning the label's rect.
std::optional<Vector2> PointOn(Text& t, int index) {
    Rect r = t.rectTransform()->GetScreenRect();
    // The scan starts 2 inside the rect and moves 4 at a time, so a link has to be wider and
    // taller than that step to be hit for certain. It returns the first hit, or nullopt when no
    // point of the grid lies on the link.
    for (float y = r.y + 2; y < r.y + r.height; y += 4)
        for (float x = r.x + 2; x < r.x + r.width; x += 4)
            if (t.LinkIndexAt({x, y}) == index) return Vector2{x, y};
    return std::nullopt;
}

/// The glyphs' colours: "i" ink, "h" hover, "?" anything else.
std::string Colours(Text& t) {
    std::string out;
    for (int i = 0; i < t.GlyphCount(); ++i) {
        Color c = t.GetGlyphColor(i);
        // Channels run from 0 to 1, so 0.01 is about two and a half byte steps: enough for
        // rounding, far too little to mix up ink and hover.
        auto near = [&](Color k) { return std::abs(c.r - k.r) < 0.01f && std::abs(c.g - k.g) < 0.01f && std::abs(c.b - k.b) < 0.01f; };
        out += near(kHover) ? 'h' : near(kInk) ? 'i' : '?';
    }
    return out;
}

class LinkedText : public ::testing::Test {
protected:
    Harness h;
    void SetUp() override {
        ASSERT_TRUE(h.ok());
        h.Step();
    }
};

TEST_F(LinkedText, HoverRecoloursTheLinkAndLeavingRestoresIt) {
    Label l = Make();
    h.Step();
    auto on0 = PointOn(*l.text, 0), on1 = PointOn(*l.text, 1);
    ASSERT_TRUE(on0 && on1);
    const std::string plain = Colours(*l.text);
    // The hover rows below compare with ink, so every glyph has to start as ink.
    ASSERT_EQ(plain, std::string(l.text->GlyphCount(), 'i'));

    // The rows run in order on one label, each starting from the state the row before left. The
    // third goes from link to link without leaving the label, so link 0 must be restored in the
    // same frame that colours link 1. The saved count for link 0 is 4, its space included, though
    // only three glyphs turn to the hover colour.
    struct Step {
        const char* what;
        std::optional<Vector2> at;
        int link;
        const char* colours; // "Go abc and xyz": 14 glyphs
        size_t saved;
    } steps[] = {
        {"outside the label", Vector2{5, 5}, -1, "iiiiiiiiiiiiii", 0},
        {"on the three letters and a space", on0, 0, "iiihhhiiiiiiii", 4},
        {"straight onto the other link", on1, 1, "iiiiiiiiiiihhh", 3},
        {"off the label again", Vector2{5, 5}, -1, "iiiiiiiiiiiiii", 0},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        h.Move(*s.at);
        h.Step();
        EXPECT_EQ(l.handler->pCurrentLink, s.link);
        EXPECT_EQ(l.handler->isLinkHighlighted(), s.link != -1);
        EXPECT_EQ(Colours(*l.text), s.colours);
        EXPECT_EQ(l.handler->pOriginalVertexColors.size(), s.saved);
    }
}

TEST_F(LinkedText, WithoutHoverColourTheLinkIsFollowedButNothingChanges) {
    Label l = Make(false);
    h.Step();
    auto on0 = PointOn(*l.text, 0);
    ASSERT_TRUE(on0);
    h.Move(*on0);
    h.Step();
    EXPECT_EQ(l.handler->pCurrentLink, 0);
    EXPECT_EQ(Colours(*l.text), std::string(l.text->GlyphCount(), 'i'));
    h.Move({5, 5});
    h.Step();
    EXPECT_EQ(l.handler->pCurrentLink, -1);
    // With the hover colour off no colours are saved, so there is nothing to give back on leaving.
    EXPECT_TRUE(l.handler->pOriginalVertexColors.empty());
}

TEST_F(LinkedText, AClickLogsItsPositionAndTheLinkIndex) {
    Label l = Make();
    h.Step();
    auto on1 = PointOn(*l.text, 1);
    ASSERT_TRUE(on1);
    struct Case {
        Vector2 at;
        // The second point is moved 90 from the centre of a label 200 units high, away from the
        // line of text, so the click is still logged but with link -1.
        const char* line;
    } cases[] = {{*on1, "linkIndex 1"}, {l.text->rectTransform()->GetScreenRect().center() + Vector2{0, -90}, "linkIndex -1"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        // Without clearing, the position lines of the first click would satisfy the checks for the
        // second.
        h.ClearLogs();
        h.Tap(c.at);
        EXPECT_TRUE(h.LogContains("Click at POS: ")) ;
        EXPECT_TRUE(h.LogContains("  World POS: "));
        EXPECT_TRUE(h.LogContains(c.line));
    }
}

TEST(LinkedTextInTheGuide, ThePrivacyLinkOpensThePolicyPage) {
    Harness h;
    ASSERT_TRUE(h.ok());
    h.Step();
    auto* guide = h.Find("/HowToPlay")->GetComponent<Carrom::HowToPlay>();
    guide->Open();
    h.Step();
    // Pages count from 0, so this is the fourth. It has to be showing before PointOn runs, because
    // the point found is then used for a real tap.
    guide->pages->SetPage(3);
    h.Step();
    GameObject* links = h.Find("/HowToPlay/Guide/Popup/Pages/Content/Portals/Links");
    ASSERT_NE(links, nullptr);
    Text* text = links->GetComponent<Text>();
    auto on0 = PointOn(*text, 0);
    ASSERT_TRUE(on0);
    h.Move(*on0);
    h.Step();
    EXPECT_TRUE(links->GetComponent<TextMPhandler>()->isLinkHighlighted());
    Application::ClearOpenedUrls();
    h.Tap(*on0);
    // This stops the test before back() is called on an empty list.
    ASSERT_FALSE(Application::OpenedUrls().empty());
    EXPECT_NE(Application::OpenedUrls().back().find("privacy"), std::string::npos);
}

} // namespace
