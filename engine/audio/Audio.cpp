#include "engine/audio/Audio.h"

#include <atomic>
#include <limits>
#include <memory>
#include <optional>
#include <thread>

#include <SDL.h>
#include <SDL_mixer.h>
#include <spdlog/spdlog.h>

#include "engine/audio/AudioClip.h"
#include "engine/core/Math.h"
#include "engine/core/Time.h"
#include "engine/platform/Threads.h"

namespace engine {

namespace {
constexpr int kFrequency = 44100;
constexpr int kChannels = 32;
// The board can have many sources sounding at once (every wall knock is a one-shot); grow the
// channel pool on demand up to this.
constexpr int kMaxChannels = 256;
constexpr size_t kLogCap = 4096;

struct State {
    bool open = false;
    bool subsystem = false;
    int channels = 0;
    std::vector<std::uint64_t> channelSerial; // the voice each channel was last given
    std::uint64_t nextSerial = 1;
    std::uint64_t musicSerial = 0; // the voice the music stream was last given
    std::vector<PlayRecord> log;
    // The mixer being loaded and opened (BeginInit), and what it had to say: logged by the
    // thread that waits for it, so the log is only written from one thread.
    std::thread opening;
    std::atomic<bool> openDone{false};
    // Opening asked for after the first frame (BeginInitAfterFirstFrame): begun by the first
    // Poll, or at once by the first call that needs the device. The headless flag it was asked
    // with.
    std::optional<bool> deferred;
    std::vector<std::string> openWarnings;
    // Music asked for while the device opens: started once it is open, so the first frame
    // does not wait for the device. Only the main thread touches it.
    struct PendingMusic {
        std::shared_ptr<AudioClip> clip;
        int loops = 0;
        float volume = 0;
        double ends = 0; // as a voice without a device, should none open
    };
    std::optional<PendingMusic> pendingMusic;
    // A pending stream that found no device: it then runs out as a voice without one does.
    std::uint64_t silentMusicSerial = 0;
    double silentMusicEnds = 0;
};

// Never destroyed: sources left alive at exit may still stop their channels.
State& St() {
    static State* s = new State;
    return *s;
}

int MixVolume(float v) { return static_cast<int>(math::Clamp01(v) * MIX_MAX_VOLUME + 0.5f); }

// The music stream's next voice: it holds the stream until another voice takes it.
Voice NewMusicVoice(State& s) {
    Voice v;
    v.music = true;
    v.channel = 0;
    v.serial = s.nextSerial++;
    s.musicSerial = v.serial;
    return v;
}

// Music asked for while the device opens, not started yet.
bool IsPending(const State& s, const Voice& v) { return v.music && s.pendingMusic && s.musicSerial == v.serial; }
} // namespace

namespace {

// Loads the mixer (through its first call) and opens the device; on BeginInit's thread.
void OpenMixer(State& s) {
    if ((Mix_Init(MIX_INIT_OGG) & MIX_INIT_OGG) == 0)
        s.openWarnings.push_back(fmt::format("the mixer cannot decode Ogg ({}); music will not sound", Mix_GetError()));
    if (Mix_OpenAudio(kFrequency, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        s.openWarnings.push_back(fmt::format("cannot open the audio device ({}); the game runs silently", Mix_GetError()));
        Mix_Quit();
        return;
    }
    s.channels = Mix_AllocateChannels(kChannels);
    s.channelSerial.assign(static_cast<size_t>(std::max(0, s.channels)), 0);
    s.open = true;
}

void StartPendingMusic(State& s) {
    if (!s.pendingMusic) return;
    State::PendingMusic p = std::move(*s.pendingMusic);
    s.pendingMusic.reset();
    const std::uint64_t serial = s.musicSerial;
    Voice v = Audio::StartMusic(p.clip->music(), p.loops, p.volume);
    // The voice the source holds keeps its serial. Without a device it times out instead.
    s.musicSerial = v.music ? serial : 0;
    if (!v.music) s.silentMusicSerial = serial, s.silentMusicEnds = p.ends;
}

// After OpenMixer, on the thread that asked: says how it went.
void FinishOpen(State& s) {
    for (const auto& w : s.openWarnings) spdlog::warn("{}", w);
    s.openWarnings.clear();
    if (s.open) {
        spdlog::info("audio open on '{}' with {} channels",
                     SDL_GetCurrentAudioDriver() ? SDL_GetCurrentAudioDriver() : "?", s.channels);
    } else if (s.subsystem) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        s.subsystem = false;
    }
}

void OpenDevice(State& s, bool headless, bool onThread) {
    s.deferred.reset();
    if (s.open || s.opening.joinable()) return;
    if (headless) SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        spdlog::warn("audio unavailable ({}); the game runs silently", SDL_GetError());
        return;
    }
    s.subsystem = true;
    // Loading the mixer and its codecs and opening the device take a few ms: off the main
    // thread, the first sound waiting for whatever is left.
    if (onThread) {
        s.openDone = false;
        s.opening = std::thread([&s] {
            OpenMixer(s);
            s.openDone = true;
        });
    } else {
        OpenMixer(s);
        FinishOpen(s);
    }
}

// The state once an opening under way has finished; everything that uses the device asks here.
State& Ready() {
    State& s = St();
    // Needed before the first frame was drawn: opened here, as it would be waited for anyway.
    if (s.deferred) {
        const bool headless = *s.deferred;
        s.deferred.reset();
        OpenDevice(s, headless, /*onThread=*/false);
        StartPendingMusic(s);
    }
    if (s.opening.joinable()) {
        s.opening.join();
        FinishOpen(s);
        StartPendingMusic(s);
    }
    return s;
}

} // namespace

void Audio::BeginInit(bool headless) { OpenDevice(St(), headless, platform::kBackgroundThreads); }

void Audio::BeginInitAfterFirstFrame(bool headless) {
    State& s = St();
    if (s.open || s.opening.joinable()) return;
    s.deferred = headless;
}

bool Audio::Init(bool headless) {
    BeginInit(headless);
    return deviceOpen();
}

void Audio::Poll() {
    State& s = St();
    if (s.deferred) {
        BeginInit(*s.deferred);
        return;
    }
    if (s.opening.joinable() && s.openDone) Ready();
}

void Audio::Shutdown() {
    St().pendingMusic.reset();
    St().deferred.reset();
    State& s = Ready();
    if (!s.open) return;
    Mix_HaltChannel(-1);
    Mix_HaltMusic();
    s.musicSerial = 0;
    // Decoded sounds are in the device's format; a later device decodes them again.
    AudioClip::ReleaseSamples();
    Mix_CloseAudio();
    Mix_Quit();
    if (s.subsystem) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    s.subsystem = false;
    s.open = false;
    s.channels = 0;
    s.channelSerial.clear();
}

bool Audio::deviceOpen() { return Ready().open; }

const std::vector<PlayRecord>& Audio::Log() { return St().log; }

void Audio::ClearLog() { St().log.clear(); }

void Audio::Record(PlayRecord r) {
    auto& log = St().log;
    if (log.size() >= kLogCap) log.erase(log.begin(), log.begin() + kLogCap / 2);
    log.push_back(std::move(r));
}

Voice Audio::Start(Mix_Chunk* chunk, int loops, float volume) {
    State& s = Ready();
    Voice v;
    if (!s.open || !chunk) return v;
    int free = -1;
    for (int ch = 0; ch < s.channels && free < 0; ++ch)
        if (!Mix_Playing(ch)) free = ch;
    if (free < 0 && s.channels < kMaxChannels) {
        free = s.channels;
        s.channels = Mix_AllocateChannels(std::min(kMaxChannels, s.channels * 2));
        s.channelSerial.resize(static_cast<size_t>(s.channels), 0);
        if (free >= s.channels) free = -1;
    }
    if (free < 0) {
        spdlog::warn("all {} audio channels busy; a sound is dropped", s.channels);
        return v;
    }
    // Volume before play, so the first samples are not mixed at full volume.
    Mix_Volume(free, MixVolume(volume));
    if (Mix_PlayChannel(free, chunk, loops) < 0) {
        spdlog::warn("cannot play a sound: {}", Mix_GetError());
        return v;
    }
    v.channel = free;
    v.serial = s.nextSerial++;
    s.channelSerial[static_cast<size_t>(free)] = v.serial;
    return v;
}

Voice Audio::StartMusic(Mix_Music* music, int loops, float volume) {
    State& s = Ready();
    Voice v;
    if (!s.open || !music) return v;
    Mix_VolumeMusic(MixVolume(volume));
    if (Mix_PlayMusic(music, loops) < 0) {
        spdlog::warn("cannot play music: {}", Mix_GetError());
        s.musicSerial = 0;
        return v;
    }
    return NewMusicVoice(s);
}

Voice Audio::StartMusic(const std::shared_ptr<AudioClip>& clip, int loops, float volume) {
    State& s = St();
    if ((!s.opening.joinable() && !s.deferred) || !clip) return StartMusic(clip ? clip->music() : nullptr, loops, volume);
    const double ends = loops < 0 ? std::numeric_limits<double>::infinity() : Time::unscaledTime() + clip->length();
    s.pendingMusic = State::PendingMusic{clip, loops, volume, ends};
    return NewMusicVoice(s);
}

bool Audio::Playing(const Voice& v) {
    // A voice on the device was made after it opened: nothing to wait for.
    State& s = St();
    if (IsPending(s, v)) return true;
    if (v.music && v.serial && s.silentMusicSerial == v.serial) return Time::unscaledTime() < s.silentMusicEnds;
    if (v.music) return s.open && s.musicSerial == v.serial && Mix_PlayingMusic() != 0;
    if (v.channel < 0) return Time::unscaledTime() < v.ends;
    return s.open && v.channel < s.channels && s.channelSerial[static_cast<size_t>(v.channel)] == v.serial &&
           Mix_Playing(v.channel) != 0;
}

void Audio::Halt(const Voice& v) {
    // A voice on the device was made after it opened: nothing to wait for.
    State& s = St();
    if (IsPending(s, v)) {
        s.pendingMusic.reset();
        s.musicSerial = 0;
        return;
    }
    if (v.music && v.serial && s.silentMusicSerial == v.serial) {
        s.silentMusicSerial = 0;
        return;
    }
    if (v.music) {
        if (s.open && s.musicSerial == v.serial) Mix_HaltMusic();
        if (s.musicSerial == v.serial) s.musicSerial = 0;
        return;
    }
    if (v.channel < 0 || !s.open || v.channel >= s.channels) return;
    if (s.channelSerial[static_cast<size_t>(v.channel)] != v.serial) return;
    Mix_HaltChannel(v.channel);
    s.channelSerial[static_cast<size_t>(v.channel)] = 0;
}

void Audio::SetVolume(const Voice& v, float volume) {
    if (State& s = St(); IsPending(s, v)) {
        s.pendingMusic->volume = volume;
        return;
    }
    if (v.music && v.serial && St().silentMusicSerial == v.serial) return;
    if (!Playing(v) || v.channel < 0) return;
    if (v.music) {
        Mix_VolumeMusic(MixVolume(volume));
        return;
    }
    Mix_Volume(v.channel, MixVolume(volume));
}

} // namespace engine
