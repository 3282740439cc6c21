/*
 * Tints the object's picture once at start, using the UI image when there is one and otherwise the
 * sprite renderer.
 */
#include "game/classic/starVisible.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Image.h"

ENGINE_REGISTER_COMPONENT(starVisible);

void starVisible::Start() {
    const engine::Color c = engine::Color::FromBytes(255, 255, 225, 100);
    if (auto* img = GetComponent<engine::Image>()) img->SetColor(c);
    else if (auto* sr = GetComponent<engine::SpriteRenderer>()) sr->SetColor(c);
}
