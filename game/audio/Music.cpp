/*
 * Loads a list of clips from data and plays one on request. The registered "PlayMusic" action
 * passes its integer argument to PlayMusic as an index into that list, and the chosen clip is put
 * on the object's own audio source and started.
 */
#include "game/audio/Music.h"

#include <spdlog/spdlog.h>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/PropertyReader.h"
#include "engine/storage/Prefs.h"
#include "engine/ui/Actions.h"

namespace Carrom {

ENGINE_REGISTER_COMPONENT_AS(Carrom::Music, Music, "Music");

namespace {
const bool registered = [] {
    engine::ui::Actions::Register<Music>("Music", "PlayMusic",
                                         std::function<void(Music&, const engine::ActionArg&)>([](Music& m, const engine::ActionArg& a) {
                                             if (auto* i = std::get_if<int>(&a)) m.PlayMusic(*i);
                                         }));
    return true;
}();
} // namespace

void Music::Read(engine::PropertyReader& r) {
    // Pushed without a check, so a clip that came back null keeps its place and later indexes
    // still match the data; PlayMusic skips it.
    for (const std::string& path : r.Strings("clips")) clips.push_back(engine::AudioClip::Load(path));
}

void Music::Start() { audioSource = GetComponent<engine::AudioSource>(); }

void Music::PlayMusic(int i) {
    if (engine::Prefs::GetString("SfxPref") == "Off") return;
    if (i < 0 || i >= static_cast<int>(clips.size())) {
        spdlog::warn("Music on '{}': no clip {} (it has {})", name(), i, clips.size());
        return;
    }
    // Covers a call that comes before Start or after a lookup that found nothing.
    if (!audioSource) audioSource = GetComponent<engine::AudioSource>();
    if (!audioSource || !clips[static_cast<size_t>(i)]) return;
    audioSource->clip = clips[static_cast<size_t>(i)];
    audioSource->Play();
}

} // namespace Carrom
