// The UI theme: one persistent object that gives the menu buttons, the star counter and the
// background their pictures and fonts from per-theme lists, indexed by the stored "ActiveTheme"
// (0 on the first run). A copy made by a later scene applies the stored theme to its own scene's
// references and then goes. The shop's board themes are a different thing (ThemeButton).
#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/render/Sprite.h"

namespace engine {
class Image;
class SpriteRenderer;
class Text;
} // namespace engine

namespace Carrom {

class ThemeManager : public engine::Component {
public:
    static ThemeManager* Instance() { return instance.get(); }

    int activeThemeIndex = 0;
    std::string activeTheme;
    engine::Ref<engine::SpriteRenderer> Background;
    engine::Ref<engine::Image> HomeButton, PreviousButton, NextButton;
    engine::Ref<engine::Image> RetryButton;
    engine::Ref<engine::Image> Star;
    engine::Ref<engine::Text> StarText;
    engine::Ref<engine::Image> LevelBorder;
    engine::Ref<engine::Text> LevelText;
    std::vector<engine::Sprite> BackgroundSprites, HomeSprites, PreviousSprites, NextSprites, RetrySprites, StarSprites;
    std::vector<std::string> StarFonts;
    std::vector<engine::Sprite> LevelBorders;
    std::vector<std::string> LevelFonts;

    static constexpr const char* kActiveThemeKey = "ActiveTheme";

    void Read(engine::PropertyReader& r) override;
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    void ChangeActiveTheme(int themeIndex);
    void SetUITheme(int themeIndex);
    void SetGameplayTheme();
    int GetThemeIndex() const;

private:
    static inline engine::Ref<ThemeManager> instance;
    bool started_ = false;
};

} // namespace Carrom
