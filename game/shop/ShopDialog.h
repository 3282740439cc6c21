// The dialog a shop item opens: the purchase question [0], "cannot be bought" [1] or the offer to
// equip [2]. Ok acts once: it checks ownership and the star total again, then equips, spends,
// records ownership and refreshes the lists; Cancel only closes.
#pragma once
#include <vector>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Button;
class GameObject;
class RectTransform;
} // namespace engine

namespace Carrom {

class ShopItemButton;

class ShopDialog : public engine::Component {
public:
    /// The three messages, all hidden in the template.
    std::vector<engine::Ref<engine::GameObject>> shopTexts;
    bool buy = false;
    int count = 0;
    engine::Ref<engine::RectTransform> rect;
    /// The confirm and cancel buttons of the template, wired to Ok and Cancel.
    engine::Ref<engine::Button> okButton, cancelButton;
    /// The case shown, 0 to 2.
    int textNo() const { return textNo_; }

    void Setup(ShopItemButton* item, int count, bool flag, int textNo, const std::string& spriteName);
    void Ok();
    void Cancel();
    void DestroyDialog();

    void Read(engine::PropertyReader& r) override;
    void Start() override;

protected:
    /// "Do you want to buy this Striker for " and the like.
    virtual const char* Question() const = 0;
    /// Marks the equipped item of the item's list (the controller's marking step).
    virtual void MarkEquipped() = 0;
    /// Runs the item's state step on every item of the list.
    virtual void RefreshList() = 0;
    std::string spriteName_;
    engine::Ref<ShopItemButton> item_;

private:
    int textNo_ = 1;
    bool done_ = false;

public:
    /// Ok or Cancel ran: the dialog is closing.
    bool closed() const { return done_; }
};

} // namespace Carrom
