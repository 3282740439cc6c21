// Linked text: while the pointer rests on a link of its label, the link's letters take the hover
// colour, and get their own colours back when it leaves. A click writes where it landed and which
// link it hit; links bound in data ("onClickLink0", "onClickLink1", ...) then run their calls.
#pragma once
#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/input/EventSystem.h"
#include "engine/ui/Actions.h"

namespace engine {
class Camera;
class Canvas;
class Text;
} // namespace engine

namespace Carrom {

class TextMPhandler : public engine::Component, public engine::IPointerClickHandler {
public:
    using ColorFn = std::function<engine::Color(int charOffset, int vertexIndex)>;
    /// One saved colour array per character of a recoloured link. The label draws each glyph in
    /// one colour, so a glyph's four corners are one entry (its glyph index).
    using ColorArray = std::vector<engine::Color>;

    bool doesColorChangeOnHover = true;
    engine::Color hoverColor{0.23529412f, 0.47058824f, 1, 1};
    engine::Ref<engine::Text> pText;
    engine::Ref<engine::Canvas> pCanvas;
    engine::Ref<engine::Camera> pCamera;
    int pCurrentLink = -1;
    std::vector<ColorArray> pOriginalVertexColors;
    bool isLinkHighlighted() const { return pCurrentLink != -1; }

    void Read(engine::PropertyReader& r) override;
    void Awake() override;
    void LateUpdate() override;
    void OnPointerClick(const engine::PointerEventData& eventData) override;

    std::vector<ColorArray> SetLinkToColor(int linkIndex, const ColorFn& colorForLinkAndVert);

    /// The highest link index that can carry bound calls.
    static constexpr int kBoundLinks = 8;

private:
    int LinkUnder(engine::Vector2 screen) const;
    static engine::Vector2 PointerPosition();
    std::vector<std::vector<engine::ui::PersistentCall>> linkCalls_;
};

} // namespace Carrom
