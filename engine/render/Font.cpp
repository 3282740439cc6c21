#include "engine/render/Font.h"

#include "engine/render/GlyphCache.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <cstring>

#include <cmath>
#include <string>

namespace engine {

namespace {
constexpr int kPad = 1;  // transparent gap between atlas glyphs, so linear sampling never bleeds
}

std::shared_ptr<Font> Font::Open(const std::filesystem::path& file, int pixelSize, bool bold) {
    pixelSize = std::clamp(pixelSize, 1, 1024);
    auto font = std::shared_ptr<Font>(new Font());
    font->file_ = file;
    font->size_ = pixelSize;
    font->bold_ = bold;
    // Roughly 16 x 8 glyph cells per page: one page holds a Latin alphabet with room to spare.
    int side = 256;
    while (side < pixelSize * 16 && side < 2048) side *= 2;
    font->pageSide_ = side;
    if (GlyphCache::Enabled()) font->cacheKey_ = GlyphCache::KeyOf(file);
    if (font->cacheKey_ && font->LoadCache()) return font;
    if (!font->LoadFace()) return nullptr;
    return font;
}

bool Font::LoadFace() {
    if (font_) return true;
    if (faceFailed_) return false;
    faceFailed_ = true;
    if (!TTF_WasInit() && TTF_Init() != 0) {
        spdlog::error("Font: TTF_Init failed: {}", TTF_GetError());
        return false;
    }
    TTF_Font* f = TTF_OpenFont(file_.c_str(), size_);
    if (!f) {
        spdlog::error("Font: cannot open {}: {}", file_.string(), TTF_GetError());
        cacheKey_.reset();  // nothing it measures now is worth keeping
        return false;
    }
    if (bold_) TTF_SetFontStyle(f, TTF_STYLE_BOLD);
    faceFailed_ = false;
    font_ = f;
    ascent_ = TTF_FontAscent(f);
    height_ = TTF_FontHeight(f);
    lineSkip_ = std::max(TTF_FontLineSkip(f), 1);
    return true;
}

TTF_Font* Font::Raw() {
    LoadFace();
    return font_;
}

Font::~Font() {
    // Fonts may outlive TTF_Quit in static caches; closing then would touch freed library state.
    if (font_ && TTF_WasInit()) TTF_CloseFont(font_);
}

namespace {

// Cache file: magic; ascent, height, line skip; the metrics (char, min x, max x, advance,
// provided); the kerning pairs (key, value); the glyphs (char, w, h, offset x, offset y, then
// w x h ARGB pixels; w = 0 for a blank one); all little-endian 32-bit but the 64-bit pair keys.
constexpr char kMagic[4] = {'C', 'G', 'L', '1'};

struct Writer {
    std::vector<uint8_t> out;
    void Put(const void* p, size_t n) {
        const auto* b = static_cast<const uint8_t*>(p);
        out.insert(out.end(), b, b + n);
    }
    void I32(int32_t v) { Put(&v, 4); }
    void U32(uint32_t v) { Put(&v, 4); }
    void U64(uint64_t v) { Put(&v, 8); }
};

struct Reader {
    const std::vector<uint8_t>& in;
    size_t at = 0;
    bool ok = true;
    bool Get(void* p, size_t n) {
        if (!ok || in.size() - at < n) return ok = false;
        std::memcpy(p, in.data() + at, n);
        at += n;
        return true;
    }
    int32_t I32() {
        int32_t v = 0;
        Get(&v, 4);
        return v;
    }
    uint32_t U32() {
        uint32_t v = 0;
        Get(&v, 4);
        return v;
    }
    uint64_t U64() {
        uint64_t v = 0;
        Get(&v, 8);
        return v;
    }
    // A count of entries of at least `entryBytes` each that the rest of the file can hold.
    uint32_t Count(size_t entryBytes) {
        uint32_t n = U32();
        if (ok && n > (in.size() - at) / entryBytes) ok = false;
        return ok ? n : 0;
    }
};

} // namespace

bool Font::LoadCache() {
    std::vector<uint8_t> bytes = GlyphCache::Read(*cacheKey_, size_, bold_);
    if (bytes.empty()) return false;
    Reader r{bytes};
    char magic[4] = {};
    r.Get(magic, 4);
    const bool ours = r.ok && std::memcmp(magic, kMagic, 4) == 0;
    const int ascent = r.I32(), height = r.I32(), lineSkip = r.I32();
    std::unordered_map<char32_t, Metrics> metrics;
    std::unordered_map<uint64_t, int> kerning;
    std::unordered_map<char32_t, StoredGlyph> stored;
    for (uint32_t i = 0, n = ours ? r.Count(17) : 0; i < n && r.ok; ++i) {
        char32_t ch = r.U32();
        Metrics m;
        m.minx = r.I32();
        m.maxx = r.I32();
        m.advance = r.I32();
        uint8_t provided = 0;
        r.Get(&provided, 1);
        m.provided = provided != 0;
        metrics.emplace(ch, m);
    }
    for (uint32_t i = 0, n = r.ok && ours ? r.Count(12) : 0; i < n && r.ok; ++i) {
        uint64_t key = r.U64();
        kerning.emplace(key, r.I32());
    }
    for (uint32_t i = 0, n = r.ok && ours ? r.Count(20) : 0; i < n && r.ok; ++i) {
        char32_t ch = r.U32();
        StoredGlyph g;
        g.w = r.I32();
        g.h = r.I32();
        g.offsetX = r.I32();
        g.offsetY = r.I32();
        if (g.w < 0 || g.h < 0 || g.w > pageSide_ || g.h > pageSide_ || (g.w == 0) != (g.h == 0)) {
            r.ok = false;
            break;
        }
        g.pixels.resize(size_t(g.w) * size_t(g.h));
        r.Get(g.pixels.data(), g.pixels.size() * 4);
        stored.emplace(ch, std::move(g));
    }
    if (!ours || !r.ok || r.at != bytes.size() || lineSkip < 1 || height < 1) {
        spdlog::warn("Font: the glyph cache of {} at {} px is damaged; its text is rendered again", file_.string(), size_);
        GlyphCache::Discard(*cacheKey_, size_, bold_);
        return false;
    }
    ascent_ = ascent;
    height_ = height;
    lineSkip_ = lineSkip;
    metrics_ = std::move(metrics);
    kerning_ = std::move(kerning);
    stored_ = std::move(stored);
    return true;
}

void Font::SaveCache() {
    if (!cacheDirty_ || !cacheKey_ || faceFailed_) return;
    Writer w;
    w.Put(kMagic, 4);
    w.I32(ascent_);
    w.I32(height_);
    w.I32(lineSkip_);
    w.U32(uint32_t(metrics_.size()));
    for (const auto& [ch, m] : metrics_) {
        w.U32(uint32_t(ch));
        w.I32(m.minx);
        w.I32(m.maxx);
        w.I32(m.advance);
        uint8_t provided = m.provided ? 1 : 0;
        w.Put(&provided, 1);
    }
    w.U32(uint32_t(kerning_.size()));
    for (const auto& [key, kern] : kerning_) {
        w.U64(key);
        w.I32(kern);
    }
    // Glyphs in the atlas (read back from their page), blank ones, and the read ones not drawn.
    size_t countAt = w.out.size();
    w.U32(0);
    uint32_t count = 0;
    for (const auto& [ch, g] : atlas_) {
        if (g.page < 0) {
            if (!blank_.count(ch)) continue;  // did not fit a page: not a stored answer
            w.U32(uint32_t(ch));
            for (int k = 0; k < 4; ++k) w.I32(0);
        } else {
            const SDL_Surface* page = pages_[size_t(g.page)]->Surface();
            w.U32(uint32_t(ch));
            w.I32(g.src.w);
            w.I32(g.src.h);
            w.I32(g.offsetX);
            w.I32(g.offsetY);
            for (int y = 0; y < g.src.h; ++y)
                w.Put(static_cast<const uint8_t*>(page->pixels) + size_t(g.src.y + y) * size_t(page->pitch) + size_t(g.src.x) * 4,
                      size_t(g.src.w) * 4);
        }
        ++count;
    }
    for (const auto& [ch, g] : stored_) {
        w.U32(uint32_t(ch));
        w.I32(g.w);
        w.I32(g.h);
        w.I32(g.offsetX);
        w.I32(g.offsetY);
        w.Put(g.pixels.data(), g.pixels.size() * 4);
        ++count;
    }
    std::memcpy(w.out.data() + countAt, &count, 4);
    GlyphCache::Write(*cacheKey_, size_, bold_, w.out);
    cacheDirty_ = false;
}

const Font::Metrics& Font::MetricsOf(char32_t ch) {
    auto it = metrics_.find(ch);
    if (it != metrics_.end()) return it->second;
    Metrics m;
    int miny, maxy;
    cacheDirty_ = true;
    m.provided = LoadFace() && TTF_GlyphIsProvided32(font_, ch) &&
                 TTF_GlyphMetrics32(font_, ch, &m.minx, &m.maxx, &miny, &maxy, &m.advance) == 0;
    if (!m.provided) m = Metrics{};
    return metrics_.emplace(ch, m).first->second;
}

int Font::Advance(char32_t ch) { return MetricsOf(ch).advance; }

namespace {
void AppendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += char(c);
    } else if (c < 0x800) {
        out += {char(0xC0 | (c >> 6)), char(0x80 | (c & 0x3F))};
    } else if (c < 0x10000) {
        out += {char(0xE0 | (c >> 12)), char(0x80 | ((c >> 6) & 0x3F)), char(0x80 | (c & 0x3F))};
    } else {
        out += {char(0xF0 | (c >> 18)), char(0x80 | ((c >> 12) & 0x3F)), char(0x80 | ((c >> 6) & 0x3F)),
                char(0x80 | (c & 0x3F))};
    }
}
} // namespace

int Font::Kerning(char32_t previous, char32_t ch) {
    uint64_t key = (uint64_t(previous) << 32) | ch;
    if (auto it = kerning_.find(key); it != kerning_.end()) return it->second;
    int kern = 0;
    cacheDirty_ = true;
    const Metrics a = MetricsOf(previous), b = MetricsOf(ch);
    if (a.provided && b.provided && previous >= 0x20 && ch >= 0x20 && LoadFace()) {
        // SDL_ttf measures a string from the leftmost ink (or pen start) to the farthest of the
        // last pen end and ink; taking both glyphs' own extents out leaves the pair adjustment.
        std::string pair;
        AppendUtf8(pair, previous);
        AppendUtf8(pair, ch);
        int w = 0, h = 0;
        if (TTF_SizeUTF8(font_, pair.c_str(), &w, &h) == 0) {
            kern = w + std::min(0, a.minx) - std::max(b.advance, b.maxx) - a.advance;
            if (std::abs(kern) > size_) kern = 0;  // an odd measurement, not a real pair value
        }
    }
    kerning_.emplace(key, kern);
    return kern;
}

bool Font::Place(int w, int h, int& page, SDL_Rect& at) {
    if (w + kPad > pageSide_ || h + kPad > pageSide_) return false;
    if (pages_.empty() || shelfX_ + w + kPad > pageSide_) {
        shelfX_ = 0;
        shelfY_ += shelfH_;
        shelfH_ = 0;
    }
    if (!pages_.empty() && shelfY_ + h + kPad > pageHeight_ && !GrowLastPage(shelfY_ + h + kPad)) pageHeight_ = 0;
    if (pages_.empty() || pageHeight_ == 0) {
        pages_.push_back(nullptr);
        pageHeight_ = 0;
        shelfX_ = shelfY_ = shelfH_ = 0;
        if (!GrowLastPage(h + kPad)) {
            pages_.pop_back();
            return false;
        }
    }
    page = int(pages_.size()) - 1;
    at = {shelfX_ + kPad, shelfY_ + kPad, w, h};
    shelfX_ += w + kPad;
    shelfH_ = std::max(shelfH_, h + kPad);
    return true;
}

bool Font::GrowLastPage(int need) {
    int height = std::max(pageHeight_, std::min(pageSide_, 64));
    while (height < need && height < pageSide_) height *= 2;
    height = std::min(height, pageSide_);
    if (height < need) return false;
    if (height == pageHeight_ && pages_.back()) return true;
    // Made as a texture (in software, straight in the renderer's memory, cleared): a page is
    // not copied again at its first draw.
    const std::shared_ptr<Texture>& old = pages_.back();
    auto tex = Texture::Make(pageSide_, height, /*smooth=*/false, [&](SDL_Surface* s) {
        if (!old) return true;
        SDL_SetSurfaceBlendMode(old->Surface(), SDL_BLENDMODE_NONE);
        return SDL_BlitSurface(old->Surface(), nullptr, s, nullptr) == 0;
    });
    if (!tex) return false;
    // Layouts look their pages up by index when they draw, so the taller copy takes its place.
    pages_.back() = std::move(tex);
    pageHeight_ = height;
    return true;
}

void Font::PlaceGlyph(char32_t ch, const SDL_Surface& glyph, const SDL_Rect& ink, int offsetX, int offsetY, AtlasGlyph& g) {
    SDL_Rect at;
    if (Place(ink.w, ink.h, g.page, at)) {
        SDL_Surface* page = pages_[size_t(g.page)]->Surface();
        for (int y = 0; y < ink.h; ++y)
            std::memcpy(static_cast<uint8_t*>(page->pixels) + size_t(at.y + y) * size_t(page->pitch) + size_t(at.x) * 4,
                        static_cast<const uint8_t*>(glyph.pixels) + size_t(ink.y + y) * size_t(glyph.pitch) + size_t(ink.x) * 4,
                        size_t(ink.w) * 4);
        pages_[size_t(g.page)]->MarkDirty();
        g.src = at;
        g.offsetX = offsetX;
        g.offsetY = offsetY;
    } else {
        spdlog::warn("Font: glyph U+{:04X} at {} px does not fit an atlas page", uint32_t(ch), size_);
        g.page = -1;
    }
}

const Font::AtlasGlyph* Font::Rasterise(char32_t ch) {
    auto it = atlas_.find(ch);
    if (it != atlas_.end()) return it->second.page >= 0 ? &it->second : nullptr;
    AtlasGlyph g;
    if (auto s = stored_.find(ch); s != stored_.end()) {
        StoredGlyph& sg = s->second;
        if (sg.w > 0) {
            SDL_Surface view{};
            view.pixels = sg.pixels.data();
            view.pitch = sg.w * 4;
            PlaceGlyph(ch, view, SDL_Rect{0, 0, sg.w, sg.h}, sg.offsetX, sg.offsetY, g);
        } else {
            blank_.insert(ch);
        }
        stored_.erase(s);
        auto [pos, _] = atlas_.emplace(ch, g);
        return pos->second.page >= 0 ? &pos->second : nullptr;
    }
    cacheDirty_ = true;
    int minx = 0, maxx = 0, miny = 0, maxy = 0, adv = 0;
    SurfacePtr rendered;
    if (LoadFace() && TTF_GlyphIsProvided32(font_, ch) && TTF_GlyphMetrics32(font_, ch, &minx, &maxx, &miny, &maxy, &adv) == 0)
        rendered.reset(TTF_RenderGlyph32_Blended(font_, ch, SDL_Color{255, 255, 255, 255}));
    SurfacePtr glyph;
    if (rendered) glyph.reset(SDL_ConvertSurfaceFormat(rendered.get(), Texture::kFormat, 0));
    bool inked = false;
    if (glyph) {
        // Crop to the inked pixels so the atlas holds no empty line height.
        int l = glyph->w, r = -1, t = glyph->h, b = -1;
        SDL_LockSurface(glyph.get());
        for (int y = 0; y < glyph->h; ++y) {
            const auto* row = static_cast<const uint8_t*>(glyph->pixels) + y * glyph->pitch;
            for (int x = 0; x < glyph->w; ++x) {
                if ((reinterpret_cast<const uint32_t*>(row)[x] >> 24) == 0) continue;  // ARGB alpha
                l = std::min(l, x);
                r = std::max(r, x);
                t = std::min(t, y);
                b = std::max(b, y);
            }
        }
        if (r >= l && b >= t) {
            inked = true;
            // SDL_ttf's surface starts left of the pen for a negative bearing and above the
            // line top for a glyph taller than the ascent.
            PlaceGlyph(ch, *glyph, SDL_Rect{l, t, r - l + 1, b - t + 1}, std::min(0, minx) + l,
                       ascent_ - std::max(ascent_, maxy) + t, g);
        }
        SDL_UnlockSurface(glyph.get());
    }
    if (!inked && !faceFailed_) blank_.insert(ch);
    auto [pos, _] = atlas_.emplace(ch, g);
    return pos->second.page >= 0 ? &pos->second : nullptr;
}

} // namespace engine
