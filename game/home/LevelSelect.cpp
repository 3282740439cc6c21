/*
 * Builds the list of level buttons and starts the chosen level. Start prepares the hub, creates
 * the buttons and then restores the scroll position if a level was chosen earlier. That position
 * and its flag are static, so they outlast the scene change that LevelSelectButton asks for.
 */
#include "game/home/LevelSelect.h"

#include <spdlog/spdlog.h>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Prefab.h"
#include "engine/core/PropertyReader.h"
#include "engine/testing/Harness.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/audio/SFXManager.h"
#include "game/hub/HomeSceneScript.h"
#include "game/hub/LevelInfo.h"
#include "game/services/AdMobHandler.h"
#include "game/services/InitFlurry.h"
#include "game/trickshot/GameManager.h"

namespace Carrom {

ENGINE_REGISTER_COMPONENT_AS(Carrom::LevelSelect, LevelSelect, "LevelSelect");

namespace {
// A restarted app forgets the saved scroll position, as a new process would.
const bool resetRegistered = [] {
    engine::testing::Harness::AddProcessResetHook([] {
        LevelSelect::flag = false;
        LevelSelect::lastLevelNoPos = {};
    });
    return true;
}();
} // namespace

void LevelSelect::Read(engine::PropertyReader& r) {
    r.Ref("scrollViewContent", scrollViewContent);
    std::string path = r.String("levelButtonTemplate", "Prefabs/LevelButton");
    levelButtonTemplate = engine::Prefab::Load(path);
    // A missing template is reported here, and GenerateLevelButtons then leaves the list empty.
    if (!levelButtonTemplate) r.Error("levelButtonTemplate", "no level button template at '" + path + "'");
}

void LevelSelect::Start() {
    if (!instance) instance = this;
    if (HomeSceneScript* hub = HomeSceneScript::Instance()) {
        hub->GetSceneNumber();
        hub->CheckActiveScene();
        hub->SetCameraOrthographicSize();
    }
    Invoke("ShowAd", kBannerDelay, [this] { ShowAd(); });
    GenerateLevelButtons();
    // Runs after the buttons are in place. The flag stays set, so later starts restore the
    // position too until something clears it.
    if (flag) SetScrollRectAnchoredPos();
}

namespace {
// Puts a new button into the grid with its number; the grid lays them out in creation order.
void Place(engine::GameObject& button, engine::RectTransform* content, int number) {
    // LevelButtonScript reads its level number back from this label, so the text is more than
    // decoration.
    if (auto* label = button.GetComponentInChildren<engine::Text>(true)) label->SetText(std::to_string(number));
    if (content) button.transform().SetParent(&content->transform(), false);
    // Set after parenting, so the button ends at scale 1 whatever scale the template had.
    button.transform().SetLocalScale({1, 1, 1});
}
} // namespace

void LevelSelect::GenerateLevelButtons() {
    if (!levelButtonTemplate) return;
    // The records cannot change while the list is built, so the completed count is read once.
    const int completed = LevelInfo::CompletedCount();
    for (int i = 1; i <= num; ++i) {
        // Equals i on the first call, but is not reset here: a second call would go on counting
        // from num and lock buttons by that higher count.
        ++currentLevelCount;
        engine::GameObject* g = engine::Instantiate(*levelButtonTemplate);
        if (!g) return;
        auto* button = g->GetComponent<engine::Button>();
        levelButton = button;
        // One level past the completed count stays open. With 4 completed, levels 1 to 5 can be
        // chosen and 6 onwards are dimmed, disabled and show their lock.
        if (currentLevelCount > completed + 1) {
            Place(*g, scrollViewContent.get(), i);
            if (auto* image = g->GetComponent<engine::Image>()) image->SetColor(image->color().WithAlpha(0.3f));
            if (button) button->SetEnabled(false);
            if (engine::Transform* lock = g->transform().Find("Lock")) lock->gameObject().SetActive(true);
        } else {
            // i is captured by value, so each button keeps its own number after the loop has moved
            // on.
            if (button) button->onClick.AddListener([this, i] { LevelSelectButton(i); });
            Place(*g, scrollViewContent.get(), i);
        }
    }
}

void LevelSelect::LevelSelectButton(int levelNumber) {
    flag = true;
    // Saved before the load below, while this scene's content can still be read.
    if (scrollViewContent) lastLevelNoPos = scrollViewContent->anchoredPosition();
    if (SFXManager* sfx = SFXManager::Instance()) sfx->PlaySound("ShopButton");
    spdlog::info("Level started {}", levelNumber);
    InitFlurry::LogFlurry("Level Started", "Action", std::to_string(levelNumber));
    // Must be set before LoadScene, since the static is how the choice outlives this scene.
    GameManager::levelNumber = levelNumber;
    if (HomeSceneScript* hub = HomeSceneScript::Instance()) hub->LoadScene(2);
}

void LevelSelect::SetScrollRectAnchoredPos() {
    if (!scrollViewContent) return;
    // Keeps the x of the current layout, so only the vertical scroll position is restored.
    lastLevelNoPos.x = scrollViewContent->anchoredPosition().x;
    scrollViewContent->SetAnchoredPosition(lastLevelNoPos);
}

void LevelSelect::ShowAd() { AdMobHandler::ShowBannerAd(); }

} // namespace Carrom
