// The dotted aim line of the classic match: a short coloured line of dots in the shot direction
// (green near the striker, then amber, then red) and a fainter white one towards the finger.
// The caller redraws both every frame; each physics step clears them, so they vanish as soon as
// the caller stops drawing.
#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/render/Sprite.h"

namespace Carrom {

class DottedLine : public engine::Component {
public:
    /// The drawer of the scene: the first one found when none has been taken yet.
    static DottedLine* Instance();

    /// Picture of one dot.
    engine::Sprite Dot;
    /// Local scale of each dot.
    float Size = 1;
    /// World units between consecutive dots.
    float Delta = 0.1f;
    /// Where the next faint dot would go after the last one drawn (z = 0).
    engine::Vector3 endPos;
    std::vector<engine::Ref<engine::GameObject>> colorDots;
    std::vector<engine::Ref<engine::GameObject>> alphaDots;

    /// Colour of the coloured line's dot `index` (0 = the dot at the start).
    static engine::Color DotColor(int index);
    static constexpr engine::Color kAlphaDotColor{1, 1, 1, 0.5f};

    void Read(engine::PropertyReader& r) override;
    void FixedUpdate() override;

    /// The coloured line from start towards end: at most 1.5 units long and never past end.
    void DrawDottedLine(engine::Vector2 start, engine::Vector2 end);
    /// The faint line from start towards end, at most 0.9 units long; updates endPos.
    void DrawDottedAlphaLine(engine::Vector2 start, engine::Vector2 end);
    engine::GameObject* GetOneDot();
    static void DestroyAllDots(std::vector<engine::Ref<engine::GameObject>>& list);

private:
    /// Draws dots from start towards end up to maxLength; returns the point after the last dot.
    void DrawLine(engine::Vector2 start, engine::Vector2 end, float maxLength, bool faint,
                  std::vector<engine::Ref<engine::GameObject>>& list);
    static inline engine::Ref<DottedLine> instance;
};

} // namespace Carrom
