#include "engine/ui/UI.h"

#include "engine/input/EventSystem.h"
#include "engine/testing/Harness.h"
#include "engine/ui/GUI.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UILayout.h"

namespace engine::ui {

void Init() {
    // The app clears the raycasters when it shuts down, so each start adds this one again.
    EventSystem::AddRaycaster(0, [](Vector2 p) { return UILayout::Raycast(p); });
    testing::Harness::screenRectOf_ = [](GameObject& g) -> std::optional<Rect> {
        auto* rt = g.GetComponent<RectTransform>();
        if (!rt || !rt->canvas()) return std::nullopt;
        return rt->GetScreenRect();
    };
    UILayout::Reset();
}

void RenderCanvases(Renderer& renderer) { UILayout::Draw(renderer); }

void Reset() {
    InputField::ClearFocus();
    GUI::Reset();
    UILayout::Reset();
}

} // namespace engine::ui
