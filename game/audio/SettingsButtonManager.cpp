/*
 * Drives the settings panel and its two switches from registered button actions. Awake puts the
 * stored choices on the pictures, and from then on a switch's picture is its state: a click
 * compares it with the "on" sprite, then changes picture and preference together. Effects are
 * silenced only through the preference, which the sound players read before they play, while music
 * is also stopped or started at once on the "AudioManager" object.
 */
#include "game/audio/SettingsButtonManager.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/PropertyReader.h"
#include "engine/render/Animator.h"
#include "engine/render/SpriteCache.h"
#include "engine/storage/Prefs.h"
#include "engine/ui/Actions.h"
#include "engine/ui/Image.h"
#include "game/services/InitFlurry.h"

namespace Carrom {

ENGINE_REGISTER_COMPONENT_AS(Carrom::SettingsButtonManager, SettingsButtonManager, "SettingsButtonManager");

namespace {
// The settings button and the two switches bind to these in data.
const bool registered = [] {
    using engine::ui::Actions;
    using Fn = std::function<void(SettingsButtonManager&, const engine::ActionArg&)>;
    const char* c = "SettingsButtonManager";
    Actions::Register<SettingsButtonManager>(c, "SettingsClicked", Fn([](SettingsButtonManager& s, const engine::ActionArg&) { s.SettingsClicked(); }));
    Actions::Register<SettingsButtonManager>(c, "SfxClicked", Fn([](SettingsButtonManager& s, const engine::ActionArg&) { s.SfxClicked(); }));
    Actions::Register<SettingsButtonManager>(c, "MusicClicked", Fn([](SettingsButtonManager& s, const engine::ActionArg&) { s.MusicClicked(); }));
    return true;
}();
} // namespace

void SettingsButtonManager::Read(engine::PropertyReader& r) {
    r.Ref("SettingsAnimator", SettingsAnimator, true);
    r.Ref("SfxImage", SfxImage);
    r.Ref("MusicImage", MusicImage);
    auto sprite = [&](const char* name, engine::Sprite& out) {
        std::string path = r.String(name);
        if (!path.empty()) out = engine::SpriteCache::Load(path);
    };
    sprite("SfxOn", SfxOn);
    sprite("SfxOff", SfxOff);
    sprite("MusicOn", MusicOn);
    sprite("MusicOff", MusicOff);
}

void SettingsButtonManager::Awake() {
    // Only "Off" changes a picture, so a missing key keeps the one from the scene data, which must
    // be the "on" sprite for the first click to switch off.
    if (engine::Prefs::GetString("SfxPref") == "Off" && SfxImage) SfxImage->SetSprite(SfxOff);
    if (engine::Prefs::GetString("MusicPref") == "Off" && MusicImage) MusicImage->SetSprite(MusicOff);
}

void SettingsButtonManager::Start() {
    if (auto* a = GetComponent<engine::Animator>()) SettingsAnimator = a;
}

// Sprites are matched by asset path, so a separately loaded copy of the same picture still counts;
// a null image gives false.
bool SettingsButtonManager::Shows(const engine::Image* image, const engine::Sprite& sprite) {
    return image && image->sprite().assetPath == sprite.assetPath;
}

void SettingsButtonManager::SettingsClicked() {
    // With close false, the first click plays "SettingsOpen" and sets it true, so the second plays
    // "SettingsClose"; the flag flips even when there is no animator.
    if (SettingsAnimator) SettingsAnimator->Play(close ? "SettingsClose" : "SettingsOpen");
    close = !close;
}

void SettingsButtonManager::SfxClicked() {
    if (Shows(SfxImage.get(), SfxOn)) {
        InitFlurry::LogFlurry("Sfx", "Action", "off");
        if (SfxImage) SfxImage->SetSprite(SfxOff);
        engine::Prefs::SetString("SfxPref", "Off");
    } else {
        InitFlurry::LogFlurry("Sfx", "Action", "on");
        if (SfxImage) SfxImage->SetSprite(SfxOn);
        engine::Prefs::SetString("SfxPref", "On");
    }
}

void SettingsButtonManager::MusicClicked() {
    // Looked up at each click, as the sound player is kept across scene loads; without it, the
    // picture and the preference still change.
    engine::GameObject* manager = engine::GameObject::Find("AudioManager");
    engine::AudioSource* music = manager ? manager->GetComponent<engine::AudioSource>() : nullptr;
    if (Shows(MusicImage.get(), MusicOn)) {
        InitFlurry::LogFlurry("Music", "Action", "off");
        if (MusicImage) MusicImage->SetSprite(MusicOff);
        if (music) {
            music->SetMute(true);
            music->Stop();
        }
        engine::Prefs::SetString("MusicPref", "Off");
    } else {
        InitFlurry::LogFlurry("Music", "Action", "on");
        if (MusicImage) MusicImage->SetSprite(MusicOn);
        if (music) {
            // The source may have been left muted by MusicPreference or an earlier click, so it is
            // unmuted for Play to be heard.
            music->SetMute(false);
            music->Play();
        }
        engine::Prefs::SetString("MusicPref", "On");
    }
}

} // namespace Carrom
