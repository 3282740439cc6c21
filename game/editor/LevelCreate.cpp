/*
 * Runs the level editor: the author builds a board from palette objects, tries it in test mode,
 * saves it as a numbered level and exchanges the whole level table with a server. The table is
 * kept as JSON text in the preferences, and JSONParse turns it into levelArray. Entering test mode
 * takes a snapshot of the board and leaving it rebuilds the board from that, so a test shot leaves
 * no mark. A server request stays in its member until its Finish method runs, which also blocks a
 * second one of the same kind.
 */
#include "game/editor/LevelCreate.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include <spdlog/spdlog.h>

#include "engine/app/Config.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Prefab.h"
#include "engine/core/PropertyReader.h"
#include "engine/core/SceneManager.h"
#include "engine/net/Http.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/platform/Device.h"
#include "engine/render/Camera.h"
#include "engine/storage/Files.h"
#include "engine/storage/Prefs.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/GUI.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/editor/Hoop_LevelCreator.h"
#include "game/editor/LevelCreatorObject.h"
#include "game/editor/MoveStriker.h"
#include "game/editor/ObstacleBehaviourPanel.h"
#include "game/editor/Portal_LevelCreator.h"
#include "game/editor/Striker_LevelCreator.h"
#include "game/editor/Target_LevelCreator.h"
#include "game/editor/UploadName.h"
#include "game/hub/HomeSceneScript.h"
#include "game/services/Toast.h"
#include "game/trickshot/GameManager.h"
#include "game/trickshot/Hoop.h"
#include "game/trickshot/SceneSearch.h"

namespace Carrom {

ENGINE_REGISTER_COMPONENT_AS(Carrom::LevelCreate, LevelCreate, "LevelCreate");

namespace {

constexpr int kEditorScene = 5;
constexpr int kBoardScene = 2;
constexpr int kFieldChars = 25;
const char* kNameRule = "use 1 to 64 letters, digits, '-' or '_'";

bool Is2xx(long status) { return status >= 200 && status < 300; }

// The start of a server's answer, for a message: one line, printable, short.
std::string Excerpt(const std::string& body) {
    // Stops at 120 characters. Line breaks and bytes outside printable ASCII become spaces, so a
    // two-byte UTF-8 letter shows as two spaces.
    std::string out;
    for (char c : body) {
        if (out.size() >= 120) break;
        out += (c >= 32 && c < 127) ? c : ' ';
    }
    return out;
}

// A mirrored scale loses its sign, and x and y never go below kMinScale, so an entry with scale 0
// still gives an object with some size. A z of 0 or less becomes 1.
engine::Vector3 FlooredScale(engine::Vector3 s) {
    auto f = [](float v) { return std::max(LevelCreatorObject::kMinScale, std::abs(v)); };
    return {f(s.x), f(s.y), s.z > 0 ? s.z : 1.f};
}

// In edit mode the striker and the coin hold still: an object dragged across them must not
// shove them off the places the author gave them. Test mode lets physics move them again.
void HoldStill(engine::GameObject* g, bool hold) {
    if (!g) return;
    if (auto* rb = g->GetComponent<engine::Rigidbody2D>()) {
        rb->SetBodyType(hold ? engine::RigidbodyType2D::Kinematic : engine::RigidbodyType2D::Dynamic);
        rb->SetVelocity({0, 0});
        rb->SetAngularVelocity(0);
    }
}

// Unlike HoldStill this leaves the body type alone, so it can be used on the board and the target
// too.
void StopBody(engine::GameObject& g) {
    if (auto* rb = g.GetComponent<engine::Rigidbody2D>()) {
        rb->SetVelocity({0, 0});
        rb->SetAngularVelocity(0);
    }
}

} // namespace

// The order matters: index 0 is the board, 1 the striker, 2 the coin and 3 the target. Other
// methods use these numbers directly, and BoardEntries writes saved levels in this order.
const std::vector<std::string>& LevelCreate::FixedNames() {
    static const std::vector<std::string> names{"Common", "Striker", "Coin", "Target"};
    return names;
}

// One static object, so what it holds outlives a single LevelCreate, for instance across the scene
// load in Reset.
LevelCreate::TypedFields& LevelCreate::Typed() {
    static TypedFields t;
    return t;
}

void LevelCreate::Read(engine::PropertyReader& r) {
    r.Ref("BehaviourPanel", BehaviourPanel);
    r.Ref("LevelObject", LevelObject);
    r.Ref("Drag", Drag);
    r.Ref("LoadJsonPanel", LoadJsonPanel, true);
    r.Ref("UploadPanel", UploadPanel, true);
    r.Ref("EditControls", EditControls, true);
    r.Ref("TestControls", TestControls, true);
    r.Ref("Palette", palette_, true);
    r.Ref("levelText", levelText, true);
    r.Ref("input", input, true);
    r.Ref("startLevelSlot", startLevelSlot, true);
    r.Ref("endLevelSlot", endLevelSlot, true);
    r.Ref("levelNoSlot", levelNoSlot, true);
    r.Ref("jsonNameSlot", jsonNameSlot, true);
    r.Ref("userNameSlot", userNameSlot, true);
    if (const engine::Json* list = r.Raw("palette")) {
        if (!list->is_array()) {
            r.Error("palette", "expected an array of {\"name\", \"template\"}");
            return;
        }
        // A bad entry is reported by its index and skipped, so the rest of the palette still
        // loads. If two entries share a name, lookups find the first.
        for (size_t i = 0; i < list->size(); ++i) {
            const engine::Json& e = (*list)[i];
            std::string name = e.is_object() ? e.value("name", "") : "";
            std::string path = e.is_object() ? e.value("template", "") : "";
            auto prefab = path.empty() ? nullptr : engine::Prefab::Load(path);
            if (name.empty() || !prefab) {
                r.Error("palette[" + std::to_string(i) + "]", "needs a name and a template that loads");
                continue;
            }
            carromObjectsEntries.push_back({prefab, name});
        }
    }
}

void LevelCreate::Awake() {
    if (!lc) lc = this;
}

void LevelCreate::Start() {
    // Tried again here in case another instance still held lc when Awake ran.
    if (!lc) lc = this;
    HomeSceneScript* hub = HomeSceneScript::Instance();
    if (GameManager::playtest) {
        // Back from playing the saved levels: the board scene reads the shipped levels again.
        GameManager::playtest = false;
        if (hub) {
            auto shipped = engine::ParseObject(hub->LevelsText());
            // If the shipped text does not parse, the hub gets an empty table rather than keeping
            // the editor's levels.
            hub->Levels() = shipped ? std::move(*shipped) : engine::Json::object();
        }
    }
    if (hub) hub->SetCameraOrthographicSize();
    // Read once, after the hub has set the camera and before FitCamera changes it. Reading it
    // later would take the editor's own enlarged size as the base.
    baseOrthographicSize_ = engine::Camera::main() ? engine::Camera::main()->orthographicSize : 13.1f;
    FitCamera();
    levelArray = engine::Json::object();
    sLevelNo = 0;
    JSONParse();
    SetActiveDrag(false);
    ShowBottom(palette_.get());
    UpdateLevelText();
}

void LevelCreate::LateUpdate() {
    // Every board object's start sizes the camera for the game's board; the editor's bands need more.
    FitCamera();
}

void LevelCreate::FitCamera() {
    engine::Camera* cam = engine::Camera::main();
    if (!cam) return;
    const float w = static_cast<float>(engine::Device::ScreenWidth());
    const float h = static_cast<float>(engine::Device::ScreenHeight());
    if (w <= 0 || h <= 0) return;
    // The board (14 units with its frame, centred 1 unit below the origin) must fit between the
    // control bands at the top and bottom, and across the screen.
    float scale = 1;
    if (EditControls)
        if (auto* canvas = EditControls->GetComponentInParent<engine::Canvas>()) scale = canvas->scaleFactor();
    const float bands = 2 * 440.f * scale;
    // The floor of 40% keeps the divisor below positive on short screens: with h = 800 and bands =
    // 880 the difference is -80, and 320 is used instead.
    const float boardPx = std::max(h - bands, h * 0.4f);
    const float half = 7.2f;
    // The largest of three needs wins. On a 1080 x 1920 screen with scale 1 the bands take 880,
    // which leaves 1040 for the board: the height needs 7.2 * 1920 / 1040 = 13.29 and the width
    // 7.2 * 1920 / 1080 = 12.8, so with a base of 13.1 the size becomes 13.29.
    float size = std::max({baseOrthographicSize_, half * h / boardPx, half * h / w});
    cam->orthographicSize = size;
    engine::Vector3 p = cam->transform().position();
    cam->transform().SetPosition({0, -1, p.z});
}

// --- Board and palette ----------------------------------------------------------------------

std::shared_ptr<const engine::Prefab> LevelCreate::GetCarromObjectTemplate(const std::string& name) const {
    for (const CarromObjectEntry& e : carromObjectsEntries)
        if (e.CarromObjectName == name) return e.CarromObject;
    return nullptr;
}

engine::GameObject* LevelCreate::AddFromPalette(const std::string& name) {
    auto prefab = GetCarromObjectTemplate(name);
    if (!prefab || !LevelObject) return nullptr;
    engine::GameObject* copy = engine::Instantiate(*prefab);
    // This name is what BoardEntries saves and what InstantiateLevel later looks up in the
    // palette, so a template's name has to match its palette name for a saved level to load again.
    copy->SetName(prefab->name());
    copy->transform().SetParent(&LevelObject->transform(), true);
    return copy;
}

// Looks only at direct children of the level root and takes the first one with the name. The
// result is null when a test shot has removed the object.
engine::GameObject* LevelCreate::FixedObject(size_t i) const {
    if (!LevelObject || i >= FixedNames().size()) return nullptr;
    engine::Transform& root = LevelObject->transform();
    for (int k = 0; k < root.childCount(); ++k) {
        engine::GameObject& g = root.GetChild(k)->gameObject();
        if (g.name() == FixedNames()[i]) return &g;
    }
    return nullptr;
}

engine::GameObject* LevelCreate::EnsureFixed(size_t i) {
    if (engine::GameObject* g = FixedObject(i)) return g;
    if (!LevelObject) return nullptr;
    // Lost in a test shot (a destroyer wall took it): made again from its template.
    const std::string& name = FixedNames()[i];
    auto prefab = engine::Prefab::Load(name == "Common" ? "Prefabs/Common" : "Prefabs/Editor/" + name);
    if (!prefab) return nullptr;
    engine::GameObject* g = engine::Instantiate(*prefab);
    g->SetName(name);
    g->transform().SetParent(&LevelObject->transform(), true);
    // Puts the new object back at its place in the FixedNames order instead of at the end of the
    // children.
    g->transform().SetSiblingIndex(static_cast<int>(i));
    return g;
}

// Only x and y of the position come from the entry. Editor objects go to the editor's depth,
// others keep their own z, and the striker gets rotation 0 whatever the entry says.
void LevelCreate::PlaceFrom(engine::GameObject& obj, const engine::Json* e) const {
    engine::Vector3 pos = engine::ReadVector3(e ? engine::Member(*e, "pos") : nullptr);
    engine::Vector3 z = obj.transform().position();
    auto* lco = obj.GetComponent<LevelCreatorObject>();
    obj.transform().SetPosition({pos.x, pos.y, lco ? LevelCreatorObject::kEditorZ : z.z});
    obj.transform().SetLocalScale(FlooredScale(engine::ReadVector3(e ? engine::Member(*e, "scale") : nullptr)));
    obj.transform().SetRotation(obj.name() == "Striker" ? 0.f : engine::ReadFloat(e ? engine::Member(*e, "rot") : nullptr));
    // Taken after the move, so the object's start position is the loaded one and not where it
    // stood before.
    if (lco) lco->initPos = obj.transform().position();
}

void LevelCreate::InstantiateLevel(int no) {
    const std::string key = "Level" + std::to_string(no);
    const engine::Json* level = levelArray.is_object() ? engine::Member(levelArray, key) : nullptr;
    if (!level) {
        Tell("There is no " + key + " in the saved levels; the board is unchanged", true);
        return;
    }
    // InstantiateLevel works from this copy, so its reference stays valid even if levelArray is
    // replaced.
    engine::Json copy = *level; // the store may be parsed again while the board is built
    InstantiateLevel(copy);
    if (LevelObject) LevelObject->SetName(key);
}

// Makes the board match the level in three steps: place the four fixed objects, remove all others,
// then add the remaining entries from the palette. The used flags mark entries already placed, so
// the last step does not add them a second time.
void LevelCreate::InstantiateLevel(const engine::Json& level) {
    if (!LevelObject) return;
    const size_t count = engine::MemberCount(level);
    std::vector<bool> used(count, false);
    std::vector<engine::GameObject*> fixed;
    for (size_t i = 0; i < FixedNames().size(); ++i) fixed.push_back(EnsureFixed(i));

    // Entry 0 is always the board; the striker, coin and target are found by name, as shipped
    // levels may list hoops before them.
    if (count > 0 && fixed[0]) {
        PlaceFrom(*fixed[0], engine::MemberAt(level, 0));
        used[0] = true;
    }
    for (size_t i = 1; i < FixedNames().size(); ++i) {
        // For entries Common, Hoop, Striker, Coin, Target the striker is found at k = 2, the coin
        // at 3 and the target at 4. Only k = 1, the hoop, stays unused and is made from the
        // palette below.
        size_t k = 1;
        for (; k < count; ++k) {
            const engine::Json* e = engine::MemberAt(level, k);
            if (!used[k] && e && engine::ReadString(engine::Member(*e, "Name")) == FixedNames()[i]) break;
        }
        if (k < count) {
            used[k] = true;
            if (fixed[i]) PlaceFrom(*fixed[i], engine::MemberAt(level, k));
        } else {
            spdlog::warn("the level has no {}; the editor's one stays where it is", FixedNames()[i]);
        }
    }

    // Everything else on the board goes; detached first so the board no longer lists it.
    engine::Transform& root = LevelObject->transform();
    // Gathered in a list first, because detaching a child shortens root's child list and an index
    // loop doing both would skip some.
    std::vector<engine::GameObject*> doomed;
    for (int k = 0; k < root.childCount(); ++k) {
        engine::GameObject* g = &root.GetChild(k)->gameObject();
        if (std::find(fixed.begin(), fixed.end(), g) == fixed.end()) doomed.push_back(g);
    }
    for (engine::GameObject* g : doomed) {
        g->transform().SetParent(nullptr, true);
        engine::Destroy(g);
    }
    for (engine::GameObject* g : fixed)
        if (g) StopBody(*g);
    // The body type follows the mode at this moment, so testMode_ must already have its new value
    // when a board is rebuilt.
    HoldStill(fixed[1], !testMode_);
    HoldStill(fixed[2], !testMode_);

    for (size_t k = 1; k < count; ++k) {
        if (used[k]) continue;
        const engine::Json* e = engine::MemberAt(level, k);
        std::string name = e ? engine::ReadString(engine::Member(*e, "Name")) : "";
        engine::GameObject* g = AddFromPalette(name);
        if (!g) {
            // An unknown name costs only that one entry; the rest of the level is still built.
            spdlog::warn("level entry {} names '{}', which the palette does not have; skipped", k, name);
            continue;
        }
        PlaceFrom(*g, e);
    }

    if (auto* striker = fixed[1] ? fixed[1]->GetComponent<Striker_LevelCreator>() : nullptr) {
        striker->initPos = striker->startPos = striker->transform().position();
        striker->ResetStriker();
    }
    // EnsureFixed may have made a new striker, so the handle is pointed at the current one each
    // time.
    if (MoveStriker* handle = MoveStriker::MoveStrikerIns()) handle->Striker = fixed[1];
}

// --- Navigation -----------------------------------------------------------------------------

void LevelCreate::JSONParse() {
    // levelArray ends up null both for an empty store and for a damaged one; callers tell them
    // apart by whether jsonStringFormat is empty. Damaged text stays in the preferences unchanged.
    jsonStringFormat = engine::Prefs::GetString(JSON_STRING);
    if (jsonStringFormat.empty()) {
        levelArray = nullptr;
        return;
    }
    std::string why;
    if (auto table = LevelStore::Parse(jsonStringFormat, &why)) {
        levelArray = std::move(*table);
    } else {
        levelArray = nullptr;
        spdlog::error("the editor's saved levels are damaged ({}); they are kept as they are", why);
    }
}

void LevelCreate::NavigateLevels(const std::string& str) {
    if (testMode_) return;
    JSONParse();
    std::vector<int> numbers = LevelStore::Numbers(levelArray);
    if (numbers.empty()) {
        Tell("No saved levels yet");
        return;
    }
    int n = 0;
    if (str == "forward") {
        // Both searches need the numbers in ascending order, and they work even if the current
        // number is not saved. With levels 1, 3 and 7 and the counter at 3, forward gives 7 and
        // backward 1; with the counter at 4 they give 7 and 3. At either end the same level is
        // shown again.
        auto it = std::upper_bound(numbers.begin(), numbers.end(), navigateCounter);
        n = it == numbers.end() ? numbers.back() : *it;
    } else if (str == "backward") {
        auto it = std::lower_bound(numbers.begin(), numbers.end(), navigateCounter);
        n = it == numbers.begin() ? numbers.front() : *std::prev(it);
    } else {
        return;
    }
    ShowLevel(n);
}

void LevelCreate::GO() {
    if (testMode_) return;
    int no = ParseToNo(levelNo);
    if (no < 1) {
        Tell("Type a level number of 1 or more", true);
        return;
    }
    JSONParse();
    if (jsonStringFormat.empty() || levelArray.is_null()) {
        Tell("No saved levels yet");
        return;
    }
    // Checked before ShowLevel, which sets the current number first and looks for the level
    // afterwards. A missing level would otherwise become the number that Save writes to.
    if (!engine::Member(levelArray, "Level" + std::to_string(no))) {
        Tell("There is no Level" + std::to_string(no) + " in the saved levels; the board is unchanged", true);
        return;
    }
    ShowLevel(no);
}

void LevelCreate::ShowLevel(int number) {
    // Navigation, the next Save and the typed field all move to this number together, so Save
    // replaces the level that is on the board.
    navigateCounter = number;
    sLevelNo = number;
    levelNo = std::to_string(number);
    SetLevelText(number);
    InstantiateLevel(number);
}

void LevelCreate::SetLevelText(int i) {
    if (levelText) levelText->SetText("Level" + std::to_string(i));
}

void LevelCreate::UpdateLevelText() {
    if (sLevelNo > 0) SetLevelText(sLevelNo);
    else if (levelText) levelText->SetText("New level");
}

// The whole text must be a number: "12" gives 12, while "12a", " 12", empty text and values too
// large for an int give 0. A minus sign is accepted, which is why callers test for less than 1 and
// not just for 0.
int LevelCreate::ParseToNo(const std::string& str) {
    int n = 0;
    const char* b = str.data();
    const char* e = b + str.size();
    auto [ptr, ec] = std::from_chars(b, e, n);
    return ec == std::errc{} && ptr == e ? n : 0;
}

// --- Scene ----------------------------------------------------------------------------------

void LevelCreate::Reset() {
    // With no current level, the next Save adds a new one. The saved levels themselves are
    // untouched; only the board starts afresh from the scene.
    sLevelNo = 0;
    engine::SceneManager::LoadScene(kEditorScene);
}

void LevelCreate::Back() {
    if (HomeSceneScript* hub = HomeSceneScript::Instance()) hub->LoadScene(0);
    else engine::SceneManager::LoadScene(0);
}

void LevelCreate::ResetStriker() {
    if (Striker_LevelCreator* s = Striker_LevelCreator::Instance()) s->ResetStriker();
}

void LevelCreate::SetActiveDrag() { SetActiveDrag(true); }

// The flag is the mode wanted. When it is already the current mode, both blocks are skipped and
// only the body types and the visible controls are set again, which is how Start brings the scene
// into edit mode.
void LevelCreate::SetActiveDrag(bool flag) {
    if (flag && !testMode_) {
        std::string why;
        // Taken before anything starts to move. If a fixed object is missing there is nothing
        // complete to return to, so the test does not start and the mode stays as it was.
        snapshot_ = BoardEntries(&why);
        if (!snapshot_) {
            Tell(why, true);
            return;
        }
        testMode_ = true;
        if (BehaviourPanel) BehaviourPanel->Close();
        // The game's start: every portal knows the others, obstacles run, hoops are unpassed.
        for (Portal_LevelCreator* p : FindObjectsOfType<Portal_LevelCreator>()) {
            p->portalBool = false;
            p->GatherPartners();
        }
        // Both counters are static and keep their values from an earlier test, so they are zeroed
        // before the targets check their hoops.
        Hoop::hoopCount = 0;
        Hoop_LevelCreator::hoopCount = 0;
        for (Target_LevelCreator* t : FindObjectsOfType<Target_LevelCreator>()) t->CheckHoopsNow();
        for (LevelCreatorObject* o : FindObjectsOfType<LevelCreatorObject>()) o->StartForTest();
        // The shot returns the striker to where the author placed it.
        if (Striker_LevelCreator* s = Striker_LevelCreator::Instance())
            s->initPos = s->startPos = s->transform().position();
    } else if (!flag && testMode_) {
        // Cleared before the rebuild, since InstantiateLevel reads it to decide whether the
        // striker and the coin are held still.
        testMode_ = false;
        RestoreSnapshot();
    }
    HoldStill(FixedObject(1), !testMode_);
    HoldStill(FixedObject(2), !testMode_);
    if (Drag) Drag->SetActive(testMode_);
    if (EditControls) EditControls->SetActive(!testMode_);
    if (TestControls) TestControls->SetActive(testMode_);
}

void LevelCreate::RestoreSnapshot() {
    if (!snapshot_) return;
    // The snapshot goes through the same text form as a saved level, so restoring and loading
    // share one path. It is dropped afterwards even if that text does not parse.
    auto level = engine::ParseObject(LevelStore::LevelText(*snapshot_));
    if (level) InstantiateLevel(*level);
    snapshot_.reset();
}

// Shows at most one of the four bottom panels; a null argument hides them all. The flags below
// decide which text fields OnGUI draws, so they are cleared when their panel is not the one shown.
// Callers that open a panel set its flag after this call.
void LevelCreate::ShowBottom(engine::GameObject* which) {
    for (engine::GameObject* g : {palette_.get(), LoadJsonPanel.get(), UploadPanel.get(),
                                  BehaviourPanel ? BehaviourPanel->window.get() : nullptr})
        if (g) g->SetActive(g == which);
    if (which != LoadJsonPanel.get()) selectJSON = false;
    if (which != UploadPanel.get()) uploaded = false;
}

// --- Store ----------------------------------------------------------------------------------

std::optional<std::vector<LevelStore::Entry>> LevelCreate::BoardEntries(std::string* why) const {
    if (!LevelObject) {
        if (why) *why = "the editor has no level root";
        return std::nullopt;
    }
    // The fixed objects come first, then the other children in their own order. InstantiateLevel
    // relies on this, as it takes entry 0 for the board without looking at its name.
    std::vector<engine::GameObject*> order;
    for (size_t i = 0; i < FixedNames().size(); ++i) {
        engine::GameObject* g = FixedObject(i);
        if (!g) {
            if (why) *why = "The board has no " + FixedNames()[i] + "; it was not saved";
            return std::nullopt;
        }
        order.push_back(g);
    }
    engine::Transform& root = LevelObject->transform();
    for (int k = 0; k < root.childCount(); ++k) {
        engine::GameObject* g = &root.GetChild(k)->gameObject();
        if (std::find(order.begin(), order.end(), g) == order.end()) order.push_back(g);
    }
    std::vector<LevelStore::Entry> out;
    out.reserve(order.size());
    for (engine::GameObject* g : order) {
        LevelStore::Entry e;
        e.name = g->name();
        auto* lco = g->GetComponent<LevelCreatorObject>();
        // Editor objects report their own authored place and turn; anything else is read from its
        // transform. The scale is taken from the transform in both cases.
        e.pos = lco ? lco->AuthoredPosition() : g->transform().position();
        e.rot = lco ? lco->AuthoredRotation() : g->transform().rotation();
        e.scale = FlooredScale(g->transform().localScale());
        out.push_back(std::move(e));
    }
    return out;
}

void LevelCreate::Save() {
    // Replaces the current level when there is one and the store is not empty; -1 asks SaveJson
    // for a new level instead.
    if (!engine::Prefs::GetString(JSON_STRING).empty() && sLevelNo > 0) SaveJson(sLevelNo);
    else SaveJson(-1);
}

void LevelCreate::SaveJson(int node) {
    std::optional<std::vector<LevelStore::Entry>> entries;
    std::string why;
    // A test shot never changes what is saved: during a test the board as it was is written.
    if (testMode_) entries = snapshot_;
    else entries = BoardEntries(&why);
    if (!entries) {
        Tell(why, true);
        return;
    }
    const std::string level = LevelStore::LevelText(*entries);
    const std::string store = engine::Prefs::GetString(JSON_STRING);
    LevelStore::Result r;
    if (node == -1) {
        // The stored counter wins over the typed start number, which is used only until the first
        // new level has been saved or ClearData or a load has set the counter.
        int n = engine::Prefs::HasKey(LEVEL_NO) ? engine::Prefs::GetInt(LEVEL_NO) : ParseToNo(startLevel);
        if (n < 1) {
            Tell("The start number must be 1 or more; nothing was saved", true);
            return;
        }
        r = LevelStore::Append(store, n, level);
        if (r.ok) {
            // Append may pick another number than the one asked for. If 4 was asked for and the
            // board became Level5, the counter goes to 6. On failure the counter stays, so no
            // number is lost.
            engine::Prefs::SetInt(LEVEL_NO, r.number + 1);
            if (r.number != n) spdlog::info("Level{} is already saved; this board became Level{}", n, r.number);
        }
    } else {
        r = LevelStore::Replace(store, node, level);
    }
    if (!r.ok) {
        Tell(r.message, true);
        return;
    }
    // Reached only with a good result, so a failed save leaves the stored text as it was.
    StoreText(r.text);
    // The board stays as the author left it, now as the level it was saved as.
    sLevelNo = navigateCounter = r.number;
    levelNo = std::to_string(r.number);
    SetLevelText(r.number);
    Tell("Saved Level" + std::to_string(r.number));
}

void LevelCreate::StoreText(const std::string& text) {
    engine::Prefs::SetString(JSON_STRING, text);
    // Parsed again at once so that levelArray and jsonStringFormat match what the preferences now
    // hold.
    JSONParse();
}

// True means the caller may overwrite the store, either because a copy was written or because
// there was nothing to copy. The reason is a past participle such as "cleared", as it completes
// the messages below.
bool LevelCreate::BackupStore(const std::string& why) {
    const std::string text = engine::Prefs::GetString(JSON_STRING);
    if (text.empty()) return true;
    const std::string dir = "editor-backups";
    // Takes the first free number, so an existing backup is not overwritten: with levels-1 and
    // levels-2 present the new file is levels-3.
    int k = 1;
    while (engine::Files::Exists(dir + "/levels-" + std::to_string(k) + ".json")) ++k;
    const std::string rel = dir + "/levels-" + std::to_string(k) + ".json";
    if (!engine::Files::WriteText(rel, text)) {
        Tell("Could not back up the saved levels to " + rel + "; they were not " + why, true);
        return false;
    }
    lastBackup_ = (engine::Files::DataRoot() / rel).string();
    spdlog::info("saved levels backed up to {} before they were {}", lastBackup_, why);
    return true;
}

void LevelCreate::ClearData() {
    if (testMode_) return;
    // Checked before the backup, so a bad start number leaves both the store and the backup folder
    // alone.
    int start = ParseToNo(startLevel);
    if (start < 1) {
        Tell("The start number must be 1 or more; the saved levels were not cleared", true);
        return;
    }
    bool had = !engine::Prefs::GetString(JSON_STRING).empty();
    // The store is emptied only after the backup has succeeded.
    if (!BackupStore("cleared")) return;
    engine::Prefs::SetString(JSON_STRING, "");
    engine::Prefs::SetInt(LEVEL_NO, start);
    Tell(had ? "Saved levels cleared; a copy is in " + lastBackup_ : "Saved levels cleared");
    Reset();
}

void LevelCreate::PlaySavedLevels() {
    // Ends a running test first, so the author's board is restored before the scene changes.
    if (testMode_) SetActiveDrag(false);
    JSONParse();
    HomeSceneScript* hub = HomeSceneScript::Instance();
    if (levelArray.is_null() || engine::MemberCount(levelArray) == 0) {
        Tell("Save a level first", true);
        return;
    }
    if (!hub) {
        Tell("Open the editor from the home screen to play its levels", true);
        return;
    }
    // The board scene counts levels 1..n; the saved ones are numbered that way in store order.
    engine::Json table = engine::Json::object();
    // Gaps in the numbering are closed: saved levels 3, 5 and 9 become Level1, Level2 and Level3,
    // and if Level5 is the current one, play starts at 2. Without a current level it starts at 1.
    int start = 1, k = 0;
    for (const auto& [key, value] : levelArray.items()) {
        ++k;
        table["Level" + std::to_string(k)] = value;
        if (LevelStore::NumberOfKey(key) == sLevelNo) start = k;
    }
    hub->Levels() = std::move(table);
    // Start sees this flag when the editor opens again and puts the shipped levels back into the
    // hub.
    GameManager::playtest = true;
    GameManager::levelNumber = start;
    spdlog::info("playing the editor's saved levels from Level{} (board level {})", sLevelNo, start);
    hub->LoadScene(kBoardScene);
}

// --- Server ---------------------------------------------------------------------------------

std::string LevelCreate::BaseUri() {
    std::string base = engine::Config::GetString("levelServer.url", "http://127.0.0.1:8080");
    while (!base.empty() && base.back() == '/') base.pop_back();
    return base + "/boardgames/carrom/";
}

void LevelCreate::Tell(const std::string& message, bool error) {
    if (error) spdlog::warn("editor: {}", message);
    else spdlog::info("editor: {}", message);
    Toast::ShowToast(message, error ? "LENGTH_LONG" : "LENGTH_SHORT");
}

void LevelCreate::FinalUpload() {
    if (testMode_) return;
    ShowBottom(UploadPanel.get());
    // Set after ShowBottom, and it makes OnGUI draw the user name field.
    uploaded = true;
}

void LevelCreate::CloseFinalUpload() { ShowBottom(palette_.get()); }

void LevelCreate::UploadJson() {
    if (upload_) {
        Tell("An upload is already on its way", true);
        return;
    }
    JSONParse();
    if (levelArray.is_null()) {
        // Null covers an empty and a damaged store, and the text tells which message fits.
        Tell(jsonStringFormat.empty() ? "Nothing saved to upload" : "The saved levels are damaged; nothing was sent", true);
        return;
    }
    const std::string user = stringToEdit;
    if (!IsValidUploadName(user)) {
        Tell(std::string("Your name: ") + kNameRule, true);
        return;
    }
    // The stored text is already the compact levels table; it is sent byte for byte.
    upload_ = engine::Http::PostForm(BaseUri() + "fetch.php", {{"body", jsonStringFormat}, {"user", user}});
    // The answer may come after the editor scene has closed; the callback tests this reference and
    // then does nothing.
    engine::Ref<LevelCreate> self = this;
    upload_->OnDone([self](engine::HttpRequest& req) {
        if (self) self->FinishUpload(req);
    });
}

void LevelCreate::FinishUpload(engine::HttpRequest& req) {
    // Moving the request out frees upload_ on every return path, so another upload can start,
    // while keep holds the request until this method ends because req refers to it.
    auto keep = std::move(upload_);
    if (req.error()) {
        spdlog::warn("network error");
        Tell("Upload failed: " + *req.error(), true);
        return;
    }
    spdlog::info("Status Code: {}", req.status());
    if (!Is2xx(req.status())) {
        Tell("Upload refused (" + std::to_string(req.status()) + "): " + Excerpt(req.text()), true);
        return;
    }
    Tell("Uploaded as " + stringToEdit + ".json");
    ShowBottom(palette_.get());
}

void LevelCreate::SelectJSON() {
    if (testMode_) return;
    ShowBottom(LoadJsonPanel.get());
    // Set after ShowBottom for the same reason as the upload flag: OnGUI draws the file name field
    // only while it is true.
    selectJSON = true;
}

void LevelCreate::CloseLoadJson() { ShowBottom(palette_.get()); }

void LevelCreate::ChangeJSONName() {
    if (input) jsonName = input->text();
}

void LevelCreate::LoadJSONParse() {
    if (load_) {
        Tell("A load is already on its way", true);
        return;
    }
    // A copy, because the author can go on typing in the field while the request runs; the
    // messages must name the file that was asked for.
    const std::string name = jsonName;
    if (!IsValidUploadName(name)) {
        Tell(std::string("File name: ") + kNameRule, true);
        return;
    }
    // One path segment: the name rule leaves nothing to escape, and encoding keeps it so.
    load_ = engine::Http::Get(BaseUri() + engine::Http::UrlEncode(name) + ".json");
    engine::Ref<LevelCreate> self = this;
    load_->OnDone([self, name](engine::HttpRequest& req) {
        if (self) self->FinishLoad(req, name);
    });
}

void LevelCreate::FinishLoad(engine::HttpRequest& req, const std::string& name) {
    // Frees load_ for the next request while keeping this one alive to the end of the method.
    auto keep = std::move(load_);
    if (req.error()) {
        spdlog::warn("network error");
        Tell("Could not load " + name + ".json: " + *req.error(), true);
        return;
    }
    if (!Is2xx(req.status())) {
        Tell("Could not load " + name + ".json: the server answered " + std::to_string(req.status()), true);
        return;
    }
    std::string why;
    // The answer is parsed before anything is touched, so a wrong file costs neither the saved
    // levels nor the board.
    auto table = LevelStore::Parse(req.text(), &why);
    if (!table) {
        Tell(name + ".json is not a levels file (" + why + "); nothing changed", true);
        return;
    }
    if (!BackupStore("replaced by " + name + ".json")) return;
    // Leaving the test rebuilds the old board from the snapshot. If it came after ShowLevel, the
    // old board would replace the loaded one.
    if (testMode_) SetActiveDrag(false);
    StoreText(engine::WriteCompact(*table));
    const int count = static_cast<int>(engine::MemberCount(*table));
    // After loading 12 levels the next new one is tried as Level13; Append chooses another number
    // if that one is taken.
    engine::Prefs::SetInt(LEVEL_NO, count + 1);
    std::string msg = "Loaded " + std::to_string(count) + " levels from " + name + ".json";
    if (!lastBackup_.empty()) msg += "; your previous levels are in " + lastBackup_;
    Tell(msg);
    ShowBottom(palette_.get());
    // The board, its number and Save now belong to the loaded store.
    if (count > 0) {
        // Shows the first level in the table's own order, whatever its number is.
        ShowLevel(LevelStore::NumberOfKey(table->begin().key()));
    } else {
        // An empty table leaves the board standing, and the next Save adds it as a new level.
        sLevelNo = navigateCounter = 0;
        UpdateLevelText();
    }
}

void LevelCreate::DeleteFile() {
    if (delete_) {
        Tell("A delete is already on its way", true);
        return;
    }
    const std::string name = jsonName;
    if (!IsValidUploadName(name)) {
        Tell(std::string("File name: ") + kNameRule, true);
        return;
    }
    // Deletes only the server's file; the levels saved on this device and the board stay as they
    // are.
    delete_ = engine::Http::PostForm(BaseUri() + "delete_file.php", {{"filename", name}});
    engine::Ref<LevelCreate> self = this;
    delete_->OnDone([self, name](engine::HttpRequest& req) {
        if (self) self->FinishDelete(req, name);
    });
}

void LevelCreate::FinishDelete(engine::HttpRequest& req, const std::string& name) {
    // Clears delete_ before the checks, so a failed delete can be tried again.
    auto keep = std::move(delete_);
    if (req.error()) {
        spdlog::warn("network error");
        Tell("Could not delete " + name + ".json: " + *req.error(), true);
        return;
    }
    if (!Is2xx(req.status())) {
        Tell("Could not delete " + name + ".json: the server answered " + std::to_string(req.status()), true);
        return;
    }
    spdlog::info("deleted");
    Tell("Deleted " + name + ".json from the server");
}

// --- Overlay --------------------------------------------------------------------------------

void LevelCreate::OnGUI() {
    const float h = static_cast<float>(engine::Device::ScreenHeight());
    auto field = [h](engine::GameObject* slot, std::string& text) {
        // A hidden slot draws nothing and its text keeps the last value.
        if (!slot || !slot->activeInHierarchy()) return;
        auto* rt = slot->GetComponent<engine::RectTransform>();
        if (!rt) return;
        engine::Rect r = rt->GetScreenRect();
        // The slot's rectangle is measured from the bottom of the screen and the text field from
        // the top, so y is flipped: with h = 1920, a slot at y = 100 with height 80 is drawn at
        // 1740. The returned text replaces the old one on each call, so the other methods see what
        // was typed without a confirm step.
        text = engine::GUI::TextField({r.x, h - r.y - r.height, r.width, r.height}, text, kFieldChars);
    };
    field(startLevelSlot.get(), startLevel);
    field(endLevelSlot.get(), endLevel);
    field(levelNoSlot.get(), levelNo);
    if (selectJSON) field(jsonNameSlot.get(), jsonName);
    if (uploaded) field(userNameSlot.get(), stringToEdit);
}

} // namespace Carrom
