#include "game/shop/HowToPlay.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/PropertyReader.h"
#include "engine/input/Input.h"
#include "engine/ui/Actions.h"
#include "game/audio/SFXManager.h"
#include "game/shop/TabbedScroll.h"

namespace Carrom {

ENGINE_REGISTER_COMPONENT_AS(Carrom::HowToPlay, HowToPlay, "HowToPlay");

namespace {
const bool registered = [] {
    using engine::ui::Actions;
    using Fn = std::function<void(HowToPlay&, const engine::ActionArg&)>;
    Actions::Register<HowToPlay>("HowToPlay", "Open", Fn([](HowToPlay& h, const engine::ActionArg&) { h.Open(); }));
    Actions::Register<HowToPlay>("HowToPlay", "Close", Fn([](HowToPlay& h, const engine::ActionArg&) { h.Close(); }));
    return true;
}();
} // namespace

void HowToPlay::Read(engine::PropertyReader& r) {
    r.Ref("panel", panel);
    r.Ref("pages", pages, true);
}

bool HowToPlay::isOpen() const { return panel && panel->activeSelf(); }

void HowToPlay::Open() {
    if (!panel) return;
    panel->SetActive(true);
    // The paged view lays itself out when it first starts; later openings start on page one.
    if (pages && pages->pageCount() > 0) {
        pages->SetPage(0);
        pages->SetPageSelection(0);
    }
}

void HowToPlay::Close() {
    if (panel) panel->SetActive(false);
    if (auto* sfx = SFXManager::Instance()) sfx->PlaySound("HomeButton");
}

void HowToPlay::Update() {
    // The back key closes the guide first; on the home screen it does nothing else.
    if (isOpen() && engine::Input::backKeyDown()) Close();
}

} // namespace Carrom
