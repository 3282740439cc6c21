// The settings panel: opens and closes with its animator, and switches sound effects and music
// on and off. Both choices are stored ("SfxPref", "MusicPref": "On" or "Off", missing = on).
#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/render/Sprite.h"

namespace engine {
class Animator;
class Image;
} // namespace engine

namespace Carrom {

class SettingsButtonManager : public engine::Component {
public:
    engine::Ref<engine::Animator> SettingsAnimator;
    engine::Ref<engine::Image> SfxImage;
    engine::Ref<engine::Image> MusicImage;
    engine::Sprite SfxOn, SfxOff, MusicOn, MusicOff;
    /// The panel is open: the next settings click closes it.
    bool close = false;

    void Read(engine::PropertyReader& r) override;
    /// Shows the stored choices on the two switches.
    void Awake() override;
    void Start() override;

    void SettingsClicked();
    void SfxClicked();
    void MusicClicked();

private:
    static bool Shows(const engine::Image* image, const engine::Sprite& sprite);
};

} // namespace Carrom
