// One item of a shop list (a striker or a board theme): shows whether it is owned and equipped,
// and a tap opens the item's dialog, which offers it for its price, says it cannot be bought, or
// offers to equip it. Ownership is stored as key + picture name = picture name.
//
// The item template: the item root has the equipped marker (child 0), the picture (child 1, an
// Image) and the action panel (child 2), which carries the button, this behaviour and the
// children "StarImage", "StarsText" and the action label (child 2).
#pragma once
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/render/Sprite.h"

namespace engine {
class Button;
class GameObject;
class Prefab;
} // namespace engine

namespace Carrom {

class ShopDialog;

class ShopItemButton : public engine::Component {
public:
    engine::Sprite btnSprite;
    /// The action panel: its image is tinted when owned; children star icon, price, label.
    engine::Ref<engine::GameObject> components;
    std::shared_ptr<const engine::Prefab> dialogTemplate;
    bool free = false;
    bool Free() const { return free; }
    void SetFree(bool f) { free = f; }

    /// The picture's name, the item's identity.
    std::string SpriteId() const;
    /// The owned marker is stored.
    bool Bought() const;
    /// The stored equipped name is this item's.
    bool Equipped() const;
    /// Shows the owned / equipped state: icon and price hidden, tinted panel, "EQUIP" or "EQUIPPED".
    void CheckItem();
    /// Opens the item's dialog (one dialog at a time across the shop).
    void SelectItem();
    /// Analytics event and owned marker.
    void ItemBought(const std::string& spriteName);

    /// The dialog open in the shop now, if any.
    static ShopDialog* OpenDialog();

    void Read(engine::PropertyReader& r) override;
    void Start() override;

    /// "STRIKER_SPRITE" or "BOARD_SPRITE".
    virtual const char* Key() const = 0;

protected:
    virtual const char* BoughtEvent() const = 0;
    /// Text of the price label that decides the dialog (the item's own price when unowned).
    virtual std::string PriceText() const = 0;
    virtual void OnFreeStart() = 0;
    engine::Ref<engine::Button> itemButton_;
    engine::Ref<ShopDialog> dialog_;
    engine::GameObject* StarImage() const;
    engine::GameObject* StarsText() const;

private:
    static inline engine::Ref<ShopDialog> openDialog_;
};

} // namespace Carrom
