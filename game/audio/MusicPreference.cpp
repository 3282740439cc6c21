/*
 * Starts the music once the sound player on the same object has claimed the shared instance, and
 * leaves music that is already playing untouched.
 */
#include "game/audio/MusicPreference.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/storage/Prefs.h"
#include "game/audio/SFXManager.h"

namespace Carrom {

ENGINE_REGISTER_COMPONENT_AS(Carrom::MusicPreference, MusicPreference, "MusicPreference");

void MusicPreference::Awake() {
    SFXManager* sfx = GetComponent<SFXManager>();
    // SFXManager's Awake must have run first: until it sets the instance, this returns without
    // starting anything.
    if (!sfx || SFXManager::Instance() != sfx) return;
    engine::AudioSource* music = sfx->MusicSource();
    if (!music || music->isPlaying()) return;
    if (engine::Prefs::GetString("MusicPref") == "Off") {
        music->SetMute(true);
        return;
    }
    music->SetMute(false);
    music->Play();
}

} // namespace Carrom
