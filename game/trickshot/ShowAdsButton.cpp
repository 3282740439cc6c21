/*
 * Settles the popup's button row once, in Start: the video button stays unless Is3Star is already
 * set, otherwise it goes and the other two buttons move apart. Changing the flag after Start has
 * no effect on the row.
 */
#include "game/trickshot/ShowAdsButton.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/ui/RectTransform.h"
#include "game/trickshot/SceneSearch.h"

namespace Carrom {

ENGINE_REGISTER_COMPONENT_AS(Carrom::ShowAdsButton, ShowAdsButton, "ShowAdsButton");

namespace {
// Keeps the object's height and changes x alone; a path that finds no active object is skipped.
void MoveToX(std::string_view path, float x) {
    engine::GameObject* g = FindPath(path);
    if (!g) return;
    if (auto* rt = g->GetComponent<engine::RectTransform>())
        rt->SetAnchoredPosition({x, rt->anchoredPosition().y});
}
} // namespace

void ShowAdsButton::SpreadPopupButtons() {
    MoveToX("Background/NextLevel", 200);
    MoveToX("Background/PlayAgain", -200);
}

void ShowAdsButton::Start() {
    if (!Is3Star) {
        gameObject().SetActive(true);
        return;
    }
    gameObject().SetActive(false);
    SpreadPopupButtons();
}

} // namespace Carrom
