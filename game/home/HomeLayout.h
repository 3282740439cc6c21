// Fits the home screen's world layout to the screen's shape: the title sits below the top edge
// on squat screens and no higher than its authored place on normal and tall ones.
#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace Carrom {

class HomeLayout : public engine::Component {
public:
    engine::Ref<engine::GameObject> title;
    /// World units from the top edge of the view to the title's centre.
    float topMargin = 2.9f;
    /// The title's highest centre (world y).
    float maxTitleY = 8.6f;

    void Read(engine::PropertyReader& r) override;
    /// After Update, when the board objects' start has sized the camera for this screen.
    void LateUpdate() override;
};

} // namespace Carrom
