/*
 * Loads the game's sounds from data, keeps one player alive across scenes and plays through two
 * sources. Effects go to the source named in data, after the stored "SfxPref" is checked; music
 * goes to the first audio source on the object, and no preference is read here for it. The first
 * Awake claims the shared instance that other components reach through Instance().
 */
#include "game/audio/SFXManager.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/PropertyReader.h"
#include "engine/storage/Prefs.h"

namespace Carrom {

ENGINE_REGISTER_COMPONENT_AS(Carrom::SFXManager, SFXManager, "SFXManager");

void SFXManager::Read(engine::PropertyReader& r) {
    r.Ref("audioSource", audioSource);
    auto clip = [&](const char* name, std::shared_ptr<engine::AudioClip>& out) {
        std::string path = r.String(name);
        if (!path.empty()) out = engine::AudioClip::Load(path);
    };
    clip("homeButtonClip", homeButtonClip);
    clip("playButtonClip", playButtonClip);
    clip("shopClip", shopClip);
    clip("impactClip", impactClip);
    clip("settingsClip", settingsClip);
    clip("barCollideClip", barCollideClip);
    clip("foulClip", foulClip);
    clip("victoryClip", victoryClip);
    clip("PellmarClip", PellmarClip);
    clip("CarromClip", CarromClip);
}

void SFXManager::Awake() {
    // A second player destroys its whole object, so the first one stays in charge and its music is
    // not interrupted.
    if (instance && instance.get() != this) {
        engine::Destroy(&gameObject());
        return;
    }
    instance = this;
    engine::DontDestroyOnLoad(&gameObject());
}

void SFXManager::OnDestroy() {
    // A destroyed duplicate must not clear the reference to the surviving player.
    if (instance.get() == this) instance.reset();
}

engine::AudioSource* SFXManager::MusicSource() const { return GetComponent<engine::AudioSource>(); }

void SFXManager::PlaySound(const std::string& source) {
    if (engine::Prefs::HasKey("SfxPref") && engine::Prefs::GetString("SfxPref") == "Off") return;
    engine::AudioSource* fx = audioSource.get();
    if (!fx) return;
    // Stop comes before the name is matched, so an unknown name or an unloaded clip still cuts the
    // current effect.
    fx->Stop();
    std::shared_ptr<engine::AudioClip> c;
    if (source == "HomeButton") c = homeButtonClip;
    else if (source == "PlayButton") c = playButtonClip;
    else if (source == "ShopButton") c = shopClip;
    else if (source == "Settings") c = settingsClip;
    else if (source == "Impact") c = impactClip;
    else if (source == "striker side impact option_new") c = barCollideClip;
    else if (source == "Foul") c = foulClip;
    else if (source == "Victory") c = victoryClip;
    if (c) fx->PlayOneShot(c);
}

void SFXManager::StopSound() {
    if (audioSource) audioSource->Stop();
}

void SFXManager::ChangeBgMusic(const std::string& musicClip) {
    engine::AudioSource* music = MusicSource();
    if (!music) return;
    // An unknown name or a missing clip leaves the current clip in place, and Play then runs on
    // that one.
    if (musicClip == "PellmarClip" && PellmarClip) music->clip = PellmarClip;
    else if (musicClip == "CarromClip" && CarromClip) music->clip = CarromClip;
    music->Play();
}

} // namespace Carrom
