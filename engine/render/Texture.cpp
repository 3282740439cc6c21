#include "engine/render/Texture.h"

#include "engine/render/Renderer.h"

#include <SDL_image.h>
#include <spdlog/spdlog.h>

#include <cstring>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace engine {

namespace {

// SDL_RWops that appends everything written to a byte vector (SDL has no growing memory stream).
struct VectorWriter {
    static SDL_RWops* Open(std::vector<uint8_t>* out) {
        SDL_RWops* rw = SDL_AllocRW();
        if (!rw) return nullptr;
        rw->type = SDL_RWOPS_UNKNOWN;
        rw->hidden.unknown.data1 = out;
        rw->hidden.unknown.data2 = nullptr;
        rw->size = [](SDL_RWops* c) -> Sint64 { return Sint64(Out(c)->size()); };
        rw->seek = [](SDL_RWops* c, Sint64 offset, int whence) -> Sint64 {
            Sint64 base = whence == RW_SEEK_SET ? 0 : whence == RW_SEEK_CUR ? Pos(c) : Sint64(Out(c)->size());
            Sint64 p = base + offset;
            if (p < 0) return SDL_SetError("seek before start");
            SetPos(c, p);
            return p;
        };
        rw->read = [](SDL_RWops*, void*, size_t, size_t) -> size_t { return 0; };
        rw->write = [](SDL_RWops* c, const void* ptr, size_t size, size_t num) -> size_t {
            auto& v = *Out(c);
            size_t n = size * num;
            size_t pos = size_t(Pos(c));
            if (pos + n > v.size()) v.resize(pos + n);
            if (n) std::memcpy(v.data() + pos, ptr, n);
            SetPos(c, Sint64(pos + n));
            return num;
        };
        rw->close = [](SDL_RWops* c) -> int {
            SDL_FreeRW(c);
            return 0;
        };
        return rw;
    }
    static std::vector<uint8_t>* Out(SDL_RWops* c) { return static_cast<std::vector<uint8_t>*>(c->hidden.unknown.data1); }
    static Sint64 Pos(SDL_RWops* c) { return Sint64(reinterpret_cast<intptr_t>(c->hidden.unknown.data2)); }
    static void SetPos(SDL_RWops* c, Sint64 p) { c->hidden.unknown.data2 = reinterpret_cast<void*>(intptr_t(p)); }
};

// Textures whose surface is a view of a software renderer's texture, by renderer id.
std::unordered_map<uint32_t, std::unordered_set<Texture*>>& Sharing() {
    static std::unordered_map<uint32_t, std::unordered_set<Texture*>> sharing;
    return sharing;
}

// Same size and format; the destination also takes the source's blend mode.
void CopyPixels(SDL_Surface* from, SDL_Surface* to) {
    SDL_BlendMode mode = SDL_BLENDMODE_BLEND;
    SDL_GetSurfaceBlendMode(from, &mode);
    for (int y = 0; y < from->h; ++y)
        std::memcpy(static_cast<uint8_t*>(to->pixels) + size_t(y) * size_t(to->pitch),
                    static_cast<const uint8_t*>(from->pixels) + size_t(y) * size_t(from->pitch), size_t(from->w) * 4);
    SDL_SetSurfaceBlendMode(to, mode);
}

// The software renderer new pictures are made in (Texture::Make).
struct SoftwareStore {
    SDL_Renderer* renderer = nullptr;
    uint32_t id = 0;
};
SoftwareStore& Store() {
    static SoftwareStore store;
    return store;
}

bool IsSoftware(SDL_Renderer* renderer) {
    SDL_RendererInfo info;
    return SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
}

} // namespace

Texture::Texture(SurfacePtr surface, bool smooth) : surface_(std::move(surface)), smooth_(smooth) {
    opaque_ = true;
    SDL_LockSurface(surface_.get());
    // A row at a time with no early exit inside it, so the compiler can vectorise the scan: a
    // full-screen opaque picture is read whole on every start.
    for (int y = 0; y < surface_->h && opaque_; ++y) {
        const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(surface_->pixels) + y * surface_->pitch);
        uint32_t all = 0xFFFFFFFFu;
        for (int x = 0; x < surface_->w; ++x) all &= row[x];
        opaque_ = (all >> 24) == 0xFF;  // kFormat keeps alpha in the top byte
    }
    SDL_UnlockSurface(surface_.get());
}

Texture::~Texture() {
    if (sharedWith_) {
        auto it = Sharing().find(sharedWith_);
        if (it != Sharing().end()) it->second.erase(this);
    }
    for (auto& u : uploads_) {
        // A destroyed renderer has already freed its textures.
        if (Renderer::IsAlive(u.rendererId)) SDL_DestroyTexture(u.texture);
    }
}

std::shared_ptr<Texture> Texture::FromSurface(SurfacePtr surface, bool smooth) {
    if (!surface) return nullptr;
    // One pixel layout everywhere: the headless frame's, so software blits need no conversion.
    if (surface->format->format != kFormat) {
        SurfacePtr converted(SDL_ConvertSurfaceFormat(surface.get(), kFormat, 0));
        if (!converted) {
            spdlog::error("Texture: cannot convert a {}x{} surface: {}", surface->w, surface->h, SDL_GetError());
            return nullptr;
        }
        surface = std::move(converted);
    }
    return std::shared_ptr<Texture>(new Texture(std::move(surface), smooth));
}

void Texture::UseSoftwareStore(SDL_Renderer* renderer, uint32_t rendererId) {
    Store() = renderer && IsSoftware(renderer) ? SoftwareStore{renderer, rendererId} : SoftwareStore{};
}

std::shared_ptr<Texture> Texture::Make(int w, int h, bool smooth, const std::function<bool(SDL_Surface*)>& fill) {
    if (w <= 0 || h <= 0) return nullptr;
    const SoftwareStore store = Store();
    SDL_Texture* t = nullptr;
    SurfacePtr s;
    if (store.renderer && Renderer::IsAlive(store.id)) {
        // A software texture's pixels stay where Lock finds them until it is destroyed.
        t = SDL_CreateTexture(store.renderer, kFormat, SDL_TEXTUREACCESS_STREAMING, w, h);
        void* pixels = nullptr;
        int pitch = 0;
        if (t && SDL_LockTexture(t, nullptr, &pixels, &pitch) == 0) {
            s.reset(SDL_CreateRGBSurfaceWithFormatFrom(pixels, w, h, 32, pitch, kFormat));
            // No clearing here: SDL makes a software texture's pixels as a cleared surface.
            SDL_UnlockTexture(t);
        }
        if (!s && t) SDL_DestroyTexture(t), t = nullptr;
    }
    if (!s) s.reset(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, kFormat));  // cleared by SDL
    if (!s || !fill(s.get())) {
        if (t) SDL_DestroyTexture(t);
        return nullptr;
    }
    auto texture = std::shared_ptr<Texture>(new Texture(std::move(s), smooth));
    if (t) texture->Adopt(t, store.id);
    return texture;
}

std::shared_ptr<Texture> Texture::FromBytes(const std::vector<uint8_t>& bytes, std::string_view what) {
    if (bytes.empty()) {
        spdlog::error("Texture: {} are empty", what);
        return nullptr;
    }
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), int(bytes.size()));
    SurfacePtr s(rw ? IMG_Load_RW(rw, 1) : nullptr);
    if (!s) {
        spdlog::error("Texture: cannot decode {} ({} bytes): {}", what, bytes.size(), IMG_GetError());
        return nullptr;
    }
    return FromSurface(std::move(s));
}

std::vector<uint8_t> Texture::EncodePNG(SDL_Surface* surface) {
    std::vector<uint8_t> out;
    if (!surface) return out;
    SDL_RWops* rw = VectorWriter::Open(&out);
    if (!rw || IMG_SavePNG_RW(surface, rw, 1) != 0) {
        spdlog::error("Texture: PNG encoding failed: {}", IMG_GetError());
        out.clear();
    }
    return out;
}

SDL_Rect Texture::OpaqueInterior() {
    if (interior_) return *interior_;
    SDL_Rect best{0, 0, 0, 0};
    if (!opaque_ && ++interiorAsks_ < kAsksBeforeScan) return best;
    const int w = surface_->w, h = surface_->h;
    // Below this a split draw saves less than it costs.
    constexpr int kMinSide = 64;
    if (opaque_) {
        best = {0, 0, w, h};
    } else if (w >= kMinSide && h >= kMinSide) {
        // Largest rectangle under a histogram, row by row: heights[x] counts the opaque pixels
        // ending at this row in column x.
        std::vector<int> heights(size_t(w) + 1, 0), stack;
        stack.reserve(size_t(w) + 1);
        SDL_LockSurface(surface_.get());
        for (int y = 0; y < h; ++y) {
            const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(surface_->pixels) + y * surface_->pitch);
            for (int x = 0; x < w; ++x) heights[size_t(x)] = (row[x] >> 24) == 0xFF ? heights[size_t(x)] + 1 : 0;
            stack.clear();
            for (int x = 0; x <= w; ++x) {
                int hx = heights[size_t(x)];  // heights[w] stays 0 and empties the stack
                while (!stack.empty() && heights[size_t(stack.back())] >= hx) {
                    int top = heights[size_t(stack.back())];
                    stack.pop_back();
                    int left = stack.empty() ? 0 : stack.back() + 1;
                    if (int64_t(top) * (x - left) > int64_t(best.w) * best.h) best = {left, y - top + 1, x - left, top};
                }
                stack.push_back(x);
            }
        }
        SDL_UnlockSurface(surface_.get());
        if (best.w < kMinSide / 2 || best.h < kMinSide / 2) best = {0, 0, 0, 0};
    }
    interior_ = best;
    return best;
}

bool Texture::IsCurrent(uint32_t rendererId) const {
    for (const auto& u : uploads_)
        if (u.rendererId == rendererId) return u.version == version_;
    return false;
}

SDL_Texture* Texture::ForRenderer(SDL_Renderer* renderer, uint32_t rendererId) {
    Upload* found = nullptr;
    for (size_t i = 0; i < uploads_.size();) {
        if (!Renderer::IsAlive(uploads_[i].rendererId)) {
            uploads_.erase(uploads_.begin() + long(i));
            continue;
        }
        if (uploads_[i].rendererId == rendererId) found = &uploads_[i];
        ++i;
    }
    if (found) {
        if (found->version == version_) return found->texture;
        // The surface is a view of this texture: its changes are there already.
        if (sharedWith_ == rendererId) {
            found->version = version_;
            return found->texture;
        }
        // Recreated rather than updated: the texture's format may differ from the surface's.
        SDL_DestroyTexture(found->texture);
        uploads_.erase(uploads_.begin() + (found - uploads_.data()));
    }
    if (failed_) return nullptr;
    if (!sharedWith_ && IsSoftware(renderer)) {
        if (SDL_Texture* shared = ShareWith(renderer, rendererId)) return shared;
    }
    SDL_Texture* t = SDL_CreateTextureFromSurface(renderer, surface_.get());
    if (!t) {
        failed_ = true;
        spdlog::error("Texture: upload of a {}x{} texture failed: {}", surface_->w, surface_->h, SDL_GetError());
        return nullptr;
    }
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(t, smooth_ ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
    uploads_.push_back({rendererId, t, version_});
    return t;
}

SDL_Texture* Texture::ShareWith(SDL_Renderer* renderer, uint32_t rendererId) {
    // A software texture's pixels stay where Lock finds them until it is destroyed.
    SDL_Texture* t = SDL_CreateTexture(renderer, kFormat, SDL_TEXTUREACCESS_STREAMING, surface_->w, surface_->h);
    if (!t) return nullptr;
    void* pixels = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(t, nullptr, &pixels, &pitch) != 0) {
        SDL_DestroyTexture(t);
        return nullptr;
    }
    SurfacePtr view(SDL_CreateRGBSurfaceWithFormatFrom(pixels, surface_->w, surface_->h, 32, pitch, kFormat));
    if (!view) {
        SDL_UnlockTexture(t);
        SDL_DestroyTexture(t);
        return nullptr;
    }
    CopyPixels(surface_.get(), view.get());
    SDL_UnlockTexture(t);
    surface_ = std::move(view);
    Adopt(t, rendererId);
    return t;
}

// The surface is a view of this software texture's pixels.
void Texture::Adopt(SDL_Texture* t, uint32_t rendererId) {
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(t, smooth_ ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
    uploads_.push_back({rendererId, t, version_});
    sharedWith_ = rendererId;
    Sharing()[rendererId].insert(this);
}

void Texture::TakeBackPixels() {
    SurfacePtr own(SDL_CreateRGBSurfaceWithFormat(0, surface_->w, surface_->h, 32, kFormat));
    if (own) {
        CopyPixels(surface_.get(), own.get());
        surface_ = std::move(own);
    } else {
        // Out of memory: an empty picture rather than a view of freed memory.
        spdlog::error("Texture: cannot keep the pixels of a {}x{} picture", surface_->w, surface_->h);
        surface_.reset(SDL_CreateRGBSurfaceWithFormat(0, 1, 1, 32, kFormat));
        failed_ = true;
    }
    // The old pixels go now rather than with the renderer, so pictures taken back one after
    // another never hold two copies of them all.
    for (size_t i = 0; i < uploads_.size(); ++i)
        if (uploads_[i].rendererId == sharedWith_) {
            SDL_DestroyTexture(uploads_[i].texture);
            uploads_.erase(uploads_.begin() + long(i));
            break;
        }
    sharedWith_ = 0;
}

void Texture::ReleaseRenderer(uint32_t rendererId) {
    if (Store().id == rendererId) Store() = {};
    auto it = Sharing().find(rendererId);
    if (it == Sharing().end()) return;
    auto textures = std::move(it->second);
    Sharing().erase(it);
    for (Texture* t : textures) t->TakeBackPixels();
}

} // namespace engine
