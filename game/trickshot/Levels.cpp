/*
 * Turns one entry of the levels table into live objects. The base start sequence calls Init, which
 * labels the panel and passes the key made from levelNumber to Load, so levelNumber has to be set
 * before the board starts. Load instantiates a template per element, then applies its name, scale,
 * position and rotation in that order, because later steps test the name. The panel and reset
 * button are placed last, whether or not the level was found.
 */
#include "game/trickshot/Levels.h"

#include <spdlog/spdlog.h>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Prefab.h"
#include "engine/core/PropertyReader.h"
#include "engine/data/Json.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/SpriteCache.h"
#include "engine/storage/Prefs.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/platform/Device.h"
#include "game/hub/BoardFit.h"
#include "game/hub/HomeSceneScript.h"
#include "game/hub/ScreenShape.h"
#include "game/hub/StoredKeyConstants.h"

namespace Carrom {

ENGINE_REGISTER_COMPONENT_AS(Carrom::Levels, Levels, "Levels");

namespace {
void MoveAnchored(engine::GameObject* g, engine::Vector2 p) {
    if (!g) return;
    if (auto* rt = g->GetComponent<engine::RectTransform>()) rt->SetAnchoredPosition(p);
}
} // namespace

void Levels::Read(engine::PropertyReader& r) {
    r.Ref("levelText", levelText);
    r.Ref("levelPanel", levelPanel);
    r.Ref("resetButton", resetButton);
}

void Levels::Init() {
    if (auto* hub = HomeSceneScript::Instance()) hub->SetCameraOrthographicSize();
    if (levelText) levelText->SetText("Level " + std::to_string(levelNumber));
    Load(LevelName());
}

void Levels::Load(const std::string& levelSelectName) {
    HomeSceneScript* hub = HomeSceneScript::Instance();
    static const engine::Json empty = engine::Json::object();
    const engine::Json& table = hub ? hub->Levels() : empty;
    // The shared level count is refreshed from the table on every load, so it follows the table's
    // size.
    noOfLevel = static_cast<int>(engine::MemberCount(table));
    scaleParent = engine::GameObject::Find("GameScaleParent");

    const bool squat = IsSquatScreen();
    const bool tall = IsTallScreen();

    const engine::Json* level = engine::Member(table, levelSelectName);
    // An unknown key gives a count of 0: the loop is skipped and no object is built, but the
    // layout steps below still run.
    size_t count = level ? engine::MemberCount(*level) : 0;
    std::string board = engine::Prefs::GetString(StoredKeyConstants::BOARD_SPRITE);
    for (size_t k = 0; k < count; ++k) {
        const engine::Json* e = engine::MemberAt(*level, k);
        // The first element is built from the Common template whatever name the table gives it;
        // its scale, pos and rot are still read from the table.
        std::string name = k == 0 ? "Common" : engine::ReadString(e ? engine::Member(*e, "Name") : nullptr);
        auto prefab = name.empty() ? nullptr : engine::Prefab::Load("Prefabs/" + name);
        if (!prefab) {
            // A content error of the table: say which level and element, build the rest.
            spdlog::error("{}: element {} names the template '{}', which is not under Prefabs/; skipped",
                          levelSelectName, k, name);
            continue;
        }
        engine::GameObject* copy = engine::Instantiate(*prefab);
        if (k == 0 && !board.empty()) {
            // The path relies on the (Clone) suffix the new copy carries, so this look-up must
            // come before SetName below removes it.
            if (engine::GameObject* art = engine::GameObject::Find("Common(Clone)/carromboard"))
                if (auto* sr = art->GetComponent<engine::SpriteRenderer>()) {
                    // A stored theme without a picture keeps the template's board rather than none.
                    engine::Sprite themed = engine::SpriteCache::Load("BoardSprites/" + board);
                    if (themed.valid()) sr->SetSprite(themed);
                    else spdlog::warn("board theme '{}' has no picture under BoardSprites/; the plain board is shown", board);
                }
        }
        // Gives the copy the template's plain name. The Target and Striker tests below compare
        // against it and would fail with the suffix still on.
        copy->SetName(prefab->name());
        copy->transform().SetLocalScale(engine::ReadVector3(e ? engine::Member(*e, "scale") : nullptr));
        // The first ten levels get an easier look at the target: its first two children are set to
        // 1.7 and 1.1 in x and y, in place of the template's own scales.
        if (levelNumber <= 10 && copy->name() == "Target") {
            if (auto* c0 = copy->transform().GetChild(0)) c0->SetLocalScale({1.7f, 1.7f, 1});
            if (auto* c1 = copy->transform().GetChild(1)) c1->SetLocalScale({1.1f, 1.1f, 1});
        }
        engine::Vector3 pos = engine::ReadVector3(e ? engine::Member(*e, "pos") : nullptr);
        float templateZ = copy->transform().position().z;
        // Table positions sit one unit below their place on the board: an element stored at (2, 3)
        // lands at (2, 4). Depth comes from the template, not from the table.
        copy->transform().SetPosition({pos.x, pos.y + 1, templateZ});
        // The striker ignores the table's rotation because its shot is applied as a force relative
        // to its own axes; a turned striker would shoot off the aimed direction.
        copy->transform().SetRotation(copy->name() == "Striker" ? 0.f : engine::ReadFloat(e ? engine::Member(*e, "rot") : nullptr));
    }
    // Squat screens show the board smaller through the camera (BoardFit), so the level plays the
    // same on every shape; the reset button sits in the controls row under the board.
    if (squat) MoveAnchored(levelPanel.get(), {0, -100});
    if (tall) MoveAnchored(levelPanel.get(), {0, -200});
    int w = engine::Device::ScreenWidth(), h = engine::Device::ScreenHeight();
    BoardFit::PlaceOnControlsRow(resetButton.get(), w, h);
}

} // namespace Carrom
