/*
 * Shows the privacy popup at scene start unless a stored consent key exists, and locks its accept
 * button while the popup waits.
 */
#include "game/services/PrivacyScript.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/PropertyReader.h"
#include "engine/storage/Prefs.h"
#include "engine/ui/Button.h"

namespace Carrom {

ENGINE_REGISTER_COMPONENT_AS(Carrom::PrivacyScript, PrivacyScript, "PrivacyScript");

void PrivacyScript::Read(engine::PropertyReader& r) {
    r.Ref("PrivacyPopup", PrivacyPopup);
    r.Ref("PrivacyAcceptButton", PrivacyAcceptButton);
}

void PrivacyScript::Start() {
    // Only the key's presence counts, so whatever value is stored under it hides the popup.
    if (engine::Prefs::HasKey("AdvetisementStatus")) {
        if (PrivacyPopup) PrivacyPopup->SetActive(false);
        return;
    }
    if (PrivacyPopup) PrivacyPopup->SetActive(true);
    if (PrivacyAcceptButton) PrivacyAcceptButton->SetInteractable(false);
}

} // namespace Carrom
