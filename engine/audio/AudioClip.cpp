#include "engine/audio/AudioClip.h"

#include <cstring>
#include <fstream>
#include <map>
#include <sstream>

#include <SDL.h>
#include <SDL_mixer.h>
#include <spdlog/spdlog.h>

#include "engine/audio/Audio.h"
#include "engine/data/Assets.h"
#include "engine/platform/Threads.h"

namespace engine {

namespace {
// Sound files above this are refused rather than read whole (the longest music loop is ~1 MB).
constexpr std::uintmax_t kMaxFileBytes = 64u << 20;

struct Cache {
    // Keyed by assets folder + path, so a test with its own folder never sees another's clips.
    std::map<std::string, std::shared_ptr<AudioClip>> clips;
    // Asked-for paths (assets folder + "|" + path) and the clip found for them, so a scene that
    // is built again finds its sounds without looking at the disk.
    std::map<std::string, std::shared_ptr<AudioClip>, std::less<>> asked;
};

Cache& C() {
    static Cache c;
    return c;
}

std::uint32_t U32(const std::string& b, size_t at) {
    std::uint32_t v = 0;
    for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(b[at + static_cast<size_t>(i)]);
    return v;
}
std::uint16_t U16(const std::string& b, size_t at) {
    return static_cast<std::uint16_t>(static_cast<unsigned char>(b[at]) | (static_cast<unsigned char>(b[at + 1]) << 8));
}
std::uint64_t U64(const std::string& b, size_t at) {
    return static_cast<std::uint64_t>(U32(b, at)) | (static_cast<std::uint64_t>(U32(b, at + 4)) << 32);
}

// b is the file's first bytes and total its size; more is set when the answer lies past b.
std::optional<float> WavLength(const std::string& b, std::uint64_t total, bool& more, std::string& why) {
    if (b.size() < 12 || b.compare(8, 4, "WAVE") != 0) {
        why = "not a WAVE file";
        return std::nullopt;
    }
    std::uint32_t rate = 0, byteRate = 0, factSamples = 0;
    std::uint16_t format = 0, blockAlign = 0;
    bool haveFmt = false;
    std::uint64_t at = 12;
    while (at + 8 <= total) {
        if (at + 8 > b.size()) return more = true, std::nullopt;
        std::string id = b.substr(at, 4);
        std::uint32_t size = U32(b, at + 4);
        std::uint64_t body = at + 8;
        if ((id == "fmt " && size >= 16 && body + 16 > b.size() && body + 16 <= total) ||
            (id == "fact" && size >= 4 && body + 4 > b.size() && body + 4 <= total))
            return more = true, std::nullopt;
        if (id == "fmt " && size >= 16 && body + 16 <= b.size()) {
            format = U16(b, body);
            rate = U32(b, body + 4);
            byteRate = U32(b, body + 8);
            blockAlign = U16(b, body + 12);
            haveFmt = true;
        } else if (id == "fact" && size >= 4 && body + 4 <= b.size()) {
            factSamples = U32(b, body);
        } else if (id == "data") {
            if (!haveFmt || rate == 0 || blockAlign == 0) {
                why = "no usable format before the sample data";
                return std::nullopt;
            }
            // A truncated file plays what it has.
            std::uint64_t bytes = std::min<std::uint64_t>(size, total - body);
            const bool pcm = format == 1 || format == 3 || format == 0xFFFE;
            if (!pcm && factSamples > 0) return static_cast<float>(factSamples) / static_cast<float>(rate);
            if (!pcm && byteRate > 0) return static_cast<float>(static_cast<double>(bytes) / byteRate);
            return static_cast<float>(static_cast<double>(bytes / blockAlign) / rate);
        }
        at = body + size + (size & 1); // chunks are padded to even sizes
    }
    why = "no sample data";
    return std::nullopt;
}

// The first page's identification header gives the sample rate; nullopt (why set) when it is
// not a stream this can time.
std::optional<double> OggRate(const std::string& b, std::uint32_t& serial, std::uint64_t& skip, std::string& why) {
    if (b.size() < 28) {
        why = "truncated Ogg file";
        return std::nullopt;
    }
    const size_t segments = static_cast<unsigned char>(b[26]);
    const size_t packet = 27 + segments;
    serial = U32(b, 14);
    double rate = 0;
    skip = 0;
    if (packet + 16 <= b.size() && b[packet] == 1 && b.compare(packet + 1, 6, "vorbis") == 0) {
        rate = U32(b, packet + 12);
    } else if (packet + 12 <= b.size() && b.compare(packet, 8, "OpusHead") == 0) {
        rate = 48000; // Opus positions always count 48 kHz samples
        skip = U16(b, packet + 10);
    } else {
        why = "an Ogg stream that is neither Vorbis nor Opus";
        return std::nullopt;
    }
    if (rate <= 0) {
        why = "an Ogg stream without a sample rate";
        return std::nullopt;
    }
    return rate;
}

// The last page of the stream in b (the file's last bytes): its granule position is the total
// sample count. nullopt when b holds no such page.
std::optional<float> OggEnd(const std::string& b, std::uint32_t serial, std::uint64_t skip, double rate) {
    if (b.size() < 27) return std::nullopt;
    for (size_t at = b.size() - 27;; --at) {
        if (b.compare(at, 4, "OggS") == 0 && U32(b, at + 14) == serial) {
            std::uint64_t granule = U64(b, at + 6);
            if (granule != ~std::uint64_t{0}) return static_cast<float>((granule > skip ? granule - skip : 0) / rate);
        }
        if (at == 0) break;
    }
    return std::nullopt;
}

std::optional<float> OggLength(const std::string& b, std::string& why) {
    std::uint32_t serial = 0;
    std::uint64_t skip = 0;
    auto rate = OggRate(b, serial, skip, why);
    if (!rate) return std::nullopt;
    if (auto length = OggEnd(b, serial, skip, *rate)) return length;
    why = "an Ogg stream without an end position";
    return std::nullopt;
}

// The part of the file from offset on, at most n bytes.
bool ReadAt(std::ifstream& in, std::uint64_t offset, std::uint64_t n, std::string& out) {
    out.resize(static_cast<size_t>(n));
    in.clear();
    in.seekg(static_cast<std::streamoff>(offset));
    in.read(out.data(), static_cast<std::streamsize>(n));
    return static_cast<bool>(in);
}
} // namespace

std::optional<float> AudioClip::ReadLength(const std::string& bytes, std::string& why) {
    bool more = false;
    if (bytes.size() >= 4 && bytes.compare(0, 4, "RIFF") == 0) return WavLength(bytes, bytes.size(), more, why);
    if (bytes.size() >= 4 && bytes.compare(0, 4, "OggS") == 0) return OggLength(bytes, why);
    why = "neither WAV nor Ogg";
    return std::nullopt;
}

std::optional<float> AudioClip::ReadFileLength(const std::filesystem::path& file, std::string& why) {
    // The headers sit at the start, and an Ogg stream's length in its last page: a start reads
    // those few kilobytes of each sound, and the whole file only when they are not found there.
    constexpr std::uint64_t kHeadBytes = 4096, kTailBytes = 16384;
    std::error_code ec;
    const std::uint64_t size = std::filesystem::file_size(file, ec);
    if (ec) {
        why = ec.message();
        return std::nullopt;
    }
    if (size > kMaxFileBytes) {
        why = "file too large";
        return std::nullopt;
    }
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        why = "cannot open";
        return std::nullopt;
    }
    std::string head, bytes;
    if (!ReadAt(in, 0, std::min(size, kHeadBytes), head)) {
        why = "read error";
        return std::nullopt;
    }
    if (head.size() == size) return ReadLength(head, why);
    if (head.compare(0, 4, "RIFF") == 0) {
        bool more = false;
        auto length = WavLength(head, size, more, why);
        if (!more) return length;
    } else if (head.compare(0, 4, "OggS") == 0) {
        std::uint32_t serial = 0;
        std::uint64_t skip = 0;
        auto rate = OggRate(head, serial, skip, why);
        if (!rate) return std::nullopt;
        std::string tail;
        if (ReadAt(in, size - std::min(size, kTailBytes), std::min(size, kTailBytes), tail))
            if (auto length = OggEnd(tail, serial, skip, *rate)) return length;
    } else {
        why = "neither WAV nor Ogg";
        return std::nullopt;
    }
    if (!ReadAt(in, 0, size, bytes)) {
        why = "read error";
        return std::nullopt;
    }
    return ReadLength(bytes, why);
}

std::shared_ptr<AudioClip> AudioClip::Load(std::string_view assetPath) {
    Cache& c = C();
    std::string asked = Assets::Root().string() + "|" + std::string(assetPath);
    if (auto it = c.asked.find(asked); it != c.asked.end()) return it->second;
    auto clip = LoadByFile(assetPath);
    c.asked.emplace(std::move(asked), clip);
    return clip;
}

std::shared_ptr<AudioClip> AudioClip::LoadByFile(std::string_view assetPath) {
    Cache& c = C();
    auto file = Assets::Resolve(assetPath, {".wav", ".ogg"});
    // Keyed by the file, so "Sounds/Impact" and "Sounds/Impact.wav" are one clip and another
    // assets folder never sees these. Failures are kept too (as nullptr): reported once.
    const std::string key = file ? file->string() : Assets::Root().string() + "|" + std::string(assetPath);
    if (auto it = c.clips.find(key); it != c.clips.end()) return it->second;
    auto& slot = c.clips[key];
    if (!file) {
        spdlog::error("audio clip '{}' not found under {}", assetPath, Assets::Root().string());
        return nullptr;
    }
    std::string why;
    std::optional<float> length = ReadFileLength(*file, why);
    if (!length) {
        spdlog::error("audio clip '{}' ({}) cannot be read: {}", assetPath, file->string(), why);
        return nullptr;
    }
    std::shared_ptr<AudioClip> clip(new AudioClip());
    clip->assetPath_ = std::string(assetPath);
    clip->name_ = file->stem().string();
    clip->file_ = *file;
    clip->length_ = *length;
    slot = clip;
    return clip;
}

void AudioClip::ClearCache() {
    C().clips.clear();
    C().asked.clear();
}

void AudioClip::ReleaseSamples() {
    for (auto& [key, clip] : C().clips) {
        if (!clip) continue;
        if (clip->chunk_) Mix_FreeChunk(clip->chunk_);
        clip->chunk_ = nullptr;
        if (clip->music_) Mix_FreeMusic(clip->music_);
        clip->music_ = nullptr;
    }
}

AudioClip::~AudioClip() {
    if (chunk_) Mix_FreeChunk(chunk_);
    if (music_) Mix_FreeMusic(music_);
}

Mix_Music* AudioClip::music() {
    if (music_ || openFailed_ || !Audio::deviceOpen()) return music_;
    music_ = Mix_LoadMUS(file_.string().c_str());
    if (!music_) {
        openFailed_ = true;
        spdlog::error("audio clip '{}' ({}) cannot be streamed: {}", assetPath_, file_.string(), Mix_GetError());
    }
    return music_;
}

Mix_Chunk* AudioClip::chunk() {
    if (chunk_ || decodeFailed_ || !Audio::deviceOpen()) return chunk_;
    chunk_ = Mix_LoadWAV_RW(SDL_RWFromFile(file_.string().c_str(), "rb"), 1);
    if (!chunk_) {
        decodeFailed_ = true;
        spdlog::error("audio clip '{}' ({}) cannot be decoded: {}", assetPath_, file_.string(), Mix_GetError());
        return nullptr;
    }
    // The decoded length is exact; the header's may be off by padding.
    int freq = 0, channels = 0;
    Uint16 format = 0;
    if (Mix_QuerySpec(&freq, &format, &channels) && freq > 0 && channels > 0) {
        const int bytesPerSample = SDL_AUDIO_BITSIZE(format) / 8;
        length_ = static_cast<float>(static_cast<double>(chunk_->alen) / (freq * channels * bytesPerSample));
    }
    return chunk_;
}

} // namespace engine
