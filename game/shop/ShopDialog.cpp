/*
 * Carries one shop choice from question to result. Setup has to run right after the dialog is
 * created: it places the dialog, picks the message and wires the buttons. Ok and Cancel share one
 * done flag, so whichever comes first decides and the other does nothing. Subclasses supply the
 * question and the list updates.
 */
#include "game/shop/ShopDialog.h"

#include <spdlog/spdlog.h>

#include "engine/core/GameObject.h"
#include "engine/core/PropertyReader.h"
#include "engine/storage/Prefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/audio/SFXManager.h"
#include "game/hub/HomeSceneScript.h"
#include "game/hub/StoredKeyConstants.h"
#include "game/shop/ShopItemButton.h"

namespace Carrom {

void ShopDialog::Read(engine::PropertyReader& r) {
    r.RefList("shopTexts", shopTexts);
    r.Ref("okButton", okButton, true);
    r.Ref("cancelButton", cancelButton, true);
}

void ShopDialog::Start() {
    // The rectangle is found in Setup, so without that call nothing happens here.
    if (rect) {
        rect->SetOffsetMin({0, 0});
        rect->SetOffsetMax({0, 0});
    }
}

void ShopDialog::Setup(ShopItemButton* item, int c, bool flag, int textNo, const std::string& spriteName) {
    if (shopTexts.size() != 3) spdlog::error("shop dialog: {} messages instead of 3", shopTexts.size());
    // Forces three slots so that indexing with textNo_ stays in range; added slots are null and
    // are skipped.
    shopTexts.resize(3);
    rect = GetComponent<engine::RectTransform>();
    if (engine::GameObject* canvas = engine::GameObject::Find("MainCanvas")) gameObject().transform().SetParent(&canvas->transform(), false);
    else spdlog::error("shop dialog: no object named MainCanvas to show it on");
    if (rect) rect->SetAnchoredPosition({0, 0});
    gameObject().transform().SetLocalScale({1, 1, 0});
    buy = flag;
    // A number outside 0 to 2 falls back to 1, the message without a purchase, so 3 and -1 both
    // give 1.
    textNo_ = textNo < 0 || textNo > 2 ? 1 : textNo;
    for (size_t i = 0; i < shopTexts.size(); ++i)
        if (shopTexts[i]) shopTexts[i]->SetActive(static_cast<int>(i) == textNo_);
    // A price arrives as a negative change, so -50 is shown as 50.
    if (textNo_ == 0 && shopTexts[0])
        if (auto* t = shopTexts[0]->GetComponentInChildren<engine::Text>(true)) t->SetText(Question() + std::to_string(-c));
    spriteName_ = spriteName;
    count = c;
    item_ = item;
    if (okButton) okButton->onClick.AddListener([this] { Ok(); });
    if (cancelButton) {
        cancelButton->onClick.AddListener([this] { Cancel(); });
        // Nothing to confirm when the item cannot be had: one centred button closes.
        cancelButton->gameObject().SetActive(textNo_ != 1);
        if (textNo_ == 1 && okButton)
            if (auto* ok = okButton->GetComponent<engine::RectTransform>()) ok->SetAnchoredPosition({0, ok->anchoredPosition().y});
    }
}

void ShopDialog::Ok() {
    if (done_) return;
    done_ = true;
    ShopItemButton* item = item_.get();
    if (buy && item) {
        // Checked again now: the stars or the ownership may have changed since the dialog opened.
        HomeSceneScript* hub = HomeSceneScript::Instance();
        const bool owned = item->Bought() || item->free;
        // An owned item is equipped for nothing. Otherwise a change of -50 needs at least 50
        // stars: 40 is turned down, exactly 50 passes.
        int change = owned ? 0 : count;
        const int stars = engine::Prefs::GetInt(StoredKeyConstants::TOTAL_STARS);
        if (change > 0) {
            spdlog::error("shop: a purchase may not add stars; refused");
        } else if (change < 0 && (!hub || stars < -change)) {
            spdlog::info("not enough stars...");
        } else {
            // The order matters: the equipped name is stored before the marking that reads it, and
            // ownership is recorded before the refresh that shows it.
            engine::Prefs::SetString(item->Key(), spriteName_);
            MarkEquipped();
            if (hub) hub->CountStars(change);
            item->ItemBought(spriteName_);
            RefreshList();
        }
    }
    if (auto* sfx = SFXManager::Instance()) sfx->PlaySound("ShopButton");
    DestroyDialog();
}

void ShopDialog::Cancel() {
    if (done_) return;
    done_ = true;
    if (auto* sfx = SFXManager::Instance()) sfx->PlaySound("ShopButton");
    DestroyDialog();
}

void ShopDialog::DestroyDialog() {
    // Hidden at once; the object itself goes at the end of the frame.
    gameObject().SetActive(false);
    engine::Destroy(&gameObject());
}

} // namespace Carrom
