/*
 * Counts every trigger entry by an object tagged Striker in the one hoopCount all hoops share,
 * then swaps this hoop's picture if passedSprite is set; re-entering the same hoop counts again.
 */
#include "game/trickshot/Hoop.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/PropertyReader.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/SpriteRenderer.h"

namespace Carrom {

ENGINE_REGISTER_COMPONENT_AS(Carrom::Hoop, Hoop, "Hoop");

void Hoop::Read(engine::PropertyReader& r) { passedSprite = r.String("passedSprite"); }

void Hoop::OnTriggerEnter2D(engine::Collider2D& other) {
    if (!other.gameObject().CompareTag("Striker")) return;
    hoopCount += 1;
    if (!passedSprite.empty())
        if (auto* sr = GetComponentInChildren<engine::SpriteRenderer>()) sr->SetSprite(passedSprite);
}

} // namespace Carrom
