#include "engine/render/Font.h"

#include <spdlog/spdlog.h>

#include <cmath>
#include <string>

namespace engine {

namespace {
constexpr int kPad = 1;  // transparent gap between atlas glyphs, so linear sampling never bleeds
}

std::shared_ptr<Font> Font::Open(const std::filesystem::path& file, int pixelSize, bool bold) {
    if (!TTF_WasInit() && TTF_Init() != 0) {
        spdlog::error("Font: TTF_Init failed: {}", TTF_GetError());
        return nullptr;
    }
    pixelSize = std::clamp(pixelSize, 1, 1024);
    TTF_Font* f = TTF_OpenFont(file.c_str(), pixelSize);
    if (!f) {
        spdlog::error("Font: cannot open {}: {}", file.string(), TTF_GetError());
        return nullptr;
    }
    if (bold) TTF_SetFontStyle(f, TTF_STYLE_BOLD);
    auto font = std::shared_ptr<Font>(new Font());
    font->font_ = f;
    font->size_ = pixelSize;
    font->ascent_ = TTF_FontAscent(f);
    font->height_ = TTF_FontHeight(f);
    font->lineSkip_ = std::max(TTF_FontLineSkip(f), 1);
    // Roughly 16 x 8 glyph cells per page: one page holds a Latin alphabet with room to spare.
    int side = 256;
    while (side < pixelSize * 16 && side < 2048) side *= 2;
    font->pageSide_ = side;
    return font;
}

Font::~Font() {
    // Fonts may outlive TTF_Quit in static caches; closing then would touch freed library state.
    if (font_ && TTF_WasInit()) TTF_CloseFont(font_);
}

const Font::Metrics& Font::MetricsOf(char32_t ch) {
    auto it = metrics_.find(ch);
    if (it != metrics_.end()) return it->second;
    Metrics m;
    int miny, maxy;
    m.provided = TTF_GlyphIsProvided32(font_, ch) &&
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
    const Metrics a = MetricsOf(previous), b = MetricsOf(ch);
    if (a.provided && b.provided && previous >= 0x20 && ch >= 0x20) {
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
    SurfacePtr s(SDL_CreateRGBSurfaceWithFormat(0, pageSide_, height, 32, Texture::kFormat));
    if (!s) return false;
    SDL_FillRect(s.get(), nullptr, 0);
    if (const auto& old = pages_.back()) {
        SDL_SetSurfaceBlendMode(old->Surface(), SDL_BLENDMODE_NONE);
        SDL_BlitSurface(old->Surface(), nullptr, s.get(), nullptr);
    }
    auto tex = Texture::FromSurface(std::move(s), /*smooth=*/false);
    if (!tex) return false;
    // Layouts look their pages up by index when they draw, so the taller copy takes its place.
    pages_.back() = std::move(tex);
    pageHeight_ = height;
    return true;
}

const Font::AtlasGlyph* Font::Rasterise(char32_t ch) {
    auto it = atlas_.find(ch);
    if (it != atlas_.end()) return it->second.page >= 0 ? &it->second : nullptr;
    AtlasGlyph g;
    int minx = 0, maxx = 0, miny = 0, maxy = 0, adv = 0;
    SurfacePtr rendered;
    if (TTF_GlyphIsProvided32(font_, ch) && TTF_GlyphMetrics32(font_, ch, &minx, &maxx, &miny, &maxy, &adv) == 0)
        rendered.reset(TTF_RenderGlyph32_Blended(font_, ch, SDL_Color{255, 255, 255, 255}));
    SurfacePtr glyph;
    if (rendered) glyph.reset(SDL_ConvertSurfaceFormat(rendered.get(), Texture::kFormat, 0));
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
        SDL_UnlockSurface(glyph.get());
        if (r >= l && b >= t) {
            SDL_Rect ink{l, t, r - l + 1, b - t + 1};
            SDL_Rect at;
            if (Place(ink.w, ink.h, g.page, at)) {
                SDL_SetSurfaceBlendMode(glyph.get(), SDL_BLENDMODE_NONE);
                SDL_BlitSurface(glyph.get(), &ink, pages_[size_t(g.page)]->Surface(), &at);
                pages_[size_t(g.page)]->MarkDirty();
                g.src = at;
                // SDL_ttf's surface starts left of the pen for a negative bearing and above the
                // line top for a glyph taller than the ascent.
                g.offsetX = std::min(0, minx) + l;
                g.offsetY = ascent_ - std::max(ascent_, maxy) + t;
            } else {
                spdlog::warn("Font: glyph U+{:04X} at {} px does not fit an atlas page", uint32_t(ch), size_);
                g.page = -1;
            }
        }
    }
    auto [pos, _] = atlas_.emplace(ch, g);
    return pos->second.page >= 0 ? &pos->second : nullptr;
}

} // namespace engine
