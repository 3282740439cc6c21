/*
 * Keeps finished copies of textures, stretched, nine-sliced or turned, for draws that repeat frame
 * after frame. A BakePlan describes a copy and, with the source and its version, forms the key.
 * Find counts the frames in a row a plan is asked for and bakes once that streak is long enough;
 * until then it returns null. NextFrame must be called between frames, as it moves the count that
 * streaks are measured by and drops what is no longer drawn. `bakedPixels_` has to follow each
 * copy made or dropped, because it enforces the memory limit.
 */
#include "engine/render/BakedCopies.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>

namespace engine {

// The origin is left out because Turned derives it from the draw size, turn and pivot compared
// here. A new field that changes the baked pixels must be added, or two different copies would
// share one entry.
bool BakePlan::operator==(const BakePlan& o) const {
    return src.x == o.src.x && src.y == o.src.y && src.w == o.src.w && src.h == o.src.h && w == o.w && h == o.h &&
           srcLeft == o.srcLeft && srcRight == o.srcRight && srcTop == o.srcTop && srcBottom == o.srcBottom &&
           left == o.left && right == o.right && top == o.top && bottom == o.bottom && flipX == o.flipX &&
           flipY == o.flipY && turn == o.turn && aboutX == o.aboutX && aboutY == o.aboutY && drawW == o.drawW &&
           drawH == o.drawH;
}

// Turns the drawn box's four corners about the pivot and takes the whole-pixel box around them. A
// 10 x 10 box turned 45 degrees about (5, 5) spans -2.07 to 12.07, so with the margin it runs from
// -4 to 14: 18 pixels wide, with the unturned box's corner at origin 4.
BakePlan BakePlan::Turned(SDL_Rect src, int drawW, int drawH, float turn, float aboutX, float aboutY, bool flipX,
                          bool flipY) {
    BakePlan p;
    p.src = src, p.drawW = drawW, p.drawH = drawH, p.turn = turn, p.aboutX = aboutX, p.aboutY = aboutY;
    p.flipX = flipX, p.flipY = flipY;
    double a = double(turn) * 3.14159265358979323846 / 180, cs = std::cos(a), sn = std::sin(a);
    double minX = 1e30, minY = 1e30, maxX = -1e30, maxY = -1e30;
    for (auto [x, y] : {std::pair{0, 0}, {drawW, 0}, {drawW, drawH}, {0, drawH}}) {
        double dx = x - aboutX, dy = y - aboutY;
        double px = aboutX + dx * cs - dy * sn, py = aboutY + dx * sn + dy * cs;
        minX = std::min(minX, px), maxX = std::max(maxX, px), minY = std::min(minY, py), maxY = std::max(maxY, py);
    }
    // A pixel of margin keeps the smoothed edge whole.
    int x0 = int(std::floor(minX)) - 1, y0 = int(std::floor(minY)) - 1;
    p.w = int(std::ceil(maxX)) + 1 - x0, p.h = int(std::ceil(maxY)) + 1 - y0;
    p.originX = -x0, p.originY = -y0;
    return p;
}

// Each array holds four edges in rising order. Only differences of the target edges are kept, so a
// piece that moves without changing size finds the same copy: x edges 100, 110, 190, 200 give
// width 100 and borders of 10.
BakePlan BakePlan::Sliced(const int u[4], const int v[4], const int x[4], const int y[4]) {
    BakePlan s;
    s.src = {u[0], v[0], u[3] - u[0], v[3] - v[0]};
    s.w = x[3] - x[0], s.h = y[3] - y[0];
    s.srcLeft = u[1] - u[0], s.srcRight = u[3] - u[2], s.srcTop = v[1] - v[0], s.srcBottom = v[3] - v[2];
    s.left = x[1] - x[0], s.right = x[3] - x[2], s.top = y[1] - y[0], s.bottom = y[3] - y[2];
    return s;
}

size_t BakedCopies::KeyHash::operator()(const Key& k) const {
    const BakePlan& s = k.plan;
    size_t h = std::hash<const void*>()(k.source) ^ (size_t(k.version) << 1);
    // Hashes a float by its bits, as a plain conversion to int would give turns of 0.25 and 0.5
    // the same value.
    auto bits = [](float f) {
        uint32_t u;
        std::memcpy(&u, &f, sizeof u);
        return int(u);
    };
    for (int v : {s.src.x, s.src.y, s.src.w, s.src.h, s.w, s.h, s.srcLeft, s.srcRight, s.srcTop, s.srcBottom, s.left,
                  s.right, s.top, s.bottom, int(s.flipX) | int(s.flipY) << 1, bits(s.turn), bits(s.aboutX),
                  bits(s.aboutY), s.drawW, s.drawH})
        h = h * 1000003u ^ size_t(uint32_t(v));
    return h;
}

std::shared_ptr<Texture> BakedCopies::Find(const std::shared_ptr<Texture>& source, const BakePlan& plan) {
    if (!source || plan.w <= 0 || plan.h <= 0 || plan.src.w <= 0 || plan.src.h <= 0) return nullptr;
    // The version is part of the key, so a changed texture gets a new entry and the old one goes
    // stale in NextFrame.
    Key key{source.get(), source->Version(), plan};
    Entry& e = entries_[key];
    // True for a new entry, and also when another texture now sits at a freed one's address. The
    // old copy must then leave the pixel count before the entry is reset.
    if (e.source.lock() != source) {
        if (e.baked) bakedPixels_ -= int64_t(e.baked->Width()) * e.baked->Height();
        e = Entry{source, nullptr, 0, 0};
    }
    // Leaves before the streak is touched, so several draws in one frame count as one.
    if (e.lastFrame == frame_) return e.baked;  // drawn twice this frame
    // Draws in frames 7, 8 and 9 give streaks 1, 2 and 3; after a gap in frame 10, a draw in frame
    // 11 starts again at 1.
    e.streak = e.lastFrame + 1 == frame_ ? e.streak + 1 : 1;
    e.lastFrame = frame_;
    if (e.baked || (e.streak < kSettleFrames && !atOnce_)) return e.baked;
    int64_t px = int64_t(plan.w) * plan.h;
    // Over the limit there is no copy, but the entry stays, so a later frame tries again once
    // others have been dropped.
    if (bakedPixels_ + px > kMaxPixels) return nullptr;
    e.baked = Bake(*source, plan);
    if (e.baked) bakedPixels_ += px;
    return e.baked;
}

void BakedCopies::NextFrame() {
    // Counted on before the sweep, so an entry drawn in the frame just ended has `lastFrame + 1 ==
    // frame_` and keeps its streak.
    ++frame_;
    for (auto it = entries_.begin(); it != entries_.end();) {
        const Entry& e = it->second;
        // A draw that skipped a frame starts its streak again, so its entry can go.
        bool stale = e.baked ? e.lastFrame + kKeepFrames < frame_ : e.lastFrame + 1 < frame_;
        // A copy outlives a few frames without a draw, up to `kKeepFrames`, but goes at once when
        // its source is gone.
        if (stale || e.source.expired()) {
            if (e.baked) bakedPixels_ -= int64_t(e.baked->Width()) * e.baked->Height();
            it = entries_.erase(it);
        } else {
            ++it;
        }
    }
}

// Copies already handed out stay alive through their shared pointers.
void BakedCopies::Clear() {
    entries_.clear();
    bakedPixels_ = 0;
}

namespace {

// Mirrors a 32-bit surface in place.
void Mirror(SDL_Surface* s, bool x, bool y) {
    // Rows are found by the pitch in bytes, which may be larger than the width times four.
    auto row = [&](int r) { return reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(s->pixels) + r * s->pitch); };
    if (x)
        for (int r = 0; r < s->h; ++r) std::reverse(row(r), row(r) + s->w);
    if (y)
        for (int a = 0, b = s->h - 1; a < b; ++a, --b) std::swap_ranges(row(a), row(a) + s->w, row(b));
}

// The turned copy, sampled smoothly: each baked pixel looks up where it lies in the unturned,
// unmirrored box and blends the four nearest source texels by their coverage (premultiplied,
// so see-through texels lend no colour). Outside the source is see-through.
void Turn(SDL_Surface* src, const BakePlan& p, SDL_Surface* out) {
    const SDL_Rect& r = p.src;
    auto texel = [&](int x, int y) -> uint32_t {
        if (x < r.x || y < r.y || x >= r.x + r.w || y >= r.y + r.h) return 0;
        return reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(src->pixels) + y * src->pitch)[x];
    };
    const double a = double(p.turn) * 3.14159265358979323846 / 180, cs = std::cos(a), sn = std::sin(a);
    const double su = double(r.w) / p.drawW, sv = double(r.h) / p.drawH;
    for (int j = 0; j < out->h; ++j) {
        auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(out->pixels) + j * out->pitch);
        for (int i = 0; i < out->w; ++i) {
            // Back through the turn about the pivot, into the drawn box, then into texels.
            double qx = i + 0.5 - p.originX - p.aboutX, qy = j + 0.5 - p.originY - p.aboutY;
            // Turned's rotation with the sign of the sine reversed, which undoes it.
            double bx = p.aboutX + qx * cs + qy * sn, by = p.aboutY - qx * sn + qy * cs;
            // Mirrors inside the unturned box, so the flip happens before the turn as seen on
            // screen.
            if (p.flipX) bx = p.drawW - bx;
            if (p.flipY) by = p.drawH - by;
            // The half texel moves from edges to centres: with 10 texels drawn over 20 pixels, bx
            // = 1 gives 0.5 - 0.5 = 0, exactly the first texel.
            double sx = r.x + bx * su - 0.5, sy = r.y + by * sv - 0.5;
            if (sx < r.x - 1 || sy < r.y - 1 || sx >= r.x + r.w || sy >= r.y + r.h) {
                row[i] = 0;
                continue;
            }
            int x0 = int(std::floor(sx)), y0 = int(std::floor(sy));
            double fx = sx - x0, fy = sy - y0;
            double wsum[4] = {(1 - fx) * (1 - fy), fx * (1 - fy), (1 - fx) * fy, fx * fy};
            uint32_t t[4] = {texel(x0, y0), texel(x0 + 1, y0), texel(x0, y0 + 1), texel(x0 + 1, y0 + 1)};
            double A = 0, R = 0, G = 0, B = 0;
            for (int k = 0; k < 4; ++k) {
                // For an opaque red texel and a clear one in equal parts, A is 127.5 and R / A is
                // still 255: the edge is full red at half alpha, not darkened.
                double wa = wsum[k] * double(t[k] >> 24);
                A += wa, R += wa * double((t[k] >> 16) & 0xFF), G += wa * double((t[k] >> 8) & 0xFF), B += wa * double(t[k] & 0xFF);
            }
            // Such an alpha would round to 0 anyway, and leaving here keeps the divisions below
            // away from zero.
            if (A < 0.5) {
                row[i] = 0;
                continue;
            }
            auto c = [](double v) { return uint32_t(std::clamp(v + 0.5, 0.0, 255.0)); };
            row[i] = c(A) << 24 | c(R / A) << 16 | c(G / A) << 8 | c(B / A);
        }
    }
}

} // namespace

namespace {

// Into a cleared surface of the plan's size.
bool BakeInto(const Texture& source, const BakePlan& plan, SDL_Surface* out) {
    SDL_Surface* src = source.Surface();
    if (!src) return false;
    if (plan.turn != 0) {
        SDL_LockSurface(src);
        Turn(src, plan, out);
        SDL_UnlockSurface(src);
        return true;
    }
    // Source columns and rows, and where they land: three each for a 9-slice, one for a stretch.
    const SDL_Rect& r = plan.src;
    // With a source 30 wide at x = 0 and borders of 10, the edges are 0, 10, 20 and 30. With no
    // borders, the outer cells are empty and the middle one is the whole stretch.
    const int sx[4] = {r.x, r.x + plan.srcLeft, r.x + r.w - plan.srcRight, r.x + r.w};
    const int sy[4] = {r.y, r.y + plan.srcTop, r.y + r.h - plan.srcBottom, r.y + r.h};
    const int dx[4] = {0, plan.left, plan.w - plan.right, plan.w};
    const int dy[4] = {0, plan.top, plan.h - plan.bottom, plan.h};

    SDL_BlendMode mode;
    SDL_GetSurfaceBlendMode(src, &mode);
    // The source's pixels must replace those in the target, alpha included, not be blended onto
    // them. The mode is put back below even after a failed cell, since the surface belongs to the
    // source texture.
    SDL_SetSurfaceBlendMode(src, SDL_BLENDMODE_NONE);
    bool ok = true;
    for (int row = 0; row < 3 && ok; ++row) {
        for (int col = 0; col < 3 && ok; ++col) {
            SDL_Rect s{sx[col], sy[row], sx[col + 1] - sx[col], sy[row + 1] - sy[row]};
            SDL_Rect d{dx[col], dy[row], dx[col + 1] - dx[col], dy[row + 1] - dy[row]};
            if (s.w <= 0 || s.h <= 0 || d.w <= 0 || d.h <= 0) continue;
            // Cells of equal size are copied exactly, so unscaled corners stay sharp whatever the
            // filter.
            if (s.w == d.w && s.h == d.h)
                ok = SDL_BlitSurface(src, &s, out, &d) == 0;
            else if (source.Smooth())
                ok = SDL_SoftStretchLinear(src, &s, out, &d) == 0;
            else
                ok = SDL_SoftStretch(src, &s, out, &d) == 0;
        }
    }
    SDL_SetSurfaceBlendMode(src, mode);
    // Mirrored once all cells are in place, so a flipped nine-slice swaps its borders along with
    // its content.
    if (ok) Mirror(out, plan.flipX, plan.flipY);
    return ok;
}

} // namespace

std::shared_ptr<Texture> BakedCopies::Bake(const Texture& source, const BakePlan& plan) {
    // Made in the software renderer's memory, so a bake is never held twice.
    auto baked = Texture::Make(plan.w, plan.h, source.Smooth(),
                               [&](SDL_Surface* out) { return BakeInto(source, plan, out); });
    // A failed bake yields null and is not counted in Find, which tries again in a later frame.
    if (!baked) spdlog::error("Renderer: cannot make a {}x{} copy: {}", plan.w, plan.h, SDL_GetError());
    return baked;
}

} // namespace engine
