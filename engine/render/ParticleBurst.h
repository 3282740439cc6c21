// A one-shot burst of particles (the dust puff where a striker hits a wall): Play() throws
// `count` particles out from the object's position; each slows to a stop, shrinks and fades over
// `lifetime` seconds of game time. Particles stay where they were thrown when the object moves
// on. Each burst draws its directions from a fixed seed and the burst's number, so a run is
// reproducible frame for frame.
#pragma once
#include "engine/core/Colorable.h"
#include "engine/render/Renderable.h"
#include "engine/render/Sprite.h"

#include <cstdint>
#include <vector>

namespace engine {

class ParticleBurst : public Renderable, public Colorable {
public:
    struct Particle {
        Vector3 origin;
        Vector2 direction;  // unit vector
        float speed = 0;    // world units per second at birth
        float size = 0;     // world units at birth
        float rotation = 0; // degrees
        float age = 0;      // seconds
    };

    int count = 30;
    /// Seconds a particle lives.
    float lifetime = 0.6f;
    /// Initial speed in world units per second (each particle gets 50..100 % of it).
    float speed = 2.5f;
    /// Initial particle size in world units (each gets 60..100 % of it).
    float size = 0.2f;
    /// Without a sprite, particles are filled circles.
    Sprite sprite;
    /// Each particle turns to a random angle up to this many degrees (0: all upright, which
    /// suits round puffs and draws fastest in software).
    float randomRotation = 0;
    bool playOnAwake = false;
    uint32_t seed = 1;

    /// Emits one burst at the object's current world position (adds to any still in flight).
    void Play();
    /// Removes every particle at once.
    void Stop() { particles_.clear(); }
    bool isPlaying() const { return !particles_.empty(); }
    int particleCount() const { return static_cast<int>(particles_.size()); }
    const std::vector<Particle>& particles() const { return particles_; }

    /// Where a particle is now, and its size and alpha factor (1 at birth, 0 at the end).
    Vector3 PositionOf(const Particle& p) const;
    float SizeOf(const Particle& p) const;
    float FadeOf(const Particle& p) const;

    Color color() const { return color_; }
    Color GetColor() const override { return color_; }
    void SetColor(Color c) override { color_ = c; }

    void Read(PropertyReader& r) override;
    void Start() override;
    void Update() override;
    void Draw(Renderer& renderer, const RenderView& view) override;

    /// Bursts together never hold more than this many particles.
    static constexpr int kMaxParticles = 1000;

private:
    std::vector<Particle> particles_;
    Color color_ = Color::FromBytes(222, 200, 160, 220);
    uint32_t bursts_ = 0;
    // The sprite rasterised once per size step and shared by every particle of the frame.
    Sprite raster_;
    float rasterScale_ = 0;
    const Texture* rasterOf_ = nullptr;
};

/// The name scene data and game code know the effect by.
using ParticleSystem = ParticleBurst;

} // namespace engine
