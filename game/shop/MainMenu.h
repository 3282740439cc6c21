// The controller of the shop and of the level-range screen. In the shop it builds the striker
// and board-theme lists from the prices and pictures set in the scene, marks the equipped item
// of each list and switches the two tabs; on the level-range screen it builds the two range
// buttons. The back button and the back key return to the scene the player came from.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/render/Sprite.h"

namespace engine {
class AudioSource;
class Button;
class Prefab;
class Transform;
} // namespace engine

namespace Carrom {

class StrikerButton;
class ThemeButton;

class MainMenu : public engine::Component {
public:
    static MainMenu* Instance() { return instance.get(); }

    engine::Ref<engine::GameObject> content;
    engine::Ref<engine::Button> button;
    std::shared_ptr<const engine::Prefab> buttonTemplate;
    std::shared_ptr<const engine::Prefab> shopTemplate;
    std::shared_ptr<const engine::Prefab> themeTemplate;
    std::vector<std::string> noOfStars;
    std::vector<engine::Sprite> strikerSprites;
    bool shopScene = true;
    engine::Vector3 one{1, 1, 1};
    engine::Ref<engine::AudioSource> audioSource;
    int prevSceneNo = 0;
    engine::Ref<engine::GameObject> themeContent;
    engine::Ref<engine::Button> themeButton;
    std::vector<std::string> themeStars;
    std::vector<engine::Sprite> themeSprites;
    double screenRatio = 0;
    engine::Ref<engine::GameObject> themePanel;
    engine::Ref<engine::GameObject> strikerPanel;
    engine::Ref<engine::GameObject> strikerScroll;
    engine::Ref<engine::GameObject> themeScroll;
    /// The tab shown when the shop opens: "strikers" or "themes".
    std::string startTab = "strikers";

    /// Seconds after start at which the banner is asked for.
    static constexpr float kBannerDelay = 0.5f;
    /// Items from this position on are shown faded and cannot be chosen.
    static constexpr int kLastItem = 1000;

    void Read(engine::PropertyReader& r) override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    void GenerateStrikerButtons();
    void CheckSetStriker();
    void GenerateThemeButtons();
    void CheckSetTheme();
    void GenerateLevelsButton();
    void ShowAd();
    void BackButton();
    void LoadScene(int i);
    void PlayButtonAudio();
    void StrikerPanelClicked();
    void ThemePanelClicked();

    /// Shows the owned and equipped state on every item of a list, hidden or not.
    void RefreshStrikers();
    void RefreshThemes();

    const std::vector<engine::Ref<StrikerButton>>& strikerItems() const { return strikerItems_; }
    const std::vector<engine::Ref<ThemeButton>>& themeItems() const { return themeItems_; }

private:
    static inline engine::Ref<MainMenu> instance;
    std::vector<engine::Ref<StrikerButton>> strikerItems_;
    std::vector<engine::Ref<ThemeButton>> themeItems_;
    /// The action panel of each item, in list order (the refs above may be empty for a broken
    /// template; the marking still walks the panels).
    std::vector<engine::Ref<engine::GameObject>> strikerRoots_, themeRoots_;
    void SelectTab(bool strikers, bool sound);
};

} // namespace Carrom
