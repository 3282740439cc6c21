// The hub: one object made by the home scene that lives for the whole run. It holds the levels
// table, the player's score table and star total, steps between levels, and carries the overlay
// (back button, star panel, level navigation, shop buttons) that it shows per scene.
#pragma once
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/data/Json.h"

namespace engine {
class Animator;
class Button;
class Camera;
class Text;
} // namespace engine

namespace Carrom {

class HomeSceneScript : public engine::Component {
public:
    static HomeSceneScript* Instance() { return instance.get(); }
    /// The levels table from its text: every level of a whole table, or of a damaged one the
    /// levels read in full before the fault (logged with the file and the fault).
    static engine::Json ReadLevelsTable(std::string_view text);

    // Data side.
    /// The levels table and its text, read at first use (the home screen's first frame shows
    /// no level): the shipped table, or the copy kept from an earlier start when the shipped
    /// one is damaged. Whoever replaces the table (the editor's play-test, tests) assigns here.
    engine::Json& Levels();
    const std::string& LevelsText();
    std::string scoreJsonString;
    engine::Json scoreArray = engine::Json::object();
    engine::Ref<engine::Text> totalStarsCountText;
    int starsCount = 0;
    int CounterAds = 0;
    int CounterRateUs = 0;
    int StarsCount() const { return starsCount; }

    // Shell.
    int sceneNumber = 0;
    float ht = 0;
    engine::Vector2 screenPos;
    engine::Ref<engine::Button> backButton;
    engine::Ref<engine::GameObject> TotalStarsPanel;
    engine::Ref<engine::GameObject> PreviousLevelButton;
    engine::Ref<engine::GameObject> NextLevelButton;
    engine::Ref<engine::GameObject> HomeShopButton;
    engine::Ref<engine::GameObject> LevelShopButton;
    engine::Ref<engine::Animator> HomeScreenAnimator;
    engine::Ref<engine::Animator> TitleShineAnimator;
    engine::Camera* Camera() const { return camera.get(); }
    engine::Vector2 ScreenPos() const { return screenPos; }

    void Read(engine::PropertyReader& r) override;
    void Awake() override;
    void Start() override;
    void Update() override;

    void AddLevelsScore();
    void LoadLevels() { LoadScene(1); }
    void CountStars(int add);
    void SetScoreSetting(const std::string& str);
    void NewLevel(int newLevel);
    int CheckStrikerBought();
    void LoadScene(int i);
    void JSONParsing();
    engine::Routine JsonParsing(std::string uri);
    /// "score" of a level in the score table, 0 when missing.
    int ScoreOf(const std::string& levelName) const;
    /// Sets a level's "score" (adding the member with "score" alone when missing) and stores the table.
    void SetScore(const std::string& levelName, int stars);
    /// Stars of the level already in the star total: its "score", or its "counted" when a damaged
    /// table lost the score of a completed level. A better result adds only what is above it.
    int CountedStars(const std::string& levelName) const;
    /// Makes the score table again from a damaged text: every best that can still be read, the
    /// completed levels as at least one star (already counted in full), the rest unplayed.
    void RebuildDamagedScores(const std::string& damaged, const engine::Json* levels);

    void GetSceneNumber();
    void CheckActiveScene();
    void SetCameraOrthographicSize();
    void SetNavigationButtons();
    void SetActiveObjects(bool flag, const std::vector<engine::GameObject*>& objects);
    void BackButton();
    void StartAnimations();
    void StartHomeScreenAnimation();
    void StartTitleShineAnimation();
    void setAlpha(const std::string& str);
    /// Gives "Star" and "TotalStars" back their full alpha.
    void UndimStarDisplay();
    void setTextAlpha(const std::string& str);
    void PlayUIButtonSFX(const std::string& clipName);

private:
    void ReadLevels();
    bool levelsRead_ = false;
    std::pair<int, int> loggedNavigation_{-1, -1};  // level and completed count last logged
    std::string carromJsonString;
    engine::Json levelArray = engine::Json::object();
    static inline engine::Ref<HomeSceneScript> instance;
    engine::Ref<engine::Camera> camera;
    bool handedOver_ = false;
};

} // namespace Carrom
