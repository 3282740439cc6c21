// Keeps the home screen's more-apps row in the open band between the title and the home board:
// its bottom edge `gap` canvas units above the board's top edge, on every screen shape (the bottom
// band belongs to the settings, classic-match and shop buttons).
#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace Carrom {

class MoreAppsPlacement : public engine::Component {
public:
    /// The world object the row sits above (its sprite's top edge).
    engine::Ref<engine::GameObject> board;
    float gap = 36;

    void Read(engine::PropertyReader& r) override;
    /// After Update, when the board objects' start has sized the camera for this screen.
    void LateUpdate() override;
};

} // namespace Carrom
