#include "game/trickshot/DestroyerWall.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/SceneManager.h"
#include "engine/physics/Collision2D.h"
#include "game/hub/HomeSceneScript.h"
#include "game/trickshot/Coin.h"
#include "game/trickshot/SceneSearch.h"
#include "game/trickshot/SoundEffects.h"

namespace Carrom {

ENGINE_REGISTER_COMPONENT_AS(Carrom::DestroyerWall, DestroyerWall, "DestroyerWall");

void DestroyerWall::OnCollisionEnter2D(const engine::Collision2D& col) {
    if (!IsStrikerOrCoin(col)) return;
    // The result popup and its routines live on the coin: a judged coin must stay.
    if (auto* c = col.gameObject->GetComponent<Coin>(); c && c->goal) return;
    engine::Destroy(col.gameObject);
    if (missPending_) return;
    missPending_ = true;
    PlaySoundEffect("Foul");
    Invoke("EndAttempt", kMissDelay, [] {
        // A coin set moving before the striker was lost still comes to rest and is judged.
        Coin* coin = FindObjectOfType<Coin>();
        if (coin && (coin->goal || GameManager::striker)) return;
        if (HomeSceneScript* hub = HomeSceneScript::Instance()) hub->LoadScene(2);
        else engine::SceneManager::LoadScene(2);
    });
}

} // namespace Carrom
