// The audio device (SDL2_mixer) and the play log. Without a device (tests, a machine without
// sound, or before Init) everything still works silently: sources keep their state, clips load
// their length from the file, and every play is still logged.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct Mix_Chunk;
typedef struct _Mix_Music Mix_Music;

namespace engine {

class AudioClip;

/// One Play or PlayOneShot, as the game asked for it.
struct PlayRecord {
    std::string clip;   ///< the clip's name (file base name)
    float volume = 0;   ///< effective volume 0..1: source volume × one-shot scale, 0 when muted
    bool oneShot = false;
    bool loop = false;
    std::string source; ///< name of the object carrying the AudioSource
    long frame = 0;     ///< Time::frameCount() when it was asked for
};

/// Which sound a source started, so it can later ask whether that sound still plays.
struct Voice {
    int channel = -1;
    std::uint64_t serial = 0;
    /// Without a device: when it ends, in unscaled seconds (infinity when looping).
    double ends = 0;
    /// On the mixer's one music stream rather than a channel.
    bool music = false;
};

class Audio {
public:
    /// Opens the mixer at 44.1 kHz stereo with 32 channels. Headless runs use SDL's dummy
    /// driver, which mixes without hardware. A device that cannot open is a warning, not an
    /// error: the game goes on silently. Returns whether a device is open.
    static bool Init(bool headless);
    /// Init without waiting: the mixer is loaded and the device opened on a thread, and the
    /// first call that needs the device (deviceOpen, Start, ...) waits for it.
    static void BeginInit(bool headless);
    /// BeginInit at the first Poll, once the first frame is drawn: a start does not share its
    /// first frame with loading the sound libraries. Whatever needs the device sooner opens it
    /// then and there.
    static void BeginInitAfterFirstFrame(bool headless);
    /// Once a frame: finishes an opening that is done, without waiting for one that is not.
    static void Poll();
    static void Shutdown();
    static bool deviceOpen();

    /// Recent plays, oldest first (the oldest are dropped past a few thousand).
    static const std::vector<PlayRecord>& Log();
    static void ClearLog();
    static void Record(PlayRecord r);

    // Channel bookkeeping for AudioSource. A voice is only valid while its channel still plays
    // the sound it was given; channels are reused once free.
    /// Plays on a free channel (more are allocated when all are busy). loops: -1 forever.
    static Voice Start(Mix_Chunk* chunk, int loops, float volume);
    /// Plays a stream on the mixer's one music stream, ending the stream that played there.
    /// loops: -1 forever, else the number of times through.
    static Voice StartMusic(Mix_Music* music, int loops, float volume);
    /// The same for a clip. While the device is still opening (BeginInit) the stream starts
    /// once it is open; meanwhile the voice counts as playing and can be stopped or turned.
    static Voice StartMusic(const std::shared_ptr<AudioClip>& clip, int loops, float volume);
    static bool Playing(const Voice& v);
    static void Halt(const Voice& v);
    static void SetVolume(const Voice& v, float volume);
};

} // namespace engine
