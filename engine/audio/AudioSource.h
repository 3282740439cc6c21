// A sound player on an object. Its main sound (Play) has one voice that a new Play restarts;
// one-shots take free channels and overlap it. Every play is appended to Audio::Log().
#pragma once
#include <memory>
#include <vector>

#include "engine/audio/Audio.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"

namespace engine {

class AudioSource : public Component {
public:
    /// The clip Play uses. Changing it does not touch a sound already playing.
    std::shared_ptr<AudioClip> clip;
    /// Applies to the next Play (a playing loop keeps going as it started).
    bool loop = false;
    /// Play when the source is enabled (its object activated or created).
    bool playOnAwake = false;

    float volume() const { return volume_; }
    /// 0..1 (clamped); changes the sounds this source is playing too.
    void SetVolume(float v);
    bool mute() const { return mute_; }
    /// A muted source keeps playing silently, so unmuting brings the sound back in place.
    void SetMute(bool m);

    /// Restarts the main sound with `clip`. Does nothing (with a warning) when the source is
    /// disabled or has no clip.
    void Play();
    /// Plays a clip once at volume × volumeScale on a free channel, leaving the main sound alone.
    void PlayOneShot(const std::shared_ptr<AudioClip>& oneShot, float volumeScale = 1);
    /// Stops the main sound and this source's one-shots.
    void Stop();
    /// True while the main sound (Play, not one-shots) is sounding. Without an audio device
    /// this follows the clip's length in game time.
    bool isPlaying() const;

    // Data: "clip" (asset path), "volume", "mute", "loop", "playOnAwake".
    void Read(PropertyReader& r) override;
    void OnEnable() override;
    void OnDisable() override;
    ~AudioSource() override;

private:
    float Effective(float scale) const;
    void PruneOneShots();
    float volume_ = 1;
    bool mute_ = false;
    Voice main_;
    struct OneShot {
        Voice voice;
        float scale = 1;
    };
    std::vector<OneShot> oneShots_;
};

} // namespace engine
