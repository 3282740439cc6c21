// One TrueType face at one pixel size, with its glyph metrics and a glyph atlas: each glyph is
// rendered once, white, into an atlas page, and text is drawn as one quad per glyph tinted by
// vertex colour (so every glyph can have its own colour). With the glyph cache on, what a face
// measured and rendered in earlier runs is read from a file, and the face itself is only loaded
// when something is asked that the file does not hold.
#pragma once
#include "engine/render/Texture.h"

#include <SDL_ttf.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace engine {

class Font {
public:
    /// Opens the file at `pixelSize` (px from line top to line top is LineSkip()). `bold` emboldens
    /// the face synthetically. Null (logged) when the file cannot be opened.
    static std::shared_ptr<Font> Open(const std::filesystem::path& file, int pixelSize, bool bold = false);
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    int PixelSize() const { return size_; }
    int Ascent() const { return ascent_; }
    int Height() const { return height_; }
    int LineSkip() const { return lineSkip_; }
    /// The SDL_ttf face, loaded on first call; null when it cannot be.
    TTF_Font* Raw();
    /// Whether the face has been loaded (false while every answer came from the glyph cache).
    bool FaceLoaded() const { return font_ != nullptr; }

    /// Advance in px of the character; 0 for one the face lacks (it is then drawn as nothing).
    int Advance(char32_t ch);
    /// Extra advance between the pair, as SDL_ttf's own shaping applies it (the face's GPOS
    /// kerning, which TTF_GetFontKerningSizeGlyphs32 does not see). Cached per pair.
    int Kerning(char32_t previous, char32_t ch);

    /// Where a glyph sits in the atlas. `offset` is from (pen x, line top) to the quad's top-left.
    struct AtlasGlyph {
        int page = -1;
        SDL_Rect src{0, 0, 0, 0};
        int offsetX = 0, offsetY = 0;
    };
    /// The glyph's atlas entry, rendered on first use; null for blank glyphs (space) and for
    /// characters the face lacks.
    const AtlasGlyph* Rasterise(char32_t ch);
    const std::shared_ptr<Texture>& Page(int index) const { return pages_[size_t(index)]; }
    int PageCount() const { return int(pages_.size()); }

    /// Writes what this face learned since its cache file was read (nothing when unchanged or
    /// the cache is off).
    void SaveCache();

private:
    Font() = default;
    bool Place(int w, int h, int& page, SDL_Rect& at);
    bool LoadFace();
    bool LoadCache();
    /// Copies a glyph's inked pixels into the atlas and fills in where it sits.
    void PlaceGlyph(char32_t ch, const SDL_Surface& glyph, const SDL_Rect& ink, int offsetX, int offsetY, AtlasGlyph& g);

    TTF_Font* font_ = nullptr;
    std::filesystem::path file_;
    bool bold_ = false;
    bool faceFailed_ = false;
    std::optional<uint64_t> cacheKey_;
    bool cacheDirty_ = false;
    // Glyphs read from the cache file and not drawn yet: inked pixels (ARGB) and offsets; an
    // empty one is a blank glyph.
    struct StoredGlyph {
        int w = 0, h = 0, offsetX = 0, offsetY = 0;
        std::vector<uint32_t> pixels;
    };
    std::unordered_map<char32_t, StoredGlyph> stored_;
    // Drawn glyphs that have no ink (space) or that the face lacks.
    std::unordered_set<char32_t> blank_;
    int size_ = 0, ascent_ = 0, height_ = 0, lineSkip_ = 0;
    int pageSide_ = 512;
    // The last page is as tall as its shelves need (doubling), up to pageSide_: a few labels of
    // a large size do not hold a whole page of memory.
    int pageHeight_ = 0;
    /// Makes the last page at least `need` px tall; false when it would pass pageSide_.
    bool GrowLastPage(int need);
    struct Metrics {
        int minx = 0, maxx = 0, advance = 0;
        bool provided = false;
    };
    const Metrics& MetricsOf(char32_t ch);
    std::unordered_map<char32_t, Metrics> metrics_;
    std::unordered_map<uint64_t, int> kerning_;
    std::unordered_map<char32_t, AtlasGlyph> atlas_;
    std::vector<std::shared_ptr<Texture>> pages_;
    // Shelf packing on the last page.
    int shelfX_ = 0, shelfY_ = 0, shelfH_ = 0;
};

} // namespace engine
