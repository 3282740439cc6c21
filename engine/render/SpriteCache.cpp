/*
 * Turns asset paths into sprites and remembers the results in one process-wide map. A load first
 * checks that the map still belongs to the current root, then returns the stored sprite or
 * resolves the path to an SVG or PNG, reads its optional sidecar and builds the sprite. Failures
 * come back as empty sprites and are stored like the rest, so a file added later is not seen until
 * the map is cleared or the root changes.
 */
#include "engine/render/SpriteCache.h"

#include "engine/data/Json.h"

#include "engine/data/Assets.h"
#include "engine/render/SvgImage.h"

#include <SDL_image.h>
#include <nlohmann/json.hpp>
#include <spdlog/spdlog.h>

#include <system_error>
#include <unordered_map>

namespace engine {
namespace fs = std::filesystem;

namespace {

struct State {
    fs::path root;
    fs::path cachedFor;  // the root the cached sprites were read from
    // Keyed by the path exactly as asked: "coin" and "coin.svg" get separate entries even when
    // both resolve to the same file.
    std::unordered_map<std::string, Sprite> sprites;
};

State& St() {
    static State s;
    return s;
}

// Works on the text alone, without touching the disk. A ".." counts only as a whole segment:
// "a/../b" is refused, while "a..b" passes.
bool SafeRelative(std::string_view p) {
    if (p.empty() || p.front() == '/' || p.find('\\') != std::string_view::npos ||
        p.find('\0') != std::string_view::npos || (p.size() > 1 && p[1] == ':'))
        return false;
    // With "a/..", the first pass tests "a" (0 to 1) and the second ".." (2 to 4), where the
    // missing slash makes the end the string's length.
    for (size_t start = 0; start <= p.size();) {
        size_t end = std::min(p.find('/', start), p.size());
        if (p.substr(start, end - start) == "..") return false;
        start = end + 1;
    }
    return true;
}

// The error_code overload makes a failed look-up read as "not a file" instead of throwing.
bool IsFile(const fs::path& p) {
    std::error_code ec;
    return fs::is_regular_file(p, ec);
}

bool EndsWith(std::string_view s, std::string_view suffix) {
    return s.size() >= suffix.size() && s.substr(s.size() - suffix.size()) == suffix;
}

struct Meta {
    float ppu = 100;
    Vector2 pivot{0.5f, 0.5f};
    SpriteBorder border;
};

// The sidecar is optional; a bad field is reported and left at its default.
Meta ReadMeta(const fs::path& file) {
    Meta m;
    auto text = ReadWholeFile(file);
    if (!text) return m;
    std::string why;
    auto parsed = ParseObject(*text, &why, {.maxBytes = 1u << 20});
    if (!parsed) {
        spdlog::error("Sprite: {} is not a JSON object ({}); using defaults", file.string(), why);
        return m;
    }
    const Json& j = *parsed;
    // Checks the length and every element before writing to `out`, so a bad array never leaves it
    // half changed.
    auto numbers = [&](const char* key, size_t n, float* out) {
        if (!j.contains(key)) return;
        const auto& v = j[key];
        bool ok = v.is_array() && v.size() == n;
        for (size_t i = 0; ok && i < n; ++i) ok = v[i].is_number();
        if (!ok) {
            spdlog::error("Sprite: {}: \"{}\" must be an array of {} numbers", file.string(), key, n);
            return;
        }
        for (size_t i = 0; i < n; ++i) out[i] = v[i].get<float>();
    };
    if (j.contains("ppu")) {
        // Zero must not get through, since Sprite::worldSize() divides by this value.
        if (j["ppu"].is_number() && j["ppu"].get<float>() > 0)
            m.ppu = j["ppu"].get<float>();
        else
            spdlog::error("Sprite: {}: \"ppu\" must be a positive number", file.string());
    }
    float pivot[2] = {m.pivot.x, m.pivot.y};
    numbers("pivot", 2, pivot);
    m.pivot = {pivot[0], pivot[1]};
    float border[4] = {0, 0, 0, 0};
    numbers("border", 4, border);
    for (float& b : border) b = std::max(0.f, b);
    m.border = {border[0], border[1], border[2], border[3]};
    return m;
}

Sprite LoadUncached(std::string_view assetPath, const fs::path& root) {
    if (!SafeRelative(assetPath)) {
        spdlog::error("Sprite: refusing asset path \"{}\"", assetPath);
        return {};
    }
    fs::path file;
    std::string base(assetPath);
    bool found = false;  // one look-up per file: a start loads dozens of sprites
    // An explicit extension skips the search. Its four characters are cut from `base`, so
    // "coin.png" still finds "coin.meta.json".
    if (EndsWith(base, ".svg") || EndsWith(base, ".png")) {
        file = root / base;
        base.resize(base.size() - 4);
    } else if (IsFile(root / (base + ".svg"))) {
        file = root / (base + ".svg");
        found = true;
    } else {
        file = root / (base + ".png");
    }
    if (!found && !IsFile(file)) {
        spdlog::error("Sprite: missing sprite \"{}\" (no .svg or .png under {})", assetPath, root.string());
        return {};
    }
    Meta meta = ReadMeta(root / (base + ".meta.json"));
    Sprite s;
    if (file.extension() == ".svg") {
        auto bytes = ReadWholeFileBytes(file);
        if (!bytes) {
            spdlog::error("Sprite: cannot read {}", file.string());
            return {};
        }
        s = Sprite::FromSvg(SvgImage::FromBytes(std::move(*bytes), file.string()), meta.ppu, meta.pivot, meta.border);
    } else {
        SurfacePtr surface(IMG_Load(file.c_str()));
        if (!surface) {
            spdlog::error("Sprite: cannot decode {}: {}", file.string(), IMG_GetError());
            return {};
        }
        s = Sprite::FromTexture(Texture::FromSurface(std::move(surface)), std::nullopt, meta.ppu, meta.pivot,
                                meta.border);
    }
    s.assetPath = std::string(assetPath);
    return s;
}

} // namespace

void SpriteCache::SetRoot(const fs::path& root) {
    St().root = root;
    Clear();
}

fs::path SpriteCache::Root() { return St().root.empty() ? Assets::Root() : St().root; }

Sprite SpriteCache::Load(std::string_view assetPath) {
    State& st = St();
    // Asked for every picture of every object built: the root is compared, not copied.
    const fs::path& root = st.root.empty() ? Assets::Root() : st.root;
    // Also catches a change in Assets::Root() while no root is set here, which SetRoot would not
    // see.
    if (root != st.cachedFor) {
        st.sprites.clear();
        st.cachedFor = root;
    }
    std::string key(assetPath);
    auto it = st.sprites.find(key);
    if (it != st.sprites.end()) return it->second;
    Sprite s = LoadUncached(assetPath, root);
    st.sprites.emplace(std::move(key), s);
    return s;
}

// Drops only the cache's own copies; sprites held elsewhere keep their shared image alive.
void SpriteCache::Clear() {
    St().sprites.clear();
    St().cachedFor.clear();
}

} // namespace engine
