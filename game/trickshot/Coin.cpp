/*
 * Judges the shot and runs the result popup. UpdateObject raises the shared striker flag once the
 * coin moves and then calls GetTargetColliders, which waits for the coin to rest, scores its
 * centre and either records the stars or reloads the board. SetPopUpValues opens the popup after a
 * pause and leaves the count and praise in c and s, from which AfterVictoryAnim lights the stars
 * and unlocks the buttons. BackFromRewardAd later raises the result to three stars.
 */
#include "game/trickshot/Coin.h"

#include <spdlog/spdlog.h>

#include <algorithm>

#include "engine/audio/AudioSource.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/PropertyReader.h"
#include "engine/core/SceneManager.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Collision2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/storage/Prefs.h"
#include "engine/ui/Actions.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/hub/HomeSceneScript.h"
#include "game/hub/LevelInfo.h"
#include "game/services/AdMobHandler.h"
#include "game/services/InAppReview.h"
#include "game/services/InitFlurry.h"
#include "game/trickshot/CarromAnimations.h"
#include "game/trickshot/SceneSearch.h"
#include "game/trickshot/ShowAdsButton.h"
#include "game/trickshot/Target.h"

namespace Carrom {

ENGINE_REGISTER_COMPONENT_AS(Carrom::Coin, Coin, "Coin");

namespace {
// The popup's buttons bind to these by name in the template.
const bool kActionsRegistered = [] {
    using engine::ui::Actions;
    Actions::Register<Coin>("Coin", "PlayAgain", [](Coin& c, const engine::ActionArg&) { c.PlayAgain(); });
    Actions::Register<Coin>("Coin", "NextLevel", [](Coin& c, const engine::ActionArg&) { c.NextLevel(); });
    Actions::Register<Coin>("Coin", "showRewardad", [](Coin& c, const engine::ActionArg&) { c.showRewardad(); });
    Actions::Register<Coin>("Coin", "LoadScene", [](Coin& c, const engine::ActionArg& a) {
        // An argument that is not an int is ignored, so no scene is loaded.
        if (const int* i = std::get_if<int>(&a)) c.LoadScene(*i);
    });
    return true;
}();

void ReloadBoard() {
    // The hub does the loading when there is one; the direct call lets the board work without it.
    if (HomeSceneScript* hub = HomeSceneScript::Instance()) hub->LoadScene(2);
    else engine::SceneManager::LoadScene(2);
}

bool SoundEffectsOn() {
    // Effects count as on until a preference is stored; after that only the exact text "On"
    // enables them.
    return !engine::Prefs::HasKey("SfxPref") || engine::Prefs::GetString("SfxPref") == "On";
}

engine::Collider2D* RingOf(engine::GameObject& target, const char* name) {
    engine::Transform* t = target.transform().Find(name);
    return t ? t->gameObject().GetComponent<engine::CircleCollider2D>() : nullptr;
}
} // namespace

std::string Coin::StarsEventName(int n) {
    // Both ends of a band belong to it: 20 gives the 11-20 event and 21 the 21-30 one. Zero and
    // negative numbers fall through to the empty name.
    if (n >= 1 && n <= 10) return "StarsCollected_Level1-10";
    if (n >= 11 && n <= 20) return "StarsCollected_Level11-20";
    if (n >= 21 && n <= 30) return "StarsCollected_Level21-30";
    if (n >= 31 && n <= 40) return "StarsCollected_Level31-40";
    if (n >= 41 && n <= 50) return "StarsCollected_Level41-50";
    return "";
}

void Coin::Read(engine::PropertyReader& r) {
    r.Ref("appreciationtext", appreciationtext, true);
    r.RefList("starimages", starimages);
    r.Ref("RateUs", RateUs, true);
    r.Ref("replayButton", replayButton, true);
    r.Ref("videoButton", videoButton, true);
    r.Ref("nextButton", nextButton, true);
}

void Coin::Init() {
    (void)kActionsRegistered;
    // The buttons are the coin's own children, so they never outlive it.
    if (replayButton) replayButton->onClick.AddListener([this] { PlayAgain(); });
    if (nextButton) nextButton->onClick.AddListener([this] { NextLevel(); });
    if (videoButton) videoButton->onClick.AddListener([this] { showRewardad(); });
    // The buttons stay locked until AfterVictoryAnim has finished, so the popup cannot be left
    // while stars are still being lit.
    SetButtonInteraction(false);
    if (RateUs) RateUs->SetActive(false);

    if (Target* target = FindObjectOfType<Target>()) {
        innerHit = RingOf(target->gameObject(), "innerHit");
        middleHit = RingOf(target->gameObject(), "middleHit");
        outerHit = RingOf(target->gameObject(), "outerHit");
    }
    if (!innerHit || !middleHit || !outerHit)
        spdlog::warn("coin: the target lacks its ring colliders innerHit, middleHit, outerHit; the shot cannot score");

    slowingDownSpeed = 0.2f;
    coinRigidBody = GetComponent<engine::Rigidbody2D>();
    StarAds = starimages;

    if (engine::Transform* p = transform().Find("PopUp")) {
        PopUp = &p->gameObject();
        popUpAudio = PopUp->GetComponent<engine::AudioSource>();
    }
    SetPopUp(false);

    HomeSceneScript* hub = HomeSceneScript::Instance();
    // Read once, before the shot, so the later comparison is against the old best. Without a hub
    // the best is 0 and any star counts as an increase.
    thisLevelScore = hub ? hub->ScoreOf(LevelName()) : 0;
}

void Coin::UpdateObject() {
    if (!coinRigidBody) return;
    float speed2 = coinRigidBody->velocity().sqrMagnitude();
    // The squared speed against 0.2 itself: moving above about 0.447 units per second.
    if (speed2 > 0.2f) {
        // The flag is not lowered here when the coin slows, which is how a coin at rest after a
        // shot differs from one not yet hit.
        GameManager::striker = true;
        // At 10 units per second the square is 100 and vol becomes 0.5. Below the threshold the
        // last value stays.
        vol = speed2 * 0.005f;
    }
    if (GameManager::striker) GetTargetColliders();
}

bool Coin::CheckCoinSlowingDown() const {
    // The goal test stops a second judgement while the coin lies on the target and the popup is
    // pending.
    return coinRigidBody && CheckRigidBodySlowingDown(*coinRigidBody) && GameManager::striker && !goal;
}

void Coin::GetTargetColliders() {
    if (!CheckCoinSlowingDown()) return;
    // Any remaining creep is stopped, so the coin stays where it is judged.
    coinRigidBody->SetVelocity({0, 0});

    engine::Vector2 centre = transform().position().xy();
    int stars = 0;
    std::string text;
    engine::Collider2D* ring = nullptr;
    // Inner first: a centre inside both the inner and the middle ring scores the inner.
    struct RingScore {
        engine::Collider2D* collider;
        int stars;
        const char* text;
    };
    for (const RingScore& r : {RingScore{innerHit.get(), 3, "Awesome"}, RingScore{middleHit.get(), 2, "Great"},
                               RingScore{outerHit.get(), 1, "Good"}}) {
        // Only the centre counts, not the rim. A ring that was not found is skipped, and a centre
        // outside all rings leaves stars at 0.
        if (r.collider && r.collider->OverlapPoint(centre)) {
            stars = r.stars;
            text = r.text;
            ring = r.collider;
            break;
        }
    }

    if (CarromAnimations* anims = CarromAnimations::Instance(); anims && ring) anims->PlayHitAnim(&ring->gameObject());

    const std::string levelName = LevelName();
    // A level of the editor's store shares its number with a shipped level: it records nothing.
    if (stars >= 1 && !playtest) {
        spdlog::info("Level completed {}", levelName);
        InitFlurry::LogFlurry("Level Completed", "Action", levelName);
        Level record;
        record.levelName = levelName;
        LevelInfo::SaveLevelInfo(record);
    }
    // Equalling the old best changes nothing; only a higher result is logged and stored.
    if (thisLevelScore < stars && !playtest) {
        spdlog::info("Score increased - In Level {} New Score = {}", levelNumber, stars);
        InitFlurry::LogFlurry(StarsEventName(levelNumber), "Level " + std::to_string(levelNumber), std::to_string(stars));
        if (HomeSceneScript* hub = HomeSceneScript::Instance()) {
            // Only stars not yet in the total: a rebuilt table may hold more than the best it shows.
            int counted = std::max(thisLevelScore, hub->CountedStars(levelName));
            if (stars > counted) hub->CountStars(stars - counted);
            hub->SetScore(levelName, stars);
        }
    }
    if (stars >= 1) {
        StartRoutine(SetPopUpValues(stars, text));
        // Ends judging for this coin, and also makes DestroyerWall leave it alone, since the popup
        // routines run on it.
        goal = true;
        return;
    }
    ReloadBoard();
}

engine::Routine Coin::SetPopUpValues(int count, std::string str) {
    if (count == 3) {
        ShowAdsButton::Is3Star = true;
    } else {
        ShowAdsButton::Is3Star = false;
        // One star leaves 2 remaining, two stars leave 1. With three stars the old number stays,
        // and Is3Star tells the cases apart.
        ShowAdsButton::starRemaining = 3 - count;
    }
    if (!starimages.empty() && starimages.front()) color = starimages.front()->color().WithAlpha(1);
    co_await engine::WaitForSeconds{2.f};
    if (CarromAnimations* anims = CarromAnimations::Instance()) anims->PlayVictoryAnimation(0);
    SetPopUp(true);
    // Both values arrive only after the pause, with the popup already active, so AfterVictoryAnim
    // must not read them earlier.
    s = std::move(str);
    c = count;
}

engine::Routine Coin::AfterVictoryAnim() {
    if (appreciationtext) appreciationtext->SetText(s);
    for (size_t i = 0; i < starimages.size(); ++i) {
        if (static_cast<int>(i) >= c) continue; // stays hidden by its template colour
        // The wait comes before each lit star, so two stars take one second and the third slot
        // adds no delay.
        co_await engine::WaitForSeconds{0.5f};
        if (popUpAudio && SoundEffectsOn()) popUpAudio->Play();
        if (starimages[i]) starimages[i]->SetColor(color);
    }
    if (HomeSceneScript* hub = HomeSceneScript::Instance()) {
        hub->CounterRateUs += 1;
        spdlog::info("Rate us counter = {}", hub->CounterRateUs);
        // The counter restarts at every third result, even when the app is already rated and no
        // request follows.
        if (hub->CounterRateUs == 3) {
            hub->CounterRateUs = 0;
            if (!engine::Prefs::HasKey("AppRated")) {
                // A further pause that grows with the result: three stars wait 1.5 seconds, one
                // star 0.5.
                co_await engine::WaitForSeconds{static_cast<float>(c) * 0.5f};
                SetButtonInteraction(true);
                StartRoutine(InAppReview::RequestInAppReview());
                co_return;
            }
        }
    }
    SetButtonInteraction(true);
}

void Coin::SetPopUp(bool flag) {
    if (PopUp) PopUp->SetActive(flag);
}

void Coin::SetButtonInteraction(bool state) {
    for (auto* b : {replayButton.get(), videoButton.get(), nextButton.get()})
        if (b) b->SetInteractable(state);
}

void Coin::PlayAgain() {
    spdlog::info("Level Restarted {}", LevelName());
    InitFlurry::LogFlurry("Level Restarted", "Action", LevelName());
    SetPopUp(false);
    if (CarromAnimations* anims = CarromAnimations::Instance()) anims->SetCanvasTrue();
    ReloadBoard();
}

void Coin::NextLevel() {
    if (HomeSceneScript* hub = HomeSceneScript::Instance()) {
        hub->CounterAds += 1;
        // The counter runs 1, 2, 3, and the third press shows the ad and resets it. Without a hub
        // no ad is shown.
        if (hub->CounterAds > 2) {
            hub->CounterAds = 0;
            AdMobHandler::ShowInterstitialAd();
        }
    }
    SetPopUp(false);
    levelNumber += 1;
    // After the last level play goes back to 1; this must happen before the new number is logged
    // and the board reloads.
    if (levelNumber > noOfLevel) levelNumber = 1;
    spdlog::info("Next level = {}", levelNumber);
    InitFlurry::LogFlurry("Level Started", "Action", std::to_string(levelNumber));
    if (CarromAnimations* anims = CarromAnimations::Instance()) anims->SetCanvasTrue();
    ReloadBoard();
}

void Coin::showRewardad() {
    InitFlurry::LogFlurry("Reward ad used on Level", "Action", LevelName());
    // No stars are granted here; that is left to BackFromRewardAd.
    AdMobHandler::ShowRewardBasedVideoAd();
}

void Coin::LoadScene(int i) {
    if (HomeSceneScript* hub = HomeSceneScript::Instance()) hub->LoadScene(i);
    else engine::SceneManager::LoadScene(i);
}

void Coin::BackFromRewardAd() {
    spdlog::info("is it coming here   ");
    spdlog::info("{}   color.a", 1);
    spdlog::info("{}    StarAds.Length", StarAds.size());
    if (!StarAds.empty() && StarAds.front()) {
        engine::Color lit = StarAds.front()->color().WithAlpha(1);
        for (size_t i = 0; i < StarAds.size() && i < 3; ++i)
            if (StarAds[i]) StarAds[i]->SetColor(lit);
    }
    spdlog::info("#");
    if (HomeSceneScript* hub = HomeSceneScript::Instance(); hub && !playtest) {
        // Must be read before SetScore, or it would already be 3 and no stars would be added. From
        // a best of 1 with 1 counted, CountStars gets 2.
        int t = std::max(hub->ScoreOf(LevelName()), hub->CountedStars(LevelName()));
        if (t < 3) hub->CountStars(3 - t);
        hub->SetScore(LevelName(), 3);
    }
    spdlog::info("0");
    // The words follow the stars shown.
    if (engine::GameObject* praise = FindPath("PopUp/Background/Praise"))
        if (auto* text = praise->GetComponent<engine::Text>()) text->SetText("Awesome");
    ShowAdsButton::SpreadPopupButtons();
    if (engine::GameObject* video = FindPath("RewardAd1")) video->SetActive(false);
}

void Coin::OnCollisionEnter2D(const engine::Collision2D& col) {
    if (!col.gameObject) return;
    auto* other = col.gameObject->GetComponent<GameManager>();
    spdlog::info("{} : obj.Name", col.gameObject->name());
    // The knock's loudness comes from the striker's vol, not the coin's own; a striker without a
    // GameManager gives 0.
    if (col.gameObject->CompareTag("Striker")) PlayAudio(other ? other->vol : 0.f);
}

} // namespace Carrom
