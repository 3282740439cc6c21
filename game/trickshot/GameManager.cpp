#include "game/trickshot/GameManager.h"

#include <algorithm>

#include "engine/audio/AudioSource.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/storage/Prefs.h"
#include "game/hub/HomeSceneScript.h"

namespace Carrom {

void GameManager::Start() {
    if (HomeSceneScript* hub = HomeSceneScript::Instance()) {
        hub->GetSceneNumber();
        hub->CheckActiveScene();
        hub->SetCameraOrthographicSize();
    }
    // Every object of a fresh level passes here before the first frame a shot can be made.
    striker = false;
    audioSource = GetComponent<engine::AudioSource>();
    if (audioSource) clip = audioSource->clip;
    Init();
}

void GameManager::PlayAudio(float volume) {
    if (engine::Prefs::HasKey("SfxPref") && engine::Prefs::GetString("SfxPref") == "Off") return;
    if (!audioSource) return;
    audioSource->SetVolume(std::clamp(volume, 0.4f, 1.f));
    // A one-shot, so a knock still ringing on this source is not cut off.
    if (clip) audioSource->PlayOneShot(clip);
}

bool GameManager::CheckRigidBodySlowingDown(const engine::Rigidbody2D& body) const {
    float speed2 = body.velocity().sqrMagnitude();
    return speed2 <= slowingDownSpeed * slowingDownSpeed;
}

} // namespace Carrom
