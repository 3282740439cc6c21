// Software frames only. A draw that scales, mirrors or 9-slices a texture costs SDL a scaled blit
// per piece every frame (its smooth scaling even allocates a surface per blit). A draw that holds
// still for a few frames is baked once into a texture of exactly its drawn size, which then blits
// 1:1. Bakes nobody asked for in a while are dropped, and their total size is capped.
#pragma once
#include "engine/render/Texture.h"

#include <SDL.h>

#include <cstdint>
#include <memory>
#include <unordered_map>

namespace engine {

struct BakePlan {
    SDL_Rect src{};  // texels of the source texture
    int w = 0, h = 0;  // the baked size: the drawn size in px
    // 9-slice insets: in texels of the source, and the px they are drawn at. Zero: a plain stretch.
    int srcLeft = 0, srcRight = 0, srcTop = 0, srcBottom = 0;
    int left = 0, right = 0, top = 0, bottom = 0;
    bool flipX = false, flipY = false;
    // A turned copy (turn != 0): a drawW x drawH box, mirrored first, then turned `turn` degrees
    // clockwise on screen about (aboutX, aboutY) from its top-left. The bake is the w x h box
    // around the turned picture, with the drawn box's top-left at (originX, originY).
    float turn = 0, aboutX = 0, aboutY = 0;
    int drawW = 0, drawH = 0, originX = 0, originY = 0;

    /// The turned copy of `src` drawn in a box of `drawW` x `drawH`, with w, h and the origin
    /// worked out.
    static BakePlan Turned(SDL_Rect src, int drawW, int drawH, float turn, float aboutX, float aboutY, bool flipX,
                           bool flipY);
    /// A 9-slice from its grid lines: source texel columns `u` and rows `v`, and where each line
    /// lands in the drawn picture, `x` and `y` (first 0, last the drawn size).
    static BakePlan Sliced(const int u[4], const int v[4], const int x[4], const int y[4]);
    bool operator==(const BakePlan& o) const;
};

class BakedCopies {
public:
    /// The baked copy for this draw, or null while the draw has not held still for kSettleFrames
    /// frames in a row (or the bake would not fit the budget).
    std::shared_ptr<Texture> Find(const std::shared_ptr<Texture>& source, const BakePlan& plan);
    /// Call once per frame: ages the entries and drops the stale ones.
    void NextFrame();
    /// While on, Find bakes at first sight. For a renderer's first frame: everything in it is
    /// drawn whole, and a bake is cheaper than SDL's scaled blits of the same pieces (a start's
    /// first screen seldom moves).
    void SetBakeAtOnce(bool on) { atOnce_ = on; }
    void Clear();

    size_t Count() const { return entries_.size(); }
    int64_t BakedPixels() const { return bakedPixels_; }

    /// Makes the copy now, whatever the history; null (logged) on failure.
    static std::shared_ptr<Texture> Bake(const Texture& source, const BakePlan& plan);

    static constexpr int kSettleFrames = 3;
    static constexpr uint64_t kKeepFrames = 120;
    static constexpr int64_t kMaxPixels = int64_t(8) << 20;

private:
    struct Key {
        const Texture* source;
        uint32_t version;
        BakePlan plan;
        bool operator==(const Key& o) const { return source == o.source && version == o.version && plan == o.plan; }
    };
    struct KeyHash {
        size_t operator()(const Key& k) const;
    };
    struct Entry {
        std::weak_ptr<Texture> source;  // a freed source whose address is reused must not match
        std::shared_ptr<Texture> baked;
        uint64_t lastFrame = 0;
        int streak = 0;
    };
    std::unordered_map<Key, Entry, KeyHash> entries_;
    uint64_t frame_ = 1;
    int64_t bakedPixels_ = 0;
    bool atOnce_ = false;
};

} // namespace engine
