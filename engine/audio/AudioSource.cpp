/*
 * Plays an object's sounds: Play drives one main voice, PlayOneShot adds overlapping voices to a
 * list, and both record the play. Volume and mute meet in Effective, which gives the level for new
 * voices, and SetVolume pushes that level to voices already started. Stop halts them all, and it
 * runs on disable and on destruction so that voices do not outlive their source.
 */
#include "engine/audio/AudioSource.h"

#include <limits>

#include <spdlog/spdlog.h>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Math.h"
#include "engine/core/PropertyReader.h"
#include "engine/core/Time.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(AudioSource);

AudioSource::~AudioSource() { Stop(); }

void AudioSource::Read(PropertyReader& r) {
    if (r.Has("clip")) {
        std::string path = r.String("clip");
        if (!path.empty()) {
            clip = AudioClip::Load(path);
            if (!clip) r.Error("clip", "no playable sound at '" + path + "'");
        }
    }
    SetVolume(r.Float("volume", volume_));
    mute_ = r.Bool("mute", mute_);
    loop = r.Bool("loop", loop);
    playOnAwake = r.Bool("playOnAwake", playOnAwake);
}

void AudioSource::OnEnable() {
    if (playOnAwake) Play();
}

void AudioSource::OnDisable() { Stop(); }

float AudioSource::Effective(float scale) const { return mute_ ? 0.f : math::Clamp01(volume_ * scale); }

void AudioSource::SetVolume(float v) {
    // NaN and infinity become full volume before the clamp.
    volume_ = math::Clamp01(std::isfinite(v) ? v : 1.f);
    Audio::SetVolume(main_, Effective(1));
    // Each one-shot keeps its own scale: volume 0.5 with scale 0.5 sounds at 0.25.
    for (auto& s : oneShots_) Audio::SetVolume(s.voice, Effective(s.scale));
}

void AudioSource::SetMute(bool m) {
    mute_ = m;
    // Setting the same volume again pushes the new mute state to running voices.
    SetVolume(volume_);
}

void AudioSource::Play() {
    if (!isActiveAndEnabled()) {
        spdlog::warn("AudioSource on '{}' is disabled; Play ignored", name());
        return;
    }
    if (!clip) {
        spdlog::warn("AudioSource on '{}' has no clip to play", name());
        return;
    }
    Audio::Halt(main_);
    // A single play is 1 for a stream but 0 for decoded samples.
    main_ = clip->streamed() ? Audio::StartMusic(clip, loop ? -1 : 1, Effective(1))
                             : Audio::Start(clip->chunk(), loop ? -1 : 0, Effective(1));
    // With no channel the end is timed on the unscaled clock: a 2.5 second clip started at 10 ends
    // at 12.5.
    if (main_.channel < 0)
        main_.ends = loop ? std::numeric_limits<double>::infinity() : Time::unscaledTime() + clip->length();
    Audio::Record({clip->name(), Effective(1), false, loop, name(), Time::frameCount()});
}

void AudioSource::PlayOneShot(const std::shared_ptr<AudioClip>& oneShot, float volumeScale) {
    if (!isActiveAndEnabled()) {
        spdlog::warn("AudioSource on '{}' is disabled; PlayOneShot ignored", name());
        return;
    }
    if (!oneShot) {
        spdlog::warn("AudioSource on '{}': PlayOneShot without a clip", name());
        return;
    }
    if (!std::isfinite(volumeScale) || volumeScale < 0) volumeScale = 0;
    // Drops finished voices so the list does not keep growing.
    PruneOneShots();
    Voice v = Audio::Start(oneShot->chunk(), 0, Effective(volumeScale));
    if (v.channel >= 0) oneShots_.push_back({v, volumeScale});
    Audio::Record({oneShot->name(), Effective(volumeScale), true, false, name(), Time::frameCount()});
}

void AudioSource::Stop() {
    Audio::Halt(main_);
    main_ = {};
    for (auto& s : oneShots_) Audio::Halt(s.voice);
    oneShots_.clear();
}

bool AudioSource::isPlaying() const { return Audio::Playing(main_); }

void AudioSource::PruneOneShots() {
    std::erase_if(oneShots_, [](const OneShot& s) { return !Audio::Playing(s.voice); });
}

} // namespace engine
