// The coin the player must bring to rest on the target. Once a shot has set it moving and it
// comes to rest, the ring under its centre decides the stars (inner 3, middle 2, outer 1); a
// result with stars is recorded and celebrated and opens the result popup, a miss reloads the
// board. The popup's buttons replay, go to the next level or watch a video for three stars.
#pragma once
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "game/trickshot/GameManager.h"

namespace engine {
class AudioSource;
class Button;
class Collider2D;
class Image;
class Rigidbody2D;
class Text;
struct Collision2D;
} // namespace engine

namespace Carrom {

class Coin : public GameManager {
public:
    engine::Ref<engine::Rigidbody2D> coinRigidBody;
    /// The popup's praise text.
    engine::Ref<engine::Text> appreciationtext;
    /// The popup's star images, in reveal order.
    std::vector<engine::Ref<engine::Image>> starimages;
    engine::Ref<engine::AudioSource> popUpAudio;
    /// The target's ring colliders, found at start.
    engine::Ref<engine::Collider2D> innerHit, middleHit, outerHit;
    /// Set once a result with stars is decided; nothing is judged after it.
    bool goal = false;
    /// The level's best (0..3) when the level started.
    int thisLevelScore = 0;
    /// The result popup: the coin's child "PopUp".
    engine::Ref<engine::GameObject> PopUp;
    /// The current coin's star images, for the rewarded-video callback that has no coin of the scene.
    static inline std::vector<engine::Ref<engine::Image>> StarAds;
    engine::Ref<engine::GameObject> RateUs;
    /// Stars to reveal and the praise to show.
    int c = 0;
    std::string s;
    /// A revealed star's colour: the first star image's colour at full opacity.
    engine::Color color;
    engine::Ref<engine::Button> replayButton, videoButton, nextButton;

    /// Analytics event for a new best on level n ("" above 50).
    static std::string StarsEventName(int n);

    void Read(engine::PropertyReader& r) override;
    void Init() override;
    void UpdateObject() override;
    void OnCollisionEnter2D(const engine::Collision2D& col) override;

    void GetTargetColliders();
    bool CheckCoinSlowingDown() const;
    void SetPopUp(bool flag);
    void SetButtonInteraction(bool state);

    // Popup buttons.
    void PlayAgain();
    void NextLevel();
    void showRewardad();
    void LoadScene(int i);
    /// The rewarded video granted its reward: the level becomes three stars. Uses only statics,
    /// the hub and look-ups by name, so it works on a coin that belongs to no scene.
    void BackFromRewardAd();

    engine::Routine SetPopUpValues(int count, std::string str);
    engine::Routine AfterVictoryAnim();
};

} // namespace Carrom
