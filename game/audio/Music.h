// A small clip player for scene objects: plays one of its configured clips on its own source.
// It counts as a sound effect, so "SfxPref" = "Off" silences it (the music switch does not).
#pragma once
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class AudioClip;
class AudioSource;
} // namespace engine

namespace Carrom {

class Music : public engine::Component {
public:
    std::vector<std::shared_ptr<engine::AudioClip>> clips;
    engine::Ref<engine::AudioSource> audioSource;

    void Read(engine::PropertyReader& r) override;
    void Start() override;
    /// Plays clips[i]; an index out of range is logged and plays nothing.
    void PlayMusic(int i);
};

} // namespace Carrom
