/*
 * Runs a star-rating popup that is driven by two named UI actions. A star tap records the rating,
 * repaints the row and unlocks the rate button; the closing action hides the popup and, if the
 * player agreed to rate, uses the recorded rating to choose between the store page and a mail. The
 * tap therefore has to come before the closing action for the rating to count.
 */
#include "game/services/RateUs.h"

#include <spdlog/spdlog.h>

#include "engine/app/Config.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/PropertyReader.h"
#include "engine/platform/Application.h"
#include "engine/render/SpriteCache.h"
#include "engine/storage/Prefs.h"
#include "engine/ui/Actions.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"

namespace Carrom {

ENGINE_REGISTER_COMPONENT_AS(Carrom::RateUs, RateUs, "RateUs");

namespace {
const bool registered = [] {
    using engine::ui::Actions;
    Actions::Register<RateUs>("RateUs", "onStarTap", [](RateUs& r, const engine::ActionArg& a) {
        // An argument that is not an int is dropped, so the rating and the stars stay as they
        // were.
        if (const int* n = std::get_if<int>(&a)) r.onStarTap(*n);
    });
    Actions::Register<RateUs>("RateUs", "rateUsOrNot", [](RateUs& r, const engine::ActionArg& a) {
        // A missing or non-bool argument counts as false, which only closes the popup.
        const bool* b = std::get_if<bool>(&a);
        r.rateUsOrNot(b && *b);
    });
    return true;
}();

constexpr engine::Color kGrey{0.5f, 0.5f, 0.5f, 1};
} // namespace

void RateUs::Read(engine::PropertyReader& r) {
    r.Ref("rateUsPopUp", rateUsPopUp);
    auto sprite = [&](const char* name, engine::Sprite& out) {
        std::string path = r.String(name);
        if (!path.empty()) out = engine::SpriteCache::Load(path);
    };
    sprite("blankStar", blankStar);
    sprite("fillStar", fillStar);
    r.RefList("allStar", allStar);
    r.Ref("RateButton", RateButton);
    r.Ref("NotNowButton", NotNowButton, true);
}

void RateUs::Awake() { instance = this; }

void RateUs::Start() {
    isRated = false;
    if (RateButton) RateButton->SetInteractable(false);
    for (auto& star : allStar) {
        if (!star) continue;
        star->SetSprite(blankStar);
        star->SetColor(kGrey);
    }
}

void RateUs::onStarTap(int number) {
    starCount = number;
    if (RateButton) RateButton->SetInteractable(true);
    isRated = true;
    for (size_t i = 0; i < allStar.size(); ++i) {
        if (!allStar[i]) continue;
        // The index starts at 0 and the rating at 1, so a tap on 3 lights indexes 0, 1 and 2.
        bool lit = static_cast<int>(i) < number;
        allStar[i]->SetSprite(lit ? fillStar : blankStar);
        allStar[i]->SetColor(lit ? engine::Color::White() : kGrey);
    }
}

std::string RateUs::FeedbackMailUrl() {
    // Concatenated as written: mail apps take the spaces as they are.
    return "mailto:" + engine::Config::GetString("links.supportMail") + "?subject=" +
           "Feedback for Pellmar App Google Play" + "&body=" + "Hello, Here's my feedback for Pellmar App Version " +
           engine::Application::Version() + " : ";
}

void RateUs::rateUsOrNot(bool isRate) {
    if (rateUsPopUp) rateUsPopUp->SetActive(false);
    if (!isRate) return;
    engine::Prefs::SetString("AppRated", "true");
    // Ratings 3, 4 and 5 open the store; 1, 2 and an untouched 0 open the mail.
    if (starCount > 2) {
        engine::Prefs::Save();
        engine::Application::OpenURL("market://details?id=" + engine::Application::Identifier());
    } else {
        engine::Application::OpenURL(FeedbackMailUrl());
    }
}

} // namespace Carrom
