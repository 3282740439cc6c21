/*
 * Finds the link under the pointer each frame and recolours its glyphs, keeping their former
 * colours for when the pointer leaves. SetLinkToColor serves both directions: it applies the hover
 * colour and returns what was there, and LateUpdate later feeds that back through the same method.
 * Clicks look the link up afresh, so they don't depend on the hover state.
 */
#include "game/shop/TextMPhandler.h"

#include <algorithm>

#include <spdlog/spdlog.h>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/PropertyReader.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace Carrom {

ENGINE_REGISTER_COMPONENT_AS(Carrom::TextMPhandler, TextMPhandler, "TextMPhandler");

namespace {
// Colours go through 8 bits, as the label's vertex colours do.
engine::Color To8Bit(engine::Color c) {
    // Rounds to the nearest of 256 steps: 0.5 becomes 128 / 255, about 0.502.
    auto q = [](float v) { return static_cast<float>(static_cast<int>(std::clamp(v, 0.f, 1.f) * 255.f + 0.5f)) / 255.f; };
    return {q(c.r), q(c.g), q(c.b), q(c.a)};
}
} // namespace

void TextMPhandler::Read(engine::PropertyReader& r) {
    doesColorChangeOnHover = r.Bool("doesColorChangeOnHover", doesColorChangeOnHover);
    hoverColor = r.Col("hoverColor", hoverColor);
    for (int i = 0; i < kBoundLinks; ++i) {
        std::string field = "onClickLink" + std::to_string(i);
        if (!r.Has(field)) continue;
        // The list's index is the link's index. If only "onClickLink2" is bound, entries 0 and 1
        // exist with no calls.
        if (linkCalls_.size() <= static_cast<size_t>(i)) linkCalls_.resize(static_cast<size_t>(i) + 1);
        linkCalls_[static_cast<size_t>(i)] = engine::ui::Actions::ReadCalls(r, field);
    }
}

void TextMPhandler::Awake() {
    pText = GetComponent<engine::Text>();
    pCanvas = gameObject().GetComponentInParent<engine::Canvas>();
    // Stays null for an overlay canvas; OnPointerClick then uses the main camera for its world
    // position.
    pCamera = nullptr;
    if (pCanvas && pCanvas->renderMode != engine::RenderMode::ScreenSpaceOverlay) pCamera = pCanvas->worldCamera();
    if (!pText) spdlog::error("linked text '{}': no label on the object", gameObject().name());
}

engine::Vector2 TextMPhandler::PointerPosition() {
    // While there are touches the last one counts, ahead of the mouse.
    if (engine::Input::touchCount() > 0) return engine::Input::GetTouch(engine::Input::touchCount() - 1).position;
    return engine::Input::mousePosition();
}

int TextMPhandler::LinkUnder(engine::Vector2 screen) const {
    if (!pText) return -1;
    auto* rt = pText->rectTransform();
    // Screen rects are already where the canvas draws them, through its camera or not.
    if (!rt || !rt->ContainsScreenPoint(screen)) return -1;
    return pText->LinkIndexAt(screen);
}

void TextMPhandler::LateUpdate() {
    if (!pText) return;
    const int link = LinkUnder(PointerPosition());
    // Leaving is handled before entering. When the pointer goes straight from one link to another,
    // the old one gets its colours back before the saved arrays are replaced.
    if (pCurrentLink != -1 && link != pCurrentLink) {
        if (!pOriginalVertexColors.empty()) {
            const auto saved = pOriginalVertexColors;
            SetLinkToColor(pCurrentLink, [&saved](int c, int v) {
                const ColorArray& a = saved[static_cast<size_t>(c)];
                return static_cast<size_t>(v) < a.size() ? a[static_cast<size_t>(v)] : engine::Color::White();
            });
        }
        pOriginalVertexColors.clear();
        pCurrentLink = -1;
    }
    if (link != -1 && link != pCurrentLink) {
        // The link is tracked even with the colour change off; nothing is saved then, so leaving
        // it restores nothing.
        pCurrentLink = link;
        if (doesColorChangeOnHover) {
            const engine::Color hover = To8Bit(hoverColor);
            pOriginalVertexColors = SetLinkToColor(link, [hover](int, int) { return hover; });
        }
    }
}

std::vector<TextMPhandler::ColorArray> TextMPhandler::SetLinkToColor(int linkIndex, const ColorFn& colorForLinkAndVert) {
    std::vector<ColorArray> saved;
    if (!pText) return saved;
    const auto& links = pText->LinkRanges();
    if (linkIndex < 0 || static_cast<size_t>(linkIndex) >= links.size()) return saved;
    const engine::TextLink& l = links[static_cast<size_t>(linkIndex)];
    const int glyphs = pText->GlyphCount();
    ColorArray all(static_cast<size_t>(glyphs));
    for (int g = 0; g < glyphs; ++g) all[static_cast<size_t>(g)] = pText->GetGlyphColor(g);
    for (int c = 0; c < l.glyphCount; ++c) {
        const int g = l.firstGlyph + c;
        // Saved before this glyph changes, so entry c still has the old colour of glyph c of the
        // link, though the earlier ones are already new. For a link starting at glyph 5, entry 1
        // shows glyph 5 recoloured but glyph 6 as it was, and restoring reads just glyph 6 from
        // it. Saving ahead of the range check keeps the entries in step with c.
        saved.push_back(all);
        if (g < 0 || g >= glyphs) continue;
        if (pText->GlyphVisible(g)) {
            all[static_cast<size_t>(g)] = colorForLinkAndVert(c, g);
            pText->SetGlyphColor(g, all[static_cast<size_t>(g)]);
        }
    }
    return saved;
}

void TextMPhandler::OnPointerClick(const engine::PointerEventData& eventData) {
    engine::Vector3 world;
    if (engine::Camera* cam = pCamera ? pCamera.get() : engine::Camera::main())
        world = cam->ScreenToWorldPoint({eventData.position.x, eventData.position.y, 0});
    spdlog::info("Click at POS: {}  World POS: {}", eventData.position.ToString(), world.ToString());
    const int link = LinkUnder(eventData.position);
    spdlog::info("linkIndex {}", link);
    // A link without bound calls is only logged.
    if (link >= 0 && static_cast<size_t>(link) < linkCalls_.size())
        for (const auto& call : linkCalls_[static_cast<size_t>(link)]) engine::ui::Actions::Call(call);
}

} // namespace Carrom
