/*
 * Puts the pictures and fonts of a UI theme on menu and board objects, using the theme's number as
 * the position in one list per element. Awake applies the stored number, or stores 0 when there is
 * none. ChangeActiveTheme stores a new number and ends in SetUITheme, which dresses the menu;
 * SetGameplayTheme dresses the board, whose objects it looks up by path. A missing object or list
 * entry leaves that element as it was.
 */
#include "game/shop/ThemeManager.h"

#include <spdlog/spdlog.h>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/PropertyReader.h"
#include "engine/render/SpriteCache.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/storage/Prefs.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace Carrom {

ENGINE_REGISTER_COMPONENT_AS(Carrom::ThemeManager, ThemeManager, "ThemeManager");

namespace {

// Each path adds one entry in order, even if its sprite is not valid, so positions keep matching
// theme numbers; Apply skips invalid sprites.
std::vector<engine::Sprite> Sprites(engine::PropertyReader& r, const char* field) {
    std::vector<engine::Sprite> out;
    for (const std::string& path : r.Strings(field)) out.push_back(engine::SpriteCache::Load(path));
    return out;
}

/// Entry `i` of a per-theme list, or nullptr with a log line naming the list.
template <class T>
const T* Entry(const std::vector<T>& list, int i, const char* name) {
    // With two entries, index 1 gives the second, while 2 or -1 gives nullptr. The pointer holds
    // only until the list changes.
    if (i >= 0 && static_cast<size_t>(i) < list.size()) return &list[static_cast<size_t>(i)];
    spdlog::warn("UI theme {}: {} has {} entries; the picture is left as it is", i, name, list.size());
    return nullptr;
}

void Apply(engine::Image* image, const std::vector<engine::Sprite>& list, int i, const char* name) {
    if (!image) return;
    if (const engine::Sprite* s = Entry(list, i, name); s && s->valid()) image->SetSprite(*s);
}

void ApplyFont(engine::Text* text, const std::vector<std::string>& list, int i, const char* name) {
    if (!text) return;
    if (const std::string* f = Entry(list, i, name); f && !f->empty()) text->font = *f;
}

} // namespace

void ThemeManager::Read(engine::PropertyReader& r) {
    activeTheme = r.String("activeTheme");
    r.Ref("Background", Background, true);
    r.Ref("HomeButton", HomeButton, true);
    r.Ref("PreviousButton", PreviousButton, true);
    r.Ref("NextButton", NextButton, true);
    r.Ref("RetryButton", RetryButton, true);
    r.Ref("Star", Star, true);
    r.Ref("StarText", StarText, true);
    BackgroundSprites = Sprites(r, "BackgroundSprites");
    HomeSprites = Sprites(r, "HomeSprites");
    PreviousSprites = Sprites(r, "PreviousSprites");
    NextSprites = Sprites(r, "NextSprites");
    RetrySprites = Sprites(r, "RetrySprites");
    StarSprites = Sprites(r, "StarSprites");
    StarFonts = r.Strings("StarFonts");
    LevelBorders = Sprites(r, "LevelBorders");
    LevelFonts = r.Strings("LevelFonts");
}

void ThemeManager::Awake() {
    if (!instance) {
        instance = this;
        engine::DontDestroyOnLoad(&gameObject());
    } else {
        // The object goes only later in the frame, so the rest of Awake can still dress the
        // references of this copy's own scene.
        engine::Destroy(&gameObject());
    }
    ThemeManager* live = Instance();
    if (engine::Prefs::HasKey(kActiveThemeKey)) {
        // The number goes to the live object and to this one, because SetUITheme picks the
        // background by the activeThemeIndex of the object it runs on.
        live->activeThemeIndex = engine::Prefs::GetInt(kActiveThemeKey);
        activeThemeIndex = live->activeThemeIndex;
        SetUITheme(live->activeThemeIndex);
    } else {
        ChangeActiveTheme(0);
        Apply(HomeButton.get(), HomeSprites, 0, "HomeSprites");
        Apply(PreviousButton.get(), PreviousSprites, 0, "PreviousSprites");
        Apply(NextButton.get(), NextSprites, 0, "NextSprites");
    }
}

void ThemeManager::OnDestroy() {
    // A copy being destroyed must not clear the instance, which still points to the persistent
    // object.
    if (instance.get() == this) instance = nullptr;
}

// Needs a live instance, which Awake has already ensured for its own call. On a copy it updates
// both numbers but changes only the elements this object refers to.
void ThemeManager::ChangeActiveTheme(int themeIndex) {
    ThemeManager* live = Instance();
    live->activeThemeIndex = themeIndex;
    activeThemeIndex = themeIndex;
    engine::Prefs::SetInt(kActiveThemeKey, themeIndex);
    // A choice in the shop is written at once. The first launch's default, set while the scene
    // loads, is written by the end of the first frame, after that frame is drawn.
    if (started_) engine::Prefs::Save();
    SetUITheme(live->activeThemeIndex);
}

// Awake comes before Start, so a default stored from there finds the flag still false.
void ThemeManager::Start() { started_ = true; }

void ThemeManager::SetUITheme(int themeIndex) {
    // With -1 the buttons, the star and its font stay as they are, but the background below is
    // still set.
    if (themeIndex != -1) {
        Apply(HomeButton.get(), HomeSprites, themeIndex, "HomeSprites");
        Apply(PreviousButton.get(), PreviousSprites, themeIndex, "PreviousSprites");
        Apply(NextButton.get(), NextSprites, themeIndex, "NextSprites");
        Apply(Star.get(), StarSprites, themeIndex, "StarSprites");
        ApplyFont(StarText.get(), StarFonts, themeIndex, "StarFonts");
    }
    engine::GameObject* bg = engine::GameObject::Find("UIBackground");
    if (!bg) {
        spdlog::warn("UI theme: no object named UIBackground in this scene");
        return;
    }
    const engine::Sprite* s = Entry(BackgroundSprites, activeThemeIndex, "BackgroundSprites");
    if (!s || !s->valid()) return;
    // Menus draw their background as a UI picture or, on the home screen, as a world sprite.
    if (auto* img = bg->GetComponent<engine::Image>()) img->SetSprite(*s);
    else if (auto* sr = bg->GetComponent<engine::SpriteRenderer>()) sr->SetSprite(*s);
}

void ThemeManager::SetGameplayTheme() {
    engine::GameObject* retry = engine::GameObject::Find("Canvas/ResetButton");
    RetryButton = retry ? retry->GetComponent<engine::Image>() : nullptr;
    Apply(RetryButton.get(), RetrySprites, activeThemeIndex, "RetrySprites");
    engine::GameObject* border = engine::GameObject::Find("Canvas/LevelBorder");
    LevelBorder = border ? border->GetComponent<engine::Image>() : nullptr;
    if (!retry || !border) spdlog::warn("UI theme: the board has no Canvas/ResetButton or Canvas/LevelBorder");
    Apply(LevelBorder.get(), LevelBorders, activeThemeIndex, "LevelBorders");
    // The level text is expected on the border's first child, so the order of the children
    // matters.
    engine::Transform* label = LevelBorder ? LevelBorder->gameObject().transform().GetChild(0) : nullptr;
    LevelText = label ? label->gameObject().GetComponent<engine::Text>() : nullptr;
    ApplyFont(LevelText.get(), LevelFonts, activeThemeIndex, "LevelFonts");
}

// Goes by the name read from the template, not by the stored index: "Neon" gives 1, any other name
// or an empty one 0.
int ThemeManager::GetThemeIndex() const { return activeTheme == "Neon" ? 1 : 0; }

} // namespace Carrom
