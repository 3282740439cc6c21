#include "engine/render/GlyphCache.h"

#include "engine/data/Assets.h"
#include "engine/render/CacheFile.h"

#include <SDL_ttf.h>
#include <spdlog/spdlog.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <system_error>

namespace engine {
namespace fs = std::filesystem;

namespace {

struct State {
    fs::path writable;
    std::vector<fs::path> readOnly;
    std::map<fs::path, std::optional<uint64_t>> keys;
    bool warned = false;
};

State& St() {
    static State s;
    return s;
}

fs::path FileFor(const fs::path& dir, uint64_t key, int size, bool bold) {
    char name[64];
    std::snprintf(name, sizeof name, "%016llx-%d%s.glyphs", static_cast<unsigned long long>(key), size, bold ? "b" : "");
    return dir / name;
}

// Empty when the file is missing, unreadable or empty.
std::vector<uint8_t> ReadAll(const fs::path& file) { return ReadWholeFileBytes(file).value_or(std::vector<uint8_t>{}); }

} // namespace

void GlyphCache::SetFolders(fs::path writable, std::vector<fs::path> readOnly) {
    State& st = St();
    st.writable = std::move(writable);
    st.readOnly = std::move(readOnly);
    st.warned = false;
}

bool GlyphCache::Enabled() { return !St().writable.empty() || !St().readOnly.empty(); }

std::optional<uint64_t> GlyphCache::KeyOf(const fs::path& fontFile) {
    auto& keys = St().keys;
    if (auto it = keys.find(fontFile); it != keys.end()) return it->second;
    std::optional<uint64_t> key;
    // Streamed through a small buffer: a face is a few hundred KB, hashed on every start, and a
    // buffer of its whole size costs more in fresh pages than the hash itself.
    if (std::FILE* in = std::fopen(fontFile.c_str(), "rb")) {
        // FNV-1a over the font library's version, then the face. The version is the one this
        // build was made against: asking the library its own would load it, and a start that
        // finds all its glyphs here never needs it (the library ships with the game).
        uint64_t h = 1469598103934665603ull;
        auto mix = [&](uint8_t b) { h = (h ^ b) * 1099511628211ull; };
        mix(SDL_TTF_MAJOR_VERSION), mix(SDL_TTF_MINOR_VERSION), mix(SDL_TTF_PATCHLEVEL);
        // The face eight bytes a step; only the file's last few bytes go one at a time. The
        // buffer's size is a multiple of eight, so the steps fall as over the whole file.
        alignas(8) static uint8_t buffer[64 * 1024];
        size_t total = 0;
        bool failed = false;
        for (;;) {
            const size_t got = std::fread(buffer, 1, sizeof buffer, in);
            total += got;
            size_t i = 0;
            for (; i + 8 <= got; i += 8) {
                uint64_t word;
                std::memcpy(&word, buffer + i, 8);
                h = (h ^ word) * 1099511628211ull;
            }
            for (; i < got; ++i) mix(buffer[i]);
            if (got < sizeof buffer) {
                failed = std::ferror(in) != 0;
                break;
            }
        }
        std::fclose(in);
        if (!failed && total > 0) key = h;
    }
    keys[fontFile] = key;
    return key;
}

std::vector<uint8_t> GlyphCache::Read(uint64_t key, int pixelSize, bool bold) {
    State& st = St();
    if (!st.writable.empty())
        if (auto b = ReadAll(FileFor(st.writable, key, pixelSize, bold)); !b.empty()) return b;
    for (const auto& dir : st.readOnly)
        if (auto b = ReadAll(FileFor(dir, key, pixelSize, bold)); !b.empty()) return b;
    return {};
}

void GlyphCache::Write(uint64_t key, int pixelSize, bool bold, const std::vector<uint8_t>& bytes) {
    State& st = St();
    if (st.writable.empty()) return;
    std::error_code ec;
    fs::create_directories(st.writable, ec);
    const bool written = WriteCacheFile(FileFor(st.writable, key, pixelSize, bold), [&](std::ostream& out) {
        out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    });
    if (!written && !st.warned) {
        spdlog::warn("GlyphCache: cannot write into {}; text is rendered again each start", st.writable.string());
        st.warned = true;
    }
}

void GlyphCache::Discard(uint64_t key, int pixelSize, bool bold) {
    State& st = St();
    if (st.writable.empty()) return;
    std::error_code ec;
    fs::remove(FileFor(st.writable, key, pixelSize, bold), ec);
}

} // namespace engine
