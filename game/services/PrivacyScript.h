// Decides at home-scene start whether the privacy popup is needed: it is until the player has
// accepted the terms once (the consent "AdvetisementStatus" is stored), and its accept button
// stays disabled until the agree box is ticked.
#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Button;
}

namespace Carrom {

class PrivacyScript : public engine::Component {
public:
    engine::Ref<engine::GameObject> PrivacyPopup;
    engine::Ref<engine::Button> PrivacyAcceptButton;

    void Read(engine::PropertyReader& r) override;
    void Start() override;
};

} // namespace Carrom
