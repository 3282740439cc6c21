/*
 * Throws out rings of particles and animates them from their age alone. Play appends particles
 * with fixed origin, direction, speed and size; Update only ages and removes them; Draw derives
 * position, size and alpha through PositionOf, SizeOf and FadeOf. A change of lifetime therefore
 * also affects particles already in flight. A sprite is drawn through one raster shared by the
 * whole burst.
 */
#include "engine/render/ParticleBurst.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/PropertyReader.h"
#include "engine/core/Time.h"
#include "engine/render/Renderer.h"
#include "engine/render/SvgImage.h"

#include <cmath>

namespace engine {

ENGINE_REGISTER_COMPONENT(ParticleBurst);
// Registers the same class under a second name, so data may use either.
ENGINE_REGISTER_COMPONENT_AS(ParticleBurst, ParticleSystem, "ParticleSystem");

namespace {
// A small generator of our own: the same numbers on every platform and standard library.
struct SplitMix {
    uint64_t state;
    float Next01() {
        uint64_t z = (state += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        z ^= z >> 31;
        // The top 24 bits fit a float's precision exactly, so the result lies in [0, 1) and does
        // not round up to 1.
        return float(z >> 40) / float(1u << 24);
    }
    float Range(float lo, float hi) { return lo + (hi - lo) * Next01(); }
};
} // namespace

void ParticleBurst::Play() {
    // The seed fills the upper 32 bits and the burst number the lower: with seed 1 the first two
    // bursts start from 0x100000000 and 0x100000001. Stop leaves bursts_ alone, so the sequence
    // goes on after it.
    SplitMix rng{(uint64_t(seed) << 32) ^ uint64_t(bursts_++)};
    Vector3 at = transform().position();
    int n = std::clamp(count, 0, kMaxParticles);
    // New particles are appended, so the front holds the oldest. With 990 alive and 30 to come,
    // the first 20 are dropped.
    if (int(particles_.size()) + n > kMaxParticles)
        particles_.erase(particles_.begin(), particles_.begin() + (int(particles_.size()) + n - kMaxParticles));
    // With n = 4 the slots are 90 degrees apart and the jitter moves a particle by at most 36, so
    // neighbours do not swap places. The order of the random draws in this loop is part of the
    // reproducible result.
    for (int i = 0; i < n; ++i) {
        // Even spacing with jitter looks like a ring of dust rather than random clumps.
        float angle = (float(i) + rng.Range(-0.4f, 0.4f)) / float(std::max(n, 1)) * 2 * 3.14159265f;
        Particle p;
        p.origin = at;
        p.direction = {std::cos(angle), std::sin(angle)};
        p.speed = speed * rng.Range(0.5f, 1.f);
        p.size = size * rng.Range(0.6f, 1.f);
        // A number is drawn even when randomRotation is 0, so switching rotation on leaves
        // directions, speeds and sizes as they were.
        p.rotation = rng.Range(0, 1) * randomRotation;
        particles_.push_back(p);
    }
}

// Speed falls linearly to zero over the lifetime, so the distance is v·T·(u − u²/2).
Vector3 ParticleBurst::PositionOf(const Particle& p) const {
    // `lifetime` is public and may be set to 0 in code; the floor keeps the division defined.
    float life = std::max(lifetime, 1e-4f);
    float u = math::Clamp01(p.age / life);
    // With speed 2.5 and lifetime 0.6 a particle has gone 0.5625 units at half its life and stops
    // at 0.75.
    float d = p.speed * life * (u - 0.5f * u * u);
    return {p.origin.x + p.direction.x * d, p.origin.y + p.direction.y * d, p.origin.z};
}

float ParticleBurst::SizeOf(const Particle& p) const {
    float u = math::Clamp01(p.age / std::max(lifetime, 1e-4f));
    // Ends at 40 % of the birth size: 0.2 shrinks to 0.08.
    return p.size * (1 - 0.6f * u);
}

float ParticleBurst::FadeOf(const Particle& p) const {
    float u = math::Clamp01(p.age / std::max(lifetime, 1e-4f));
    // Fades slowly at first: still 0.75 at half the lifetime.
    return 1 - u * u;
}

void ParticleBurst::Read(PropertyReader& r) {
    ReadRenderable(r);
    count = r.Int("count", count);
    if (count < 0 || count > kMaxParticles) {
        r.Error("count", "expected 0.." + std::to_string(kMaxParticles));
        count = std::clamp(count, 0, kMaxParticles);
    }
    lifetime = r.Float("lifetime", lifetime);
    if (lifetime <= 0) {
        r.Error("lifetime", "expected a positive number of seconds");
        lifetime = 0.6f;
    }
    speed = r.Float("speed", speed);
    size = r.Float("size", size);
    color_ = r.Col("color", color_);
    std::string path = r.String("sprite");
    if (!path.empty()) sprite = Sprite::Load(path);
    randomRotation = r.Float("randomRotation", randomRotation);
    playOnAwake = r.Bool("playOnAwake", playOnAwake);
    // Read as a signed int and cast back, so -1 becomes 4294967295.
    seed = static_cast<uint32_t>(r.Int("seed", static_cast<int>(seed)));
}

void ParticleBurst::Start() {
    if (playOnAwake) Play();
}

void ParticleBurst::Update() {
    if (particles_.empty()) return;
    float dt = Time::deltaTime();
    for (Particle& p : particles_) p.age += dt;
    // Ageing comes first, so a particle that reaches its lifetime in this step is gone before the
    // next Draw.
    std::erase_if(particles_, [this](const Particle& p) { return p.age >= lifetime; });
}

void ParticleBurst::Draw(Renderer& renderer, const RenderView& view) {
    if (particles_.empty() || color_.a <= 0) return;
    float largest = 0;
    for (const Particle& p : particles_) largest = std::max(largest, SizeOf(p));
    float largestPx = view.ToPixels(largest);
    if (largestPx <= 0) return;

    if (!sprite.valid()) {
        // Dropping the raster sends the loop below to the circles, and makes a sprite set later
        // build a new one.
        raster_ = {};
    } else {
        // One raster at the largest particle's size (bucketed) serves the whole burst; a raster per
        // shrinking particle would rasterise the SVG again on most frames.
        float scale = largestPx / std::max(sprite.rect.width, sprite.rect.height);
        // Rebuilt only when there is no raster, the size step changes or the sprite has another
        // texture.
        if (!raster_.valid() || SvgImage::BucketScale(scale) != rasterScale_ || rasterOf_ != sprite.texture().get()) {
            rasterScale_ = SvgImage::BucketScale(scale);
            rasterOf_ = sprite.texture().get();
            raster_ = sprite.IsSvg() ? Sprite::FromTexture(sprite.TextureFor(scale), std::nullopt, sprite.pixelsPerUnit)
                                     : sprite;
        }
    }
    for (const Particle& p : particles_) {
        Vector2 at = view.ToPixels(PositionOf(p));
        float px = view.ToPixels(SizeOf(p));
        if (!view.Overlaps(at, px)) continue;
        Color c = color_.WithAlpha(color_.a * FadeOf(p));
        if (raster_.valid()) {
            // The longer side gets the particle's size: a 64x32 raster at 16 px is drawn 16x8.
            Vector2 aspect = raster_.size() / std::max(raster_.size().x, raster_.size().y);
            renderer.DrawSprite(raster_, at, aspect * px, p.rotation, c, false, false, {0.5f, 0.5f});
        } else {
            renderer.FillCircle(at, px * 0.5f, c);
        }
    }
}

} // namespace engine
