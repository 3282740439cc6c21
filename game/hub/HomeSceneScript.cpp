/*
 * Keeps one hub object alive across scene loads and runs the level and score tables, star total,
 * scene changes and overlay from it. The levels table is read on first demand, and the score table
 * is built against it, so both end up numbered "Level1" upward. Score changes go to the stored
 * settings as compact JSON, while the star total is kept there as a separate number. Overlay
 * updates work from the cached sceneNumber, which has to be refreshed before CheckActiveScene
 * decides what to show.
 */
#include "game/hub/HomeSceneScript.h"

#include <algorithm>
#include <limits>

#include <spdlog/spdlog.h>

#include <algorithm>
#include <cctype>
#include <map>

#include "engine/core/Colorable.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/PropertyReader.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/data/Assets.h"
#include "engine/input/Input.h"
#include "engine/platform/Device.h"
#include "engine/render/Animator.h"
#include "engine/render/Camera.h"
#include "engine/storage/Prefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/audio/SFXManager.h"
#include "game/home/LevelSelect.h"
#include "game/hub/BoardFit.h"
#include "game/hub/LevelInfo.h"
#include "game/hub/ScreenShape.h"
#include "game/hub/StoredKeyConstants.h"
#include "game/services/AdMobHandler.h"
#include "game/services/InitFlurry.h"
#include "game/trickshot/GameManager.h"

namespace Carrom {

ENGINE_REGISTER_COMPONENT_AS(Carrom::HomeSceneScript, HomeSceneScript, "HomeSceneScript");

namespace {

constexpr const char* kLevelsAsset = "JSONText/carrom_json";

// Null objects and objects without a Button are passed over, so callers can hand in references
// that the scene left unset.
void SetInteractable(engine::GameObject* g, bool on) {
    if (!g) return;
    if (auto* b = g->GetComponent<engine::Button>()) b->SetInteractable(on);
}

void Show(engine::GameObject* g, bool on) {
    if (g) g->SetActive(on);
}

// Best scores that can still be read from a damaged score table: every complete
// "LevelN":{... "score":S ...} entry, wherever the damage is.
std::map<std::string, int> SalvageScores(const std::string& text) {
    // Works on raw text because the table as a whole no longer parses. Each candidate name is
    // checked step by step, and a failed step only skips that entry. When a name turns up twice,
    // the later readable score wins.
    std::map<std::string, int> out;
    size_t at = 0;
    while ((at = text.find("\"Level", at)) != std::string::npos) {
        size_t digits = at + 6, end = digits;
        while (end < text.size() && std::isdigit(static_cast<unsigned char>(text[end]))) ++end;
        // Moving on before any check guarantees progress: whichever test fails below, the next
        // search starts past this name.
        at = end;
        if (end == digits || end >= text.size() || text[end] != '"') continue;
        // The length of the digits leads back to the L. For "Level12" there are two digits, so the
        // name starts 2 + 5 characters before the closing quote and is 7 long.
        std::string name = text.substr(at - (end - digits) - 5, 5 + (end - digits));
        size_t open = text.find_first_not_of(" \t\r\n", end + 1);
        if (open == std::string::npos || text[open] != ':') continue;
        open = text.find_first_not_of(" \t\r\n", open + 1);
        if (open == std::string::npos || text[open] != '{') continue;
        // The next brace of either kind must be a closing one. An opening brace means a nested
        // object or an entry cut off before its end, whose score could belong to another level.
        size_t close = text.find_first_of("{}", open + 1);
        if (close == std::string::npos || text[close] != '}') continue;
        std::string body = text.substr(open, close - open + 1);
        auto parsed = engine::ParseObject(body, nullptr);
        const engine::Json* score = parsed ? engine::Member(*parsed, "score") : nullptr;
        // Only whole scores from 0 to 3 stars are taken; anything else counts as unreadable,
        // leaving the level to the rebuild's other rules.
        if (score && score->is_number_integer() && score->get<int64_t>() >= 0 && score->get<int64_t>() <= 3)
            out[name] = static_cast<int>(score->get<int64_t>());
    }
    return out;
}

} // namespace

void HomeSceneScript::Read(engine::PropertyReader& r) {
    r.Ref("backButton", backButton);
    r.Ref("TotalStarsPanel", TotalStarsPanel);
    r.Ref("PreviousLevelButton", PreviousLevelButton);
    r.Ref("NextLevelButton", NextLevelButton);
    r.Ref("HomeShopButton", HomeShopButton);
    r.Ref("LevelShopButton", LevelShopButton);
    r.Ref("HomeScreenAnimator", HomeScreenAnimator, true);
    r.Ref("TitleShineAnimator", TitleShineAnimator, true);
}

// Decides which object is the hub. The first one registers itself; a later one, made when the home
// scene loads again, refreshes the first, switches itself off and sets handedOver_ so that its
// Start does nothing.
void HomeSceneScript::Awake() {
    engine::Time::SetTargetFrameRate(60);
    HomeSceneScript* live = Instance();
    if (live && live != this) {
        // The home scene was loaded again: the first hub stays and refreshes for it.
        handedOver_ = true;
        // The scene number comes first, since CheckActiveScene chooses the overlay from it. Adding
        // 0 stars just rewrites the total on the display.
        live->GetSceneNumber();
        live->CountStars(0);
        live->CheckActiveScene();
        gameObject().SetActive(false);
        AdMobHandler::HideBannerAd();
        return;
    }
    instance = this;
}

void HomeSceneScript::Start() {
    if (handedOver_) return;
    if (HomeScreenAnimator) HomeScreenAnimator->SetEnabled(false);
    if (TitleShineAnimator) {
        TitleShineAnimator->SetEnabled(false);
        // The shine stays hidden until its animation begins; StartTitleShineAnimation shows this
        // same first child again.
        if (auto* shine = TitleShineAnimator->transform().GetChild(0)) shine->gameObject().SetActive(false);
    }
    // The consent popup starts the animations once answered; without one there is nothing to wait for.
    if (engine::Prefs::HasKey("AdvetisementStatus") || !engine::GameObject::Find("PrivacyPolicyPopup"))
        StartAnimations();

    // The score table starts empty here and is filled by AddLevelsScore, which therefore has to
    // run after Start.
    scoreArray = engine::Json::object();
    if (TotalStarsPanel) totalStarsCountText = TotalStarsPanel->GetComponentInChildren<engine::Text>(true);
    GetSceneNumber();
    CountStars(0);
    CheckActiveScene();
    // Without this the hub would go away with the home scene, and the next scene would have no
    // overlay or tables.
    engine::DontDestroyOnLoad(&gameObject());
}

// Reading before returning the reference means a table assigned through it is not overwritten by a
// later first read. JsonParsing is different: it reads again whatever is already there.
engine::Json& HomeSceneScript::Levels() {
    if (!levelsRead_) ReadLevels();
    return levelArray;
}

const std::string& HomeSceneScript::LevelsText() {
    if (!levelsRead_) ReadLevels();
    return carromJsonString;
}

engine::Json HomeSceneScript::ReadLevelsTable(std::string_view text) {
    std::string error;
    if (auto parsed = engine::ParseObject(text, &error, {.name = kLevelsAsset})) return std::move(*parsed);
    // A damaged table still offers every level written in full before the fault.
    engine::Json levels = engine::SalvageObject(text, nullptr, {.name = kLevelsAsset});
    // Levels after the fault are absent from the result, so anything counting its members, such as
    // LevelSelect::num, sees the smaller number.
    spdlog::error("{}: the levels text is damaged ({}); {} levels read before the fault can be played", kLevelsAsset,
                  error, engine::MemberCount(levels));
    return levels;
}

void HomeSceneScript::ReadLevels() {
    // Set before the read, so a missing asset is not looked for again on each call; it leaves an
    // empty text behind.
    levelsRead_ = true;
    auto text = engine::Assets::LoadText(kLevelsAsset);
    carromJsonString = text ? *text : std::string{};
    std::optional<engine::Json> parsed = engine::ParseObject(carromJsonString, nullptr, {.name = kLevelsAsset});
    std::optional<engine::Json> kept;
    if (!parsed) {
        const std::string keptText = engine::Prefs::GetString(StoredKeyConstants::CARROM_LEVELS);
        // The text is switched together with the table, so LevelsText and Levels describe the same
        // data.
        if ((kept = engine::ParseObject(keptText))) carromJsonString = keptText;
    }
    if (kept) {
        // The copy kept from an earlier start is whole; a damaged table never replaces it.
        spdlog::error("{}: the shipped levels table is damaged; using the copy kept from an earlier start", kLevelsAsset);
        parsed = std::move(kept);
    } else {
        // A whole shipped table is stored on each read, which keeps the fallback copy in step with
        // it.
        engine::Prefs::SetString(StoredKeyConstants::CARROM_LEVELS, carromJsonString);
    }
    // When neither the shipped nor the kept text parses, the levels that can be salvaged from the
    // shipped text are used.
    levelArray = parsed ? std::move(*parsed) : ReadLevelsTable(carromJsonString);
}

// The uri has no effect. The table is already in place when the one-second wait begins, so the
// wait only delays the routine's end.
engine::Routine HomeSceneScript::JsonParsing(std::string uri) {
    (void)uri;
    ReadLevels();
    co_await engine::WaitForSeconds{1};
}

void HomeSceneScript::JSONParsing() { StartRoutine(JsonParsing("")); }

// Fills scoreArray in one of three ways: from the stored table, by rebuilding a damaged one, or as
// a new table when nothing is stored. Levels() is called up front because it also loads
// carromJsonString, which is tested below.
void HomeSceneScript::AddLevelsScore() {
    std::string stored = engine::Prefs::GetString(StoredKeyConstants::SCORE);
    const engine::Json* levels = &Levels();
    if (!stored.empty()) {
        scoreJsonString = stored;
        std::string error;
        if (auto parsed = engine::ParseObject(stored, &error)) {
            scoreArray = std::move(*parsed);
        } else {
            // Keep the player's text: it is copied aside before anything is written over it.
            if (!engine::Prefs::HasKey("SCORE_DAMAGED")) engine::Prefs::SetString("SCORE_DAMAGED", stored);
            RebuildDamagedScores(stored, levels ? &*levels : nullptr);
            spdlog::error("stored score table is not a JSON object ({}); rebuilt it from what could be read, the damaged text "
                          "is kept as SCORE_DAMAGED",
                          error);
        }
    } else if (!carromJsonString.empty() && levels) {
        size_t n = engine::MemberCount(*levels);
        // Entries are named by position, not by the table's own keys: a table of 3 members gives
        // Level1, Level2 and Level3, each with score 0 and gold 10.
        for (size_t i = 1; i <= n; ++i) {
            engine::Json entry = engine::Json::object();
            entry["score"] = 0;
            entry["gold"] = 10;
            scoreArray["Level" + std::to_string(i)] = entry;
        }
        SetScoreSetting(engine::WriteCompact(scoreArray));
    }
    LevelSelect::num = levels ? static_cast<int>(engine::MemberCount(*levels)) : 0;
}

void HomeSceneScript::RebuildDamagedScores(const std::string& damaged, const engine::Json* levels) {
    std::map<std::string, int> salvaged = SalvageScores(damaged);
    scoreArray = engine::Json::object();
    size_t n = levels ? engine::MemberCount(*levels) : 0;
    // Runs through the known levels, then on past them while salvaged scores follow without a gap.
    // With 40 levels and salvaged Level41 and Level43, it ends after Level41.
    for (size_t i = 1; i <= n || salvaged.count("Level" + std::to_string(i)); ++i) {
        const std::string name = "Level" + std::to_string(i);
        engine::Json entry = engine::Json::object();
        if (auto it = salvaged.find(name); it != salvaged.end()) {
            entry["score"] = it->second;
        } else if (engine::Prefs::HasKey(name)) {
            // Completed, best unknown: at least one star, and whatever it had is already in the
            // total, so a replay adds nothing to it.
            entry["score"] = 1;
            // Three is the highest score, so CountedStars returns max(1, 3) = 3 for this level
            // however the replay goes.
            entry["counted"] = 3;
        } else {
            entry["score"] = 0;
        }
        entry["gold"] = 10;
        scoreArray[name] = std::move(entry);
    }
    SetScoreSetting(engine::WriteCompact(scoreArray));
}

int HomeSceneScript::CountedStars(const std::string& levelName) const {
    const engine::Json* level = engine::Member(scoreArray, levelName);
    if (!level) return 0;
    return std::max(engine::ReadInt(engine::Member(*level, "score")), engine::ReadInt(engine::Member(*level, "counted")));
}

// Text in memory and stored text change together here. Code that edits scoreArray must pass its
// new text on, or the change is lost at the next start.
void HomeSceneScript::SetScoreSetting(const std::string& str) {
    scoreJsonString = str;
    engine::Prefs::SetString(StoredKeyConstants::SCORE, str);
}

int HomeSceneScript::ScoreOf(const std::string& levelName) const {
    const engine::Json* level = engine::Member(scoreArray, levelName);
    return level ? engine::ReadInt(engine::Member(*level, "score")) : 0;
}

// Writes the given stars without comparing them with the old score, so keeping the best result is
// up to the caller. Other members of an existing entry, such as "gold" and "counted", are kept.
void HomeSceneScript::SetScore(const std::string& levelName, int stars) {
    if (!scoreArray.is_object()) scoreArray = engine::Json::object();
    if (!scoreArray.contains(levelName) || !scoreArray[levelName].is_object()) scoreArray[levelName] = engine::Json::object();
    scoreArray[levelName]["score"] = stars;
    SetScoreSetting(engine::WriteCompact(scoreArray));
}

void HomeSceneScript::CountStars(int add) {
    // Saturates rather than wrapping: a huge stored total must not turn negative.
    const long long sum = static_cast<long long>(engine::Prefs::GetInt(StoredKeyConstants::TOTAL_STARS)) + add;
    // The sum is made in 64 bits, so the addition cannot overflow before the clamp brings it back
    // into int range.
    const int total = static_cast<int>(std::clamp<long long>(sum, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
    if (totalStarsCountText) totalStarsCountText->SetText(std::to_string(total));
    // A refresh of a fresh install leaves the key absent (it reads 0 either way).
    if (add != 0 || engine::Prefs::HasKey(StoredKeyConstants::TOTAL_STARS))
        engine::Prefs::SetInt(StoredKeyConstants::TOTAL_STARS, total);
    starsCount = total;
}

// Steps the level by newLevel and reloads the board scene; 0 replays the current level. Going past
// the last level wraps to level 1.
void HomeSceneScript::NewLevel(int newLevel) {
    CounterAds += 1;
    // Every third call shows an ad: the counter goes 1, 2, then 3, which is over 2 and resets it
    // to 0.
    if (CounterAds > 2) {
        CounterAds = 0;
        AdMobHandler::ShowInterstitialAd();
    }
    GameManager::levelNumber += newLevel;
    if (GameManager::levelNumber > GameManager::noOfLevel) GameManager::levelNumber = 1;
    InitFlurry::LogFlurry("Level Started", "Action", std::to_string(GameManager::levelNumber));
    LoadScene(2);
}

// Counts the stored keys for strikers 2 to 10. All nine present means nothing is left to buy, so
// the star display is faded; setAlpha and setTextAlpha ignore the request outside scene 3.
int HomeSceneScript::CheckStrikerBought() {
    int count = 0;
    for (int n = 2; n <= 10; ++n)
        if (engine::Prefs::HasKey(std::string(StoredKeyConstants::STRIKER_SPRITE) + std::to_string(n))) ++count;
    if (count == 9) {
        setAlpha("Star");
        setTextAlpha("TotalStars");
    }
    return count;
}

void HomeSceneScript::LoadScene(int i) { engine::SceneManager::LoadScene(i); }

void HomeSceneScript::GetSceneNumber() { sceneNumber = engine::SceneManager::GetActiveScene()->buildIndex(); }

// Sets the general overlay first, then the exceptions. Scenes 0, 4 and 5 get no back button or
// star panel, only scene 2 gets the level arrows, and the shop buttons belong to scenes 0 and 1.
void HomeSceneScript::CheckActiveScene() {
    const int n = sceneNumber;
    bool overlay = n != 0 && n != 4 && n != 5;
    Show(backButton ? &backButton->gameObject() : nullptr, overlay);
    Show(TotalStarsPanel.get(), overlay);
    Show(PreviousLevelButton.get(), overlay);
    Show(NextLevelButton.get(), overlay);
    if (n == 3) Show(TotalStarsPanel.get(), true);
    if (n != 2) {
        Show(PreviousLevelButton.get(), false);
        Show(NextLevelButton.get(), false);
        if (n == 3) Show(backButton ? &backButton->gameObject() : nullptr, true);
    }
    // Both are hidden first, so a shop button left over from the previous scene cannot stay
    // visible.
    Show(HomeShopButton.get(), false);
    Show(LevelShopButton.get(), false);
    if (n == 0) Show(HomeShopButton.get(), true);
    if (n == 1) Show(LevelShopButton.get(), true);
    if (n == 2) {
        // Below the board, beside the reset button, above the banner: never over the playing field.
        int w = engine::Device::ScreenWidth(), h = engine::Device::ScreenHeight();
        BoardFit::PlaceOnControlsRow(PreviousLevelButton.get(), w, h);
        BoardFit::PlaceOnControlsRow(NextLevelButton.get(), w, h);
    }
    // The star display is faded only in the shop (when every striker is bought).
    if (n != 3) UndimStarDisplay();
    SetNavigationButtons();
}

void HomeSceneScript::SetCameraOrthographicSize() {
    camera = engine::Camera::main();
    int w = engine::Device::ScreenWidth(), h = engine::Device::ScreenHeight();
    if (w <= 0 || h <= 0) return;
    // World height for a width of 10.24 units: 1080 × 1920 gives about 18.20, and a camera size of
    // 13.11. A 1536 × 2048 screen gives 9.83, which the board scene raises to 13.11.
    ht = static_cast<float>(h) * 10.24f / static_cast<float>(w);
    if (camera) {
        camera->orthographicSize = ht * 0.72f;
        // The board keeps its world size on squat screens: the camera shows more instead.
        if (engine::SceneManager::GetActiveScene()->buildIndex() == 2)
            camera->orthographicSize = BoardFit::CameraSize(camera->orthographicSize);
        // Must follow the size change, because the conversion to world units depends on it. The
        // result is the world position of the screen's far corner pixel.
        engine::Vector3 p = camera->ScreenToWorldPoint({static_cast<float>(w - 1), static_cast<float>(h - 1), 0});
        screenPos = {p.x, p.y};
    }
    CheckStrikerBought();
}

void HomeSceneScript::SetNavigationButtons() {
    int n = GameManager::levelNumber;
    int c = LevelInfo::CompletedCount();
    // Every piece of a new board asks for this refresh: said once per change, not ten times.
    if (std::pair(n, c) != loggedNavigation_) {
        spdlog::info("levelNumber = {}", n);
        spdlog::info("levelsCompleted = {}", c + 1);
        loggedNavigation_ = {n, c};
    }
    SetInteractable(PreviousLevelButton.get(), true);
    SetInteractable(NextLevelButton.get(), true);
    // Next stays usable up to the first uncompleted level: with 3 completed, it works on level 3
    // and is off on level 4.
    if (n > c) SetInteractable(NextLevelButton.get(), false);
    if (n < 2) SetInteractable(PreviousLevelButton.get(), false);
}

void HomeSceneScript::SetActiveObjects(bool flag, const std::vector<engine::GameObject*>& objects) {
    for (engine::GameObject* g : objects) Show(g, flag);
}

void HomeSceneScript::BackButton() {
    int n = sceneNumber;
    if (n <= 0) return;
    // Playing the editor's saved levels: back goes to the editor.
    if (n == 2 && GameManager::playtest) {
        LoadScene(5);
        return;
    }
    if (n == 2) {
        InitFlurry::LogFlurry("Back Pressed from level", "Action", GameManager::LevelName());
        AdMobHandler::ShowInterstitialAd();
    }
    // Scene 2 goes to 1 and scene 1 to 0; from 3 upward, back leads straight home.
    LoadScene(n < 3 ? n - 1 : 0);
}

void HomeSceneScript::Update() {
    // The level-range screen goes back to where the player came from; its controller does that.
    if (engine::Input::backKeyDown() && sceneNumber != 4) BackButton();
    // Shown only in the home scene; set once rather than hidden and shown again every frame,
    // which would switch the button's components off and on.
    if (HomeShopButton) HomeShopButton->SetActive(engine::SceneManager::GetActiveScene()->name() == "HomeScene");
}

void HomeSceneScript::StartAnimations() {
    // The title shine follows half a second after the home animation starts, so about 1.5 seconds
    // after this call.
    Invoke("StartHomeScreenAnimation", 1.f, [this] { StartHomeScreenAnimation(); });
}

void HomeSceneScript::StartHomeScreenAnimation() {
    if (!HomeScreenAnimator) return;
    HomeScreenAnimator->SetEnabled(true);
    Invoke("StartTitleShineAnimation", 0.5f, [this] { StartTitleShineAnimation(); });
}

void HomeSceneScript::StartTitleShineAnimation() {
    if (!TitleShineAnimator) return;
    if (auto* shine = TitleShineAnimator->transform().GetChild(0)) shine->gameObject().SetActive(true);
    TitleShineAnimator->SetEnabled(true);
    TitleShineAnimator->Play("Title+shine");
}

namespace {
// Fades only the first component of the wanted kind. An object may hold both a text and another
// coloured component, and the flag picks between them.
void Dim(const std::string& name, bool text) {
    engine::GameObject* g = engine::GameObject::Find(name);
    if (!g) return;
    for (auto& c : g->components()) {
        bool isText = dynamic_cast<engine::Text*>(c.get()) != nullptr;
        if (isText != text) continue;
        if (auto* col = dynamic_cast<engine::Colorable*>(c.get())) {
            col->SetColor(col->GetColor().WithAlpha(0.3f));
            return;
        }
    }
}
} // namespace

void HomeSceneScript::UndimStarDisplay() {
    for (const char* name : {"Star", "TotalStars"}) {
        engine::GameObject* g = engine::GameObject::Find(name);
        if (!g) continue;
        // Components already at full alpha are left alone, so repeated refreshes do not set their
        // colour again.
        for (auto& c : g->components())
            if (auto* col = dynamic_cast<engine::Colorable*>(c.get()); col && col->GetColor().a < 1.f)
                col->SetColor(col->GetColor().WithAlpha(1.f));
    }
}

void HomeSceneScript::setAlpha(const std::string& str) {
    if (sceneNumber == 3) Dim(str, false);
}

void HomeSceneScript::setTextAlpha(const std::string& str) {
    if (sceneNumber == 3) Dim(str, true);
}

void HomeSceneScript::PlayUIButtonSFX(const std::string& clipName) {
    if (auto* sfx = SFXManager::Instance()) sfx->PlaySound(clipName);
}

} // namespace Carrom
