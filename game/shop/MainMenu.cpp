/*
 * Builds and drives two screens from one component, chosen by shopScene. Read loads the templates,
 * prices and pictures; Start creates the items and then marks them, so the root lists must be
 * filled before the marking runs. A price and a picture belong together by position, and the
 * picture's name is what preferences store as the equipped item. The marking handles the look
 * common to a whole list, while the refresh methods let each item component show its own state.
 * Switching tabs only toggles the scroll views, since both lists are built at the start.
 */
#include "game/shop/MainMenu.h"

#include <spdlog/spdlog.h>

#include "engine/audio/AudioSource.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Prefab.h"
#include "engine/core/PropertyReader.h"
#include "engine/input/Input.h"
#include "engine/platform/Device.h"
#include "engine/render/SpriteCache.h"
#include "engine/storage/Prefs.h"
#include "engine/ui/Actions.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/audio/SFXManager.h"
#include "game/home/LevelSelect.h"
#include "game/hub/HomeSceneScript.h"
#include "game/hub/StoredKeyConstants.h"
#include "game/services/AdMobHandler.h"
#include "game/shop/ShopPrice.h"
#include "game/shop/StrikerButton.h"
#include "game/shop/ThemeButton.h"

namespace Carrom {

ENGINE_REGISTER_COMPONENT_AS(Carrom::MainMenu, MainMenu, "MainMenu");

namespace {

// Accepts an int or a float; a float is cut towards zero, so 2.9 gives 2, and any other argument
// type gives 0.
int IntArg(const engine::ActionArg& a) {
    if (auto* i = std::get_if<int>(&a)) return *i;
    if (auto* f = std::get_if<float>(&a)) return static_cast<int>(*f);
    return 0;
}

// Initialising this constant runs the lambda, which binds the action names to the methods as a
// side effect of static initialisation.
const bool registered = [] {
    using engine::ui::Actions;
    using Fn = std::function<void(MainMenu&, const engine::ActionArg&)>;
    const char* c = "MainMenu";
    Actions::Register<MainMenu>(c, "BackButton", Fn([](MainMenu& m, const engine::ActionArg&) { m.BackButton(); }));
    Actions::Register<MainMenu>(c, "LoadScene", Fn([](MainMenu& m, const engine::ActionArg& a) { m.LoadScene(IntArg(a)); }));
    Actions::Register<MainMenu>(c, "PlayButtonAudio", Fn([](MainMenu& m, const engine::ActionArg&) { m.PlayButtonAudio(); }));
    Actions::Register<MainMenu>(c, "StrikerPanelClicked", Fn([](MainMenu& m, const engine::ActionArg&) { m.StrikerPanelClicked(); }));
    Actions::Register<MainMenu>(c, "ThemePanelClicked", Fn([](MainMenu& m, const engine::ActionArg&) { m.ThemePanelClicked(); }));
    return true;
}();

// Passes null through, so lookups can be nested and checked once at the end.
engine::GameObject* ChildAt(engine::GameObject* g, int i) {
    if (!g) return nullptr;
    engine::Transform* t = g->transform().GetChild(i);
    return t ? &t->gameObject() : nullptr;
}

void Show(engine::GameObject* g, bool on) {
    if (g) g->SetActive(on);
}

// An empty path gives null silently, and the matching generator then does nothing; a path that
// fails to load is reported against its field.
std::shared_ptr<const engine::Prefab> Template(engine::PropertyReader& r, const char* field) {
    std::string path = r.String(field);
    if (path.empty()) return nullptr;
    auto p = engine::Prefab::Load(path);
    if (!p) r.Error(field, "no template at '" + path + "'");
    return p;
}

// Keeps one entry per path, even for a failed load, so that positions still line up with the price
// list.
std::vector<engine::Sprite> Sprites(engine::PropertyReader& r, const char* field) {
    std::vector<engine::Sprite> out;
    for (const std::string& path : r.Strings(field)) {
        engine::Sprite s = engine::SpriteCache::Load(path);
        // The name is the item's identity even when the file is missing, so keep the path.
        s.assetPath = path;
        out.push_back(std::move(s));
    }
    return out;
}

/// One item's shared building steps; returns the item root.
engine::GameObject* MakeItem(const engine::Prefab& tpl, const engine::Sprite& sprite, const std::string& price,
                             engine::GameObject* parent, engine::Vector3 one, const std::string& name) {
    engine::GameObject* g = engine::Instantiate(tpl);
    if (!g) return nullptr;
    // The template has to keep its picture at child 1; ShopItemButton::Start reads the sprite back
    // from the same place to learn which item it is.
    if (engine::GameObject* picture = ChildAt(g, 1))
        if (auto* img = picture->GetComponent<engine::Image>()) img->SetSprite(sprite);
    if (auto* label = g->GetComponentInChildren<engine::Text>(true)) label->SetText(price);
    if (parent) g->transform().SetParent(&parent->transform(), false);
    g->transform().SetLocalScale(one);
    g->SetName(name);
    return g;
}

// Describes one list for Mark. The roots and sprites are references into the menu's own vectors,
// so a Marking is meant for a single call and must not outlive them.
struct Marking {
    const std::vector<engine::Ref<engine::GameObject>>& roots;
    const std::vector<engine::Sprite>& sprites;
    const char* key;
    bool theme;
    const char* list;
};

// Hides child 0 of each item before showing it on the equipped one, so a repeated call moves the
// marker. Ownership is not looked at here: an owned but unequipped striker has its label hidden
// and such a theme reads "Buy" until the item's own state step runs, which is why that step must
// follow this one.
void Mark(const Marking& m) {
    const std::string equipped = engine::Prefs::GetString(m.key);
    for (size_t i = 0; i < m.roots.size(); ++i) {
        engine::GameObject* item = m.roots[i].get();
        engine::GameObject* panel = ChildAt(item, 2);
        auto* button = panel ? panel->GetComponent<engine::Button>() : nullptr;
        // A null item gives a null panel and button, so it ends up here as well; it is logged and
        // skipped, and the rest of the list is still marked.
        if (!item || !panel || !button) {
            spdlog::error("{} item {}: the template has no action panel with a button", m.list, i + 1);
            continue;
        }
        auto* image = panel->GetComponent<engine::Image>();
        engine::Color colour = image ? image->color() : engine::Color::White();
        engine::GameObject* label = ChildAt(panel, 2);
        auto* labelText = label ? label->GetComponent<engine::Text>() : nullptr;
        Show(ChildAt(item, 0), false);
        if (m.theme) {
            Show(ChildAt(panel, 0), false);
            Show(label, true);
            if (labelText) labelText->SetText("Buy");
        } else {
            Show(label, false);
        }
        // The limit is 1000, so index 999 can still be chosen and index 1000 is the first faded
        // one.
        if (static_cast<int>(i) >= MainMenu::kLastItem) {
            button->SetEnabled(false);
            colour.a = 0.3f;
        } else {
            if (i >= m.sprites.size()) spdlog::error("{} item {}: no picture in the list", m.list, i + 1);
            // Items are matched by picture name, so two entries with the same name would both be
            // marked as equipped.
            if (i < m.sprites.size() && equipped == SpriteName(m.sprites[i])) {
                Show(ChildAt(item, 0), true);
                Show(ChildAt(panel, 0), false);
                if (!m.theme) Show(ChildAt(panel, 1), false);
                Show(label, true);
                if (image) image->SetColor({1, 1, 0, 1});
                if (labelText) labelText->SetText("EQUIPPED");
                // The equipped item cannot be tapped again; once another one is equipped, the next
                // marking switches this button back on.
                button->SetEnabled(false);
            } else {
                button->SetEnabled(true);
            }
            colour.a = 1;
        }
        if (image) image->SetColor(colour);
    }
}

} // namespace

void MainMenu::Read(engine::PropertyReader& r) {
    r.Ref("content", content, true);
    buttonTemplate = Template(r, "buttonTemplate");
    shopTemplate = Template(r, "shopTemplate");
    themeTemplate = Template(r, "themeTemplate");
    noOfStars = r.Strings("noOfStars");
    strikerSprites = Sprites(r, "strikerSprites");
    shopScene = r.Bool("shopScene", true);
    r.Ref("themeContent", themeContent, true);
    themeStars = r.Strings("themeStars");
    themeSprites = Sprites(r, "themeSprites");
    r.Ref("themePanel", themePanel, true);
    r.Ref("strikerPanel", strikerPanel, true);
    r.Ref("strikerScroll", strikerScroll, true);
    r.Ref("themeScroll", themeScroll, true);
    startTab = r.String("startTab", "strikers");
}

void MainMenu::Start() {
    // The first menu keeps the slot, and OnDestroy empties it only for the menu that holds it, so
    // a second one going away does not disturb the first.
    if (!instance) instance = this;
    HomeSceneScript* hub = HomeSceneScript::Instance();
    if (hub) {
        // Saved before the hub calls below, so it keeps the number the hub had on arrival;
        // BackButton returns to it.
        prevSceneNo = hub->sceneNumber;
        hub->GetSceneNumber();
        hub->CheckActiveScene();
        hub->SetCameraOrthographicSize();
    }
    one = {1, 1, 1};
    audioSource = GetComponent<engine::AudioSource>();
    Invoke("ShowAd", kBannerDelay, [this] { ShowAd(); });
    int w = engine::Device::ScreenWidth();
    // Height over width, with 0 for an unknown width to avoid dividing by zero; 1080 by 2160 gives
    // 2.0.
    screenRatio = w > 0 ? static_cast<double>(engine::Device::ScreenHeight()) / static_cast<double>(w) : 0.0;
    if (!shopScene) {
        GenerateLevelsButton();
        return;
    }
    // Each list is generated before it is marked, because generation fills the roots that the
    // marking walks and may store the default equipped name that the marking reads.
    GenerateStrikerButtons();
    CheckSetStriker();
    GenerateThemeButtons();
    CheckSetTheme();
    // Any startTab other than "themes" opens the strikers; no sound is played, as no tap led here.
    SelectTab(startTab != "themes", false);
}

void MainMenu::OnDestroy() {
    if (instance.get() == this) instance = nullptr;
}

// Pairs prices with pictures by position: 5 prices and 4 pictures give 4 items and an error, while
// surplus pictures are ignored. Items are appended, so a second call would double the list.
void MainMenu::GenerateStrikerButtons() {
    if (!shopTemplate) return;
    for (size_t i = 0; i < noOfStars.size(); ++i) {
        if (i >= strikerSprites.size()) {
            spdlog::error("shop: {} striker prices but {} pictures; the strikers without a picture are left out",
                          noOfStars.size(), strikerSprites.size());
            break;
        }
        engine::GameObject* item = MakeItem(*shopTemplate, strikerSprites[i], noOfStars[i], content.get(), one,
                                            "Striker" + std::to_string(i + 1));
        // Stopping here keeps root i and sprite i the same item; skipping one failed item would
        // shift all later ones against their pictures.
        if (!item) break;
        button = item->GetComponentInChildren<engine::Button>(true);
        auto* sb = item->GetComponentInChildren<StrikerButton>(true);
        // The first striker is free and is stored as equipped only when nothing is stored yet, so
        // an earlier choice survives.
        if (i == 0) {
            if (engine::Prefs::GetString(StoredKeyConstants::STRIKER_SPRITE).empty())
                engine::Prefs::SetString(StoredKeyConstants::STRIKER_SPRITE, SpriteName(strikerSprites[i]));
            if (sb) sb->free = true;
        }
        // Both lists grow together, even when the component is null, so an index means the same
        // item in each.
        strikerRoots_.push_back(item);
        strikerItems_.push_back(sb);
    }
}

// Follows the same steps as the striker list, with its own template, parent and preference key,
// and likewise depends on positions staying aligned.
void MainMenu::GenerateThemeButtons() {
    if (!themeTemplate) return;
    for (size_t i = 0; i < themeStars.size(); ++i) {
        if (i >= themeSprites.size()) {
            spdlog::error("shop: {} theme prices but {} pictures; the themes without a picture are left out",
                          themeStars.size(), themeSprites.size());
            break;
        }
        engine::GameObject* item = MakeItem(*themeTemplate, themeSprites[i], themeStars[i], themeContent.get(), one,
                                            "Theme" + std::to_string(i + 1));
        if (!item) break;
        auto* tb = item->GetComponentInChildren<ThemeButton>(true);
        if (i == 0) {
            if (engine::Prefs::GetString(StoredKeyConstants::BOARD_SPRITE).empty())
                engine::Prefs::SetString(StoredKeyConstants::BOARD_SPRITE, SpriteName(themeSprites[i]));
            if (tb) tb->free = true;
        }
        themeRoots_.push_back(item);
        themeItems_.push_back(tb);
    }
}

void MainMenu::CheckSetStriker() { Mark({strikerRoots_, strikerSprites, StoredKeyConstants::STRIKER_SPRITE, false, "striker"}); }

void MainMenu::CheckSetTheme() { Mark({themeRoots_, themeSprites, StoredKeyConstants::BOARD_SPRITE, true, "theme"}); }

// Null entries stand for items whose template lacks the component; they are skipped.
void MainMenu::RefreshStrikers() {
    for (auto& item : strikerItems_)
        if (item) item->CheckStriker();
}

void MainMenu::RefreshThemes() {
    for (auto& item : themeItems_)
        if (item) item->CheckTheme();
}

void MainMenu::GenerateLevelsButton() {
    if (!buttonTemplate) return;
    for (int n = 1; n <= 2; ++n) {
        engine::GameObject* g = engine::Instantiate(*buttonTemplate);
        // Returning here also skips the switching off below, so a failure on the second button
        // leaves the first one usable.
        if (!g) return;
        button = g->GetComponentInChildren<engine::Button>(true);
        if (content) g->transform().SetParent(&content->transform(), false);
        auto texts = g->GetComponentsInChildren<engine::Text>(true);
        // The first text takes the range number and the second the caption; a template with fewer
        // texts just shows less.
        if (!texts.empty()) texts[0]->SetText(std::to_string(n));
        g->transform().SetLocalScale(one);
        if (texts.size() > 1) texts[1]->SetText(n == 1 ? "1 - " + std::to_string(LevelSelect::num) : "Coming\nSoon");
        if (auto* rt = content ? content->GetComponent<engine::RectTransform>() : nullptr) rt->SetAnchoredPosition({-230.5f, 0});
    }
    // After the loop this holds the second button, the "Coming Soon" one, so only that range is
    // blocked.
    if (button) {
        button->SetEnabled(false);
        // A switched-off button draws as before; fade it so it does not look like one to tap.
        if (auto* img = button->GetComponent<engine::Image>()) img->SetColor(img->color().WithAlpha(0.55f));
    }
}

void MainMenu::ShowAd() { AdMobHandler::ShowBannerAd(); }

void MainMenu::Update() {
    HomeSceneScript* hub = HomeSceneScript::Instance();
    // The key is ignored unless the hub reports scene 4, so a missing hub also means no reaction.
    if (engine::Input::backKeyDown() && hub && hub->sceneNumber == 4) BackButton();
}

void MainMenu::BackButton() {
    if (HomeSceneScript* hub = HomeSceneScript::Instance()) hub->LoadScene(prevSceneNo);
}

void MainMenu::LoadScene(int i) {
    if (HomeSceneScript* hub = HomeSceneScript::Instance()) hub->LoadScene(i);
}

void MainMenu::PlayButtonAudio() {
    // Only a stored "Off" silences the sound; a missing key counts as on.
    if (engine::Prefs::HasKey("SfxPref") && engine::Prefs::GetString("SfxPref") == "Off") return;
    if (audioSource) audioSource->Play();
}

// The selected tab is drawn at full strength with its button off, and the other at half strength
// with its button on. With strikers false, the theme tab is therefore the one that cannot be
// tapped.
void MainMenu::SelectTab(bool strikers, bool sound) {
    auto tab = [](engine::GameObject* g, bool selected) {
        if (!g) return;
        if (auto* b = g->GetComponent<engine::Button>()) b->SetEnabled(!selected);
        if (auto* img = g->GetComponent<engine::Image>()) img->SetColor(engine::Color::White().WithAlpha(selected ? 1.f : 0.5f));
    };
    tab(strikerPanel.get(), strikers);
    tab(themePanel.get(), !strikers);
    // The old view is hidden before the new one is shown, so the two lists are not active
    // together.
    Show(strikers ? themeScroll.get() : strikerScroll.get(), false);
    Show(strikers ? strikerScroll.get() : themeScroll.get(), true);
    if (sound)
        if (auto* sfx = SFXManager::Instance()) sfx->PlaySound("HomeButton");
}

void MainMenu::StrikerPanelClicked() { SelectTab(true, true); }

void MainMenu::ThemePanelClicked() { SelectTab(false, true); }

} // namespace Carrom
