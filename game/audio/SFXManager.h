// The app's one sound player: named effects on an effects source, and the background music on
// the first audio source of its object ("AudioManager"). Lives for the whole run.
#pragma once
#include <memory>
#include <string>

#include "engine/core/Component.h"

namespace engine {
class AudioClip;
class AudioSource;
} // namespace engine

namespace Carrom {

class SFXManager : public engine::Component {
public:
    static SFXManager* Instance() { return instance.get(); }

    engine::Ref<engine::AudioSource> audioSource; // effects
    std::shared_ptr<engine::AudioClip> homeButtonClip, playButtonClip, shopClip, impactClip, settingsClip,
        barCollideClip, foulClip, victoryClip;
    std::shared_ptr<engine::AudioClip> PellmarClip, CarromClip;

    void Read(engine::PropertyReader& r) override;
    void Awake() override;
    void OnDestroy() override;

    /// Plays a named effect once (cutting the effect playing), unless effects are switched off.
    void PlaySound(const std::string& source);
    void StopSound();
    /// "PellmarClip" or "CarromClip"; (re)starts the music source.
    void ChangeBgMusic(const std::string& musicClip);
    /// The music source: the first audio source on this object.
    engine::AudioSource* MusicSource() const;

private:
    static inline engine::Ref<SFXManager> instance;
};

} // namespace Carrom
