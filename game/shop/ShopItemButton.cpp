/*
 * Gives a shop item its look and its tap behaviour. Preferences hold the lasting state: the entry
 * Key() names the equipped item, and the entry Key() plus a name marks that item as bought. Start
 * takes the item's identity from its picture and paints the panel. A tap turns ownership, price
 * and stars into an offer and opens a dialog, which calls ItemBought once a choice is confirmed.
 */
#include "game/shop/ShopItemButton.h"

#include <spdlog/spdlog.h>

#include "engine/audio/AudioSource.h"
#include "engine/core/Prefab.h"
#include "engine/core/PropertyReader.h"
#include "engine/storage/Prefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/hub/HomeSceneScript.h"
#include "game/services/InitFlurry.h"
#include "game/shop/ShopDialog.h"
#include "game/shop/ShopPrice.h"

namespace Carrom {

namespace {
constexpr engine::Color kOwnedTint{1, 1, 0, 1};

engine::GameObject* ChildAt(engine::GameObject* g, int i) {
    if (!g) return nullptr;
    engine::Transform* t = g->transform().GetChild(i);
    return t ? &t->gameObject() : nullptr;
}

void Show(engine::GameObject* g, bool on) {
    if (g) g->SetActive(on);
}
} // namespace

ShopDialog* ShopItemButton::OpenDialog() { return openDialog_.get(); }

void ShopItemButton::Read(engine::PropertyReader& r) {
    r.Ref("components", components, true);
    std::string path = r.String("dialogTemplate");
    if (!path.empty()) {
        dialogTemplate = engine::Prefab::Load(path);
        if (!dialogTemplate) r.Error("dialogTemplate", "no dialog template at '" + path + "'");
    }
}

std::string ShopItemButton::SpriteId() const { return SpriteName(btnSprite); }

// For a key "K" and a picture "red", the entry "Kred" must hold "red". An empty name is ruled out
// first, as it would match an empty entry.
bool ShopItemButton::Bought() const {
    const std::string name = SpriteId();
    return !name.empty() && engine::Prefs::GetString(Key() + name) == name;
}

bool ShopItemButton::Equipped() const {
    const std::string name = SpriteId();
    return !name.empty() && engine::Prefs::GetString(Key()) == name;
}

engine::GameObject* ShopItemButton::StarImage() const {
    engine::Transform* t = components ? components->transform().Find("StarImage") : nullptr;
    return t ? &t->gameObject() : nullptr;
}

engine::GameObject* ShopItemButton::StarsText() const {
    engine::Transform* t = components ? components->transform().Find("StarsText") : nullptr;
    return t ? &t->gameObject() : nullptr;
}

void ShopItemButton::Start() {
    itemButton_ = GetComponent<engine::Button>();
    engine::GameObject* item = gameObject().parentObject();
    engine::GameObject* picture = ChildAt(item, 1);
    // The picture must be set on the item before this runs, because ownership and equipping both
    // depend on the sprite's name.
    if (auto* img = picture ? picture->GetComponent<engine::Image>() : nullptr) btnSprite = img->sprite();
    else spdlog::error("shop item '{}': no picture at child 1 of the item", item ? item->name() : gameObject().name());
    if (!components) components = &gameObject();
    if (free) OnFreeStart();
    if (itemButton_) itemButton_->onClick.AddListener([this] { SelectItem(); });
    CheckItem();
}

// Only adds the owned and equipped looks; an item that is neither is left as the template or the
// list marking drew it.
void ShopItemButton::CheckItem() {
    if (!components) return;
    engine::GameObject* label = ChildAt(components.get(), 2);
    auto* panelImage = components->GetComponent<engine::Image>();
    auto* labelText = label ? label->GetComponent<engine::Text>() : nullptr;
    if (Bought() || free) {
        Show(ChildAt(components.get(), 0), false);
        Show(ChildAt(components.get(), 1), false);
        Show(label, true);
        if (panelImage) panelImage->SetColor(kOwnedTint);
        if (labelText) labelText->SetText("EQUIP");
    }
    // Checked last so that "EQUIPPED" replaces the "EQUIP" written just above for an owned item.
    if (Equipped()) {
        if (panelImage) panelImage->SetColor(kOwnedTint);
        if (labelText) labelText->SetText("EQUIPPED");
    }
}

void ShopItemButton::SelectItem() {
    // One dialog at a time: a second tap (even in the same frame) waits for the first to close.
    if (openDialog_ && !openDialog_->closed()) return;
    std::string sfx = engine::Prefs::GetString("SfxPref");
    // Plays when the setting is missing or exactly "On"; any other stored value is silent.
    if (!engine::Prefs::HasKey("SfxPref") || sfx == "On")
        if (auto* src = GetComponent<engine::AudioSource>()) src->Play();

    const bool owned = Bought();
    const std::string price = owned ? std::string{} : PriceText();
    HomeSceneScript* hub = HomeSceneScript::Instance();
    // Without a hub the offer is decided as if the player had 0 stars, and an owned item passes an
    // empty price.
    ShopOffer offer = DecideOffer(owned, price, hub ? hub->starsCount : 0);

    if (!dialogTemplate) {
        spdlog::error("shop item '{}': no dialog template", gameObject().name());
        return;
    }
    engine::GameObject* g = engine::Instantiate(*dialogTemplate);
    ShopDialog* dialog = g ? g->GetComponent<ShopDialog>() : nullptr;
    if (!dialog) {
        spdlog::error("shop item '{}': the dialog template has no shop dialog", gameObject().name());
        // The new object is of no use without its dialog component, so it is removed instead of
        // staying in the scene.
        if (g) engine::Destroy(g);
        return;
    }
    dialog_ = dialog;
    openDialog_ = dialog;
    dialog->Setup(this, offer.count, offer.buy, offer.textNo, SpriteId());
}

void ShopItemButton::ItemBought(const std::string& spriteName) {
    InitFlurry::LogFlurry(BoughtEvent(), "Action", gameObject().name());
    // The value repeats the name because Bought compares the two.
    engine::Prefs::SetString(Key() + spriteName, spriteName);
}

} // namespace Carrom
