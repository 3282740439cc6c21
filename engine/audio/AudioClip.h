// A sound loaded by asset path ("Sounds/Impact", "Music/PellmarClip"), WAV or Ogg Vorbis.
// Short sounds are decoded whole on first play; long ones (music) are streamed from the file as
// they play, so neither start-up nor memory pays for decoding a whole loop.
#pragma once
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

struct Mix_Chunk;
typedef struct _Mix_Music Mix_Music;

namespace engine {

class AudioClip {
public:
    /// The clip at an asset path, loaded once and cached. nullptr, with one error naming the
    /// path, when the file is missing or cannot be read as sound.
    static std::shared_ptr<AudioClip> Load(std::string_view assetPath);
    /// Forgets every clip (tests; a new assets folder).
    static void ClearCache();
    /// Frees decoded samples and open streams of every cached clip (the device is closing).
    static void ReleaseSamples();

    ~AudioClip();
    AudioClip(const AudioClip&) = delete;
    AudioClip& operator=(const AudioClip&) = delete;

    /// The file's base name, without folder or extension: what game code compares.
    const std::string& name() const { return name_; }
    const std::string& assetPath() const { return assetPath_; }
    /// Seconds.
    float length() const { return length_; }

    /// Samples decoded for the open device, decoding on first use; nullptr without a device
    /// or when decoding failed (logged once).
    Mix_Chunk* chunk();
    /// Long clips play as a stream (see music()) rather than as decoded samples.
    bool streamed() const { return length_ > kStreamSeconds; }
    /// The clip opened as a stream (only its headers are read), on first use; nullptr without
    /// a device or when the file cannot be opened (logged once).
    Mix_Music* music();

    /// Clips longer than this, in seconds, are streamed.
    static constexpr float kStreamSeconds = 4.f;

    /// Reads the length from a WAV or Ogg file's headers; nullopt when the bytes are not one.
    static std::optional<float> ReadLength(const std::string& bytes, std::string& why);
    /// The same for a file, reading only the parts of it that hold the answer.
    static std::optional<float> ReadFileLength(const std::filesystem::path& file, std::string& why);

private:
    AudioClip() = default;
    static std::shared_ptr<AudioClip> LoadByFile(std::string_view assetPath);
    std::string assetPath_;
    std::string name_;
    std::filesystem::path file_;
    float length_ = 0;
    Mix_Chunk* chunk_ = nullptr;
    bool decodeFailed_ = false;
    Mix_Music* music_ = nullptr;
    bool openFailed_ = false;
};

} // namespace engine
