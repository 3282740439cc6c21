// The rate-us popup: the player taps one to five stars, then rates or waits. Three stars and
// more go to the store page, one or two to a feedback mail; rating stores "AppRated" = "true",
// which stops the result popup asking for a review again.
#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/render/Sprite.h"

namespace engine {
class Button;
class Image;
} // namespace engine

namespace Carrom {

class RateUs : public engine::Component {
public:
    static RateUs* Instance() { return instance.get(); }

    engine::Ref<engine::GameObject> rateUsPopUp;
    engine::Sprite blankStar, fillStar;
    /// The star images, first star first.
    std::vector<engine::Ref<engine::Image>> allStar;
    engine::Ref<engine::Button> RateButton, NotNowButton;
    /// The tapped rating, 1 to 5.
    int starCount = 0;
    bool isRated = false;

    void Read(engine::PropertyReader& r) override;
    void Awake() override;
    void Start() override;

    /// Star button: its position, 1 for the first.
    void onStarTap(int number);
    /// Rate (true) or not now (false).
    void rateUsOrNot(bool isRate);

    /// The feedback mail link for this version of the app.
    static std::string FeedbackMailUrl();

private:
    static inline engine::Ref<RateUs> instance;
};

} // namespace Carrom
