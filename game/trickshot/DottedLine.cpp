/*
 * Draws a coloured and a faint dotted line out of small sprite objects, each line with its own
 * list. A new draw first removes the old dots of its list, and FixedUpdate clears both, so a line
 * stays visible only while it keeps being redrawn.
 */
#include "game/trickshot/DottedLine.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/PropertyReader.h"
#include "engine/render/SpriteRenderer.h"
#include "game/trickshot/SceneSearch.h"

namespace Carrom {

ENGINE_REGISTER_COMPONENT_AS(Carrom::DottedLine, DottedLine, "DottedLine");

DottedLine* DottedLine::Instance() {
    // Searches only while nothing is cached; the result is null when there is no DottedLine.
    if (!instance) instance = FindObjectOfType<DottedLine>();
    return instance.get();
}

engine::Color DottedLine::DotColor(int index) {
    // Dots 0 to 6 are green, 7 to 9 yellow and the rest red, so the colour follows the dot's
    // count, not its distance.
    if (index <= 6) return engine::Color::FromBytes(57, 238, 1);
    if (index <= 9) return engine::Color::FromBytes(255, 213, 0);
    return engine::Color::FromBytes(255, 14, 0);
}

void DottedLine::Read(engine::PropertyReader& r) {
    std::string dot = r.String("Dot");
    if (!dot.empty()) Dot = engine::Sprite::Load(dot);
    Size = r.Float("Size", Size);
    Delta = r.Float("Delta", Delta);
    // With 0 every dot would fall on the start point and the loop in DrawLine would never end.
    if (Delta <= 0) {
        r.Error("Delta", "must be above 0; using 0.1");
        Delta = 0.1f;
    }
}

void DottedLine::FixedUpdate() {
    DestroyAllDots(colorDots);
    DestroyAllDots(alphaDots);
}

engine::GameObject* DottedLine::GetOneDot() {
    engine::GameObject* dot = engine::GameObject::Create("Dot");
    dot->transform().SetParent(&transform(), false);
    dot->transform().SetLocalScale({Size, Size, Size});
    auto* sr = dot->AddComponent<engine::SpriteRenderer>();
    sr->SetSprite(Dot);
    sr->sortingOrder = 2;
    return dot;
}

void DottedLine::DestroyAllDots(std::vector<engine::Ref<engine::GameObject>>& list) {
    for (auto& d : list)
        if (d) engine::Destroy(d.get());
    list.clear();
}

void DottedLine::DrawLine(engine::Vector2 start, engine::Vector2 end, float maxLength, bool faint,
                          std::vector<engine::Ref<engine::GameObject>>& list) {
    DestroyAllDots(list);
    engine::Vector2 d = end - start;
    float length = d.magnitude();
    // Equal points have no direction to divide out; the old dots are already gone by then.
    if (length <= 0) return;
    engine::Vector2 dir = d / length;
    // Dot i sits at start + dir·Delta·i; computed from i, not summed, so the count does not drift.
    for (int i = 0;; ++i) {
        engine::Vector2 p = start + dir * (Delta * static_cast<float>(i));
        // The cap also applies when the end point lies farther away.
        if (engine::Vector2::Distance(start, p) >= maxLength) break;
        engine::GameObject* dot = GetOneDot();
        dot->transform().SetPosition({p.x, p.y, 0});
        if (auto* sr = dot->GetComponent<engine::SpriteRenderer>()) sr->SetColor(faint ? kAlphaDotColor : DotColor(i));
        list.emplace_back(dot);
        engine::Vector2 next = start + dir * (Delta * static_cast<float>(i + 1));
        // Keeps the place one step past the last faint dot.
        if (faint) endPos = {next.x, next.y, 0};
        // With Delta 0.1 and a length of 0.35, dots fall at 0, 0.1, 0.2 and 0.3; the next step,
        // 0.4, passes the end and stops the loop.
        if (!(length > engine::Vector2::Distance(start, next))) break;
    }
}

void DottedLine::DrawDottedLine(engine::Vector2 start, engine::Vector2 end) {
    DrawLine(start, end, 1.5f, false, colorDots);
}

void DottedLine::DrawDottedAlphaLine(engine::Vector2 start, engine::Vector2 end) {
    DrawLine(start, end, 0.9f, true, alphaDots);
}

} // namespace Carrom
