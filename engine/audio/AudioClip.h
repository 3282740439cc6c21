// A sound loaded by asset path ("Sounds/Impact", "Music/PellmarClip"), WAV or Ogg Vorbis.
#pragma once
#include <filesystem>
#include <future>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

struct Mix_Chunk;

namespace engine {

class AudioClip {
public:
    /// The clip at an asset path, loaded once and cached. nullptr, with one error naming the
    /// path, when the file is missing or cannot be read as sound.
    static std::shared_ptr<AudioClip> Load(std::string_view assetPath);
    /// Forgets every clip (tests; a new assets folder).
    static void ClearCache();
    /// Frees decoded samples of every cached clip (the device is closing).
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
    /// False while a long clip is still being decoded in the background (the first call on a
    /// long clip starts that decoding).
    bool ready();

    /// Reads the length from a WAV or Ogg file's headers; nullopt when the bytes are not one.
    static std::optional<float> ReadLength(const std::string& bytes, std::string& why);

private:
    AudioClip() = default;
    std::string assetPath_;
    std::string name_;
    std::filesystem::path file_;
    float length_ = 0;
    Mix_Chunk* chunk_ = nullptr;
    bool decodeFailed_ = false;
    // Long clips (music) decode off the main thread so start-up does not wait for them.
    std::shared_future<Mix_Chunk*> decoding_;
};

} // namespace engine
